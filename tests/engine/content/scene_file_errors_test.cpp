/*
 * Runs a table of invalid scene texts through SceneFile::parse and compares each error message in
 * full. Every row pairs a text with the exact message, so a change in wording, in the way a place
 * is named or in the order of checks shows up here. The scenes are only parsed and never built,
 * which limits the table to mistakes that can be found without running a template. Each row
 * becomes a test of its own, named after its label.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_file.h"
#include "content_fixture.h"

namespace {

using content_test::Registries;

// One row of the table. The text is the complete file, not just the objects, because the first
// rows test what surrounds them.
struct BadScene {
    // Doubles as the test's name once punctuation and spaces are replaced, so labels must stay
    // distinct after that.
    const char* what;
    std::string text;
    // The whole message. An object is named by its path, such as A/B/C, or by # and its zero-based
    // index while its name is not yet settled. A field is named through its component type, as in
    // Mover.path.anchors[1]; before the type is known it is components[1].type, and in a template
    // instance it starts with fields.
    std::string error;
};

// Wraps objects in a valid file of format 1.
std::string scene(const std::string& objects) { return R"({"format": 1, "objects": [)" + objects + "]}"; }

// Builds a chain of depth objects, each the only child of the one before. nested(2) gives {"name":
// "n", "children": [{"name": "n", "children": []}]}, so the innermost object has an empty list. A
// depth of 0 gives an empty string.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    // Closes each level's list and object, in equal number to the openings above.
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// The rows go from the file inwards: syntax and top level, objects, components, references,
// overrides. Some rows depend on the order of checks: an unknown key is reported for '#0' even
// though the object has a name, while a bad position is reported for 'A'. A close misspelling gets
// a suggestion, and a distant one gets the list of fields. Null is refused for a number and for a
// required reference. References to objects written in the file are checked here; those into a
// template's objects need a build and are tested elsewhere.
const BadScene kBadScenes[] = {
    // the file as a whole
    {"syntax error", R"({"format": 1,
  "objects": [}
})", "t.json:2:15: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    {"empty file", " \n", "t.json: the file is empty"},
    {"number too big", R"({"format": 1e400, "objects": []})", "t.json: number overflow parsing '1e400'"},
    {"not an object", "[1, 2]", R"(t.json: expected an object with "format" and "objects", found an array)"},
    {"unknown top key", R"({"format": 1, "objetcs": []})", "t.json: field 'objetcs': unknown key (did you mean 'objects'?)"},
    {"no format", R"({"objects": []})", "t.json: field 'format': missing (this game reads format 1)"},
    {"format as text", R"({"format": "1", "objects": []})", "t.json: field 'format': expected an integer, found a string"},
    {"format 0", R"({"format": 0, "objects": []})", "t.json: field 'format': format 0 does not exist; the first is 1"},
    {"format from the future", R"({"format": 2, "objects": []})", "t.json: field 'format': format 2 is newer than this game reads (1)"},
    {"no objects", R"({"format": 1})", "t.json: field 'objects': missing"},
    {"objects not a list", R"({"format": 1, "objects": {}})", "t.json: field 'objects': expected an array, found an object"},

    // objects
    {"object not an object", scene(R"({"name": "A"}, 5)"), "t.json: object '#1', expected an object, found 5"},
    {"no name", scene(R"({"components": []})"), "t.json: object '#0', field 'name': missing (objects without a template need a name)"},
    {"empty name", scene(R"({"name": ""})"), "t.json: object '#0', field 'name': must not be empty"},
    {"slash in name", scene(R"({"name": "a/b"})"), "t.json: object '#0', field 'name': must not contain '/'"},
    {"name not text", scene(R"({"name": 3})"), "t.json: object '#0', field 'name': expected a string, found 3"},
    {"unknown key", scene(R"({"name": "A", "postion": [0, 0, 0]})"), "t.json: object '#0', field 'postion': unknown key (did you mean 'position'?)"},
    {"unknown template", scene(R"({"template": "Bra"})"), "t.json: object '#0', field 'template': unknown template 'Bra' (did you mean 'Bar'?)"},
    {"template and components", scene(R"({"template": "Bar", "components": []})"),
     R"(t.json: object '#0', field 'components': a template instance has no component list; set its fields under "fields")"},
    {"fields without template", scene(R"({"name": "A", "fields": {}})"),
     R"(t.json: object '#0', field 'fields': only template instances have "fields"; this object lists its components)"},
    {"short position", scene(R"({"name": "A", "position": [1, 2]})"), "t.json: object 'A', field 'position': expected an array of 3 numbers, found an array"},
    {"text in rotation", scene(R"({"name": "A", "rotation": [0, "90", 0]})"),
     "t.json: object 'A', field 'rotation': expected an array of 3 numbers, found an array"},
    {"layer out of range", scene(R"({"name": "A", "layer": 32})"), "t.json: object 'A', field 'layer': layer 32 is not in 0 to 31"},
    {"active as text", scene(R"({"name": "A", "active": "yes"})"), "t.json: object 'A', field 'active': expected true or false, found a string"},
    {"children not a list", scene(R"({"name": "A", "children": {}})"), "t.json: object 'A', field 'children': expected an array, found an object"},
    {"error in a child", scene(R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C", "scale": 2}]}]})"),
     "t.json: object 'A/B/C', field 'scale': expected an array of 3 numbers, found 2"},
    {"too deep", scene(nested(65)), "t.json: object '" + [] {
         // Spells the expected path for nested(65). The first 64 objects are within the limit and
         // appear by name; the 65th is refused before its name is read, so it appears as #0.
         std::string p = "n";
         // Starts at 1 because p already holds the first name: 63 more make 64.
         for (int i = 1; i < 64; ++i) p += "/n";
         return p + "/#0";
     }() + "', objects nest deeper than 64 levels"},

    // components
    {"component list not a list", scene(R"({"name": "A", "components": {"type": "Mover"}})"),
     "t.json: object 'A', field 'components': expected an array, found an object"},
    {"component not an object", scene(R"({"name": "A", "components": ["Mover"]})"),
     R"(t.json: object 'A', field 'components[0]': expected an object with a "type", found a string)"},
    {"component without type", scene(R"({"name": "A", "components": [{"speed": 1}]})"), "t.json: object 'A', field 'components[0].type': missing"},
    {"unknown component", scene(R"({"name": "A", "components": [{"type": "Mover"}, {"type": "Mvoer"}]})"),
     "t.json: object 'A', field 'components[1].type': unknown component 'Mvoer' (did you mean 'Mover'?)"},
    {"unknown field, near", scene(R"({"name": "A", "components": [{"type": "Mover", "sped": 1}]})"),
     "t.json: object 'A', field 'Mover.sped': unknown field (did you mean 'speed'?)"},
    {"unknown field, far", scene(R"({"name": "A", "components": [{"type": "Needy", "target": ".", "xyzzy": 1}]})"),
     "t.json: object 'A', field 'Needy.xyzzy': unknown field (Needy has: target, counts)"},
    {"number as text", scene(R"({"name": "A", "components": [{"type": "Mover", "speed": "fast"}]})"),
     "t.json: object 'A', field 'Mover.speed': expected a number, found a string"},
    {"fraction for an integer", scene(R"({"name": "A", "components": [{"type": "Mover", "count": 2.5}]})"),
     "t.json: object 'A', field 'Mover.count': expected an integer, found 2.5"},
    {"huge integer", scene(R"({"name": "A", "components": [{"type": "Mover", "count": 3000000000}]})"),
     "t.json: object 'A', field 'Mover.count': 3000000000 is out of range for an integer"},
    {"huge float", scene(R"({"name": "A", "components": [{"type": "Mover", "speed": 1e39}]})"),
     "t.json: object 'A', field 'Mover.speed': 1e+39 is out of range for a float"},
    {"number for a flag", scene(R"({"name": "A", "components": [{"type": "Mover", "reverse": 1}]})"),
     "t.json: object 'A', field 'Mover.reverse': expected true or false, found 1"},
    {"null for a number", scene(R"({"name": "A", "components": [{"type": "Mover", "speed": null}]})"),
     "t.json: object 'A', field 'Mover.speed': expected a number, found null"},
    {"negative speed", scene(R"({"name": "A", "components": [{"type": "Mover", "speed": -1}]})"),
     "t.json: object 'A', field 'Mover.speed': -1 is below the minimum 0"},
    {"count below zero", scene(R"({"name": "A", "components": [{"type": "Mover", "count": -3}]})"),
     "t.json: object 'A', field 'Mover.count': -3 is below the minimum 0"},
    {"count above range", scene(R"({"name": "A", "components": [{"type": "Mover", "count": 11}]})"),
     "t.json: object 'A', field 'Mover.count': 11 is above the maximum 10"},
    {"negative list element", scene(R"({"name": "A", "components": [{"type": "Mover", "weights": [1, 0.5, -0.25]}]})"),
     "t.json: object 'A', field 'Mover.weights[2]': -0.25 is below the minimum 0"},
    {"empty text", scene(R"({"name": "A", "components": [{"type": "Mover", "label": ""}]})"),
     "t.json: object 'A', field 'Mover.label': must not be empty"},
    {"path of one point", scene(R"({"name": "A", "components": [{"type": "Mover", "path": {"anchors": [[0, 0, 0]]}}]})"),
     "t.json: object 'A', field 'Mover.path.anchors': at least 2 elements expected, found 1"},
    {"bad point in a path", scene(R"({"name": "A", "components": [{"type": "Mover", "path": {"anchors": [[0, 0, 0], [0, 0]]}}]})"),
     "t.json: object 'A', field 'Mover.path.anchors[1]': expected an array of 3 numbers, found an array"},
    {"path in a list", scene(R"({"name": "A", "components": [{"type": "Mover", "lanes": [{"anchors": [[0, 0, 0], [1, 0, 0]]}, {"closd": true}]}]})"),
     "t.json: object 'A', field 'Mover.lanes[1].closd': unknown field (did you mean 'closed'?)"},
    {"whole-value check", scene(R"({"name": "A", "components": [{"type": "Mover", "path": {"anchors": [[0, 0, 0], [1, 0, 0]], "handles": [[0, 0, 0]]}}]})"),
     "t.json: object 'A', field 'Mover.path': handles: 2 expected for 2 anchors, found 1"},
    {"path not an object", scene(R"({"name": "A", "components": [{"type": "Mover", "path": [[0, 0, 0], [1, 0, 0]]}]})"),
     "t.json: object 'A', field 'Mover.path': expected an object with the fields of Curve, found an array"},
    {"unknown enum value", scene(R"({"name": "A", "components": [{"type": "Mover", "shade": "Purple"}]})"),
     "t.json: object 'A', field 'Mover.shade': unknown value 'Purple' of Shade (one of: Red, Green, Blue)"},
    {"colour channel too big", scene(R"({"name": "A", "components": [{"type": "Mover", "tint": [300, 0, 0]}]})"),
     "t.json: object 'A', field 'Mover.tint[0]': 300 is above the maximum 255"},
    {"bad colour text", scene(R"({"name": "A", "components": [{"type": "Mover", "tint": "#12345g"}]})"),
     R"(t.json: object 'A', field 'Mover.tint': expected a colour: [r, g, b], [r, g, b, a] (0 to 255) or "#rrggbb", "#rrggbbaa", found a string)"},
    {"unknown template in a field", scene(R"({"name": "A", "components": [{"type": "Mover", "spawn": "Plane"}]})"),
     "t.json: object 'A', field 'Mover.spawn': unknown template 'Plane' (did you mean 'Plain'?)"},
    {"required field missing", scene(R"({"name": "A", "components": [{"type": "Needy", "counts": [1, 2]}]})"),
     "t.json: object 'A', field 'Needy.target': missing (it is required)"},
    {"required field null", scene(R"({"name": "A", "components": [{"type": "Needy", "target": null}]})"),
     "t.json: object 'A', field 'Needy.target': must not be null"},
    {"short list", scene(R"({"name": "A", "components": [{"type": "Needy", "target": ".", "counts": [1]}]})"),
     "t.json: object 'A', field 'Needy.counts': at least 2 elements expected, found 1"},

    // references
    {"reference to a missing child", scene(R"({"name": "A", "components": [{"type": "Mover", "target": "B"}]})"),
     "t.json: object 'A', field 'Mover.target': reference 'B': 'A' has no child 'B'"},
    {"reference to a missing root", scene(R"({"name": "A", "components": [{"type": "Mover", "target": "/B/C"}]})"),
     "t.json: object 'A', field 'Mover.target': reference '/B/C': the scene has no root object 'B'"},
    {"ambiguous reference", scene(R"({"name": "A"}, {"name": "A"}, {"name": "C", "components": [{"type": "Mover", "target": "../A"}]})"),
     "t.json: object 'C', field 'Mover.target': reference '../A': 2 objects named 'A' under the scene's roots"},
    {"reference above the roots", scene(R"({"name": "A", "components": [{"type": "Mover", "target": "../.."}]})"),
     "t.json: object 'A', field 'Mover.target': reference '../..': '..' goes above the scene's roots"},
    {"reference to the scene", scene(R"({"name": "A", "components": [{"type": "Mover", "target": ".."}]})"),
     "t.json: object 'A', field 'Mover.target': reference '..': names the scene, not an object"},
    {"empty name in a reference", scene(R"({"name": "A", "components": [{"type": "Mover", "target": "/A//B"}]})"),
     "t.json: object 'A', field 'Mover.target': reference '/A//B': a name in the path is empty"},
    {"empty reference", scene(R"({"name": "A", "components": [{"type": "Mover", "target": ""}]})"),
     "t.json: object 'A', field 'Mover.target': empty object path (write null for none)"},
    {"number for a reference", scene(R"({"name": "A", "components": [{"type": "Mover", "rows": [".", 4]}]})"),
     "t.json: object 'A', field 'Mover.rows[1]': expected an object path or null, found 4"},

    // template overrides
    {"override of an unknown component", scene(R"({"template": "Bar", "fields": {"Mvr": {"speed": 1}}})"),
     "t.json: object 'Bar', field 'fields.Mvr': unknown component 'Mvr' (did you mean 'Mover'?)"},
    {"override of an unknown field", scene(R"({"template": "Bar", "fields": {"Mover": {"speeed": 1}}})"),
     "t.json: object 'Bar', field 'fields.Mover.speeed': unknown field (did you mean 'speed'?)"},
    {"override out of range", scene(R"({"template": "Bar", "name": "Gate", "fields": {"Mover": {"speed": -2}}})"),
     "t.json: object 'Gate', field 'fields.Mover.speed': -2 is below the minimum 0"},
    {"overrides not an object", scene(R"({"template": "Bar", "fields": [1]})"),
     "t.json: object 'Bar', field 'fields': expected an object of component types, found an array"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. Without it, a failing row would be printed as raw bytes and not as its label.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }

// Has no state of its own; it only ties the table's rows to the test body.
class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

// Passes only if parse throws a SceneError with exactly the expected text. An exception of another
// type is not caught here, and GoogleTest then reports it as a failure, so a library's own
// exception cannot slip through as a valid refusal.
TEST_P(BadSceneTest, IsRefusedWithAnErrorNamingFileObjectAndField) {
    // Built afresh for each row. The registries decide which names count as known and which
    // suggestions can appear, so adding a type or template to the fixture can change expected
    // messages.
    Registries r;
    const BadScene& c = GetParam();
    try {
        // The name t.json is only a label for messages, as the text comes from memory. It is the
        // prefix of every expected error.
        engine::SceneFile::parse(c.text, "t.json", r.components, r.templates);
        // Reached only if parse accepted the text. FAIL records the failure and returns from the
        // test.
        FAIL() << "loaded: " << c.what;
    } catch (const engine::SceneError& e) {
        // Compares the full text and not a fragment, so a message with the right reason but the
        // wrong object or field still fails.
        EXPECT_EQ(std::string(e.what()), c.error) << c.what;
    }
}

// The last argument turns a row into its test name, so a single row can be picked by a filter and
// a failure shows which label it belongs to.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneTest, ::testing::ValuesIn(kBadScenes), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names, so "unknown field,
    // near" becomes unknown_field__near. The cast is needed because isalnum is undefined for
    // negative values, which a plain char can hold.
    for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

} // namespace

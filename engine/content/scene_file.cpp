/*
 * Reads a JSON scene into a flat vector of object records, from which game objects can be built
 * later. Reading takes two passes: the first lays out the tree with names, templates and
 * transforms, the second reads component values, whose references may point forward and so need
 * the whole tree. Building follows the same order: objects and their components are created, then
 * the stored values are written, then the declarations are checked. Records name one another by
 * index, and a parent's index is lower than its children's, which building relies on. The parsed
 * file keeps pointers to both registries, so these must outlive it.
 */
#include "engine/content/scene_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/content/component_fields.h"
#include "engine/content/template_registry.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// Deep enough for any hierarchy a designer writes, shallow enough for the stack.
constexpr int kMaxDepth = 64;

// A key that a reader starts to look for must be added here too, or readStructure refuses the
// object as having an unknown key.
constexpr std::string_view kObjectKeys[] = {"name",  "template", "components", "fields",  "position",
                                            "rotation", "scale", "layer",      "active", "children"};

std::vector<std::string> objectKeyNames() { return {std::begin(kObjectKeys), std::end(kObjectKeys)}; }

bool isObjectKey(std::string_view key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// Walks up the live parents and puts each name in front, so Confetti under Goal under Level gives
// "Level/Goal/Confetti". Messages need it for objects made by a template, which have no record
// with a stored path.
std::string pathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The parser's message without its prefix (SceneError makes the input's control bytes visible).
std::string syntaxError(const std::string& file, const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    std::string position, detail = what;
    if (auto at = what.find("at line "); at != std::string::npos) {
        auto colon = what.find(": ", at);
        if (colon != std::string::npos) {
            position = what.substr(at + 8, colon - at - 8);  // "3, column 5"
            detail = what.substr(colon + 2);
        }
    }
    // Only the message is cut, to 200 bytes; the position was split off before and stays whole.
    if (detail.size() > 200) detail = detail.substr(0, 200) + "...";
    if (position.empty()) return file + ": syntax error: " + detail;
    // "3, column 5" splits into "3" and "5" (the separator is 9 characters long), so the result
    // starts "level.json:3:5: ".
    auto comma = position.find(", column ");
    std::string line = position.substr(0, comma);
    std::string column = comma == std::string::npos ? "" : position.substr(comma + 9);
    return file + ":" + line + ":" + column + ": " + detail;
}

} // namespace

// One object of the file, kept free of any world so that the same record can be built more than
// once. Parent and children are indices because the vector reallocates while it grows.
struct SceneFile::Object {
    struct Part {
        const ComponentType* type = nullptr;
        // Called with the component's address once the scene's objects exist; until then a value
        // that refers to another object cannot be turned into a pointer.
        std::vector<Applier> fields;
    };
    std::string name;
    std::string path;  // names from the root, for messages
    int parent = -1;
    std::vector<int> children;
    // Null for an object that lists its own components. When set, `components` stays empty, and
    // only then can `overrides` hold anything; readIdentity enforces both.
    const Template* tmpl = nullptr;
    // An empty optional means the file said nothing, so the value from the template or the new
    // object stays. Zero could not stand for that, being a valid position.
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    std::optional<int> layer;
    std::optional<bool> active;
    std::vector<Part> components;  // added in this order
    std::vector<Part> overrides;   // written into the template's components
};

// ---------------------------------------------------------------- reading

namespace {

// Serves as the ReadContext handed to the component types, which is how a reference in a field
// reaches the object tree. It borrows the vector, the registries and the JSON, so it must not
// outlive the parse() call that owns them.
class Parser final : public ReadContext {
public:
    Parser(std::string file, std::vector<SceneFile::Object>& objects, const ComponentRegistry& components,
           const TemplateRegistry& templates)
        : ReadContext(templates), file_(std::move(file)), objects_(objects), components_(components) {}

    void read(const SceneJson& root) {
        if (!root.is_object())
            throw SceneError(file_ + ": expected an object with \"format\" and \"objects\", found " +
                             field_detail::describe(root));
        try {
            for (auto it = root.begin(); it != root.end(); ++it)
                if (it.key() != "format" && it.key() != "objects")
                    throw FieldError("unknown key" + field_detail::didYouMean(it.key(), {"format", "objects"}), it.key());
            readFormat(root);
            // Checked before the lookup below because operator[] on a const JSON object must not
            // be given a missing key.
            if (!root.contains("objects")) throw FieldError("missing", "objects");
            const SceneJson& list = root["objects"];
            if (!list.is_array()) throw FieldError("expected an array, found " + field_detail::describe(list), "objects");
            sources_.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) roots_.push_back(readStructure(list[i], -1, i, 1));
            // Levels have hundreds of roots; references to them should not search them all.
            for (int r : roots_) {
                // try_emplace keeps the first index and leaves an existing entry alone, while the
                // count rises each time: roots 0 and 5 both named "Wall" give {0, 2}. The keys are
                // views of names inside objects_, so the map may be filled only after the last
                // object has been appended.
                auto [it, fresh] = rootsByName_.try_emplace(objects_[r].name, r, 0);
                ++it->second.second;
            }
        } catch (const FieldError& e) {
            throw SceneError(file_ + ": " + e.what());
        }
        // Every object exists now, so references can be checked whatever their order.
        for (std::size_t i = 0; i < objects_.size(); ++i) readComponents(static_cast<int>(i));
    }

    ObjectRef reference(std::string_view text) override;

private:
    // Turns a field error into the final message by adding the file and the object's path. The
    // path must already be set, which is why readStructure fills in a provisional one first.
    [[noreturn]] void fail(int object, const FieldError& e) const {
        throw SceneError(file_ + ": object '" + objects_[object].path + "', " + e.what());
    }

    void readFormat(const SceneJson& root) {
        if (!root.contains("format")) throw FieldError(fmt::format("missing (this game reads format {})", kSceneFormat), "format");
        int format = 0;
        try {
            format = field_detail::readInt(root["format"]);
        } catch (FieldError& e) {
            // readInt does not know which key it was reading, so the key is added on the way out.
            e.prependKey("format");
            throw;
        }
        if (format > kSceneFormat)
            throw FieldError(fmt::format("format {} is newer than this game reads ({})", format, kSceneFormat), "format");
        // Older formats are upgraded here once there are any; format 1 is the first.
        if (format < 1) throw FieldError(fmt::format("format {} does not exist; the first is 1", format), "format");
    }

    // First pass: names, templates, transforms and the tree; components wait for the second.
    int readStructure(const SceneJson& j, int parent, std::size_t index, int depth) {
        // Ids are handed out before the children are visited, so a parent precedes its children.
        // The recursion below appends to objects_, so records are reached through the id each
        // time; a reference held across it could dangle.
        int id = static_cast<int>(objects_.size());
        if (objects_.size() >= kMaxSceneObjects)
            throw SceneError(fmt::format("{}: more than {} objects (the most a scene file may have)", file_,
                                         kMaxSceneObjects));
        objects_.emplace_back();
        sources_.push_back(&j);
        std::string parentPath = parent < 0 ? "" : objects_[parent].path + "/";
        objects_[id].parent = parent;
        // Until the name has been read, errors show the position among the siblings: the third
        // child of Level is "Level/#2".
        objects_[id].path = parentPath + "#" + std::to_string(index);
        if (parent >= 0) objects_[parent].children.push_back(id);
        // Roots are at depth 1, so 64 levels pass and the 65th fails. The check comes before the
        // recursion that would use up the stack.
        if (depth > kMaxDepth) fail(id, FieldError(fmt::format("objects nest deeper than {} levels", kMaxDepth)));
        try {
            if (!j.is_object()) throw FieldError("expected an object, found " + field_detail::describe(j));
            for (auto it = j.begin(); it != j.end(); ++it)
                if (!isObjectKey(it.key()))
                    throw FieldError("unknown key" + field_detail::didYouMean(it.key(), objectKeyNames()), it.key());
            readIdentity(id, j);
            // Set before the transform is read, so that errors there, and the paths of the
            // children, use the real name.
            objects_[id].path = parentPath + objects_[id].name;
            readTransform(id, j);
        } catch (const FieldError& e) {
            fail(id, e);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) fail(id, FieldError("expected an array, found " + field_detail::describe(*it), "children"));
            for (std::size_t i = 0; i < it->size(); ++i) readStructure((*it)[i], id, i, depth + 1);
        }
        return id;
    }

    // Both limits are inclusive, and each axis is checked by itself. The first one out of range is
    // reported.
    static Vec3 within(Vec3 v, float limit) {
        for (int i = 0; i < 3; ++i) {
            if (v[i] < -limit) throwBelowMinimum(v[i], -limit);
            if (v[i] > limit) throwAboveMaximum(v[i], limit);
        }
        return v;
    }

    // Runs a reader and puts the key in front of any error it throws. decltype(auto) passes a
    // returned reference through unchanged; componentType's callers need that, as they keep the
    // address of the result.
    template <class F> static decltype(auto) keyed(const char* key, F&& read) {
        try {
            return read();
        } catch (FieldError& e) {
            e.prependKey(key);
            throw;
        }
    }

    void readIdentity(int id, const SceneJson& j) {
        SceneFile::Object& o = objects_[id];
        // The template comes before the name because an instance without a name takes the
        // template's.
        if (auto it = j.find("template"); it != j.end()) {
            std::string name = keyed("template", [&] { return field_detail::readString(*it); });
            o.tmpl = templates().find(name);
            if (!o.tmpl)
                throw FieldError("unknown template '" + name + "'" + field_detail::didYouMean(name, templates().names()), "template");
            // Components and "fields" exclude each other: an instance gets its components from the
            // template and may only overwrite their values, and build() counts on that split.
            if (j.contains("components"))
                throw FieldError("a template instance has no component list; set its fields under \"fields\"", "components");
        } else if (j.contains("fields")) {
            throw FieldError("only template instances have \"fields\"; this object lists its components", "fields");
        }
        if (auto it = j.find("name"); it != j.end()) {
            o.name = keyed("name", [&] { return field_detail::readString(*it); });
            if (o.name.empty()) throw FieldError("must not be empty", "name");
            if (o.name.size() > kMaxObjectNameLength)
                throw FieldError(fmt::format("{} characters, more than {}", o.name.size(), kMaxObjectNameLength), "name");
            // reference() splits paths at '/' and treats "." and ".." as steps, so an object with
            // such a name could never be reached.
            if (o.name.find('/') != std::string::npos) throw FieldError("must not contain '/'", "name");
            if (o.name == "." || o.name == "..") throw FieldError("'" + o.name + "' is kept for paths", "name");
        } else if (o.tmpl) {
            o.name = o.tmpl->name;
        } else {
            throw FieldError("missing (objects without a template need a name)", "name");
        }
    }

    // Runs for plain objects and template instances alike. Keys that are absent leave their
    // optional empty.
    void readTransform(int id, const SceneJson& j) {
        SceneFile::Object& o = objects_[id];
        if (auto it = j.find("position"); it != j.end())
            o.position = keyed("position", [&] { return within(field_detail::readVec3(*it), kMaxSceneCoordinate); });
        if (auto it = j.find("rotation"); it != j.end()) o.rotation = keyed("rotation", [&] { return field_detail::readEuler(*it); });
        if (auto it = j.find("scale"); it != j.end())
            o.scale = keyed("scale", [&] { return within(field_detail::readVec3(*it), kMaxSceneScale); });
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = keyed("layer", [&] { return field_detail::readInt(*it); });
            if (layer < 0 || layer > 31) throw FieldError(fmt::format("layer {} is not in 0 to 31", layer), "layer");
            o.layer = layer;
        }
        if (auto it = j.find("active"); it != j.end()) o.active = keyed("active", [&] { return field_detail::readBool(*it); });
    }

    // The result belongs to the registry, not to `j`, so it stays valid when the JSON passed in
    // was a temporary.
    const ComponentType& componentType(const SceneJson& j) const {
        if (!j.is_string()) throw FieldError("expected a component type name, found " + field_detail::describe(j));
        const auto& name = j.get_ref<const std::string&>();
        if (const ComponentType* t = components_.find(name)) return *t;
        throw FieldError("unknown component '" + name + "'" + field_detail::didYouMean(name, components_.names()));
    }

    // Second pass: component lists and template overrides, with references checked.
    void readComponents(int id) {
        // Relative references start from this object, so it must be set before any field is read.
        current_ = id;
        const SceneJson& j = *sources_[id];
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) fail(id, FieldError("expected an array, found " + field_detail::describe(*it), "components"));
            for (std::size_t i = 0; i < it->size(); ++i) {
                const SceneJson& entry = (*it)[i];
                const ComponentType* type = nullptr;
                try {
                    if (!entry.is_object())
                        throw FieldError("expected an object with a \"type\", found " + field_detail::describe(entry));
                    auto t = entry.find("type");
                    if (t == entry.end()) throw FieldError("missing", "type");
                    // Kept outside the inner try, since the handler below needs a type's name to
                    // label field errors. Errors up to this point are labelled by list position
                    // instead.
                    type = &keyed("type", [&]() -> const ComponentType& { return componentType(*t); });
                } catch (FieldError& e) {
                    // Keys are prepended from the inside out: first the index, then the list that
                    // holds it.
                    e.prependIndex(i);
                    e.prependKey("components");
                    fail(id, e);
                }
                try {
                    objects_[id].components.push_back({type, type->readFields(entry, *this, true, "type")});
                } catch (FieldError& e) {
                    e.prependKey(type->name());
                    fail(id, e);
                }
            }
        }
        if (auto it = j.find("fields"); it != j.end()) {
            try {
                if (!it->is_object())
                    throw FieldError("expected an object of component types, found " + field_detail::describe(*it));
                for (auto part = it->begin(); part != it->end(); ++part) {
                    // Here the type name is the key itself, so it is wrapped in a JSON string to
                    // go through the same lookup and suggestions as a "type" value.
                    const ComponentType& type = keyed(part.key().c_str(), [&]() -> const ComponentType& {
                        return componentType(SceneJson(part.key()));
                    });
                    try {
                        // Whether the template really has this component is not known yet; build()
                        // finds out on the finished instance.
                        objects_[id].overrides.push_back({&type, type.readFields(part.value(), *this, false)});
                    } catch (FieldError& e) {
                        e.prependKey(type.name());
                        throw;
                    }
                }
            } catch (FieldError& e) {
                e.prependKey("fields");
                fail(id, e);
            }
        }
    }

    std::string file_;
    std::vector<SceneFile::Object>& objects_;
    const ComponentRegistry& components_;
    // Parallel to objects_: entry i is the JSON of object i, kept for the second pass. The
    // pointers reach into the tree given to read().
    std::vector<const SceneJson*> sources_;
    std::vector<int> roots_;
    std::unordered_map<std::string_view, std::pair<int, int>> rootsByName_;  // first, count
    int current_ = -1;
};

// Walks a path such as "../Goal" over the records. From Level/Door, ".." leads to Level and "Goal"
// to its child, while "/Level/Goal" starts at the roots instead. Names that only a template can
// supply are left for Builder::resolve.
ObjectRef Parser::reference(std::string_view text) {
    ObjectRef ref;
    ref.text = std::string(text);
    bool absolute = text.front() == '/';
    std::string_view rest = absolute ? text.substr(1) : text;
    std::vector<std::string_view> parts;
    // Splits at each slash and keeps empty pieces, so "a//b", "a/" and a lone "/" are caught just
    // below.
    while (true) {
        auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    auto problem = [&](const std::string& what) { return FieldError("reference '" + ref.text + "': " + what); };
    for (auto p : parts)
        if (p.empty()) throw problem("a name in the path is empty");

    int at = absolute ? -1 : current_;  // -1: the scene itself
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::string_view part = parts[k];
        if (part == ".") continue;
        if (part == "..") {
            if (at < 0) throw problem("'..' goes above the scene's roots");
            // A root's parent is -1, so one ".." from a root leads to the scene, where the next
            // name is looked up among the roots. Another ".." is an error.
            at = objects_[at].parent;
            continue;
        }
        int found = -1, count = 0;
        if (at < 0) {
            if (auto it = rootsByName_.find(part); it != rootsByName_.end()) std::tie(found, count) = it->second;
        } else {
            // The count goes on after the first match because two siblings of the same name make
            // the path ambiguous, and that is refused rather than settled by order.
            for (int c : objects_[at].children)
                if (objects_[c].name == part) {
                    if (found < 0) found = c;
                    ++count;
                }
        }
        std::string where = at < 0 ? "the scene's roots" : "'" + objects_[at].path + "'";
        if (count > 1) throw problem(fmt::format("{} objects named '{}' under {}", count, part, where));
        if (count == 0) {
            // Children written in the file are tried first; only a name not among them is put down
            // to the template. The remaining parts, this one and any later ".." included, go along
            // unresolved.
            if (at >= 0 && objects_[at].tmpl) {
                // Inside what the template makes: looked up once it is built.
                ref.object = at;
                for (std::size_t r = k; r < parts.size(); ++r) ref.below.emplace_back(parts[r]);
                return ref;
            }
            if (at < 0) throw problem("the scene has no root object '" + std::string(part) + "'");
            throw problem(where + " has no child '" + std::string(part) + "'");
        }
        at = found;
    }
    // Reached by paths such as ".." from a root, which end on no object at all.
    if (at < 0) throw problem("names the scene, not an object");
    ref.object = at;
    return ref;
}

// ---------------------------------------------------------------- building

class Builder final : public ApplyContext {
public:
    explicit Builder(std::vector<SceneObject*>& made) : made_(made) {}

    // Finishes at build time what Parser::reference began: takes the object made for the record,
    // then walks the leftover names through its live children. The entries of made_ must all be
    // filled by then. Where siblings share a name, the first that is not destroyed wins.
    SceneObject* resolve(const ObjectRef& ref) const override {
        if (ref.object < 0) return nullptr;
        SceneObject* at = made_[ref.object];
        for (auto& part : ref.below) {
            if (part == ".") continue;
            if (part == "..") {
                at = at->parent();
                if (!at) throw FieldError("reference '" + ref.text + "': '..' goes above the scene's roots");
                continue;
            }
            SceneObject* next = nullptr;
            for (auto& child : at->children())
                if (child->name() == part && !child->isDestroyed()) {
                    next = child.get();
                    break;
                }
            if (!next) throw FieldError("reference '" + ref.text + "': '" + pathOf(*at) + "' has no child '" + part + "'");
            at = next;
        }
        return at;
    }

private:
    std::vector<SceneObject*>& made_;
};

} // namespace

SceneFile::SceneFile() = default;
SceneFile::~SceneFile() = default;

std::size_t SceneFile::objectCount() const { return objects_.size(); }

// Touches no world, so a file that fails here leaves nothing to undo. Errors about the text, its
// syntax or its values leave as SceneError with the file's name in front.
std::shared_ptr<const SceneFile> SceneFile::parse(std::string_view text, std::string fileName,
                                                  const ComponentRegistry& components, const TemplateRegistry& templates) {
    if (text.size() > kMaxSceneFileBytes)
        throw SceneError(fmt::format("{}: {} bytes, more than the {} a scene file may have", fileName, text.size(),
                                     kMaxSceneFileBytes));
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw SceneError(fileName + ": the file is empty");
    SceneJson root;
    try {
        // The last two arguments ask for exceptions on bad input and let the file contain
        // comments.
        root = SceneJson::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(syntaxError(fileName, e));
    } catch (const nlohmann::json::exception& e) {
        // A number too big for a double, say.
        std::string what = e.what();
        // The library starts its messages with a bracketed id such as
        // "[json.exception.out_of_range.406] "; only the text after it is kept.
        if (auto close = what.find("] "); what.front() == '[' && close != std::string::npos) what = what.substr(close + 2);
        throw SceneError(fileName + ": " + what);
    }
    std::shared_ptr<SceneFile> file(new SceneFile());
    file->fileName_ = fileName;
    file->components_ = &components;
    file->templates_ = &templates;
    Parser parser(fileName, file->objects_, components, templates);
    try {
        parser.read(root);
    } catch (const SceneError&) {
        // Already carries the file name; the handler below would add it a second time.
        throw;
    } catch (const std::exception& e) {
        // A registered check or hook that failed in its own way: still this file's error.
        throw SceneError(fileName + ": " + e.what());
    }
    return file;
}

std::shared_ptr<const SceneFile> SceneFile::load(const std::filesystem::path& path, const ComponentRegistry& components,
                                                 const TemplateRegistry& templates) {
    std::error_code ec;
    // Refuses a huge file before it is read into memory. If the size cannot be had, the returned
    // number means nothing, hence the test of ec; opening the file then reports the trouble.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxSceneFileBytes)
        throw SceneError(fmt::format("{}: {} bytes, more than the {} a scene file may have", path.string(), size,
                                     kMaxSceneFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copying an empty file sets the fail bit on `text`, not on `in`, so it gets past the check
    // below and parse() reports it as empty.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw SceneError(path.string() + ": cannot be read: " + std::strerror(errno));
    return parse(text.str(), path.string(), components, templates);
}

// Leaves the records unchanged, so one parsed file can be built many times. On failure the objects
// made so far remain in the world, with their roots switched off, and a SceneError is thrown.
void SceneFile::build(World& world, Scene& /*scene*/) const {
    std::vector<SceneObject*> made(objects_.size(), nullptr);
    // Filled in the first loop and consumed in the same order in the second, so both must walk
    // objects and components alike.
    std::vector<void*> records;  // the components of every object, in order
    // The object being worked on, for messages; -1 when the message names its object itself.
    int at = -1;
    // Nothing of a broken scene may run: its objects stay inactive.
    auto abandon = [&](const std::string& why) {
        // Entries are still null for objects not reached before the failure.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i].parent < 0 && made[i]) made[i]->setActive(false);
        std::string where = at < 0 ? "" : "object '" + objects_[at].path + "', ";
        return SceneError(fileName_ + ": " + where + why);
    };
    try {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const Object& o = objects_[i];
            at = static_cast<int>(i);
            // The parent has a lower index, so it has been made by now.
            Transform* parent = o.parent < 0 ? nullptr : &made[o.parent]->transform();
            SceneObject* object;
            if (o.tmpl) {
                try {
                    object = &world.instantiate(*o.tmpl, parent);
                } catch (const std::exception& e) {
                    throw FieldError("template '" + o.tmpl->name + "' failed to build: " + e.what(), "template");
                }
                if (object->name() != o.name) object->setName(o.name);
            } else {
                object = &world.createObject(o.name, parent);
            }
            // Stored straight after creation, so that a failure in the steps below can still
            // switch this object off.
            made[i] = object;
            Transform& t = object->transform();
            if (o.position) t.setLocalPosition(*o.position);
            if (o.rotation) t.setLocalRotation(*o.rotation);
            if (o.scale) t.setLocalScale(*o.scale);
            if (o.layer) object->setLayer(*o.layer);
            if (o.active) object->setActive(*o.active);
            for (auto& part : o.components) {
                try {
                    // Components are added here but filled later, since a field may point to a
                    // component of an object further down the file.
                    records.push_back(part.type->add(*object));
                } catch (const std::exception& e) {
                    throw FieldError(std::string("could not be added: ") + e.what(), part.type->name());
                }
            }
        }
        // Every object exists: references resolve whatever their order in the file.
        Builder builder(made);
        std::size_t next = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const Object& o = objects_[i];
            at = static_cast<int>(i);
            for (auto& part : o.components) {
                void* record = records[next++];
                try {
                    for (auto& apply : part.fields) apply(record, builder);
                } catch (FieldError& e) {
                    e.prependKey(part.type->name());
                    throw;
                }
            }
            for (auto& part : o.overrides) {
                void* record = part.type->find(*made[i]);
                // Thrown outside the inner try, so it carries its full key itself. o.tmpl cannot
                // be null here, as only instances have overrides.
                if (!record)
                    throw FieldError("template '" + o.tmpl->name + "' has no " + part.type->name(), "fields." + part.type->name());
                try {
                    for (auto& apply : part.fields) apply(record, builder);
                } catch (FieldError& e) {
                    e.prependKey(part.type->name());
                    e.prependKey("fields");
                    throw;
                }
            }
        }
        // Whole now: each component's declaration once more, on what the file and the templates
        // gave it together.
        // Template instances checked themselves when built; only what the file wrote is new.
        at = -1;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const Object& o = objects_[i];
            // An instance with overrides is checked with everything below it, an object with its
            // own component list only by itself. An object with neither, such as a bare group, is
            // skipped.
            std::string problem = !o.overrides.empty()    ? components_->problemIn(*made[i], *templates_)
                                  : !o.components.empty() ? components_->problemOf(*made[i], *templates_)
                                                          : std::string();
            if (!problem.empty()) throw abandon(problem);
        }
    } catch (const SceneError&) {
        // Comes from abandon() in the loop above, so the roots are already inactive and the
        // message is complete.
        throw;
    } catch (const FieldError& e) {
        throw abandon(e.what());
    } catch (const std::exception& e) {
        throw abandon(e.what());
    }
}

// ---------------------------------------------------------------- FileSceneSource

FileSceneSource::FileSceneSource(std::filesystem::path folder, const ComponentRegistry& components,
                                 const TemplateRegistry& templates)
    : folder_(std::move(folder)), components_(components), templates_(templates) {}

// Returns an empty path for a name it refuses. With no separators allowed and no leading dot, the
// result lies directly in the folder: "Level 1" gives "Level 1.json" there, while "../x" and ".."
// are refused.
std::filesystem::path FileSceneSource::fileFor(const std::string& name) const {
    // The name comes from game code or the command line; it must not reach outside the folder.
    if (name.empty() || name.size() > 200 || name.front() == '.') return {};
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.' || c == ' ';
        if (!plain) return {};
    }
    return folder_ / (name + ".json");
}

// Reads and checks the file now and leaves only the building to the returned function. An unknown
// or refused name gives an empty builder; a file that exists but is broken throws SceneError.
SceneBuilder FileSceneSource::prepare(const std::string& name) {
    std::filesystem::path path = fileFor(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
    std::shared_ptr<const SceneFile> file = SceneFile::load(path, components_, templates_);
    // The captured shared_ptr keeps the parsed file alive for as long as the builder exists,
    // however often it is called.
    return [file](World& world, Scene& scene) { file->build(world, scene); };
}

std::vector<std::string> FileSceneSource::sceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the list is then
    // empty or ends early.
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const auto& p = it->path();
        // Goes through fileFor as well, so a file whose name prepare() would refuse is not
        // offered.
        if (p.extension() == ".json" && it->is_regular_file(ec) && !fileFor(p.stem().string()).empty())
            names.push_back(p.stem().string());
    }
    // Directory order is unspecified, so sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine

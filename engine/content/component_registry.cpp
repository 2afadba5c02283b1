/*
 * Turns JSON values from scene data into typed values, and keeps the tables of component, struct
 * and enum types that say which fields exist. RecordType::readFields matches the keys of a JSON
 * object to registered fields and collects one Applier per key, while the small readers check and
 * convert single values. Bad data is thrown as FieldError from the innermost reader, and each
 * enclosing level puts its own key or index in front as the error passes through. Mistakes in
 * registration throw std::logic_error instead. Objects that already exist are checked through
 * problemIn, problemOf and checkRecord, which end in a message, or an empty string when nothing is
 * wrong.
 */
#include "engine/content/component_fields.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/content/template_registry.h"

namespace engine {

// ---------------------------------------------------------------- FieldError

FieldError::FieldError(std::string detail, std::string field) : detail_(std::move(detail)), field_(std::move(field)) {
    refresh();
}

// Paths grow from the inside out: a bad "x" in element 2 of "points" starts as "x", becomes
// "[2].x" through prependIndex(2), then "points[2].x" here. The dot is left out before '[' and
// when there is no inner path yet.
void FieldError::prependKey(std::string_view key) {
    std::string out(key);
    if (!field_.empty() && field_.front() != '[') out += '.';
    out += field_;
    field_ = std::move(out);
    refresh();
}

void FieldError::prependIndex(std::size_t index) {
    std::string out = fmt::format("[{}]", index);
    if (!field_.empty() && field_.front() != '[') out += '.';
    out += field_;
    field_ = std::move(out);
    refresh();
}

// Has to run after each change to field_, since text_ is a stored copy of the full message and not
// built on demand.
void FieldError::refresh() { text_ = field_.empty() ? detail_ : "field '" + field_ + "': " + detail_; }

// Counts one level of nesting for as long as the guard lives. Exactly kMaxNesting levels are
// accepted; the next one throws.
ReadContext::Nesting::Nesting(ReadContext& ctx) : ctx_(ctx) {
    if (++ctx_.depth_ > kMaxNesting) {
        // A constructor that throws gets no destructor call, so the count has to be taken back by
        // hand before the throw.
        --ctx_.depth_;
        throw FieldError(fmt::format("values nest deeper than {} levels", kMaxNesting));
    }
}

// ---------------------------------------------------------------- readers

namespace field_detail {

namespace {

// Falls back to the raw name when demangling fails. __cxa_demangle returns a malloc'ed buffer that
// the caller owns, so the text is copied into result before the free; freeing null is harmless.
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}

// Being [[noreturn]] lets readers such as readInt end with this call and no return value.
[[noreturn]] void expected(std::string_view what, const SceneJson& j) {
    throw FieldError(fmt::format("expected {}, found {}", what, describe(j)));
}

// Levenshtein distance that ignores letter case, kept in a single row of the table: "colour" to
// "color" is 1, "Mass" to "mass" is 0. At the start row[j] is j, the cost of building the first j
// letters of b from nothing.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saves the value from the previous row before it is overwritten, because the next
            // column needs it as its diagonal.
            std::size_t up = row[j];
            // The casts matter: tolower is undefined for negative values, which a plain char can
            // hold for non-ASCII bytes.
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

float toFloat(const SceneJson& j) {
    double d = j.get<double>();
    // The check is made on the double, before narrowing, because converting a value outside the
    // range of float is undefined. A number such as 1e39 is thus an error and never becomes
    // infinity.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) throw FieldError(fmt::format("{} is out of range for a float", j.dump()));
    return static_cast<float>(d);
}

// Three numbers in an array: positions, Euler angles, scales.
Vec3 readThree(const SceneJson& j) {
    if (!j.is_array() || j.size() != 3) expected("an array of 3 numbers", j);
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) expected("an array of 3 numbers", j);
        v[i] = toFloat(j[i]);
    }
    return v;
}

// Returns -1 for a character that is not a hex digit; readColor relies on the negative value to
// reject the string.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Phrase for the "found ..." half of error messages. Strings, arrays and objects are named by kind
// only, so a large value can't flood the message; numbers are printed, as in "expected an integer,
// found 2.5".
std::string describe(const SceneJson& j) {
    switch (j.type()) {
    case SceneJson::value_t::null: return "null";
    case SceneJson::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case SceneJson::value_t::string: return "a string";
    case SceneJson::value_t::array: return "an array";
    case SceneJson::value_t::object: return "an object";
    case SceneJson::value_t::binary: return "binary data";
    case SceneJson::value_t::discarded: return "nothing";
    default: return j.dump();  // numbers, as written
    }
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string* best = nullptr;
    // One more than the largest accepted distance, since the loop compares with a strict
    // less-than. Words of up to 8 letters allow 2 edits, a 12-letter word allows 4. On a tie the
    // earlier candidate stays.
    std::size_t bestDistance = std::max<std::size_t>(2, word.size() / 3) + 1;
    for (auto& c : candidates) {
        std::size_t d = editDistance(word, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best ? " (did you mean '" + *best + "'?)" : std::string();
}

bool readBool(const SceneJson& j) {
    if (!j.is_boolean()) expected("true or false", j);
    return j.get<bool>();
}

// Accepts only numbers the parser stored as integers, so 3.0 is refused even though its value is
// whole.
int readInt(const SceneJson& j) {
    // Unsigned has to be tested first: is_number_integer is also true for unsigned values, and
    // reading a huge one as int64_t would wrap it before the range check.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) throw FieldError(fmt::format("{} is out of range for an integer", u));
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) throw FieldError(fmt::format("{} is out of range for an integer", i));
        return static_cast<int>(i);
    }
    expected("an integer", j);
}

float readFloat(const SceneJson& j) {
    if (!j.is_number()) expected("a number", j);
    return toFloat(j);
}

std::string readString(const SceneJson& j) {
    if (!j.is_string()) expected("a string", j);
    return j.get<std::string>();
}

Vec2 readVec2(const SceneJson& j) {
    // The size test comes before the indexing, so the short-circuit keeps j[0] and j[1] from being
    // read out of bounds.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) expected("an array of 2 numbers", j);
    return Vec2(toFloat(j[0]), toFloat(j[1]));
}

Vec3 readVec3(const SceneJson& j) { return readThree(j); }

Quat readEuler(const SceneJson& j) {
    // Repeats the shape check of readThree to give a message that mentions degrees. An element
    // that is not a number still gets the general message from readThree.
    if (!j.is_array() || j.size() != 3) expected("Euler angles in degrees, an array of 3 numbers", j);
    return quatFromEuler(readThree(j));
}

Color32 readColor(const SceneJson& j) {
    static constexpr const char* kForms = "a colour: [r, g, b], [r, g, b, a] (0 to 255) or \"#rrggbb\", \"#rrggbbaa\"";
    // Alpha starts at 255, so the forms with three channels give an opaque colour.
    std::uint8_t c[4] = {255, 255, 255, 255};
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') expected(kForms, j);
        // Two digits per channel after the '#': 7 characters give 3 rounds, 9 give 4. For
        // "#ff8000", round 1 reads s[3] and s[4], '8' and '0', which makes 8 * 16 + 0 = 128 for
        // green.
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) expected(kForms, j);
            c[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    } else {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) expected(kForms, j);
        for (std::size_t i = 0; i < j.size(); ++i) {
            int v = 0;
            try {
                v = readInt(j[i]);
                if (v < 0) throwBelowMinimum(v, 0);
                if (v > 255) throwAboveMaximum(v, 255);
            } catch (FieldError& e) {
                // Names the offending channel, so [0, 300, 0] is reported at "[1]" below the key
                // of the field.
                e.prependIndex(i);
                throw;
            }
            c[i] = static_cast<std::uint8_t>(v);
        }
    }
    return Color32{c[0], c[1], c[2], c[3]};
}

// Null is a valid value meaning no template and gives nullptr; an unknown name is an error, with
// the closest known name as a hint.
const Template* readTemplate(const SceneJson& j, const ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) expected("a template name or null", j);
    const auto& name = j.get_ref<const std::string&>();
    if (const Template* t = ctx.templates().find(name)) return t;
    throw FieldError("unknown template '" + name + "'" + didYouMean(name, ctx.templates().names()));
}

// Names must match exactly, including case. On failure the message lists the accepted names in the
// order they were registered.
long long readEnum(const EnumInfo& info, const SceneJson& j) {
    if (!j.is_string()) expected("a value name of " + info.name, j);
    const auto& name = j.get_ref<const std::string&>();
    for (auto& [n, v] : info.values)
        if (n == name) return v;
    std::string all;
    for (auto& [n, v] : info.values) all += (all.empty() ? "" : ", ") + n;
    throw FieldError("unknown value '" + name + "' of " + info.name + " (one of: " + all + ")");
}

// Null gives an empty reference. An empty string is refused rather than treated as null, so there
// is one way to write "none".
ObjectRef readReference(const SceneJson& j, ReadContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) expected("an object path or null", j);
    const auto& text = j.get_ref<const std::string&>();
    if (text.empty()) throw FieldError("empty object path (write null for none)");
    return ctx.reference(text);
}

void expectArray(const SceneJson& j) {
    if (!j.is_array()) expected("an array", j);
}

// Throws logic_error and not FieldError, because the cause is the order of registration and not
// the data. The handlers here that catch FieldError to extend its path let it through unchanged.
const EnumInfo& enumFor(const ComponentRegistry& registry, std::type_index type) {
    if (auto* e = registry.findEnum(type)) return *e;
    throw std::logic_error("enum " + demangle(type.name()) + " is not registered; addEnum it before its fields");
}

const RecordType& structFor(const ComponentRegistry& registry, std::type_index type) {
    if (auto* s = registry.findStruct(type)) return *s;
    throw std::logic_error("struct " + demangle(type.name()) + " is not registered; addStruct it before its fields");
}

// Prefers the registered component name; otherwise takes the C++ name after its last "::", so
// engine::Light would give "Light".
std::string nameOf(const ComponentRegistry& registry, std::type_index type) {
    if (auto* c = registry.find(type)) return c->name();
    std::string name = demangle(type.name());
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

void missingComponent(const SceneObject& object, const std::string& typeName) {
    std::string path = object.name();
    // Walks up to the root and puts each parent in front, giving a path like "Level/Door".
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    throw FieldError("object '" + path + "' has no " + typeName);
}

} // namespace field_detail

void throwBelowMinimum(double x, double lo) { throw FieldError(fmt::format("{} is below the minimum {}", x, lo)); }
void throwAboveMaximum(double x, double hi) { throw FieldError(fmt::format("{} is above the maximum {}", x, hi)); }

// ---------------------------------------------------------------- RecordType

const FieldInfo* RecordType::field(std::string_view name) const {
    for (auto& f : fields_)
        if (f->name() == name) return f.get();
    return nullptr;
}

// Reads the keys in the object's iteration order and returns the Appliers for the caller to run;
// none is run here, so a bad field throws before any of them has been applied. With requireAll
// set, required fields missing from the object are errors as well.
std::vector<Applier> RecordType::readFields(const SceneJson& object, ReadContext& ctx, bool requireAll,
                                            std::string_view skipKey) const {
    if (!object.is_object())
        throw FieldError("expected an object with the fields of " + name_ + ", found " + field_detail::describe(object));
    // Held until the function returns, so records read inside f->read count as deeper levels and
    // runaway nesting ends in a FieldError.
    ReadContext::Nesting nesting(ctx);
    std::vector<Applier> out;
    out.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // Lets the caller keep a key of its own in the same object without it counting as an
        // unknown field. An empty skipKey skips nothing.
        if (!skipKey.empty() && key == skipKey) continue;
        const FieldInfo* f = field(key);
        if (!f) {
            std::vector<std::string> names;
            for (auto& known : fields_) names.push_back(known->name());
            std::string hint = field_detail::didYouMean(key, names);
            // Without a close match the message lists the known fields instead, or says that there
            // are none.
            if (hint.empty()) {
                std::string all;
                for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
                hint = names.empty() ? " (" + name_ + " has no fields)" : " (" + name_ + " has: " + all + ")";
            }
            // Thrown outside the try below, with the key passed directly; inside it, the key would
            // be put in front a second time.
            throw FieldError("unknown field" + hint, key);
        }
        try {
            out.push_back(f->read(it.value(), ctx));
        } catch (FieldError& e) {
            e.prependKey(key);
            throw;
        }
    }
    if (requireAll)
        for (auto& f : fields_)
            if (f->required() && !object.contains(f->name())) throw FieldError("missing (it is required)", f->name());
    return out;
}

// Runs the validators in order and returns the first complaint. An empty string means the record
// passed.
std::string RecordType::validate(const void* record) const {
    for (auto& v : validators_)
        if (std::string problem = v(record); !problem.empty()) return problem;
    return {};
}

// Three stages, stopping at the first problem: each field's own check, then the validators of the
// whole record, then those tied to one field. Errors from the second stage carry no field name, so
// they are reported against whatever the caller puts in front.
void RecordType::checkRecord(const void* record, const TemplateRegistry& templates) const {
    for (auto& f : fields_) {
        try {
            f->check(record, templates);
        } catch (FieldError& e) {
            e.prependKey(f->name());
            throw;
        }
    }
    if (std::string problem = validate(record); !problem.empty()) throw FieldError(std::move(problem));
    for (auto& [field, check] : fieldValidators_)
        if (std::string problem = check(record); !problem.empty()) throw FieldError(std::move(problem), field);
}

// ---------------------------------------------------------------- ComponentRegistry

ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

// Both the name and the C++ type must be new, and both are checked before anything is stored, so a
// refused type leaves the registry unchanged.
ComponentType& ComponentRegistry::addComponentType(std::unique_ptr<ComponentType> type) {
    if (type->name().empty()) throw std::logic_error("component types need a name");
    if (byName_.contains(type->name()))
        throw std::logic_error("component type '" + type->name() + "' registered twice");
    if (byType_.contains(type->type()))
        throw std::logic_error("component type '" + type->name() + "' is already registered as '" +
                               byType_.at(type->type())->name() + "'");
    // Taken before the move empties the pointer. The object itself stays where it is when
    // ownership passes to components_, so this reference and the pointers in both maps remain
    // valid.
    ComponentType& t = *type;
    components_.push_back(std::move(type));
    byName_.emplace(t.name(), &t);
    byType_.emplace(t.type(), &t);
    return t;
}

// Uniqueness is by C++ type; the name only has to be non-empty.
RecordType& ComponentRegistry::addStructType(std::type_index type, std::unique_ptr<RecordType> record) {
    if (record->name().empty()) throw std::logic_error("structs need a name");
    if (structs_.contains(type)) throw std::logic_error("struct '" + record->name() + "' registered twice");
    RecordType& r = *record;
    structs_.emplace(type, std::move(record));
    return r;
}

// An enum without values is refused, since readEnum could never accept anything for it.
void ComponentRegistry::addEnumType(std::type_index type, EnumInfo info) {
    if (info.name.empty() || info.values.empty()) throw std::logic_error("enums need a name and values");
    if (enums_.contains(type)) throw std::logic_error("enum '" + info.name + "' registered twice");
    enums_.emplace(type, std::move(info));
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const RecordType* ComponentRegistry::findStruct(std::type_index type) const {
    auto it = structs_.find(type);
    return it == structs_.end() ? nullptr : it->second.get();
}

const EnumInfo* ComponentRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

namespace {
std::string pathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}
} // namespace

// Returns the first problem among the object's components, or an empty string.
std::string ComponentRegistry::problemOf(const SceneObject& object, const TemplateRegistry& templates) const {
    for (const auto& component : object.components()) {
        auto it = byType_.find(std::type_index(typeid(*component)));
        // Components of unregistered types are passed over, not reported. The lookup is by exact
        // type, so registering a base class does not cover classes derived from it.
        if (it == byType_.end()) continue;
        const ComponentType& type = *it->second;
        try {
            type.checkRecord(type.record(*component), templates);
        } catch (FieldError& e) {
            // The component name becomes the outermost key: a fault in "color" of Light reads
            // "object 'Level/Door', field 'Light.color': ...".
            e.prependKey(type.name());
            return "object '" + pathOf(object) + "', " + e.what();
        }
    }
    return {};
}

// Walks the tree depth first with its own stack, so deep trees don't use up the call stack. For a
// root with children B and C, where B has child D, the order is root, B, D, C. The stack holds
// plain pointers, so the tree must not change during the walk.
std::string ComponentRegistry::problemIn(const SceneObject& root, const TemplateRegistry& templates) const {
    std::vector<const SceneObject*> open{&root};
    while (!open.empty()) {
        const SceneObject& object = *open.back();
        open.pop_back();
        if (std::string problem = problemOf(object, templates); !problem.empty()) return problem;
        // Children in their order: the first problem in file order is the one reported.
        for (auto it = object.children().rbegin(); it != object.children().rend(); ++it) open.push_back(it->get());
    }
    return {};
}

// Names come in the iteration order of byName_, which need not be the order of registration.
std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(byName_.size());
    for (auto& [name, type] : byName_) out.push_back(name);
    return out;
}

} // namespace engine

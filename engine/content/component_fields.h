#pragma once

// The designer fields of component types and structs: the builders that registration code uses
// (see component_registry.h) and the readers of scene-file values behind them. It pulls in the
// JSON library, so include it only where types are registered or scene files are read.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/template_registry.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace engine {


// Scene files keep their keys in the order written, so errors come in file order.
using SceneJson = nlohmann::ordered_json;

// A bad designer value. field() is the key path below the component or struct being read
// ("bezierPath.anchors[2]"); the scene loader adds the file and the object.
class FieldError : public std::exception {
public:
    explicit FieldError(std::string detail, std::string field = {});
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& field() const { return field_; }
    const std::string& detail() const { return detail_; }
    void prependKey(std::string_view key);
    void prependIndex(std::size_t index);

private:
    void refresh();
    std::string detail_;
    std::string field_;
    std::string text_;
};

// A reference to another object of the scene as read from the file: checked against the file's
// objects while reading, resolved once every object of the scene exists.
struct ObjectRef {
    std::string text;                // as written; empty for null
    int object = -1;                 // index of the file's object it reaches; -1 for null
    std::vector<std::string> below;  // names inside a template instance, looked up when built
};

// What a reader needs besides the value: templates by name and the scene's objects.
class ReadContext {
public:
    explicit ReadContext(const TemplateRegistry& templates) : templates_(templates) {}
    virtual ~ReadContext() = default;
    const TemplateRegistry& templates() const { return templates_; }
    // Checks a reference written on the object being read; throws FieldError when it cannot
    // reach an object of the file.
    virtual ObjectRef reference(std::string_view text) = 0;

    // Lists and structs nest at most this deep (a struct may hold a list of itself).
    static constexpr int kMaxNesting = 32;
    // Held while reading one list or struct.
    class Nesting {
    public:
        explicit Nesting(ReadContext& ctx);
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --ctx_.depth_; }

    private:
        ReadContext& ctx_;
    };

private:
    const TemplateRegistry& templates_;
    int depth_ = 0;
};

// What an applier needs once the scene's objects exist.
class ApplyContext {
public:
    virtual ~ApplyContext() = default;
    // The object a reference names, nullptr for a null reference; throws FieldError when the
    // object is missing.
    virtual SceneObject* resolve(const ObjectRef& ref) const = 0;
};

// A value read from a file, waiting to be written into a component or struct (`record` points
// at the registered type itself).
using Applier = std::function<void(void* record, const ApplyContext&)>;

// ---------------------------------------------------------------- readers of values

namespace field_detail {

template <class> inline constexpr bool kDependentFalse = false;
template <class V> struct IsVector : std::false_type {};
template <class X, class A> struct IsVector<std::vector<X, A>> : std::true_type {};

template <class V> inline constexpr bool kIsReference =
    std::is_pointer_v<V> && (std::is_same_v<V, SceneObject*> || std::is_same_v<V, Transform*> ||
                             std::is_base_of_v<Component, std::remove_pointer_t<V>>);
template <class V> inline constexpr bool kIsBuiltin =
    std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
    std::is_same_v<V, std::string> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
    std::is_same_v<V, Quat> || std::is_same_v<V, Color32> || std::is_same_v<V, Template> ||
    std::is_same_v<V, const Template*>;
template <class V> inline constexpr bool kIsStruct =
    std::is_class_v<V> && !kIsBuiltin<V> && !IsVector<V>::value;
template <class V> inline constexpr bool kIsNumber = std::is_same_v<V, int> || std::is_same_v<V, float>;
template <class V> struct NumberList : std::false_type {};
template <class X> struct NumberList<std::vector<X>> : std::bool_constant<kIsNumber<X>> {};
template <class V> inline constexpr bool kHasSize = std::is_same_v<V, std::string> || IsVector<V>::value;
template <class V> inline constexpr bool kIsTemplateField =
    std::is_same_v<V, Template> || std::is_same_v<V, const Template*> || std::is_same_v<V, std::vector<Template>>;
template <class V> struct ReferenceOrTemplateList : std::false_type {};
template <class X> struct ReferenceOrTemplateList<std::vector<X>>
    : std::bool_constant<kIsReference<X> || std::is_same_v<X, Template> || std::is_same_v<X, const Template*>> {};
template <class V> inline constexpr bool kIsReferenceOrTemplateList = ReferenceOrTemplateList<V>::value;

template <class X> bool isEmptyEntry(const X& x) {
    if constexpr (std::is_same_v<X, Template>) return !x.build;
    else return x == nullptr;
}
template <class V, class F> void eachTemplate(const V& v, F&& f) {
    if constexpr (std::is_same_v<V, Template>) {
        if (v.build) f(v);
    } else if constexpr (std::is_same_v<V, const Template*>) {
        if (v) f(*v);
    } else {
        for (std::size_t i = 0; i < v.size(); ++i) {
            try {
                eachTemplate(v[i], f);
            } catch (FieldError& e) {
                e.prependIndex(i);
                throw;
            }
        }
    }
}

bool readBool(const SceneJson& j);
int readInt(const SceneJson& j);
float readFloat(const SceneJson& j);
std::string readString(const SceneJson& j);
Vec2 readVec2(const SceneJson& j);
Vec3 readVec3(const SceneJson& j);
Quat readEuler(const SceneJson& j);
Color32 readColor(const SceneJson& j);
const Template* readTemplate(const SceneJson& j, const ReadContext& ctx);
long long readEnum(const EnumInfo& info, const SceneJson& j);
ObjectRef readReference(const SceneJson& j, ReadContext& ctx);
void expectArray(const SceneJson& j);
// "an array", "a string", "null", a number as written: for messages.
std::string describe(const SceneJson& j);
// " (did you mean 'x'?)" for the closest of `candidates`, or an empty text.
std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates);
const EnumInfo& enumFor(const ComponentRegistry& registry, std::type_index type);
const RecordType& structFor(const ComponentRegistry& registry, std::type_index type);
std::string nameOf(const ComponentRegistry& registry, std::type_index type);
[[noreturn]] void missingComponent(const SceneObject& object, const std::string& typeName);

// A plain reader returns the value; a deferred one (references, structs) returns a function
// that writes it once the scene exists.
template <class V> using Deferred = std::function<void(V&, const ApplyContext&)>;

template <class V, class = void> struct Reader {
    static_assert(kDependentFalse<V>, "unsupported designer field type");
};

template <class V> struct Reader<V, std::enable_if_t<kIsBuiltin<V>>> {
    static constexpr bool kPlain = true;
    explicit Reader(const ComponentRegistry&) {}
    V read(const SceneJson& j, ReadContext& ctx) const {
        if constexpr (std::is_same_v<V, bool>) return readBool(j);
        else if constexpr (std::is_same_v<V, int>) return readInt(j);
        else if constexpr (std::is_same_v<V, float>) return readFloat(j);
        else if constexpr (std::is_same_v<V, std::string>) return readString(j);
        else if constexpr (std::is_same_v<V, Vec2>) return readVec2(j);
        else if constexpr (std::is_same_v<V, Vec3>) return readVec3(j);
        else if constexpr (std::is_same_v<V, Quat>) return readEuler(j);
        else if constexpr (std::is_same_v<V, Color32>) return readColor(j);
        else if constexpr (std::is_same_v<V, const Template*>) return readTemplate(j, ctx);
        else {
            const Template* t = readTemplate(j, ctx);
            return t ? *t : Template{};
        }
    }
};

template <class V> struct Reader<V, std::enable_if_t<std::is_enum_v<V>>> {
    static constexpr bool kPlain = true;
    explicit Reader(const ComponentRegistry& registry) : info(&enumFor(registry, typeid(V))) {}
    V read(const SceneJson& j, ReadContext&) const { return static_cast<V>(readEnum(*info, j)); }
    const EnumInfo* info;
};

template <class V> struct Reader<V, std::enable_if_t<kIsReference<V>>> {
    static constexpr bool kPlain = false;
    explicit Reader(const ComponentRegistry& r) : registry(&r) {}
    Deferred<V> read(const SceneJson& j, ReadContext& ctx) const {
        return [ref = readReference(j, ctx), reg = registry](V& out, const ApplyContext& apply) {
            SceneObject* o = apply.resolve(ref);
            if constexpr (std::is_same_v<V, SceneObject*>) {
                out = o;
            } else if constexpr (std::is_same_v<V, Transform*>) {
                out = o ? &o->transform() : nullptr;
            } else {
                using T = std::remove_pointer_t<V>;
                out = o ? o->getComponent<T>() : nullptr;
                if (o && !out) missingComponent(*o, nameOf(*reg, typeid(T)));
            }
        };
    }
    const ComponentRegistry* registry;
};

template <class X> struct Reader<std::vector<X>, void> {
    static constexpr bool kPlain = Reader<X>::kPlain;
    explicit Reader(const ComponentRegistry& registry) : element(registry) {}
    auto read(const SceneJson& j, ReadContext& ctx) const {
        expectArray(j);
        ReadContext::Nesting nesting(ctx);
        if constexpr (kPlain) {
            std::vector<X> out;
            out.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                try {
                    out.push_back(element.read(j[i], ctx));
                } catch (FieldError& e) {
                    e.prependIndex(i);
                    throw;
                }
            }
            return out;
        } else {
            std::vector<Deferred<X>> parts;
            parts.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                try {
                    parts.push_back(element.read(j[i], ctx));
                } catch (FieldError& e) {
                    e.prependIndex(i);
                    throw;
                }
            }
            return Deferred<std::vector<X>>([parts = std::move(parts)](std::vector<X>& out, const ApplyContext& apply) {
                out.clear();
                out.resize(parts.size());
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    try {
                        parts[i](out[i], apply);
                    } catch (FieldError& e) {
                        e.prependIndex(i);
                        throw;
                    }
                }
            });
        }
    }
    Reader<X> element;
};

template <class S> struct Reader<S, std::enable_if_t<kIsStruct<S>>> {
    static constexpr bool kPlain = false;
    explicit Reader(const ComponentRegistry& registry) : type(&structFor(registry, typeid(S))) {}
    Deferred<S> read(const SceneJson& j, ReadContext& ctx) const;
    const RecordType* type;
};

// The declarations of the structs inside a value (each element of a list of them).
template <class V> void checkNested(const V& value, const Reader<V>& reader, const TemplateRegistry& templates);

} // namespace field_detail

// ---------------------------------------------------------------- fields and record types

// One designer field of a component or struct.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    bool required() const { return required_; }
    // Reads the field's value (null, wrong type, out of range: FieldError without the key).
    virtual Applier read(const SceneJson& value, ReadContext& ctx) const = 0;
    // Checks the value the record holds now, however it got there (FieldError without the key).
    virtual void check(const void* record, const TemplateRegistry& templates) const = 0;

protected:
    std::string name_;
    bool required_ = false;
    std::size_t minSize_ = 0;
    std::size_t maxSize_ = SIZE_MAX;
};

template <class T, class V> class TypedField final : public FieldInfo {
public:
    TypedField(std::string name, V T::*member, const ComponentRegistry& registry)
        : FieldInfo(std::move(name)), member_(member), reader_(registry) {}

    Applier read(const SceneJson& j, ReadContext& ctx) const override {
        if (j.is_null() && required_) throw FieldError("must not be null");
        if constexpr (field_detail::kHasSize<V>) {
            // Before reading: a list far too long is refused without being read.
            if (j.is_array() || j.is_string())
                checkSize(j.is_string() ? j.template get_ref<const std::string&>().size() : j.size());
        }
        auto member = member_;
        if constexpr (field_detail::Reader<V>::kPlain) {
            V value = reader_.read(j, ctx);
            for (auto& check : checks_) check(value, ctx.templates());
            return [member, value = std::move(value)](void* record, const ApplyContext&) {
                static_cast<T*>(record)->*member = value;
            };
        } else {
            return [member, write = reader_.read(j, ctx), name = name_](void* record, const ApplyContext& apply) {
                try {
                    write(static_cast<T*>(record)->*member, apply);
                } catch (FieldError& e) {
                    e.prependKey(name);
                    throw;
                }
            };
        }
    }

    void check(const void* record, const TemplateRegistry& templates) const override {
        const V& value = static_cast<const T*>(record)->*member_;
        if (required_) {
            if constexpr (std::is_pointer_v<V>) {
                if (!value) throw FieldError("must be set");
            } else if constexpr (std::is_same_v<V, Template>) {
                if (!value.build) throw FieldError("must name a template");
            }
        }
        // An optional text or list left empty counts as not given.
        if constexpr (field_detail::kHasSize<V>)
            if (required_ || !value.empty()) checkSize(value.size());
        for (auto& check : checks_) check(value, templates);
        // An optional struct left out keeps its default, which need not be a whole value.
        if (required_ || !field_detail::kIsStruct<V>) field_detail::checkNested(value, reader_, templates);
    }

    void setRequired() { required_ = true; }
    void setMinSize(std::size_t n) { minSize_ = n; }
    void setMaxSize(std::size_t n) { maxSize_ = n; }
    void addCheck(std::function<void(const V&, const TemplateRegistry&)> check) { checks_.push_back(std::move(check)); }

private:
    void checkSize(std::size_t n) const {
        const char* unit = std::is_same_v<V, std::string> ? "characters" : "elements";
        if (n > maxSize_) throw FieldError(fmt::format("at most {} {} allowed, found {}", maxSize_, unit, n));
        if (n >= minSize_) return;
        if (minSize_ == 1) throw FieldError("must not be empty");
        throw FieldError(fmt::format("at least {} {} expected, found {}", minSize_, unit, n));
    }

    V T::*member_;
    field_detail::Reader<V> reader_;
    std::vector<std::function<void(const V&, const TemplateRegistry&)>> checks_;
};

// The designer fields of a component type or of a struct.
class RecordType {
public:
    explicit RecordType(std::string name) : name_(std::move(name)) {}
    virtual ~RecordType() = default;
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;

    // Reads a JSON object of fields into appliers, in the order written. Unknown keys, bad
    // values and (when `requireAll`) missing required fields throw FieldError naming the key.
    // `skipKey` is a key of the enclosing format ("type" in a component entry).
    std::vector<Applier> readFields(const SceneJson& object, ReadContext& ctx, bool requireAll,
                                    std::string_view skipKey = {}) const;

    // Struct hooks: run after the fields are written (smooth handles, derived values), then
    // the whole-value checks (empty text: fine).
    void finish(void* record) const {
        if (afterRead_) afterRead_(record);
    }
    std::string validate(const void* record) const;
    // Every field's declaration, then the whole-value checks, on the values `record` holds now.
    // Throws FieldError naming the field.
    void checkRecord(const void* record, const TemplateRegistry& templates) const;

protected:
    template <class T> friend class RecordBuilder;
    std::string name_;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::function<void(void*)> afterRead_;
    std::vector<std::function<std::string(const void*)>> validators_;
    // Checks of a whole component that name the field they are about: (field, check).
    std::vector<std::pair<std::string, std::function<std::string(const void*)>>> fieldValidators_;
};

// A component type the scene files can name.
class ComponentType final : public RecordType {
public:
    using AddFn = void* (*)(SceneObject&);
    using FindFn = void* (*)(SceneObject&);
    using CastFn = const void* (*)(const Component&);
    ComponentType(std::string name, std::type_index type, AddFn add, FindFn find, CastFn cast)
        : RecordType(std::move(name)), type_(type), add_(add), find_(find), cast_(cast) {}
    std::type_index type() const { return type_; }
    // Adds a fresh component to `object`; returns it as a record for appliers.
    void* add(SceneObject& object) const { return add_(object); }
    // The first component of this type on `object` or below it (inactive ones too), or nullptr.
    void* find(SceneObject& object) const { return find_(object); }
    // A component of this type as a record.
    const void* record(const Component& component) const { return cast_(component); }

private:
    std::type_index type_;
    AddFn add_;
    FindFn find_;
    CastFn cast_;
};

template <class T, class V> class FieldBuilder;

// Registers the fields of one component or struct type T: field(...) chains.
template <class T> class RecordBuilder {
public:
    RecordBuilder(ComponentRegistry& registry, RecordType& type) : registry_(&registry), type_(&type) {}

    // A designer field `name` stored in `member` (a member of T or of one of its bases).
    template <class V, class C> requires std::is_base_of_v<C, T>
    FieldBuilder<T, V> field(std::string name, V C::*member);

    // Structs only: runs on every value read, after its fields are written.
    RecordBuilder& afterRead(std::function<void(T&)> hook) requires(!std::is_base_of_v<Component, T>) {
        type_->afterRead_ = [hook = std::move(hook)](void* r) { hook(*static_cast<T*>(r)); };
        return *this;
    }
    // Structs only: a check of the whole value; returns the problem, or an empty text.
    RecordBuilder& validate(std::function<std::string(const T&)> check) requires(!std::is_base_of_v<Component, T>) {
        type_->validators_.push_back([check = std::move(check)](const void* r) { return check(*static_cast<const T*>(r)); });
        return *this;
    }
    // A check of the whole component or struct about the named field (fields that depend on each
    // other, values only code sets); returns the problem, or an empty text. Runs once the
    // object is whole, not while a file is read.
    RecordBuilder& validate(std::string field, std::function<std::string(const T&)> check) {
        type_->fieldValidators_.emplace_back(
            std::move(field), [check = std::move(check)](const void* r) { return check(*static_cast<const T*>(r)); });
        return *this;
    }

protected:
    ComponentRegistry* registry_;
    RecordType* type_;
};

// The field just registered: its validation hooks, then more fields.
template <class T, class V> class FieldBuilder : public RecordBuilder<T> {
public:
    FieldBuilder(const RecordBuilder<T>& record, TypedField<T, V>& field) : RecordBuilder<T>(record), field_(&field) {}

    // Must be written in every component entry of a file (not in template overrides), and
    // must not be null.
    FieldBuilder& required() {
        field_->setRequired();
        return *this;
    }
    // Numbers, or each number of a list.
    FieldBuilder& min(double lo) requires(field_detail::kIsNumber<V> || field_detail::NumberList<V>::value) {
        field_->addCheck([lo](const V& v, const TemplateRegistry&) { eachNumber(v, [lo](double x) { checkMin(x, lo); }); });
        return *this;
    }
    FieldBuilder& max(double hi) requires(field_detail::kIsNumber<V> || field_detail::NumberList<V>::value) {
        field_->addCheck([hi](const V& v, const TemplateRegistry&) { eachNumber(v, [hi](double x) { checkMax(x, hi); }); });
        return *this;
    }
    FieldBuilder& range(double lo, double hi) requires(field_detail::kIsNumber<V> || field_detail::NumberList<V>::value) {
        return min(lo).max(hi);
    }
    // Texts and lists.
    FieldBuilder& nonEmpty() requires field_detail::kHasSize<V> { return minSize(1); }
    FieldBuilder& minSize(std::size_t n) requires field_detail::kHasSize<V> {
        field_->setMinSize(n);
        return *this;
    }
    FieldBuilder& maxSize(std::size_t n) requires field_detail::kHasSize<V> {
        field_->setMaxSize(n);
        return *this;
    }
    FieldBuilder& sizeRange(std::size_t lo, std::size_t hi) requires field_detail::kHasSize<V> {
        return minSize(lo).maxSize(hi);
    }
    // Any check of the value; returns the problem or "". Plain values are checked as a file is
    // read too, references and structs once the object is whole.
    FieldBuilder& check(std::function<std::string(const V&)> fn) {
        field_->addCheck([fn = std::move(fn)](const V& v, const TemplateRegistry&) {
            if (std::string problem = fn(v); !problem.empty()) throw FieldError(std::move(problem));
        });
        return *this;
    }
    // Lists of references or templates: no entry may be empty.
    FieldBuilder& noEmptyEntries() requires field_detail::kIsReferenceOrTemplateList<V> {
        field_->addCheck([](const V& v, const TemplateRegistry&) {
            for (std::size_t i = 0; i < v.size(); ++i)
                if (field_detail::isEmptyEntry(v[i])) {
                    FieldError e("must not be empty");
                    e.prependIndex(i);
                    throw e;
                }
        });
        return *this;
    }
    // Templates (or lists of them): the root each builds carries a C, `what` in messages.
    template <class C> FieldBuilder& rootHas(std::string what) requires field_detail::kIsTemplateField<V> {
        field_->addCheck([what = std::move(what)](const V& v, const TemplateRegistry& templates) {
            field_detail::eachTemplate(v, [&](const Template& t) {
                if (!templates.rootHas<C>(t))
                    throw FieldError("template '" + t.name + "' has no " + what + " on its root");
            });
        });
        return *this;
    }

private:
    template <class F> static void eachNumber(const V& v, F&& f) {
        if constexpr (field_detail::kIsNumber<V>) {
            f(static_cast<double>(v));
        } else {
            for (std::size_t i = 0; i < v.size(); ++i) {
                try {
                    f(static_cast<double>(v[i]));
                } catch (FieldError& e) {
                    e.prependIndex(i);
                    throw;
                }
            }
        }
    }
    static void checkMin(double x, double lo);
    static void checkMax(double x, double hi);

    TypedField<T, V>* field_;
};

void throwBelowMinimum(double x, double lo);
void throwAboveMaximum(double x, double hi);
template <class T, class V> void FieldBuilder<T, V>::checkMin(double x, double lo) {
    if (x < lo) throwBelowMinimum(x, lo);
}
template <class T, class V> void FieldBuilder<T, V>::checkMax(double x, double hi) {
    if (x > hi) throwAboveMaximum(x, hi);
}

// ---------------------------------------------------------------- the registry's templates

template <class T> RecordBuilder<T> ComponentRegistry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "add<T>: T must be a component");
    auto* add = +[](SceneObject& o) -> void* { return &o.addComponent<T>(); };
    auto* find = +[](SceneObject& o) -> void* { return o.getComponentInChildren<T>(true); };
    auto* cast = +[](const Component& c) -> const void* { return static_cast<const T*>(&c); };
    ComponentType& type = addComponentType(std::make_unique<ComponentType>(std::move(name), typeid(T), add, find, cast));
    return RecordBuilder<T>(*this, type);
}

template <class S> RecordBuilder<S> ComponentRegistry::addStruct(std::string name) {
    static_assert(field_detail::kIsStruct<S> && std::is_default_constructible_v<S> && std::is_copy_assignable_v<S>,
                  "addStruct<S>: S must be a default-constructible, copyable struct");
    static_assert(!std::is_base_of_v<Component, S>, "addStruct<S>: components are registered with add<T>");
    RecordType& type = addStructType(typeid(S), std::make_unique<RecordType>(std::move(name)));
    return RecordBuilder<S>(*this, type);
}

// ---------------------------------------------------------------- template definitions

template <class T>
template <class V, class C> requires std::is_base_of_v<C, T>
FieldBuilder<T, V> RecordBuilder<T>::field(std::string name, V C::*member) {
    if (type_->field(name)) throw std::logic_error(type_->name() + ": field '" + name + "' registered twice");
    V T::*own = member;  // a member of a base is a member of T
    auto owned = std::make_unique<TypedField<T, V>>(std::move(name), own, *registry_);
    auto& f = *owned;
    type_->fields_.push_back(std::move(owned));
    return FieldBuilder<T, V>(*this, f);
}

namespace field_detail {
template <class V> void checkNested(const V& value, const Reader<V>& reader, const TemplateRegistry& templates) {
    if constexpr (kIsStruct<V>) {
        reader.type->checkRecord(&value, templates);
    } else if constexpr (IsVector<V>::value) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                checkNested(value[i], reader.element, templates);
            } catch (FieldError& e) {
                e.prependIndex(i);
                throw;
            }
        }
    }
}

// Applies nothing but null to references: lets a struct be checked while the file is read.
class DetachedApply final : public ApplyContext {
public:
    SceneObject* resolve(const ObjectRef&) const override { return nullptr; }
};

template <class S> Deferred<S> Reader<S, std::enable_if_t<kIsStruct<S>>>::read(const SceneJson& j, ReadContext& ctx) const {
    std::vector<Applier> parts = type->readFields(j, ctx, true);
    S probe{};
    DetachedApply detached;
    for (auto& p : parts) p(&probe, detached);
    type->finish(&probe);
    if (std::string problem = type->validate(&probe); !problem.empty()) throw FieldError(std::move(problem));
    return [parts = std::move(parts), t = type](S& out, const ApplyContext& apply) {
        out = S{};
        for (auto& p : parts) p(&out, apply);
        t->finish(&out);
    };
}
} // namespace field_detail

} // namespace engine

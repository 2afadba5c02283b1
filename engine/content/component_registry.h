#pragma once

// The designer fields of the game's components, by name, so that scene files can fill them in.
//
//   registry.addEnum<PlayerBallEnum>("PlayerBallEnum", {{"Football", PlayerBallEnum::Football}, ...});
//   registry.addStruct<BezierPathData>("BezierPath")
//       .field("closed", &BezierPathData::closed)
//       .field("anchors", &BezierPathData::anchors).minSize(2);
//   registry.add<RotatingBarEnemyScript>("RotatingBarEnemyScript")
//       .field("rotateTransform", &RotatingBarEnemyScript::rotateTransform).required()
//       .field("reverse", &RotatingBarEnemyScript::reverse);
//
// Field types: bool, int, float, std::string, Vec2, Vec3, Quat (written as Euler degrees),
// Color32, registered enums (by value name), std::vector of any of these, registered structs,
// engine::Template and const engine::Template* (by template name), and references to other
// objects of the scene: SceneObject*, Transform* or a pointer to a component type (by path).
// Register enums and structs before the fields that use them. Code that registers types (or
// reads scene files) includes component_fields.h, which holds the builders and the readers.
//
// A declaration is the one check of a component type, whoever fills the component in: a scene
// file's values are checked as the file is read, and every registered component of an object
// built from a file or from a C++ template is checked again once the object is whole
// (problemIn), before anything of it runs.


#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class ComponentType;
class RecordType;
class SceneObject;
class TemplateRegistry;
template <class T> class RecordBuilder;

// The value names of a registered enum.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
};

// Component types, structs and enums by name. A plain object: the game registers its types into
// one it owns and hands it to the scene loader.
class ComponentRegistry {
public:
    ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;
    ~ComponentRegistry();

    // T must be default-constructible. Names and types are registered once (std::logic_error).
    template <class T> RecordBuilder<T> add(std::string name);
    template <class S> RecordBuilder<S> addStruct(std::string name);
    template <class E> void addEnum(std::string name, const std::vector<std::pair<std::string, E>>& values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<long long>(v));
        addEnumType(typeid(E), std::move(info));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    const RecordType* findStruct(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    // Registered component names, sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return components_.size(); }

    // The first registered component on `root` or below (inactive ones too) whose values break
    // its declaration: "object 'Level/Goal/Confetti', field 'GoalScript.confettiBlast': must be
    // set", the object named by its path from the scene's root. Empty when every one is fine.
    std::string problemIn(const SceneObject& root, const TemplateRegistry& templates) const;
    // The same for the components of `object` itself.
    std::string problemOf(const SceneObject& object, const TemplateRegistry& templates) const;

private:
    ComponentType& addComponentType(std::unique_ptr<ComponentType> type);
    RecordType& addStructType(std::type_index type, std::unique_ptr<RecordType> record);
    void addEnumType(std::type_index type, EnumInfo info);

    std::vector<std::unique_ptr<ComponentType>> components_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;  // asked for every component built
    std::map<std::type_index, std::unique_ptr<RecordType>> structs_;
    std::map<std::type_index, EnumInfo> enums_;
};

} // namespace engine

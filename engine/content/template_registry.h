#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace engine {

class ComponentRegistry;
class Engine;

// The designer's templates by name. Entries never move, so a `const Template*` taken from it
// stays valid for the registry's life.
class TemplateRegistry {
public:
    TemplateRegistry();
    // Every template added is checked by `components` each time it is built: a registered
    // component that breaks its declaration fails the build with std::logic_error naming the
    // template, the object and the field. `components` must outlive the registry.
    explicit TemplateRegistry(const ComponentRegistry& components);
    TemplateRegistry(const TemplateRegistry&) = delete;
    TemplateRegistry& operator=(const TemplateRegistry&) = delete;
    ~TemplateRegistry();

    // A name is registered once and must not be empty (std::logic_error).
    const Template& add(Template tmpl);
    const Template& add(std::string name, std::function<void(SceneObject& root)> build);

    const Template* find(std::string_view name) const;
    // Throws std::out_of_range naming the template when it is not registered.
    const Template& get(std::string_view name) const;
    // Registered names, sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return templates_.size(); }

    // Whether the root `tmpl` builds carries a C. Found by building it once, away from any game
    // world, and remembered by template name.
    template <class C> bool rootHas(const Template& tmpl) const {
        return probe(tmpl, typeid(C), [](const SceneObject& root) { return root.getComponent<C>() != nullptr; });
    }

private:
    bool probe(const Template& tmpl, std::type_index question,
               const std::function<bool(const SceneObject&)>& answer) const;

    const ComponentRegistry* components_ = nullptr;
    std::map<std::string, Template, std::less<>> templates_;
    mutable std::unique_ptr<Engine> scratch_;
    mutable std::map<std::string, std::map<std::type_index, bool>, std::less<>> answers_;  // by template name
};

} // namespace engine

#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/template.h"

namespace engine {

// The designer's templates by name. Entries never move, so a `const Template*` taken from it
// stays valid for the registry's life.
class TemplateRegistry {
public:
    TemplateRegistry() = default;
    TemplateRegistry(const TemplateRegistry&) = delete;
    TemplateRegistry& operator=(const TemplateRegistry&) = delete;

    // A name is registered once and must not be empty (std::logic_error).
    const Template& add(Template tmpl);
    const Template& add(std::string name, std::function<void(SceneObject& root)> build);

    const Template* find(std::string_view name) const;
    // Throws std::out_of_range naming the template when it is not registered.
    const Template& get(std::string_view name) const;
    // Registered names, sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return templates_.size(); }

private:
    std::map<std::string, Template, std::less<>> templates_;
};

} // namespace engine

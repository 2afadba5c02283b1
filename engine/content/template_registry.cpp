#include "engine/content/template_registry.h"

#include <stdexcept>

namespace engine {

const Template& TemplateRegistry::add(Template tmpl) {
    if (tmpl.name.empty()) throw std::logic_error("templates need a name");
    if (!tmpl.build) throw std::logic_error("template '" + tmpl.name + "' has no build function");
    if (templates_.contains(tmpl.name)) throw std::logic_error("template '" + tmpl.name + "' registered twice");
    std::string name = tmpl.name;
    return templates_.emplace(std::move(name), std::move(tmpl)).first->second;
}

const Template& TemplateRegistry::add(std::string name, std::function<void(SceneObject& root)> build) {
    return add(Template{std::move(name), std::move(build)});
}

const Template* TemplateRegistry::find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

const Template& TemplateRegistry::get(std::string_view name) const {
    if (const Template* t = find(name)) return *t;
    throw std::out_of_range("template '" + std::string(name) + "' is not registered");
}

std::vector<std::string> TemplateRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(templates_.size());
    for (auto& [name, t] : templates_) out.push_back(name);
    return out;
}

} // namespace engine

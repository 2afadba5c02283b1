/*
 * Keeps templates by name, builds in checks of what they make, and answers questions about their
 * roots by trial builds. A registry given components wraps each build function as it is added, so
 * trial builds are checked too.
 */
#include "engine/content/template_registry.h"

#include <stdexcept>

#include "engine/content/component_registry.h"
#include "engine/engine.h"

namespace engine {

TemplateRegistry::TemplateRegistry() = default;
TemplateRegistry::TemplateRegistry(const ComponentRegistry& components) : components_(&components) {}
TemplateRegistry::~TemplateRegistry() = default;

const Template& TemplateRegistry::add(Template tmpl) {
    if (tmpl.name.empty()) throw std::logic_error("templates need a name");
    if (!tmpl.build) throw std::logic_error("template '" + tmpl.name + "' has no build function");
    if (templates_.contains(tmpl.name)) throw std::logic_error("template '" + tmpl.name + "' registered twice");
    if (components_) {
        // The check runs after each build, on the finished root, and not at registration.
        // Capturing this holds because the registry can be neither copied nor moved.
        tmpl.build = [build = std::move(tmpl.build), name = tmpl.name, this](SceneObject& root) {
            build(root);
            if (std::string problem = components_->problemIn(root, *this); !problem.empty())
                throw std::logic_error("template '" + name + "': " + problem);
        };
    }
    // The key is a copy, so the stored template keeps its name, which probe files answers under.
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

bool TemplateRegistry::probe(const Template& tmpl, std::type_index question,
                             const std::function<bool(const SceneObject&)>& answer) const {
    if (!tmpl.build) return false;
    // Answers are kept per name and type: asking one template about two types builds it twice,
    // asking again builds nothing.
    auto known = answers_.find(tmpl.name);
    if (known != answers_.end())
        if (auto it = known->second.find(question); it != known->second.end()) return it->second;
    if (!scratch_) scratch_ = std::make_unique<Engine>();
    World& world = scratch_->world();
    SceneObject& root = world.instantiate(tmpl);
    const bool yes = answer(root);
    // Nothing here steps the scratch engine, so a deferred destruction would never come due and
    // roots would pile up.
    world.destroyImmediate(root);
    answers_[tmpl.name].emplace(question, yes);
    return yes;
}

} // namespace engine

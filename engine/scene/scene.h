#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

// One loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // A root object by name.
    SceneObject* find(std::string_view name) const;

private:
    friend class World;
    friend class Transform;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine

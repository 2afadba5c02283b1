#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

// A designer template (prefab): a named function that fills a fresh root object with its node
// hierarchy, components and designer fields. Instantiating runs it inside a construction scope,
// so awake sees every field the template set.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

} // namespace engine

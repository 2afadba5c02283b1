#pragma once

#include <stdexcept>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

// A designer reference that the component cannot work without: an error naming the component,
// its object and the field when the level designer left it empty.
template <class T>
T& requireField(const engine::Component& owner, const char* component, T* value, const char* field) {
    if (!value)
        throw std::logic_error(std::string(component) + " on '" + owner.sceneObject().name() + "': field '" +
                               field + "' is not set");
    return *value;
}

inline const engine::Template& requireTemplate(const engine::Component& owner, const char* component,
                                               const engine::Template& value, const char* field) {
    if (!value.build)
        throw std::logic_error(std::string(component) + " on '" + owner.sceneObject().name() + "': field '" +
                               field + "' has no template");
    return value;
}

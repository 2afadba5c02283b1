#pragma once

#include "engine/scene/component.h"

class PathScript;

// A tool that builds something from the level's path and rebuilds it when the path changes.
// The road is built when the scene starts; authoring tools call PathUpdated after editing the path.
class PathSceneTool : public engine::Component {
public:
    // The path; the scene's one PathScript when the designer leaves it empty.
    PathScript* bezierPath = nullptr;

    void start() override;
    virtual void PathUpdated() = 0;
};

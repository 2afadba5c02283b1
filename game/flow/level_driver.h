#pragma once

#include <string>

class BaseEnemyScript;
class GameManagerScript;

// Stands in for the game's screens: the designer's preview and the level proof play a level
// through the game's own composition and frame loop, and decide themselves what the level's start
// and its outcomes lead to. Without a driver the game opens its home screen and runs the outcome
// sequences.
class LevelDriver {
public:
    virtual ~LevelDriver() = default;
    // The level is built and placed, at the point where the game would show its home screen.
    virtual void levelLoaded(GameManagerScript& level) = 0;
    // After the game's own first reaction: the ball has stopped and exploded.
    virtual void levelFailed(GameManagerScript& level, BaseEnemyScript& enemyScript) = 0;
    // After the game's own first reaction: the ball has stopped and the goal celebrates.
    virtual void levelCompleted(GameManagerScript& level) = 0;
    // The scene cannot be played (a template of the wrong kind, a missing path or camera).
    virtual void levelBroken(GameManagerScript& level, const std::string& problem) = 0;
    // The level's script is going away with its scene.
    virtual void levelEnded(GameManagerScript& level) = 0;
};

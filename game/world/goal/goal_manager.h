#pragma once

class GoalScript;
class PathScript;

// Puts the goal just before the path's end and makes it the level's completion trigger.
class GoalManager {
public:
    static constexpr float GOAL_POSITION_OFFSET = 0.5f;  // from the path's end

    GoalManager(GoalScript& goalScript, const PathScript& pathScript);

    void onLevelInit();
    void onLevelCompleted();

    GoalScript& goalScript;
    const PathScript& pathScript;
};

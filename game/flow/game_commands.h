/*
 * Defines the data-only commands that the level script puts into sequences and the handler factory
 * tells apart by their exact class. They share state through a reference to one game model, so the
 * model must outlive any command still waiting in a sequence. The shop and enemy pointers are not
 * owned either, and whoever creates a command keeps their targets alive until it has been handled.
 */
#pragma once

#include "framework/commands/command.h"
#include "game/model/game_model.h"

class BaseEnemyScript;

namespace RolvexGame::Shop {
class ShopItemsManager;
}

// The game's flow steps. Each record only carries its input; the handler the factory binds to it
// does the work. All commands of one sequence carry the scene's model.
namespace RolvexGame::Commands {

using GameFramework::CommandsManager::Command;

class GdprViewCommand : public Command {
public:
    explicit GdprViewCommand(Model::GameModel& gameModel) : gameModel(gameModel) {}
    Model::GameModel& gameModel;
};

class HomeViewCommand : public Command {
public:
    HomeViewCommand(Model::GameModel& gameModel, Shop::ShopItemsManager* shopItemsManager)
        : gameModel(gameModel), shopItemsManager(shopItemsManager) {}
    Model::GameModel& gameModel;
    // The level script passes a pointer to the manager it owns, so this is valid only while that
    // script exists.
    Shop::ShopItemsManager* shopItemsManager;
};

class LevelCompletedCommand : public Command {
public:
    explicit LevelCompletedCommand(Model::GameModel& gameModel) : gameModel(gameModel) {}
    Model::GameModel& gameModel;
};

class LevelCompletedViewCommand : public Command {
public:
    explicit LevelCompletedViewCommand(Model::GameModel& gameModel) : gameModel(gameModel) {}
    Model::GameModel& gameModel;
};

// `enemyScript` is the obstacle the ball touched, or null.
class LevelFailedCommand : public Command {
public:
    LevelFailedCommand(Model::GameModel& gameModel, BaseEnemyScript* enemyScript)
        : gameModel(gameModel), enemyScript(enemyScript) {}
    Model::GameModel& gameModel;
    BaseEnemyScript* enemyScript;
};

class LevelFailedViewCommand : public Command {
public:
    LevelFailedViewCommand(Model::GameModel& gameModel, BaseEnemyScript* enemyScript)
        : gameModel(gameModel), enemyScript(enemyScript) {}
    Model::GameModel& gameModel;
    // The same obstacle as in the LevelFailedCommand queued just before this one, so it has to
    // outlive both steps.
    BaseEnemyScript* enemyScript;
};

class LevelLoadCommand : public Command {
public:
    explicit LevelLoadCommand(Model::GameModel& gameModel) : gameModel(gameModel) {}
    // Carries no level number; the settings store and the world reach the handler through the
    // factory.
    Model::GameModel& gameModel;
};

class RateViewCommand : public Command {
public:
    explicit RateViewCommand(Model::GameModel& gameModel) : gameModel(gameModel) {}
    // Queued between the completed screen and the level load.
    Model::GameModel& gameModel;
};

class ShopViewCommand : public Command {
public:
    ShopViewCommand(Model::GameModel& gameModel, Shop::ShopItemsManager* shopItemsManager)
        : gameModel(gameModel), shopItemsManager(shopItemsManager) {}
    Model::GameModel& gameModel;
    Shop::ShopItemsManager* shopItemsManager;
};

} // namespace RolvexGame::Commands

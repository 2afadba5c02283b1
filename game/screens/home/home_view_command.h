#pragma once

#include "game/model/model_command.h"

namespace RolvexGame::Shop {
class ShopItemsManager;
}

namespace RolvexGame::Commands {

// Opens the home screen; never finished: its sequence ends when play starts.
class HomeViewCommand : public ModelCommand {
public:
    HomeViewCommand(Model::GameModel& gameModel, Shop::ShopItemsManager* shopItemsManager)
        : ModelCommand(gameModel), shopItemsManager(shopItemsManager) {}
    Shop::ShopItemsManager* shopItemsManager;
};

} // namespace RolvexGame::Commands

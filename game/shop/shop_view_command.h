#pragma once

#include "game/model/model_command.h"

namespace RolvexGame::Shop {
class ShopItemsManager;
}

namespace RolvexGame::Commands {

// Opens the shop; finished when the player closes it.
class ShopViewCommand : public ModelCommand {
public:
    ShopViewCommand(Model::GameModel& gameModel, Shop::ShopItemsManager* shopItemsManager)
        : ModelCommand(gameModel), shopItemsManager(shopItemsManager) {}
    Shop::ShopItemsManager* shopItemsManager;
};

} // namespace RolvexGame::Commands

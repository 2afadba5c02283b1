#include "game/shop/shop_items_manager.h"

#include <algorithm>

#include "game/model/game_constants.h"

namespace RolvexGame::Shop {

using Model::GameModel;

namespace {
int valueOf(ShopItemsManager::PlayerBallEnum item) { return static_cast<int>(item); }
} // namespace

bool ShopItemsManager::isItemCommon(PlayerBallEnum item) {
    return valueOf(item) >= 0 && valueOf(item) < GameConstants::SHOP_PAGE_ITEMS;
}
bool ShopItemsManager::isItemRare(PlayerBallEnum item) {
    return valueOf(item) >= GameConstants::SHOP_PAGE_ITEMS && valueOf(item) < 2 * GameConstants::SHOP_PAGE_ITEMS;
}
bool ShopItemsManager::isItemSecret(PlayerBallEnum item) {
    return valueOf(item) >= 2 * GameConstants::SHOP_PAGE_ITEMS && valueOf(item) < 3 * GameConstants::SHOP_PAGE_ITEMS;
}

bool ShopItemsManager::owns(const GameModel& gameModel, PlayerBallEnum item) {
    const auto& owned = gameModel.gameSettings.ownedItems;
    return std::find(owned.begin(), owned.end(), item) != owned.end();
}

std::vector<ShopItemsManager::PlayerBallEnum> ShopItemsManager::getOwnedCommonItems(const GameModel& gameModel) const {
    std::vector<PlayerBallEnum> out;
    for (int value = 0; value < GameConstants::SHOP_PAGE_ITEMS; ++value)
        if (owns(gameModel, PlayerBallEnum(value))) out.push_back(PlayerBallEnum(value));
    return out;
}

std::vector<ShopItemsManager::PlayerBallEnum> ShopItemsManager::getAvailableCommonItems(const GameModel& gameModel) const {
    std::vector<PlayerBallEnum> out;
    for (int value = 0; value < GameConstants::SHOP_PAGE_ITEMS; ++value)
        if (!owns(gameModel, PlayerBallEnum(value))) out.push_back(PlayerBallEnum(value));
    return out;
}

// The first unowned ball of the win order rather than the entry at the count of owned balls:
// the two agree for lists the game wrote, but an owned list that skips a ball (an old or edited
// save) would otherwise be offered a ball it already has, and never the one it lacks.
ShopItemsManager::PlayerBallEnum ShopItemsManager::getNextAvailableCommonItem(const GameModel& gameModel) const {
    for (PlayerBallEnum item : GameConstants::SHOP_COMMON_ITEMS_WIN_ORDER)
        if (!owns(gameModel, item)) return item;
    return PlayerBallEnum::None;
}

int ShopItemsManager::getCommonItemPrice(PlayerBallEnum item) const {
    const auto& order = GameConstants::SHOP_COMMON_ITEMS_WIN_ORDER;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == item) return GameConstants::SHOP_COMMON_ITEMS_PRICES[i];
    return 0;
}

bool ShopItemsManager::canPurchaseNextAvailableCommonItem(const GameModel& gameModel) const {
    PlayerBallEnum next = getNextAvailableCommonItem(gameModel);
    return next != PlayerBallEnum::None && gameModel.gameSettings.score >= getCommonItemPrice(next);
}

} // namespace RolvexGame::Shop

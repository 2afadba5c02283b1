#pragma once

#include <memory>

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"
#include "game/model/player_ball_enum.h"
#include "game/shop/shop_items_manager.h"
#include "services/ads_manager.h"

namespace RolvexGame::Shop {

// What the shop shows: the scene's model and the shop's rules, and whether the get-coins video
// can be shown (no ads manager: the button stays pressable).
class ShopViewData : public GameFramework::Views::UIViewData {
public:
    ShopViewData(Model::GameModel& gameModel, ShopItemsManager& shopItemsManager,
                 const Services::AdsManager* adsManager = nullptr)
        : gameModel(gameModel), shopItemsManager(shopItemsManager), adsManager(adsManager) {}

    Model::GameModel& gameModel;
    ShopItemsManager& shopItemsManager;
    const Services::AdsManager* adsManager;
};

// What the player asks of the shop. The screen calls onShopItemBuy only with the next ball of
// the win order, at its price, when the score covers it; onShopItemClick only with an owned ball.
class ShopViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onCloseClick() = 0;
    virtual void onShopItemClick(Model::PlayerBallEnum selectedItem) = 0;
    virtual void onShopItemBuy(Model::PlayerBallEnum boughtItem, int price) = 0;
    virtual void onGetCoinsButtonClick() = 0;
};

// The shop screen as its handler sees it.
class ShopView : public GameFramework::Views::UIViewOf<ShopViewData, ShopViewCallback> {
public:
    // Re-evaluates the buy and get-coins buttons (after coins were added).
    virtual void refreshButtons() = 0;
};

} // namespace RolvexGame::Shop

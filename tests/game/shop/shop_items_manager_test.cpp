#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/shop_items_manager.h"

using RolvexGame::Model::GameModel;
using RolvexGame::Model::PlayerBallEnum;
using RolvexGame::Shop::ShopItemsManager;

namespace {

constexpr auto Foot = PlayerBallEnum::Football;
constexpr auto Beach = PlayerBallEnum::BeachBall;
constexpr auto Basket = PlayerBallEnum::BasketBall;
constexpr auto Tennis = PlayerBallEnum::TennisBall;
constexpr auto American = PlayerBallEnum::AmericanFootball;
constexpr auto Voley = PlayerBallEnum::VoleyBall;
constexpr auto Apple = PlayerBallEnum::AppleBall;
constexpr auto None = PlayerBallEnum::None;

GameModel modelWith(std::vector<PlayerBallEnum> owned, int score) {
    GameModel model;
    model.gameSettings.ownedItems = std::move(owned);
    model.gameSettings.score = score;
    return model;
}

} // namespace

// Every answer of the shop for an owned list and a score, including lists the game never writes
// itself (repeats, strangers, gaps in the win order): none of them offers a ball twice.
TEST(ShopItemsManager, RulesFollowTheOwnedListAndTheScore) {
    struct Case {
        const char* what;
        std::vector<PlayerBallEnum> owned;
        int score;
        std::vector<PlayerBallEnum> ownedCommon, available;
        PlayerBallEnum next;
        int price;
        bool canBuy;
    };
    const Case cases[] = {
        {"new player", {Foot}, 0, {Foot}, {Beach, Basket, Tennis, American, Voley}, Beach, 500, false},
        {"exactly enough", {Foot}, 500, {Foot}, {Beach, Basket, Tennis, American, Voley}, Beach, 500, true},
        {"one coin short", {Foot}, 499, {Foot}, {Beach, Basket, Tennis, American, Voley}, Beach, 500, false},
        {"win order, not value order", {Foot, Beach, Basket}, 1500, {Foot, Beach, Basket}, {Tennis, American, Voley},
         Voley, 1500, true},
        {"tennis ball comes last", {Foot, Beach, Basket, Voley, American}, 2500, {Foot, Beach, Basket, American, Voley},
         {Tennis}, Tennis, 2500, true},
        {"all six owned", {Foot, Beach, Basket, Voley, American, Tennis}, 1000000,
         {Foot, Beach, Basket, Tennis, American, Voley}, {}, None, 0, false},
        {"empty list", {}, 0, {}, {Foot, Beach, Basket, Tennis, American, Voley}, Foot, 0, true},
        {"repeats and a rare ball", {Foot, Foot, Apple}, 500, {Foot}, {Beach, Basket, Tennis, American, Voley}, Beach,
         500, true},
        {"unknown numbers", {Foot, PlayerBallEnum(99), PlayerBallEnum(-7), PlayerBallEnum(8)}, 0, {Foot},
         {Beach, Basket, Tennis, American, Voley}, Beach, 500, false},
        // Five common balls owned but the fifth of the win order missing: that one is next, not the
        // sixth, which the player already has.
        {"a gap in the win order", {Foot, Beach, Basket, Voley, Tennis}, 2000, {Foot, Beach, Basket, Tennis, Voley},
         {American}, American, 2000, true},
        {"the football missing", {Beach, Basket}, 0, {Beach, Basket}, {Foot, Tennis, American, Voley}, Foot, 0, true},
    };
    const ShopItemsManager shop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameModel model = modelWith(c.owned, c.score);
        EXPECT_EQ(shop.getOwnedCommonItems(model), c.ownedCommon);
        EXPECT_EQ(shop.getAvailableCommonItems(model), c.available);
        EXPECT_EQ(shop.getNextAvailableCommonItem(model), c.next);
        EXPECT_EQ(shop.getCommonItemPrice(shop.getNextAvailableCommonItem(model)), c.price);
        EXPECT_EQ(shop.canPurchaseNextAvailableCommonItem(model), c.canBuy);
    }
}

// Buying what the shop offers, at its price, from a save with repeats and a gap, ends with each
// common ball owned exactly once and the coins spent the sum of the six prices.
TEST(ShopItemsManager, BuyingWhatItOffersNeverSellsABallTwice) {
    const ShopItemsManager shop;
    GameModel model = modelWith({Foot, Foot, Tennis, PlayerBallEnum(42)}, 100000);
    int spent = 0;
    for (int guard = 0; guard < 10 && shop.canPurchaseNextAvailableCommonItem(model); ++guard) {
        PlayerBallEnum next = shop.getNextAvailableCommonItem(model);
        spent += shop.getCommonItemPrice(next);
        model.gameSettings.ownedItems.push_back(next);
    }
    EXPECT_EQ(shop.getAvailableCommonItems(model), std::vector<PlayerBallEnum>{});
    EXPECT_EQ(spent, 0 + 500 + 1000 + 1500 + 2000) << "the tennis ball was owned already";
    EXPECT_EQ(model.gameSettings.ownedItems.size(), 4u + 4u) << "four bought: beach, basket, volley, American";
}

TEST(ShopItemsManager, TabsSplitTheValuesBySix) {
    struct Case {
        int value;
        bool common, rare, secret;
    } cases[] = {{-1, false, false, false}, {0, true, false, false}, {5, true, false, false}, {6, false, true, false},
                 {11, false, true, false}, {12, false, false, true}, {17, false, false, true}, {18, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ShopItemsManager::isItemCommon(PlayerBallEnum(c.value)), c.common);
        EXPECT_EQ(ShopItemsManager::isItemRare(PlayerBallEnum(c.value)), c.rare);
        EXPECT_EQ(ShopItemsManager::isItemSecret(PlayerBallEnum(c.value)), c.secret);
    }
}

#pragma once

#include <vector>

#include "game/model/game_model.h"
#include "game/model/player_ball_enum.h"

namespace RolvexGame::Shop {

// The rules of the ball shop, computed from the model alone: which tab a ball belongs to, which
// common balls are owned and still to get, which comes next, its price, and whether the player
// can pay for it. Keeps no state; reads only the owned list and the score.
class ShopItemsManager {
public:
    using PlayerBallEnum = RolvexGame::Model::PlayerBallEnum;

    static bool isItemCommon(PlayerBallEnum item);  // values 0-5
    static bool isItemRare(PlayerBallEnum item);    // 6-11
    static bool isItemSecret(PlayerBallEnum item);  // 12-17

    // The common balls the owned list holds (each once, whatever repeats or strangers it has),
    // and those it does not, both in value order; together always the six common balls.
    std::vector<PlayerBallEnum> getOwnedCommonItems(const Model::GameModel& gameModel) const;
    std::vector<PlayerBallEnum> getAvailableCommonItems(const Model::GameModel& gameModel) const;
    // The first ball of the win order the player does not own yet; None once all are owned.
    PlayerBallEnum getNextAvailableCommonItem(const Model::GameModel& gameModel) const;
    // The price of a common ball by its place in the win order; 0 for None (and anything else).
    int getCommonItemPrice(PlayerBallEnum item) const;
    bool canPurchaseNextAvailableCommonItem(const Model::GameModel& gameModel) const;

private:
    static bool owns(const Model::GameModel& gameModel, PlayerBallEnum item);
};

} // namespace RolvexGame::Shop

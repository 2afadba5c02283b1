/*
 * Plays the shop screen as a user would and checks what is drawn, what is bought and when.
 * RecordingShop takes the place of the shop's handler: it notes each call and applies it to the
 * model the view draws from, so a purchase changes the next price and the cards. The lottery runs
 * on engine time, so tests start it with the buy button and step frames until it ends. The last
 * test leaves the screen out and drives LotteryHelper alone with a recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_screen_fixture.h"
#include "game/shop/shop_view_helpers.h"

using RolvexGame::Model::PlayerBallEnum;
using RolvexGame::Shop::LotteryCallback;
using RolvexGame::Shop::LotteryHelper;
using RolvexGame::Shop::ShopViewCallback;

namespace {

// Does to the model what the shop's handler does, and keeps count.
struct RecordingShop : ShopViewCallback {
    // A reference to the fixture's model, not a copy, so that the view sees a purchase when it
    // redraws.
    RolvexGame::Model::GameModel& model;
    explicit RecordingShop(RolvexGame::Model::GameModel& model) : model(model) {}
    std::vector<std::pair<PlayerBallEnum, int>> bought;
    std::vector<PlayerBallEnum> selected;
    int closes = 0, videos = 0;

    void onCloseClick() override { ++closes; }
    // Only presses on a card land in selected. A purchase equips its ball without passing through
    // here, which lets tests tell the two apart.
    void onShopItemClick(PlayerBallEnum item) override {
        selected.push_back(item);
        model.gameSettings.currentItem = item;
    }
    // The score is not compared with the price here. Refusing a purchase that is not covered is
    // the view's part, and a wrong one would show up in bought.
    void onShopItemBuy(PlayerBallEnum item, int price) override {
        bought.emplace_back(item, price);
        model.gameSettings.ownedItems.push_back(item);
        model.gameSettings.score -= price;
        model.gameSettings.currentItem = item;
    }
    void onGetCoinsButtonClick() override { ++videos; }
};

// ShopScreenFixture is a base, so its model is already constructed when the shop member below
// takes a reference to it.
struct ShopView : ::testing::Test, ShopScreenFixture {
    std::shared_ptr<RecordingShop> shop = std::make_shared<RecordingShop>(model);

    // Replaces the owned balls, the score and the equipped ball together. Call it before open,
    // which draws from these values.
    void own(std::vector<PlayerBallEnum> owned, int score, PlayerBallEnum current = PlayerBallEnum::Football) {
        model.gameSettings.ownedItems = std::move(owned);
        model.gameSettings.score = score;
        model.gameSettings.currentItem = current;
    }
    engine::Vec4 color(engine::Color32 c) { return c.toVec4(); }
};

constexpr auto Foot = PlayerBallEnum::Football;
constexpr auto Beach = PlayerBallEnum::BeachBall;
constexpr auto Basket = PlayerBallEnum::BasketBall;
constexpr auto Tennis = PlayerBallEnum::TennisBall;
constexpr auto American = PlayerBallEnum::AmericanFootball;
constexpr auto Voley = PlayerBallEnum::VoleyBall;

} // namespace

TEST_F(ShopView, OpeningDrawsEachCardTheButtonsAndThePages) {
    // The price expected in these tests is 500 for each ball owned: 500 with one, 1000 with two,
    // 2000 with four, 2500 with five. Two balls and 999 coins are therefore one coin short.
    own({Foot, Beach}, 999, Beach);
    open(shop);
    EXPECT_EQ(frameOf(1).color, color(GameConstants::SHOP_ITEM_SELECTED_COLOR)) << "equipped and owned: selected";
    EXPECT_EQ(frameOf(0).color, color(GameConstants::SHOP_ITEM_UNSELECTED_COLOR));
    EXPECT_FALSE(locked(0));
    for (int i : {2, 3, 4, 5}) {
        EXPECT_EQ(frameOf(i).color, color(GameConstants::SHOP_ITEM_LOCKED_BORDER_COLOR)) << i;
        EXPECT_TRUE(locked(i)) << i;
        EXPECT_FALSE(cards[i]->interactable()) << i;
        EXPECT_EQ(cards[i]->colors().disabledColor, color(GameConstants::SHOP_ITEM_LOCKED_BACK_COLOR)) << i;
    }
    EXPECT_EQ(view->buyButtonText->text, "1000");
    EXPECT_FALSE(view->buyButton->interactable()) << "999 coins do not buy a ball of 1000";
    EXPECT_TRUE(view->buyButton->sceneObject().activeSelf());
    EXPECT_EQ(view->getCoinsButtonText->text, "+500");
    const auto& texts = RolvexGame::Localization::LanguageManager::getInstance().getLanguageTexts();
    EXPECT_EQ(view->rareItemsPage->getComponentInChildren<engine::Text>(true)->text, texts.shop_coming_soon_key());
    EXPECT_EQ(view->commonTabPanel->getComponentInChildren<engine::Text>(true)->text, texts.shop_common_key());

    // Coins from a video: refreshButtons alone makes the buy button pressable.
    model.gameSettings.score += 500;
    view->refreshButtons();
    EXPECT_TRUE(view->buyButton->interactable());
}

TEST_F(ShopView, TheLotteryHopsOverBallsNotOwnedThenBuysTheNextOfTheWinOrderOnce) {
    // One ball owned makes the price 500, which 600 covers. After the purchase two are owned and
    // the label must read 1000.
    own({Foot}, 600);
    open(shop);
    view->buyButton->press();
    EXPECT_TRUE(view->lotteryRunning());
    std::vector<PlayerBallEnum> hops;
    // This local hides the fixture's method of the same name, which is why the calls below go
    // through this->frames.
    int frames = 0;
    // The limit of 600 frames is twice the expected length, so a lottery that never ended would
    // fail the test instead of hanging it.
    while (view->lotteryRunning() && frames < 600) {
        PlayerBallEnum before = view->highlightedItem();
        this->frames(1);
        ++frames;
        // A hop is counted when the highlight moves to another ball. Going to None only clears the
        // highlight and is left out.
        if (view->highlightedItem() != before && view->highlightedItem() != PlayerBallEnum::None) {
            hops.push_back(view->highlightedItem());
            int enlarged = 0;
            // Adds one for each card clearly above its normal size; exactly one may be enlarged,
            // the highlighted one.
            for (int i = 0; i < 6; ++i) enlarged += card(i).transform().localScale().x > 1.05f;
            EXPECT_EQ(enlarged, 1);
            EXPECT_NE(hops.back(), Foot) << "only balls not yet owned take part";
        }
        if (frames == 60) view->onShopItemClick(0);  // pressing the equipped card does nothing
    }
    EXPECT_NEAR(frames, 300, 2) << "five seconds";
    EXPECT_GE(hops.size(), 20u);
    EXPECT_LE(hops.size(), 30u);
    // Five balls are not owned, so a highlight moving about among them must reach at least three.
    EXPECT_GE(std::set<PlayerBallEnum>(hops.begin(), hops.end()).size(), 3u);
    ASSERT_EQ(shop->bought.size(), 1u);
    EXPECT_EQ(shop->bought[0], std::make_pair(Beach, 500));
    // Neither the press on the equipped card at frame 60 nor the purchase may be reported as a
    // selection.
    EXPECT_TRUE(shop->selected.empty());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(card(i).transform().localScale().x, 1.0f);
    EXPECT_EQ(frameOf(1).color, color(GameConstants::SHOP_ITEM_SELECTED_COLOR)) << "the bought ball is drawn equipped";
    EXPECT_EQ(view->buyButtonText->text, "1000");
    // Long enough for another whole lottery of 300 frames, so a second purchase would have shown.
    this->frames(400);
    EXPECT_EQ(shop->bought.size(), 1u) << "one lottery, one ball";
}

TEST_F(ShopView, TwoBallsLeftAlternateStrictly) {
    // Four of the six are owned, leaving TennisBall and AmericanFootball. With two candidates, a
    // hop that never stays where it is must alternate.
    own({Foot, Beach, Basket, Voley}, 5000);
    open(shop);
    view->buyButton->press();
    std::vector<PlayerBallEnum> hops;
    // 320 frames cover the 300 of the lottery with some to spare, so the purchase is in by the end
    // of the loop.
    for (int f = 0; f < 320; ++f) {
        PlayerBallEnum before = view->highlightedItem();
        frames(1);
        if (view->highlightedItem() != before && view->highlightedItem() != PlayerBallEnum::None)
            hops.push_back(view->highlightedItem());
    }
    ASSERT_GE(hops.size(), 10u);
    for (std::size_t i = 1; i < hops.size(); ++i) EXPECT_NE(hops[i], hops[i - 1]);
    ASSERT_EQ(shop->bought.size(), 1u);
    EXPECT_EQ(shop->bought[0], std::make_pair(American, 2000)) << "the win order decides, not the last hop";
}

// Presses while the lottery runs: buy restarts it, an owned card equips, and a score that no
// longer covers the price at the end buys nothing.
TEST_F(ShopView, PressesDuringTheLotteryNeverBuyTwiceOrOnCredit) {
    // Two balls make the price 1000, and a score of exactly 1000 must be enough.
    own({Foot, Beach}, 1000);
    open(shop);
    view->buyButton->press();
    frames(120);
    view->buyButton->press();
    // 120 + 200 = 320 frames have passed since the first press, so the first lottery would be over
    // by now. The restarted one is only 200 frames in.
    frames(200);
    EXPECT_TRUE(view->lotteryRunning()) << "the second press started it over";
    // An owned card can still be equipped while the lottery runs, and doing so must not stop it:
    // the purchase is still expected below.
    cards[1]->press();
    EXPECT_EQ(shop->selected, std::vector<PlayerBallEnum>{Beach});
    cards[3]->press();  // locked: nothing
    EXPECT_EQ(shop->selected.size(), 1u);
    // Brings the restarted lottery to 400 frames, past its end, and only one purchase may come out
    // of the two presses.
    frames(200);
    ASSERT_EQ(shop->bought.size(), 1u);
    EXPECT_EQ(shop->bought[0], std::make_pair(Basket, 1000));

    // Three balls are owned by now, so the price is 1500 and the button can be pressed.
    model.gameSettings.score = 1500;
    open(shop);
    view->buyButton->press();
    frames(60);
    // The press was covered but the end is not: at frame 300 the score is 100 against 1500, so the
    // price has to be compared again when the lottery finishes.
    model.gameSettings.score = 100;  // spent elsewhere meanwhile
    frames(300);
    EXPECT_EQ(shop->bought.size(), 1u);
    EXPECT_FALSE(view->buyButton->interactable());
}

TEST_F(ShopView, TheLastBallIsBoughtAtOnceAndThenTheBuyButtonGoes) {
    // With one ball left there is nothing to draw, so the purchase must happen inside press
    // itself; no frame runs before the checks.
    own({Foot, Beach, Basket, Voley, American}, 2500);
    open(shop);
    view->buyButton->press();
    ASSERT_EQ(shop->bought.size(), 1u);
    EXPECT_EQ(shop->bought[0], std::make_pair(Tennis, 2500));
    EXPECT_FALSE(view->lotteryRunning());
    // With six of six owned the button disappears rather than being greyed out, while the coins
    // button stays.
    EXPECT_FALSE(view->buyButton->sceneObject().activeSelf());
    EXPECT_EQ(view->getCoinsButtonText->text, "+500");
    EXPECT_TRUE(view->getCoinsButton->sceneObject().activeSelf());
}

TEST_F(ShopView, ReopeningDropsALotteryWithoutBuying) {
    // The score covers the price easily, so only the reopening can be what prevents a purchase.
    own({Foot}, 5000);
    open(shop);
    view->buyButton->press();
    frames(100);
    open(shop);
    // A lottery still running from before would have ended 200 frames into these.
    frames(400);
    EXPECT_TRUE(shop->bought.empty());
}

TEST_F(ShopView, TabsFollowThePagesAndOpeningReturnsToTheCommonOne) {
    own({Foot}, 0);
    open(shop);
    view->onTabPanel2Click();
    EXPECT_EQ(view->selectedTab(), 2);
    EXPECT_TRUE(view->secretButtonsPanel->sceneObject().activeSelf());
    EXPECT_FALSE(view->commonButtonsPanel->sceneObject().activeSelf());
    EXPECT_EQ(view->secretTabPanel->getComponentInChildren<engine::Text>(true)->color,
              color(GameConstants::SHOP_TAB_TEXT_SELECTED_COLOR));
    EXPECT_EQ(view->commonTabPanel->getComponentInChildren<engine::Text>(true)->color,
              color(GameConstants::SHOP_TAB_TEXT_UNSELECTED_COLOR));
    // Halfway there the highlight turns back to the common tab from where it is, without a jump.
    frames(2);
    // Two frames are enough to leave -200 but not to reach 200, so the highlight is caught on its
    // way.
    const float midway = view->selectedTabPanel->anchoredPosition.x;
    EXPECT_GT(midway, -200.0f);
    EXPECT_LT(midway, 200.0f);
    view->onTabPanel0Click();
    frames(1);
    // One frame after turning back it must be left of midway yet short of -200: it starts from
    // where it was and still takes time.
    EXPECT_LT(view->selectedTabPanel->anchoredPosition.x, midway);
    EXPECT_GT(view->selectedTabPanel->anchoredPosition.x, -200.0f);
    frames(60);
    EXPECT_FLOAT_EQ(view->selectedTabPanel->anchoredPosition.x, -200.0f);

    view->onTabPanel1Click();
    // No frame runs after the tab press, so the return to page 0 must also win over a move that
    // has only just begun.
    open(shop);
    EXPECT_EQ(snap->targetPage(), 0);
    EXPECT_EQ(view->selectedTab(), 0);
    EXPECT_TRUE(view->commonButtonsPanel->sceneObject().activeSelf());
}

TEST_F(ShopView, RefusesDataOrCallbacksOfAnotherKind) {
    // Derives from the common view data, so the call compiles and the wrong kind can only be
    // noticed at run time.
    struct Other : GameFramework::Views::UIViewData {};
    EXPECT_THROW(view->refreshPresentation(std::make_shared<Other>(), shop), std::invalid_argument);
    EXPECT_THROW(view->refreshPresentation(std::make_shared<RolvexGame::Shop::ShopViewData>(model, shopItems), nullptr),
                 std::invalid_argument);
    // Comes last because the view cannot be opened any more once a required field is empty.
    view->buyButtonText = nullptr;
    EXPECT_THROW(open(shop), std::logic_error);
}

// The lottery's clock alone, at a steady 60 frames a second: the first step after 0.1 s, growing
// pauses, and the end on the frame that reaches five seconds, after that frame's step.
TEST(LotteryClock, StepsSlowDownAndTheEndComesLast) {
    // Notes the frame on which each call arrives, 's' for a step and 'e' for the end. The loops
    // below use frame itself as their counter, so a callback sees the number of the update it is
    // called from.
    struct Recorder : LotteryCallback {
        std::vector<std::pair<int, char>> events;
        int frame = 0;
        void handleLotteryStep() override { events.emplace_back(frame, 's'); }
        void handleLotteryFinished() override { events.emplace_back(frame, 'e'); }
    } recorder;
    LotteryHelper clock;
    clock.startLottery(0.1f, 1.0f, 5.0f, recorder);
    for (recorder.frame = 1; recorder.frame <= 400; ++recorder.frame) clock.update(1.0f / 60.0f);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().second, 'e');
    EXPECT_NEAR(recorder.events.back().first, 300, 1);
    // The updates go on for about 100 frames after the end, which must not be reported again.
    EXPECT_EQ(std::count_if(recorder.events.begin(), recorder.events.end(), [](auto& e) { return e.second == 'e'; }), 1);
    // Six frames of 1/60 s are 0.1 s.
    EXPECT_EQ(recorder.events.front(), std::make_pair(6, 's')) << "0.1 s in";
    const std::size_t steps = recorder.events.size() - 1;
    EXPECT_GE(steps, 22u);
    EXPECT_LE(steps, 28u);
    int lastGap = 0;
    for (std::size_t i = 1; i < steps; ++i) {
        int gap = recorder.events[i].first - recorder.events[i - 1].first;
        // Pauses are measured in whole frames, so rounding can make one a frame shorter than the
        // last although the real pause did not shrink.
        EXPECT_GE(gap, lastGap - 1) << "pauses only grow";
        lastGap = gap;
    }
    EXPECT_GE(recorder.events[steps - 1].first, 270) << "the last step is late, near 4.6 s";

    // Restarting mid-way starts the clock over.
    recorder.events.clear();
    clock.startLottery(0.1f, 1.0f, 5.0f, recorder);
    for (recorder.frame = 1; recorder.frame <= 150; ++recorder.frame) clock.update(1.0f / 60.0f);
    // Restarted after 150 frames, with the counter beginning at 1 again. The end must come near
    // 300; time carried over from the first run would bring it near 150.
    clock.startLottery(0.1f, 1.0f, 5.0f, recorder);
    for (recorder.frame = 1; recorder.frame <= 400; ++recorder.frame) clock.update(1.0f / 60.0f);
    EXPECT_NEAR(recorder.events.back().first, 300, 1);
}

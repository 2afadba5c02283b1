/*
 * Runs the rate prompt and the consent screen through their real command handlers, each followed
 * by a Next command that stands for whatever comes after the screen. The count of Next runs shows
 * whether a screen has finished, and that it did so just once. Settings are read back from the
 * store and links from the application's list, so the tests see what would outlast the screen. A
 * last test checks the date text that the consent screen stores.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/long_date.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/model/game_constants.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/screens/gdpr/gdpr_view_command_handler.h"
#include "game/screens/rate/rate_view_command.h"
#include "game/screens/rate/rate_view_command_handler.h"
#include "screen_test_world.h"

using namespace RolvexGame;
using namespace screentest;
using CommandHandlers::GdprViewCommandHandler;
using CommandHandlers::RateViewCommandHandler;

namespace {

struct RateScreen : ::testing::Test, ScreenWorld {
    // Only the model receives the level and the rated flag. The store is left alone, so
    // stored().rated shows what the handler itself saved.
    std::shared_ptr<RateViewCommandHandler> complete(int level, bool rated) {
        model.gameSettings.level = level;
        model.gameSettings.rated = rated;
        return run(std::make_shared<RateViewCommandHandler>(store, views, engine.application()),
                   std::make_shared<Commands::RateViewCommand>(model));
    }
};

struct ConsentScreen : ::testing::Test, ScreenWorld {
    // 25 December 2026, 23:30 in New York: already the 26th in UTC.
    std::chrono::system_clock::time_point when =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + std::chrono::hours{4} + std::chrono::minutes{30};
    // The clock is passed in as a function that reads `when`, so the date stored on acceptance is
    // the same on every run.
    std::shared_ptr<GdprViewCommandHandler> openConsent() {
        return run(std::make_shared<GdprViewCommandHandler>(store, views, engine.application(), [this] { return when; }),
                   std::make_shared<Commands::GdprViewCommand>(model));
    }
    // Needs openConsent() to have made the view, since the pointer is not checked.
    engine::Button& ok() { return *GameFramework::Views::getView<Screens::GdprViewScript>(views, GameConstants::GDPR_VIEW)->okButton; }
};

} // namespace

// The prompt belongs to levels 3 and 15 themselves, not to their multiples: 30 is not due. A rated
// game is not due at either level.
TEST_F(RateScreen, ComesAfterLevelsThreeAndFifteenUntilRated) {
    struct {
        int level;
        bool rated, due;
    } cases[] = {{3, false, true}, {15, false, true}, {4, false, false}, {1, false, false},
                 {30, false, false}, {3, true, false}, {15, true, false}};
    for (auto c : cases) {
        Model::GameSettings s;
        s.level = c.level;
        s.rated = c.rated;
        EXPECT_EQ(RateViewCommandHandler::isDue(s), c.due) << c.level << (c.rated ? " rated" : "");
    }

    // Not due: the level load follows at once and no prompt is made.
    complete(4, false);
    EXPECT_EQ(factory.nextRuns, 1);
    // Waits past the prompt's 0.8 s delay, so one that was merely late would be found too.
    seconds(1.0f);
    EXPECT_EQ(views.getView(GameConstants::RATE_VIEW), nullptr);
}

TEST_F(RateScreen, LaterStoresNothingAndTheLevelLoadFollows) {
    complete(3, false);
    // 0.7 s is 42 frames and the 0.2 s below add 12. The prompt's 0.8 s, or 48 frames, falls
    // between the two checks.
    seconds(0.7f);
    EXPECT_FALSE(shown("LaterButton")) << "the prompt waits 0.8 s";
    seconds(0.2f);
    auto* view = GameFramework::Views::getView<Screens::RateViewScript>(views, GameConstants::RATE_VIEW);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleText->text, texts.rate_title_key());
    EXPECT_EQ(view->laterButtonText->text, texts.rate_later_key());
    ASSERT_TRUE(tap("LaterButton"));
    EXPECT_EQ(factory.nextRuns, 1);
    EXPECT_FALSE(open(GameConstants::RATE_VIEW));
    EXPECT_FALSE(stored().rated);
    EXPECT_TRUE(engine.application().openedUrls().empty());
    EXPECT_EQ(played(engine::HapticImpact::Light), 1);
}

TEST_F(RateScreen, RateIsStoredOpensTheStorePageOnceAndNeverAsksAgain) {
    complete(15, false);
    seconds(0.9f);
    ASSERT_TRUE(tap("RateButton"));
    EXPECT_TRUE(stored().rated);
    ASSERT_EQ(engine.application().openedUrls().size(), 1u);
    EXPECT_EQ(engine.application().openedUrls()[0], "market://details?id=" + engine.application().identifier());
    EXPECT_EQ(factory.nextRuns, 1);
    // A second press during the close animation neither opens the store again nor finishes twice.
    tap("RateButton");
    EXPECT_EQ(engine.application().openedUrls().size(), 1u);
    EXPECT_EQ(factory.nextRuns, 1);

    // Level 3 would be due again but for the rating, so the sequence passes straight on and Next
    // runs a second time without a tap.
    complete(3, true);
    EXPECT_EQ(factory.nextRuns, 2);
}

TEST_F(ConsentScreen, OpeningWithdrawsConsentAndOkWorksOnlyWhileTicked) {
    // An earlier consent is stored first, so that its removal by merely opening the screen can be
    // seen.
    model.gameSettings.acceptedGdpr = true;
    model.gameSettings.acceptedGdprDate = "Monday, January 5, 2026";
    store.saveGameSettings(model.gameSettings);
    openConsent();
    // Withdrawn and stored at once: leaving now asks again at the next start.
    EXPECT_FALSE(stored().acceptedGdpr);
    EXPECT_EQ(stored().acceptedGdprDate, "");
    EXPECT_EQ(order(GameConstants::GDPR_VIEW), GameConstants::GDPR_VIEW_SORTING_LAYER);
    frames(30);

    EXPECT_FALSE(ok().interactable());
    // tap() reports only that the button was found, so it returns true even for a disabled one.
    // That the press did nothing shows in nextRuns staying 0.
    ASSERT_TRUE(tap("OkButton"));
    EXPECT_EQ(factory.nextRuns, 0);
    ASSERT_TRUE(tap("AcceptButton"));
    EXPECT_TRUE(ok().interactable());
    ASSERT_TRUE(tap("AcceptButton"));  // cleared again
    EXPECT_FALSE(ok().interactable());
    // The third tap leaves the box ticked, which OK needs.
    ASSERT_TRUE(tap("AcceptButton"));

    ASSERT_TRUE(tap("OkButton"));
    EXPECT_EQ(factory.nextRuns, 1);
    EXPECT_TRUE(stored().acceptedGdpr);
    // The expected text comes from the same instant and the current locale, so the check holds in
    // any language the game runs in.
    EXPECT_EQ(stored().acceptedGdprDate,
              engine::fullDateUtc(when, Localization::LanguageManager::getInstance().getLocale()));
    EXPECT_FALSE(open(GameConstants::GDPR_VIEW));
    tap("OkButton");  // pressed again while it closes
    EXPECT_EQ(factory.nextRuns, 1);
    // No haptic taps on this screen.
    EXPECT_TRUE(haptics.played().empty());
}

TEST_F(ConsentScreen, ASecondOpeningStartsClearAndTheLinksOpenThePublishersPages) {
    openConsent();
    frames(30);
    tap("AcceptButton");
    tap("OkButton");
    // Gives the first screen 30 frames to close, so the second opening starts from a closed view
    // that was left ticked.
    seconds(0.5f);
    openConsent();
    frames(30);
    EXPECT_FALSE(ok().interactable());
    ASSERT_TRUE(tap("TermsButton"));
    ASSERT_TRUE(tap("PrivacyButton"));
    ASSERT_EQ(engine.application().openedUrls().size(), 2u);
    EXPECT_EQ(engine.application().openedUrls()[0], GameConstants::MARDUN_APPS_TERMS_URL);
    EXPECT_EQ(engine.application().openedUrls()[1], GameConstants::MARDUN_APPS_PRIVACY_URL);
    EXPECT_TRUE(open(GameConstants::GDPR_VIEW));
    // The one run comes from the OK press of the first opening. The two links leave the second one
    // unfinished.
    EXPECT_EQ(factory.nextRuns, 1);
}

TEST(FullDate, IsTheUtcDayInTheLanguagesOwnLongForm) {
    // 04:30 UTC on the 26th is still the 25th in America, already the 26th in UTC.
    auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + std::chrono::hours{4} + std::chrono::minutes{30};
    EXPECT_EQ(engine::fullDateUtc(when, "en"), "Saturday, December 26, 2026");
    EXPECT_EQ(engine::fullDateUtc(when, "zh_Hans"), "2026年12月26日星期六");
    // For Thai only the month's name and the day are looked for, so the rest of the form is left
    // open.
    std::string thai = engine::fullDateUtc(when, "th");
    EXPECT_NE(thai.find("ธันวาคม"), std::string::npos) << thai;
    EXPECT_NE(thai.find("26"), std::string::npos) << thai;
    // Guards against a locale that falls back to the English text.
    EXPECT_NE(engine::fullDateUtc(when, "de"), engine::fullDateUtc(when, "en"));
}

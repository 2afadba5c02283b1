#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/url_opener.h"

TEST(Application, IdentityAndLinks) {
    engine::Application app;
    EXPECT_EQ(app.companyName(), "Mardun Apps");
    EXPECT_EQ(app.productName(), "Rolvex");
    EXPECT_FALSE(app.identifier().empty());
    engine::RecordingUrlOpener opener;
    engine::Locator<engine::UrlOpener>::Scoped provided(opener);
    const std::string store = "market://details?id=" + app.identifier();
    EXPECT_TRUE(app.openURL(store));
    // Links that an opener could take for an option, or that carry control characters, are refused
    // before they reach it.
    for (const char* bad : {"", "--help", "https://x\n--y", "no-scheme"}) EXPECT_FALSE(app.openURL(bad)) << bad;
    EXPECT_THAT(opener.opened(), ::testing::ElementsAre(store));
    EXPECT_THAT(app.openedUrls(), ::testing::ElementsAre(store));
}

#include <gtest/gtest.h>

#include "engine/app/application.h"

TEST(Application, IdentityAndLinks) {
    engine::Application app;
    EXPECT_EQ(app.companyName(), "Mardun Apps");
    EXPECT_EQ(app.productName(), "Rolvex");
    EXPECT_FALSE(app.identifier().empty());
    EXPECT_TRUE(app.openURL("market://details?id=" + app.identifier()));
    // Links that an opener could take for an option, or that carry control characters, are refused.
    for (const char* bad : {"", "--help", "https://x\n--y", "no-scheme"}) EXPECT_FALSE(app.openURL(bad)) << bad;
    ASSERT_EQ(app.openedUrls().size(), 1u);
}

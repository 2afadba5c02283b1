/*
 * Drives the attribution system through its shared clients: one client per key, a connection time
 * noted in engine time for each connect, and log lines that carry the key's fingerprint in place
 * of the key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/attribution/attribution.h"
#include "engine/log/log.h"

using engine::Attribution;

TEST(Attribution, OneClientPerKeyRecordsEachConnectionAndNeverLogsTheKey) {
    engine::Engine engine;
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    const std::string key = "5MWX1RWD6DQFB737BOH2PV1B98X2L9D5";
    auto& attribution = engine.system<Attribution>();
    Attribution::Client& client = attribution.sharedClient(key);
    EXPECT_EQ(&attribution.sharedClient(key), &client);
    EXPECT_NE(&attribution.sharedClient("OTHERKEY"), &client);
    EXPECT_NE(Attribution::fingerprint("OTHERKEY"), client.fingerprint());

    client.connect();
    engine.step(0.5f);
    client.connect();
    EXPECT_THAT(client.connections(), ::testing::ElementsAre(0.0, 0.5));

    // Logging is switched back on before the first ASSERT, which would leave the test on failure
    // and keep later tests quiet.
    auto log = engine::Log::recent();
    engine::Log::setQuiet(false);
    ASSERT_EQ(log.size(), 2u);
    for (const std::string& line : log) {
        EXPECT_THAT(line, ::testing::HasSubstr("Attribution: connected with key " + client.fingerprint()));
        // Not even a run of the key's characters.
        EXPECT_EQ(line.find(key.substr(0, 6)), std::string::npos);
        // The key has 32 characters, so this is its last six.
        EXPECT_EQ(line.find(key.substr(26)), std::string::npos);
    }
    EXPECT_THROW(attribution.sharedClient("").connect(), std::invalid_argument);
}

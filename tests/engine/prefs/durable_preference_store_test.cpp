/*
 * Runs the durable store against disks that fill up and folders that vanish, are replaced or have
 * the wrong permissions. Each test changes values through an open store, breaks the storage
 * beneath it, and then compares three views: what the store returns from memory, what
 * savingFails() reports, and what a separate read of the file finds. The fixture collects the
 * store's log lines, and its stores retry without waiting, so a single commit() after a repair is
 * enough to show recovery.
 */
#include "engine/prefs/sqlite_preference_store.h"

#include "support/small_disk.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

struct DurableStore : ::testing::Test {
    std::vector<std::string> logLines;
    // The callback holds a pointer to the fixture, so a store made with it must not outlive the
    // test. The stores here are locals of the test bodies, which end before the fixture is
    // destroyed.
    engine::PreferenceLog log() {
        return [this](std::string_view line) { logLines.emplace_back(line); };
    }
    // Retries at every commit, so a test needs no clock.
    std::unique_ptr<engine::DurablePreferenceStore> open(const fs::path& folder) {
        return std::make_unique<engine::DurablePreferenceStore>(folder, log(), std::chrono::seconds(0));
    }
    // Reads the file by its path and not through the open store, so changes that the store only
    // holds in memory do not show up here.
    static Values saved(const fs::path& folder) {
        return engine::SqlitePreferenceStore::readSaved(folder / engine::SqlitePreferenceStore::FILE_NAME);
    }
    bool logged(std::string_view text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DurableStore, AFullDiskAtStartStillReadsTheSaveAndSavesOnceThereIsRoom) {
    testsupport::SmallDisk disk(64);
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    const fs::path folder = disk.path() / "data";
    {
        // No commit() is called in this block: closing the store has to save both values before
        // the disk is filled.
        auto store = open(folder);
        store->setString("level", "7");
        store->setString("score", "420");
    }
    disk.fill();

    auto store = open(folder);
    EXPECT_EQ(store->getString("level"), "7");
    EXPECT_EQ(store->getString("score"), "420");
    // Failure is reported straight after opening, before anything has been set or committed.
    EXPECT_TRUE(store->savingFails());
    store->setString("score", "470");
    store->commit();
    EXPECT_TRUE(store->savingFails());
    EXPECT_EQ(store->getString("score"), "470");

    disk.free();
    store->commit();
    EXPECT_FALSE(store->savingFails()) << ::testing::PrintToString(logLines);
    EXPECT_EQ(saved(folder), (Values{{"level", "7"}, {"score", "470"}}));
    EXPECT_TRUE(logged("works again"));
}

// The kernel refuses to remount a file system read-only while the store holds its files open for
// writing, so a disk that fills under the running game stands for writes that start failing.
TEST_F(DurableStore, WritesThatStartFailingMidRunKeepChangesAndSaveThemWhenTheyWorkAgain) {
    testsupport::SmallDisk disk(256);
    if (!disk.ready()) GTEST_SKIP() << disk.why();
    const fs::path folder = disk.path() / "data";
    auto store = open(folder);
    store->setString("level", "3");
    store->commit();
    ASSERT_FALSE(store->savingFails());

    disk.fill();
    // Level changes twice while writes fail, to 4 and then to 5, with a failed commit after each.
    // The final file must hold 5 together with the long score, which was set before the first
    // failed commit and never set again.
    store->setString("level", "4");
    store->setString("score", std::string(8192, '9'));
    store->commit();
    EXPECT_TRUE(store->savingFails());
    store->setString("level", "5");
    store->commit();
    EXPECT_EQ(store->getString("level"), "5");

    disk.free();
    store->commit();
    EXPECT_FALSE(store->savingFails()) << ::testing::PrintToString(logLines);
    EXPECT_EQ(saved(folder), (Values{{"level", "5"}, {"score", std::string(8192, '9')}}));
}

TEST_F(DurableStore, AFolderDeletedMidRunIsMadeAgainWithTheCurrentValues) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path() / "data";
    auto store = open(folder);
    store->setString("level", "3");
    store->setString("score", "100");
    store->commit();

    // The open store still has its files when their folder is removed. Score is not touched after
    // this, so finding 100 in the new file shows that the whole set of values is written again,
    // not just the changed level.
    fs::remove_all(folder);
    store->setString("level", "4");
    store->commit();
    EXPECT_FALSE(store->savingFails());
    EXPECT_EQ(saved(folder), (Values{{"level", "4"}, {"score", "100"}}));
    EXPECT_TRUE(logged("went away"));

    // Replaced rather than deleted counts as gone too.
    fs::remove_all(folder);
    // The path exists again by the time of the commit, so checking only for a missing folder would
    // not notice the change. The mode is then set explicitly because create_directories leaves it
    // to the umask.
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    store->setString("level", "5");
    store->commit();
    EXPECT_EQ(saved(folder), (Values{{"level", "5"}, {"score", "100"}}));
}

TEST_F(DurableStore, AFolderRemadeThatAnotherCopyHoldsNowIsLeftToIt) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path() / "data";
    auto store = open(folder);
    int claims = 0;
    // The first claim is refused and a later one would be granted. The file must still hold 9
    // after the second commit below, so one refusal has to keep the store out for good.
    store->onFolderRemade([&] { return ++claims > 1; });
    store->setString("level", "3");
    store->commit();
    EXPECT_EQ(claims, 0) << "only a folder made again is claimed";

    fs::remove_all(folder);
    {
        // The other copy's save, made after the folder went.
        auto other = open(folder);
        other->setString("level", "9");
    }
    store->setString("level", "4");
    store->commit();
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(store->savingFails());
    EXPECT_EQ(saved(folder), (Values{{"level", "9"}}));
    store->setString("level", "5");
    store->commit();
    EXPECT_EQ(saved(folder), (Values{{"level", "9"}}));
}

TEST_F(DurableStore, ASaveThatCannotBeReadIsNeverWrittenOverWithDefaults) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path() / "data";
    {
        auto store = open(folder);
        store->setString("level", "17");
    }
    // Open to every user: not to be used, but not to be lost either.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    {
        auto store = open(folder);
        EXPECT_TRUE(store->savingFails());
        EXPECT_EQ(store->getString("level"), "");
        // The folder is usable again from here, yet the commit must still not save: this store
        // never read the 17, and writing its own level 1 would destroy it. The last check comes
        // after the store is closed, so it covers saving on close as well.
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        store->setString("level", "1");
        store->commit();
        EXPECT_TRUE(store->savingFails());
    }
    EXPECT_EQ(saved(folder), (Values{{"level", "17"}}));
}

} // namespace

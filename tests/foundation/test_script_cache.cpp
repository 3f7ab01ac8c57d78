// The state cache, switched off (a pass-through) and on (one shared state per file).
#include <gtest/gtest.h>

#include "foundation/script_test_support.h"
#include "foundation/state_cache.h"

using testsupport::Global;
using testsupport::LogCapture;
using testsupport::ScriptFolder;

namespace {

// Sets up two scripts and a fresh cache for each test. The cache starts switched off, and the
// tests that need sharing set enabled themselves.
class StateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counter tells how often the file ran in one state: a shared state that ran it once has
        // 1, a second run in the same state would give 2.
        folder.Write("shared.lua", "Counter = (Counter or 0) + 1");
        folder.Write("broken.lua", "x = ");
        // The reset comes before the pointer is fetched, so that the pointer refers to the cache
        // this test uses.
        script::StateCache::ResetForTests();
        cachePointer = &script::StateCache::Instance();
    }
    void TearDown() override { script::StateCache::ResetForTests(); }

    ScriptFolder folder;
    LogCapture log;
    script::StateCache* cachePointer = nullptr;
    script::StateCache& Cache() { return *cachePointer; }
};

// Each request runs the file in a new state and the cache keeps no record of it. Whoever asked
// must hand the state back through ReleaseState, and a null is accepted there.
TEST_F(StateCacheTest, OffEveryRequestLoadsAFreshState) {
    lua_State* a = Cache().GetState("shared.lua");
    lua_State* b = Cache().GetState("shared.lua");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Cache().GetEntryCount(), 0);
    Cache().ReleaseState(a);
    Cache().ReleaseState(b);
    Cache().ReleaseState(nullptr);
    // With nothing stored there is nothing to do, and both calls report success.
    EXPECT_TRUE(Cache().Reload("shared.lua"));
    EXPECT_TRUE(Cache().Clear(false));
    EXPECT_EQ(Cache().GetState("broken.lua"), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load script broken.lua!  [MSG_ERROR]"));
}

TEST_F(StateCacheTest, OnSharesOneStateAndCountsUsers) {
    Cache().enabled = true;
    lua_State* a = Cache().GetState("shared.lua");
    // The spelling of the name doesn't matter: both requests give the same state, and the Counter
    // of 1 below shows that the file ran once.
    lua_State* b = Cache().GetState("SHARED.lua");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(script::ToInt(Global(a, "Counter"), 0), 1);
    auto* entry = Cache().FindEntry("shared.lua");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->refs, 2);
    EXPECT_EQ(entry->acquisitions, 2);
    // With true as second argument the state is handed out without counting a user, so it must not
    // be paired with a release.
    EXPECT_EQ(Cache().GetState("shared.lua", true), a);
    EXPECT_EQ(entry->refs, 2);

    // Two users still hold the state. Replacing or closing it would leave them with a dead
    // pointer, so both calls refuse and log a warning.
    EXPECT_FALSE(Cache().Reload("shared.lua"));
    EXPECT_TRUE(log.Contains("Unable to reload shared.lua !!! File still in use!!!  [MSG_WARNING]"));
    EXPECT_FALSE(Cache().Clear(false));
    EXPECT_TRUE(log.Contains("Cannot clear state shared.lua, still open!!!  [MSG_WARNING]"));

    Cache().ReleaseState(a);
    Cache().ReleaseState(b);
    Cache().ReleaseState(a); // one release too many stays at 0
    EXPECT_EQ(entry->refs, 0);
    ASSERT_TRUE(Cache().Reload("shared.lua"));
    // The entry is looked up again because the reload may have replaced it. Its count of
    // acquisitions carries over, and it starts without users.
    entry = Cache().FindEntry("shared.lua");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->acquisitions, 2);
    EXPECT_EQ(entry->refs, 0);
    EXPECT_TRUE(Cache().Clear(false));
    EXPECT_EQ(Cache().GetEntryCount(), 0);
}

TEST_F(StateCacheTest, OnAFailedFileFailsAtOnceUntilCleared) {
    Cache().enabled = true;
    EXPECT_EQ(Cache().GetState("broken.lua"), nullptr);
    // Drops the messages of the first attempt, so the counts below belong to the second request
    // alone.
    log.Clear();
    EXPECT_EQ(Cache().GetState("broken.lua"), nullptr);
    EXPECT_EQ(log.Count("Unable to load script broken.lua!  [MSG_ERROR]"), 1);
    EXPECT_EQ(log.Count("Unable to parse"), 0); // not read again
    // Clearing also forgets the failure. The next request reads the file again, which the new
    // parse message shows, so a corrected script gets its chance.
    EXPECT_TRUE(Cache().Clear(false));
    log.Clear();
    EXPECT_EQ(Cache().GetState("broken.lua"), nullptr);
    EXPECT_EQ(log.Count("Unable to parse script file broken.lua"), 1);
}

TEST_F(StateCacheTest, OnReleaseOfAnUnknownStateClosesItAndReloadOfAnUnknownFileFails) {
    Cache().enabled = true;
    // This state was made outside the cache. ReleaseState warns about it and closes it all the
    // same, so it must not be used or closed again afterwards.
    lua_State* own = script::NewState(false);
    Cache().ReleaseState(own);
    EXPECT_TRUE(log.Contains("Could not find the state to release!!!  [MSG_WARNING]"));
    EXPECT_FALSE(Cache().Reload("never.lua"));
    EXPECT_TRUE(log.Contains("File never.lua does not exist in cache, no need to reload!!!  [MSG_WARNING]"));

    ASSERT_NE(Cache().GetState("shared.lua"), nullptr);
    folder.Write("shared.lua", "x = ");
    // The user is given back first. With a count of 1 the reload would be refused as in use and
    // would not get as far as the broken file.
    Cache().ReleaseState(Cache().FindEntry("shared.lua")->state);
    EXPECT_FALSE(Cache().Reload("shared.lua"));
    EXPECT_TRUE(log.Contains("Failed to properly reload file shared.lua !!!  [MSG_WARNING]"));
}

TEST_F(StateCacheTest, ForcedClearClosesStatesInUse) {
    Cache().enabled = true;
    ASSERT_NE(Cache().GetState("shared.lua"), nullptr);
    // Unlike the plain Clear, the forced one goes ahead with a user still counted. State pointers
    // handed out earlier are dead after it.
    EXPECT_TRUE(Cache().Clear(true));
    EXPECT_TRUE(log.Contains("Warning!!! Forced clear state shared.lua, still open!!!  [MSG_ERROR]"));
    EXPECT_EQ(Cache().GetEntryCount(), 0);
}

} // namespace

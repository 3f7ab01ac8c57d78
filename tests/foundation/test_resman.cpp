// Resource manager: creators by extension, loading once by name, unloading, and the reload keys.
#include <gtest/gtest.h>

#include "file_test_support.h"
#include "foundation/resman.h"
#include "foundation/string_util.h"
#include "test_input_fakes.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// Tallies of what the manager does to the test resources. Created and destroyed count objects,
// while creates and unloads count calls, so a reload raises the second pair and leaves the first
// alone.
struct Counters {
    int created = 0;
    int creates = 0;
    int unloads = 0;
    int destroyed = 0;
    int fonts = 0;
};
// Global because the creators are plain functions without arguments and the resources can outlive
// a test body. Neither could reach the fixture.
Counters counters;

// A resource that does no real decoding and records each step in the counters. The manager gets it
// from one of the creators below, and the tests read the counters to see which steps ran.
class TestResource : public res::ResourceFile {
public:
    explicit TestResource(int k = kKindImage) {
        kind = k;
        ++counters.created;
    }
    ~TestResource() override { ++counters.destroyed; }
    void Create() override { ++counters.creates; }
    // Gives up the file bytes and marks itself unloaded, but the object stays alive. This is what
    // lets the manager keep the entry and reload it later.
    void Unload() override {
        ++counters.unloads;
        fileData.FreeData();
        state = kStateUnloaded;
    }
};

// The new object belongs to the caller. LoadResource takes it over, and destroys it again when the
// load fails.
res::ResourceFile* MakeImage() {
    return new TestResource(res::ResourceFile::kKindImage);
}
res::ResourceFile* MakeOther() {
    return new TestResource(res::ResourceFile::kKindOther);
}
// A creator that is registered but yields no object, which is a different failure from having no
// creator at all.
res::ResourceFile* MakeNothing() {
    return nullptr;
}

class ResManTest : public ::testing::Test {
protected:
    // The manager, the reload keys, the file system and the keyboard are singletons that carry
    // state from test to test, so each test starts by resetting them and the counters.
    void SetUp() override {
        counters = {};
        res::ResMan::ResetForTests();
        res::AutoReload::ResetForTests();
        vfs::VFS::ResetForTests();
        input::Keyboard::ResetForTests();
    }
    // Runs before the members of the fixture are destroyed, so the resources are gone by the time
    // the scratch folder is.
    void TearDown() override {
        res::AutoReload::ResetForTests();
        res::ResMan::ResetForTests();
    }
    res::ResMan& man() { return res::ResMan::Instance(); }
    ScratchDir dir;
};

TEST_F(ResManTest, LoadsThroughTheCreatorOfTheExtensionAndKeepsTheNames) {
    dir.Write("ui/button.png", "bytes");
    man().RegisterExtension(&MakeImage, "png");
    LogCapture log;
    // The file on disk is all lower case. The request spells it differently, still loads, and
    // leaves a message about the case in the log.
    const std::string name = dir.Path("ui/Button.PNG");
    res::ResourceFile* r = man().LoadResource(name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetExtension(), "png");
    // The name used for lookup is in lower case while the path keeps the spelling of the request.
    // This is why the search with another spelling below finds the same object.
    EXPECT_EQ(r->GetName(), util::ToLower(name));
    EXPECT_EQ(r->GetPath(), name);
    EXPECT_EQ(r->GetNameHash(), util::HashName(name, true));
    EXPECT_EQ(r->GetState(), res::ResourceFile::kStateLoaded);
    EXPECT_EQ(counters.creates, 1);
    EXPECT_TRUE(log.Contains("Case sensitivity error!"));
    EXPECT_EQ(man().FindResource(dir.Path("ui/button.png")), r);
}

TEST_F(ResManTest, FailuresAreLoggedAndYieldNothing) {
    man().RegisterExtension(&MakeImage, "png");
    man().RegisterExtension(&MakeNothing, "tga");
    // A file without any bytes counts as a failed load, with the same two messages as a missing
    // one.
    dir.Write("empty.png", "");
    struct Case {
        std::string name;
        std::vector<std::string> logged;
    } cases[] = {
        {"", {"Unable to find loader function for resource "}},
        {dir.Path("a.gif"), {"Unable to find loader function for resource " + dir.Path("a.gif")}},
        {dir.Path("a.tga"), {"Unable to find create resource " + dir.Path("a.tga")}},
        {dir.Path("missing.png"),
         {"Unable to load surface " + dir.Path("missing.png"), "Error loading resource " + dir.Path("missing.png")}},
        {dir.Path("empty.png"),
         {"Unable to load surface " + dir.Path("empty.png"), "Error loading resource " + dir.Path("empty.png")}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The counters run on through the loop, so differences are compared. For the gif and tga
        // rows both are 0. For the png rows one object is made and must be destroyed again, or the
        // failed load would leak it.
        const int destroyedBefore = counters.destroyed, createdBefore = counters.created;
        EXPECT_EQ(man().LoadResource(c.name), nullptr) << c.name;
        for (const auto& text : c.logged)
            EXPECT_TRUE(log.Contains(text)) << text;
        EXPECT_EQ(counters.destroyed - destroyedBefore, counters.created - createdBefore) << c.name;
        EXPECT_EQ(man().Resources().Count(), 0);
    }
}

TEST_F(ResManTest, ExtensionRulesAndDoubleRegistration) {
    EXPECT_EQ(res::ResMan::GetExtension("a/b.c/File.PnG"), "PnG");
    // The extension is the text after the last dot, with its case kept. Without a dot it is the
    // whole name, so a creator registered as "noext" also serves a file of that name.
    EXPECT_EQ(res::ResMan::GetExtension("noext"), "noext");
    man().RegisterExtension(&MakeImage, "noext");
    EXPECT_NE(man().FindCreator("noext"), nullptr);
    EXPECT_NE(man().FindCreator("x.NOEXT"), nullptr);

    LogCapture log;
    man().RegisterExtension(&MakeImage, "png");
    // A second registration that differs only in case is reported and replaces the first. The kind
    // of the loaded resource shows which creator won.
    man().RegisterExtension(&MakeOther, "PNG");
    EXPECT_EQ(log.Count("Double register extension PNG in resource manager"), 1);
    EXPECT_EQ(log.Count("Register extension png in resource manager"), 1);
    dir.Write("a.png", "x");
    res::ResourceFile* r = man().LoadResource(dir.Path("a.png"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetKind(), res::ResourceFile::kKindOther);
}

TEST_F(ResManTest, SecondLoadOfANameIsOwnedByTheManager) {
    man().RegisterExtension(&MakeImage, "png");
    dir.Write("a.png", "x");
    res::ResourceFile* first = man().LoadResource(dir.Path("a.png"));
    // Loading a name again makes a second object and doesn't return the first. Lookup by name
    // keeps giving the first one, so the manager must hold the second elsewhere to be able to
    // destroy it.
    res::ResourceFile* second = man().LoadResource(dir.Path("A.png"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(man().FindResource(dir.Path("a.png")), first);
    EXPECT_EQ(counters.destroyed, 0);
    // Both objects are deleted here, so first and second must not be used after this call.
    res::ResMan::ResetForTests();
    EXPECT_EQ(counters.destroyed, 2);
}

TEST_F(ResManTest, UnloadKeepsTheEntryAndReloadReadsAgain) {
    man().RegisterExtension(&MakeImage, "png");
    dir.Write("a.png", "x");
    res::ResourceFile* r = man().LoadResource(dir.Path("a.png"));
    ASSERT_NE(r, nullptr);
    man().UnloadResource(dir.Path("a.png"));
    // Unloading a name that was not loaded does nothing, so the count below stays at 1.
    man().UnloadResource(dir.Path("none.png"));
    EXPECT_EQ(counters.unloads, 1);
    EXPECT_EQ(man().FindResource(dir.Path("a.png")), r);
    // Reload calls Unload even when the resource is unloaded already, hence 2. Unload must
    // therefore bear being called twice in a row.
    r->Reload();
    EXPECT_EQ(counters.unloads, 2);
    EXPECT_EQ(counters.creates, 2);
    EXPECT_EQ(r->GetState(), res::ResourceFile::kStateLoaded);
}

TEST_F(ResManTest, MemoryResource) {
    // Made directly on the stack, without a creator or an entry in the manager.
    TestResource r;
    const char bytes[] = {1, 2, 3};
    // Data from memory gets fixed names and a hash of 0 in place of those from a path. The state
    // goes straight to loaded and Create is not called, as the last check shows.
    r.SetMemoryData(bytes, 3);
    EXPECT_EQ(r.GetName(), "FROM_MEMORY");
    EXPECT_EQ(r.GetPath(), "MEMORY");
    EXPECT_EQ(r.GetExtension(), "");
    EXPECT_EQ(r.GetNameHash(), 0u);
    EXPECT_EQ(r.GetState(), res::ResourceFile::kStateLoaded);
    ASSERT_EQ(r.GetFileData().GetSize(), 3u);
    EXPECT_EQ(r.GetFileData().GetData()[2], 3);
    EXPECT_EQ(r.GetFileData().GetName(), "FROM_MEMORY");
    EXPECT_EQ(counters.creates, 0);
}

TEST_F(ResManTest, HotReloadKeysNeedCtrlAndAlt) {
    man().RegisterExtension(&MakeImage, "png");
    man().RegisterExtension(&MakeOther, "fnt");
    for (const char* n : {"a.png", "b.png", "c.png", "d.fnt"}) {
        dir.Write(n, "x");
        ASSERT_NE(man().LoadResource(dir.Path(n)), nullptr);
    }
    inputtest::FakeHost host;
    res::AutoReload& reload = res::AutoReload::Instance();
    // FontReloader hands back a reference to the stored callback, so assigning to it replaces what
    // the F key runs.
    res::AutoReload::FontReloader() = [] { ++counters.fonts; };

    // The expected counts are running totals and not per row. The last row still has fonts at 1
    // from the row before it, and its 3 unloads are the three images.
    struct Case {
        bool ctrl, alt;
        int key;
        int unloads, fonts;
    } cases[] = {
        {true, false, 'F', 0, 0}, {false, true, 'I', 0, 0}, {true, true, 'X', 0, 0},
        {true, true, 'F', 0, 1},  {true, true, 'I', 3, 1},
    };
    for (const Case& c : cases) {
        host.pressedKeys.clear();
        if (c.ctrl)
            host.pressedKeys[input::kVkLeftControl] = true;
        if (c.alt)
            host.pressedKeys[input::kVkRightAlt] = true;
        // The event enters through the keyboard, so this also checks that the reload keys are
        // attached to it. The host answers which of Ctrl and Alt are held, here the left and the
        // right one.
        input::Keyboard::Instance().OnKeyDown(c.key);
        input::Keyboard::Instance().OnKeyUp(c.key);
        EXPECT_EQ(counters.unloads, c.unloads) << char(c.key);
        EXPECT_EQ(counters.fonts, c.fonts) << char(c.key);
    }
    // A key keeps its first binding.
    reload.Register('F', [](int) { counters.fonts += 100; }, 0);
    // Ctrl and Alt are still held from the last row. The total goes from 1 to 2; had the new
    // binding replaced the first or run as well, it would be above 100.
    reload.OnKeyDown('F');
    EXPECT_EQ(counters.fonts, 2);
}

} // namespace

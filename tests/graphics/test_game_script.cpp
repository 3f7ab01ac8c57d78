// The game-script object: language set-up with its fall-back, the fonts file, and the file dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_test_support.h"
#include "graphics/dx8_font.h"
#include "graphics/font_manager.h"
#include "graphics/game_script.h"
#include "graphics/lang_rules.h"
#include "graphics/strman.h"
#include "graphics_test_support.h"
#include "platform/os/stop_signals.h"

namespace {

using testsupport::LogCapture;
using testsupport::ScratchDir;

// A string table with one record.
std::string Table(const std::u16string& key, const std::u16string& text) {
    // Layout: the four characters "bcol", then the key and the text, each as a 32-bit count of
    // UTF-16 units followed by the units, low byte first. HELLO with Hello makes 4 + (4 + 10) + (4
    // + 10) = 32 bytes.
    std::string bytes = "bcol";
    const auto units = [&](const std::u16string& s) {
        const uint32_t n = uint32_t(s.size());
        // The braces build the string from a list of chars, so zero bytes are kept; a C string
        // would end at the first one. A count of 5 becomes 05 00 00 00. It counts units, not
        // bytes.
        bytes += std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
        for (char16_t c : s)
            bytes += std::string{char(c & 0xFF), char(c >> 8)};
    };
    units(key);
    units(text);
    return bytes;
}

// Everything the object asks of the application, written down.
struct Record {
    // One line per logged call, in order. Tests compare the whole list, so an extra, missing or
    // moved call fails them; a new push in RecordingHost changes what they expect.
    std::vector<std::string> calls;
    std::string storeLanguage;
    std::string uiLanguage;
    bool eastAsian = false;
    bool fullscreen = false;
    int desktopW = 1920, desktopH = 1080;
};

// Writes into the fixture's Record and reads its ScratchDir by reference, so both must outlive the
// GameScript that owns this host. The getters and SetEastAsianText add nothing to the call list;
// the East Asian flag is checked through its own field.
class RecordingHost : public GameScript::Host {
public:
    RecordingHost(Record& r, const ScratchDir& dir) : r(r), dir(dir) {}
    std::string GetLocalizationPath(const std::string& language) override {
        return dir.Path("localization/" + language + ".bin");
    }
    std::string GetFontsFile() override { return dir.Path("fonts/fonts.lua"); }
    void RefreshLocalizedText() override { r.calls.push_back("text"); }
    void SetStoreLanguage(const std::string& language) override {
        // The base version runs first, so whatever it logs through this host stands before the
        // "store" entry.
        GameScript::Host::SetStoreLanguage(language);
        r.storeLanguage = language;
        r.calls.push_back("store " + language);
    }
    void SetUILanguage(const std::string& language) override {
        r.uiLanguage = language;
        r.calls.push_back("ui " + language);
    }
    void SetEastAsianText(bool on) override { r.eastAsian = on; }
    void RefreshFonts() override { r.calls.push_back("fonts"); }
    bool IsFullscreen() override { return r.fullscreen; }
    void GetDesktopMode(int& w, int& h) override { w = r.desktopW, h = r.desktopH; }
    // A frame that takes room: a 1024 x 768 picture needs 1032 x 798 with it, which is more than
    // the 1024 wide desktop set in the full-screen test.
    void GetFrameSize(int& w, int& h) override { w = 8, h = 30; }
    void GoWindowed() override { r.calls.push_back("windowed"); }
    void GoFullscreen() override { r.calls.push_back("fullscreen"); }
    void SetStoreFullscreen(bool on) override {
        r.calls.push_back(on ? "store fullscreen" : "store windowed");
    }
    void ShowPrompt(const std::string& title, const std::string& message,
                    const std::string& button) override {
        r.calls.push_back("prompt " + title + " " + message + " " + button);
    }

private:
    Record& r;
    const ScratchDir& dir;
};

// Much of what is tested lives in process-wide objects: the graphics instance, the font manager,
// the string manager and the current language. Both SetUp and TearDown reset them, so a test
// neither inherits fonts or a language nor leaves them behind.
class GameScriptTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body but still run TearDown, so no test
    // runs with a null script.
    void SetUp() override {
        screen::ResetScreenValues();
        auto graphics = graphics_test::MakeGraphics();
        ASSERT_TRUE(graphics->Init());
        ASSERT_TRUE(graphics->CreateDevice(1024, 768, false, false));
        Graphics::SetInstance(std::move(graphics));
        FontManager::Instance().Shutdown();
        GameScript::ResetCurrentLanguage();
        // Only English and Japanese get a string table. Korean has an entry in kFonts but no
        // table, which is what sends SetupLanguage to the default language.
        dir.Write("localization/english.bin", Table(u"HELLO", u"Hello"));
        dir.Write("localization/japanese.bin", Table(u"HELLO", u"\u3053\u3093\u306b\u3061\u306f"));
        script = std::make_unique<GameScript>(std::make_unique<RecordingHost>(record, dir));
    }
    void TearDown() override {
        // Fonts go while the graphics instance they were made under still exists.
        FontManager::Instance().Shutdown();
        Graphics::DestroyInstance();
        lang::StrMan::Instance().Clear();
        GameScript::ResetCurrentLanguage();
    }
    // Writes to the same path that RecordingHost::GetFontsFile returns, so SetupLanguage finds
    // this text by itself, while tests of LoadFonts pass the path explicitly.
    void Fonts(const std::string& text) { dir.Write("fonts/fonts.lua", text); }
    std::wstring Hello() { return lang::StrMan::Instance().GetText("HELLO"); }

    ScratchDir dir;
    Record record;
    // Declared last and so destroyed first: the host inside it refers to dir and record.
    std::unique_ptr<GameScript> script;
};

// The English list covers the entry kinds: every key given, only name and face, a bitmap font, a
// value that is no table and a table without a name. The last two are dropped, so three fonts
// remain. "chained" needs two MapTo steps to reach real entries, and "default" serves the empty
// language name.
const char* const kFonts = R"(
FONTS = {
    english = {
        { Name = "title", Face = "DejaVu Sans", Height = 20, Weight = 700, Border = 1, HasDropShadow = true,
          Color = { 1, 0.5, 0.25, 1 }, LinePreOffset = 3, Highlight = { 0, 1, 0, 1 } },
        { Name = "plain", Face = "DejaVu Sans" },
        { Name = "story", Bitmap = "no_such_font.lua", Face = "DejaVu Sans", Height = 40, Highlight = { 1, 0, 0, 1 } },
        "not a table",
        { Face = "DejaVu Sans" },
    },
    german = { MapTo = "english" },
    chained = { MapTo = "german" },
    japanese = { { Name = "title", Face = "DejaVu Sans", Height = 16, LinePreOffset = 0 } },
    korean = { MapTo = "japanese" },
    default = { { Name = "fallback", Face = "DejaVu Sans", Height = 12 } },
}
)";

TEST_F(GameScriptTest, SetupLanguageLoadsTableRuleAndFonts) {
    Fonts(kFonts);
    LogCapture log;
    // Upper case on purpose: the table's file name, the store, the UI and the current language all
    // use the lower-case form.
    script->SetupLanguage("JAPANESE");
    EXPECT_EQ(Hello(), L"\u3053\u3093\u306b\u3061\u306f");
    EXPECT_EQ(record.storeLanguage, "japanese");
    EXPECT_EQ(record.uiLanguage, "japanese");
    EXPECT_TRUE(record.eastAsian);
    EXPECT_EQ(GameScript::GetCurrentLanguage(), "japanese");
    EXPECT_NE(dynamic_cast<const lang::Rule_KinsokuShori*>(lang::Rules::Instance().GetRule()), nullptr);
    Font* title = FontManager::Instance().Find("TITLE");
    ASSERT_NE(title, nullptr);
    // The fonts file gives neither a charset nor a line spacing; both follow from the language.
    // Japanese yields 128 and 2 here, while the English set-up in the next test yields 1 and 0.
    EXPECT_EQ(title->charset, 128);
    EXPECT_EQ(title->lineSpacing, 2);
    EXPECT_EQ(title->height, 16);
    EXPECT_EQ(title->linePreOffset, 0); // 0 leaves it as it was
    // Loading a fonts file registers fonts but makes none of them the default.
    EXPECT_EQ(FontManager::Instance().GetDefaultFont(), nullptr);
    // The string table, then the store, the UI and last the widgets' fonts.
    const std::vector<std::string> order = {"text", "store japanese", "ui japanese", "ui japanese", "fonts"};
    EXPECT_EQ(record.calls, order);
    EXPECT_FALSE(log.Contains("Could not load language"));

    script->SetupLanguage("korean"); // no table: english, and the english fonts
    EXPECT_EQ(Hello(), L"Hello");
    EXPECT_TRUE(log.Contains("Could not load language korean !!! File corrupt?"));
    EXPECT_TRUE(log.Contains("Defaulting to default language english"));
    EXPECT_FALSE(record.eastAsian);
    EXPECT_EQ(record.storeLanguage, "english");
    EXPECT_NE(dynamic_cast<const lang::Rule_GenericLatin*>(lang::Rules::Instance().GetRule()), nullptr);
    // "plain" exists only in the English list. Korean maps to the Japanese one, so finding it
    // shows that the fonts follow the language fallen back to, not the one asked for.
    EXPECT_NE(FontManager::Instance().Find("plain"), nullptr);
}

TEST_F(GameScriptTest, TrueTypeEntriesTakeTheirKeysAndBitmapEntriesOnlyTheHighlight) {
    Fonts(kFonts);
    LogCapture log;
    script->SetLanguage("english");
    // German has no entries of its own; MapTo supplies the English ones, yet the current language
    // stays the name given by the caller.
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "german");
    EXPECT_EQ(GameScript::GetCurrentLanguage(), "german"); // the language as passed in
    Font* title = FontManager::Instance().Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->face, "DejaVu Sans");
    EXPECT_EQ(title->height, 20);
    EXPECT_EQ(title->weight, 700);
    EXPECT_TRUE(title->border);
    EXPECT_TRUE(title->dropShadow);
    EXPECT_EQ(title->charset, 1);
    EXPECT_EQ(title->lineSpacing, 0);
    EXPECT_EQ(title->linePreOffset, 3);
    EXPECT_FLOAT_EQ(title->color.g, 0.5f);
    // The file gives red, green, blue, alpha from 0 to 1; the packed value is alpha, red, green,
    // blue with 8 bits each. { 0, 1, 0, 1 } thus becomes FF 00 FF 00.
    EXPECT_EQ(title->highlightColor, 0xFF00FF00u);
    Font* plain = FontManager::Instance().Find("plain");
    ASSERT_NE(plain, nullptr);
    // From here the values used for keys the entry leaves out: height 20, weight 500, width 0 and
    // an opaque yellow highlight.
    EXPECT_EQ(plain->height, 20);
    EXPECT_EQ(plain->weight, 500);
    EXPECT_EQ(plain->width, 0);
    EXPECT_EQ(plain->highlightColor, 0xFFFFFF00u);
    Font* story = FontManager::Instance().Find("story");
    ASSERT_NE(story, nullptr);
    // The entry names both a bitmap and a face, and the bitmap wins. Its file does not exist, but
    // the font is still registered and still takes its highlight.
    EXPECT_EQ(dynamic_cast<DX8Font*>(story), nullptr);
    EXPECT_EQ(story->height, 0); // Height belongs to TrueType entries
    EXPECT_EQ(story->highlightColor, 0xFFFF0000u);
    EXPECT_TRUE(log.Contains("has no Name"));
    EXPECT_EQ(FontManager::Instance().Count(), 3);
}

TEST_F(GameScriptTest, FontsOfTheSameNameAreReplaced) {
    Fonts(kFonts);
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "english");
    // The second load deletes this font, so the pointer must not be followed after that.
    Font* before = FontManager::Instance().Find("title");
    // Printing only queues the line together with its font pointer. That pointer would dangle
    // after the reload if deleting a font did not also clear it in the queue.
    FontManager::Instance().PrintWithFont(before, math::Vec2(0, 0), "%s", "queued");
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "english");
    EXPECT_EQ(FontManager::Instance().Count(), 3);
    ASSERT_EQ(FontManager::Instance().GetQueue().size(), 1u);
    // The deleted font is not drawn with later: its line falls back to the default font.
    EXPECT_EQ(FontManager::Instance().GetQueue()[0].font, nullptr);
}

TEST_F(GameScriptTest, TheDefaultFontStaysUnlessTheFileReplacesIt) {
    Fonts(kFonts);
    FontManager& fonts = FontManager::Instance();
    // The name is not in kFonts, so the load has no reason to replace this font and the default
    // must survive.
    Font* own = fonts.AddFont("smallfont", "DejaVu Sans", 0, 12, false, 400, 1);
    ASSERT_NE(own, nullptr);
    fonts.SetDefaultFont(own);
    LogCapture log;
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "english");
    EXPECT_EQ(fonts.GetDefaultFont(), own);
    // The message about an invalid default font would come from drawing, so a line is queued and
    // flushed to give it the chance to appear.
    fonts.Print(math::Vec2(0, 0), "%s", "a line");
    fonts.Flush();
    EXPECT_FALSE(log.Contains("Invalid default font!"));

    // A file naming the default font replaces it: the deleted font is no longer the default.
    Font* title = fonts.Find("title");
    fonts.SetDefaultFont(title);
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "english");
    // Only the address is compared, as the font behind it is gone. The new "title" does not
    // inherit the role of default: it is left null until someone sets it.
    EXPECT_NE(fonts.GetDefaultFont(), title);
    EXPECT_EQ(fonts.GetDefaultFont(), nullptr);
}

TEST_F(GameScriptTest, FontsFileFailuresChangeNothing) {
    struct Case {
        const char* file;
        const char* language;
        const char* logged;
    };
    // Each case gets one stage further: a syntax error, no FONTS table, no entry for the language,
    // and a MapTo whose target is absent. The last message names the target, spanish, not the
    // language asked for.
    const Case cases[] = {
        {"FONTS = {", "english", "Unable to load font data %s!"},
        {"Other = {}", "english", "Unable to load font data %s. No active FONTS object!"},
        {"FONTS = { english = {} }", "french", "Unable to load font data %s. No active language french!"},
        {"FONTS = { english = {}, french = { MapTo = 'spanish' } }", "french",
         "Unable to load font data %s. No active language spanish!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Fonts(c.file);
        GameScript::ResetCurrentLanguage();
        LogCapture log;
        script->LoadFonts(dir.Path("fonts/fonts.lua"), c.language);
        std::string expected = c.logged;
        // The scratch folder's path is known only at run time, so the two characters of the
        // placeholder are swapped for it here.
        expected.replace(expected.find("%s"), 2, dir.Path("fonts/fonts.lua"));
        EXPECT_TRUE(log.Contains(expected));
        // The language was reset just before the load, so an empty name shows that a failed load
        // does not record the language it was given.
        EXPECT_EQ(GameScript::GetCurrentLanguage(), "");
        EXPECT_TRUE(record.calls.empty());
    }
}

TEST_F(GameScriptTest, MapToIsFollowedOneStepAndEmptyLanguageIsDefault) {
    Fonts(kFonts);
    LogCapture log;
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "chained");
    EXPECT_FALSE(log.Contains("Unable to load font data"));
    // One step from "chained" leads to the German entry, which is a valid table holding only a
    // MapTo and no fonts. That is no error, but nothing gets registered.
    EXPECT_EQ(FontManager::Instance().Count(), 0);
    script->LoadFonts(dir.Path("fonts/fonts.lua"), "");
    EXPECT_NE(FontManager::Instance().Find("fallback"), nullptr);
}

TEST_F(GameScriptTest, LanguageFilesByNameOrPath) {
    // Two files of the same name with different texts show which one was read: a bare name goes
    // through the host's localization path, while a full path is used as it stands.
    dir.Write("other/test.bin", Table(u"HELLO", u"From a path"));
    dir.Write("localization/test.bin", Table(u"HELLO", u"By name"));
    EXPECT_TRUE(script->LoadLanguageFile("test"));
    EXPECT_EQ(Hello(), L"By name");
    EXPECT_TRUE(script->LoadLanguageFile(dir.Path("other/test.bin")));
    EXPECT_EQ(Hello(), L"From a path");
    EXPECT_EQ(record.calls, (std::vector<std::string>{"text", "text"}));
    LogCapture log;
    EXPECT_FALSE(script->LoadLanguageFile("missing"));
    EXPECT_EQ(record.calls.size(), 2u); // nothing to refresh
    EXPECT_EQ(script->LoadDefaultLanguage(), "english");
    EXPECT_EQ(Hello(), L"Hello");
}

// A language name from a save file or a script must not pick a file or leave the localization folder.
TEST_F(GameScriptTest, UnplainLanguageNamesAreRefused) {
    Fonts(kFonts);
    // Lies one level above the localization folder, so "../secret" put into the host's path
    // unchecked would reach it and Hello() would return "Secret".
    dir.Write("secret.bin", Table(u"HELLO", u"Secret"));
    for (const char* name : {"../secret", "english');os.exit()--", "", "en glish"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        script->SetupLanguage(name);
        EXPECT_TRUE(log.Contains("Refused language name"));
        EXPECT_EQ(Hello(), L"Hello");
        EXPECT_EQ(record.storeLanguage, "english");
    }
}

TEST_F(GameScriptTest, TrueTypeSetUpRebuildsARegisteredFont) {
    script->SetLanguage("Chinese");
    script->SetupTrueTypeFont("body", "DejaVu Sans", 0, 14, 400, false);
    Font* body = FontManager::Instance().Find("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->charset, 136);
    script->SetLanguage("taiwanese");
    script->SetupTrueTypeFont("body", "DejaVu Sans", 0, 18, 400, true);
    // The same object is kept, so pointers held elsewhere stay valid. LoadFonts differs: it
    // deletes the old font of that name and makes a new one.
    EXPECT_EQ(FontManager::Instance().Find("body"), body); // built again in place
    EXPECT_EQ(body->charset, 134);
    EXPECT_EQ(body->height, 18);
    EXPECT_TRUE(body->dropShadow);
    script->SetFontHighlight("body", 0, 0, 1, 0.5f);
    // Alpha 0.5 x 255 = 127.5 is cut down to 127, or 7F, not rounded up to 80.
    EXPECT_EQ(body->highlightColor, 0x7F0000FFu);
    script->SetFontHighlight("nobody", 1, 1, 1, 1); // nothing to do
}

// The dialogs with a stand-in for the platform's.
struct DialogLog {
    // Run is static and has no object to keep its state in, so the state is static too and carries
    // over from test to test. A test must set the status itself, and clear the requests before it
    // reads the first one.
    static inline std::vector<window::FileDialogRequest> requests;
    static inline window::FileDialogStatus status = window::FileDialogStatus::Chosen;
    static inline std::string answer;
    static window::FileDialogStatus Run(const window::FileDialogRequest& request, std::string& path) {
        requests.push_back(request);
        path = status == window::FileDialogStatus::Chosen ? answer : std::string();
        return status;
    }
};

TEST_F(GameScriptTest, FileDialogsDefaultsExtensionAndCancel) {
    script->dialogRunner = &DialogLog::Run;
    DialogLog::requests.clear();
    DialogLog::status = window::FileDialogStatus::Chosen;
    struct Case {
        bool save;
        const char* extension;
        const char* answer;
        const char* expected;
    };
    // A missing extension is added only when saving. One that is already there stays even if it
    // differs from the default, and a dot in a folder name, as in /lev.els/room, does not count as
    // one.
    const Case cases[] = {
        {true, "", "/levels/room", "/levels/room"}, // no default extension: nothing added
        {true, "lua", "/levels/room", "/levels/room.lua"},
        {true, "lua", "/levels/room.txt", "/levels/room.txt"},
        {true, "lua", "/lev.els/room", "/lev.els/room.lua"},
        {false, "lua", "/levels/room", "/levels/room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        DialogLog::answer = c.answer;
        std::string path = "junk";
        const bool chosen =
            c.save ? script->SaveFileDialog(path, c.extension) : script->LoadFileDialog(path, c.extension);
        EXPECT_TRUE(chosen);
        EXPECT_EQ(path, c.expected);
    }
    // This reference and the one to the last request point into the vector. The next dialog call
    // appends to it and may move its elements, so neither may be used after that.
    const window::FileDialogRequest& save = DialogLog::requests.front();
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, "Save Level");
    EXPECT_EQ(save.folder, ".");
    ASSERT_EQ(save.filters.size(), 1u);
    // Within the desktop of 1920 x 1080.
    EXPECT_GT(save.width, 0);
    EXPECT_LE(save.width, 1920);
    EXPECT_GT(save.height, 0);
    EXPECT_LE(save.height, 1080);
    const window::FileDialogRequest& load = DialogLog::requests.back();
    EXPECT_EQ(load.title, "Load Level");
    ASSERT_EQ(load.filters.size(), 4u);
    EXPECT_EQ(load.filters[3].first, "Images");
    EXPECT_EQ(load.filters[3].second, "*.dds;*.png;*.jpg");

    std::string path = "junk";
    EXPECT_TRUE(script->LoadFileDialog(path, "", "Open room", "rooms"));
    EXPECT_EQ(DialogLog::requests.back().title, "Open room");
    EXPECT_EQ(DialogLog::requests.back().folder, "rooms");

    DialogLog::status = window::FileDialogStatus::Cancelled;
    // The path still holds the answer chosen before, so the check below shows that cancelling
    // empties it.
    EXPECT_FALSE(script->SaveFileDialog(path, "lua"));
    EXPECT_EQ(path, "");
    LogCapture log;
    DialogLog::status = window::FileDialogStatus::Unavailable;
    EXPECT_FALSE(script->LoadFileDialog(path));
    EXPECT_EQ(path, "");
    EXPECT_TRUE(log.Contains("Load file dialog unavailable"));
    EXPECT_TRUE(record.calls.empty()); // windowed: the screen mode is left alone
}

TEST_F(GameScriptTest, DialogsLeaveFullScreenAndComeBack) {
    script->dialogRunner = &DialogLog::Run;
    DialogLog::status = window::FileDialogStatus::Cancelled;
    record.fullscreen = true;
    std::string path;
    // The user cancels, and full screen must come back all the same: the return does not depend on
    // the dialog's result.
    script->SaveFileDialog(path);
    EXPECT_EQ(record.calls,
              (std::vector<std::string>{"windowed", "store windowed", "fullscreen", "store fullscreen"}));

    // A desktop too small for the window: the prompt, and the dialog over the full screen.
    record.calls.clear();
    // Only the width is made too small. LeaveFullscreen called directly gives the first prompt and
    // the load dialog the second; the dialog still runs and still ends with the switch to full
    // screen.
    record.desktopW = 1024;
    EXPECT_FALSE(script->LeaveFullscreen());
    script->LoadFileDialog(path);
    const std::string prompt = "prompt RESOLUTION_TOO_SMALL RESOLUTION_TOO_SMALL_TXT OK_TXT";
    EXPECT_EQ(record.calls, (std::vector<std::string>{prompt, prompt, "fullscreen", "store fullscreen"}));
}

// The platform dialog: zenity's arguments, passed as a list, never through a shell.
TEST(FileDialog, ZenityArguments) {
    window::FileDialogRequest request;
    request.save = true;
    request.title = "Save Level";
    request.folder = "levels";
    // Semicolons between patterns become spaces, and the one ending the Particles pattern must not
    // leave an empty pattern behind.
    request.filters = {{"All Files (*.*)", "*.*"}, {"Particles", "*.p2d;"}, {"Images", "*.dds;*.png;*.jpg"}};
    request.width = 768;
    request.height = 576;
    // zenity opens a relative folder in the current one: the folder goes whole.
    const std::string here = std::filesystem::current_path().string();
    const std::vector<std::string> expected = {"--file-selection",
                                               "--save",
                                               "--confirm-overwrite",
                                               "--title=Save Level",
                                               "--filename=" + here + "/levels/",
                                               "--width=768",
                                               "--height=576",
                                               "--file-filter=All Files (*.*) | *.*",
                                               "--file-filter=Particles | *.p2d",
                                               "--file-filter=Images | *.dds *.png *.jpg"};
    EXPECT_EQ(window::ZenityArguments(request), expected);
    // Without a title, filters and size, their arguments are left out altogether rather than
    // passed empty or as 0. An empty folder becomes the current one, and the closing slash marks
    // the name as a folder.
    request.save = false;
    request.title.clear();
    request.folder.clear();
    request.filters.clear();
    request.width = request.height = 0;
    EXPECT_EQ(window::ZenityArguments(request),
              (std::vector<std::string>{"--file-selection", "--filename=" + here + "/"}));
    request.folder = "/abs/folder";
    EXPECT_EQ(window::ZenityArguments(request),
              (std::vector<std::string>{"--file-selection", "--filename=/abs/folder/"}));
}

TEST(FileDialog, RunsTheProgramWithAnArgumentList) {
    ScratchDir dir;
    const std::string argsFile = dir.Path("args.txt");
    const std::string marker = dir.Path("injected");
    // Writes each argument on its own line, then answers as zenity would.
    dir.Write("dialog.sh",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile +
                  "'\ncase \"$DIALOG_EXIT\" in 0) echo /chosen/file.lua;; esac\nexit $DIALOG_EXIT\n");
    // The script is started as a program, so it needs the right to execute.
    std::filesystem::permissions(dir.Path("dialog.sh"), std::filesystem::perms::owner_all);
    window::SetFileDialogProgram(dir.Path("dialog.sh"));
    const char* display = std::getenv("DISPLAY");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    const std::string savedDisplay = display ? display : "";
    setenv("DISPLAY", ":424242", 1);

    window::FileDialogRequest request;
    // Pasted into a shell command, this title would close the quotes and create the marker file.
    // Passed as one argument, it reaches the script unchanged, which the args file confirms.
    request.title = "x'; touch " + marker + "; echo '";
    setenv("DIALOG_EXIT", "0", 1);
    std::string path;
    EXPECT_EQ(window::RunFileDialog(request, path), window::FileDialogStatus::Chosen);
    // echo ends its output with a newline, which must not remain in the path.
    EXPECT_EQ(path, "/chosen/file.lua");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_NE(ScratchDir::ReadAll(argsFile).find("--title=" + request.title + "\n"), std::string::npos);

    // The exit code decides the status: 0 with a printed path is Chosen, 1 is Cancelled and 5 is
    // Unavailable.
    setenv("DIALOG_EXIT", "1", 1);
    EXPECT_EQ(window::RunFileDialog(request, path), window::FileDialogStatus::Cancelled);
    EXPECT_EQ(path, "");
    setenv("DIALOG_EXIT", "5", 1);
    EXPECT_EQ(window::RunFileDialog(request, path), window::FileDialogStatus::Unavailable);

    LogCapture log;
    window::SetFileDialogProgram(dir.Path("no_such_program"));
    EXPECT_EQ(window::RunFileDialog(request, path), window::FileDialogStatus::Unavailable);
    EXPECT_TRUE(log.Contains("File dialog unavailable"));
    unsetenv("DISPLAY");
    window::SetFileDialogProgram(dir.Path("dialog.sh"));
    EXPECT_EQ(window::RunFileDialog(request, path), window::FileDialogStatus::Unavailable);

    // The program and the environment belong to the whole process, so they are put back for later
    // tests. DISPLAY was already removed above and needs setting only if it had a value.
    window::SetFileDialogProgram("");
    unsetenv("DIALOG_EXIT");
    if (!savedDisplay.empty())
        setenv("DISPLAY", savedDisplay.c_str(), 1);
}

// A request to end the program while the dialog is open closes it, as the game's other waits do; the
// answer it would have given later is not taken.
TEST(FileDialog, AStopRequestWhileOpenClosesIt) {
    ScratchDir dir;
    // The stand-in asks its parent to end, then keeps its dialog open a while before answering.
    dir.Write("dialog.sh", "#!/bin/sh\nkill -TERM $PPID\nsleep 20\necho /chosen/file.lua\n");
    std::filesystem::permissions(dir.Path("dialog.sh"), std::filesystem::perms::owner_all);
    window::SetFileDialogProgram(dir.Path("dialog.sh"));
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    setenv("DISPLAY", ":424242", 1);
    // Must come before the dialog starts: without a handler, the script's SIGTERM would by default
    // end the test process itself.
    os::InstallStopSignals();

    window::FileDialogRequest request;
    std::string path = "junk";
    // Left alone, the script would print a path after 20 seconds and the result would be Chosen.
    // Cancelled with an empty path shows that the wait ended on the request.
    EXPECT_EQ(window::RunFileDialog(request, path), window::FileDialogStatus::Cancelled);
    EXPECT_EQ(path, "");
    EXPECT_NE(os::StopRequested(), 0) << "the request stays for the game to end on";

    os::RemoveStopSignals();
    window::SetFileDialogProgram("");
    // DISPLAY still holds the made-up value here, so it has to be removed if there was none
    // before.
    if (savedDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", savedDisplay.c_str(), 1);
}

} // namespace

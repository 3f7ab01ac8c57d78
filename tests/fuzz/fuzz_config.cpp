// fuzz-libs: app
// The start-up configuration, config.ini, read by the application as the game reads it (the script run
// with its limits, then the Config table's save file, developer profile, language and showcase
// settings, with the save store loaded on the way). The first byte picks the form of the rest:
//   even: the file as it is;
//   odd:  a Config table built from the bytes, so that each setting is reached with every kind of value:
//         per setting a byte picks nothing, a string (up to the next zero byte), a number, a boolean, a
//         nested table, or the setting's own text repeated.
// Whatever the file says, the names the game then uses for files must be plain names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "app/game_application.h"
#include "app/game_rms.h"
#include "foundation/scripthelper.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t kMaxInput = 8192;

class ConfigApp : public GameApp {
public:
    using GameApp::GameApp;
    void LoadFonts() override {}
    void ShowSplash() override {}
    void InitScripts() override {}
    void LoadContent() override {}
    std::string GetSaveFileName() override { return "fuzz_" + saveFileName + ".rms"; }
    void MountArchives() override {}
    // One save file whatever the name read, so that a long run does not fill the disk.
    GameRMS* CreateRMS() override { return new GameRMS(std::string(), "fuzz.rms"); }
};

// A Lua string literal of any bytes.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%03u", unsigned(c));
        out += escape;
    }
    return out + "\"";
}

std::string BuiltConfig(std::string_view rest) {
    static const char* const kSettings[] = {"SaveFile", "CheatProfile", "Language", "ForceLang", "Showcase"};
    std::string text = "Config = {\n";
    for (const char* setting : kSettings) {
        if (rest.empty())
            break;
        const unsigned char kind = static_cast<unsigned char>(rest[0]);
        rest.remove_prefix(1);
        std::string value;
        switch (kind % 6) {
        case 0:
            continue;
        case 1: {
            const size_t end = rest.find('\0');
            value = Quoted(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            break;
        }
        case 2:
            value = std::to_string(int(kind) - 128) + ".5";
            break;
        case 3:
            value = kind & 8 ? "true" : "false";
            break;
        case 4:
            value = "{ " + Quoted(setting) + ", { 1, 2 } }";
            break;
        default:
            value = Quoted(std::string(size_t(kind), setting[0]));
            break;
        }
        text += std::string("  ") + setting + " = " + value + ",\n";
    }
    return text + "}\n";
}

ConfigApp* Setup() {
    fuzz::EnterScratchFolder("fuzz_config", {"localization"});
    auto* app = new ConfigApp(nullptr, "fuzz.log");
    fuzz::SilenceLog();
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ConfigApp* app = Setup();
    if (size < 1 || size > kMaxInput)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out("config.ini", std::ios::binary | std::ios::trunc);
        const std::string text = (data[0] & 1) ? BuiltConfig(rest) : std::string(rest);
        out.write(text.data(), std::streamsize(text.size()));
    }
    app->LoadConfig("config.ini");
    if (!GameApp::IsPlainName(app->saveFileName) || !GameApp::IsPlainName(app->GetLanguage()))
        __builtin_trap();
    // The showcase setting is read as the game's showcase reads it: a page name or a switch. The objects
    // hold references into the state, so they go before it.
    {
        script::LuaObject settings, wanted;
        app->config.GetObject(settings, "Config");
        script::GetField(wanted, settings, "Showcase");
        (void)(wanted.IsString() ? wanted.GetString().size() : size_t(wanted.IsBoolean() && wanted.GetBoolean()));
    }
    app->config.CloseState();
    return 0;
}

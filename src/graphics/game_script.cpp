/*
 * Switches the game to a language, loads the fonts that go with it and runs the file dialogs.
 * SetupLanguage settles on a language name first, falling back to the default if needed, and
 * passes that name to the host and to LoadFonts. LoadFonts runs a Lua file, from which ReadFonts
 * replaces fonts in FontManager one by one. The current language is shared static state and must
 * be set before a TrueType font is built, because the character set and line spacing are derived
 * from it. Effects on the window, the UI and the save store go through the host.
 */
#include "graphics/game_script.h"

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "graphics/lang_rules.h"
#include "graphics/strman.h"

namespace {

// Being local to the function, the slot is constructed on first use, whatever the order in which
// other static objects are initialized.
std::unique_ptr<GameScript>& TheScript() {
    static std::unique_ptr<GameScript> script;
    return script;
}

// Kept outside the GameScript object, so the language can be read without an instance and survives
// replacing one.
std::string& CurrentLanguage() {
    static std::string language;
    return language;
}

// The comparison ignores case, and an unknown or empty name gives false. CharsetFor tests the same
// four names, so a language added to one list probably concerns the other.
bool IsEastAsian(const std::string& language) {
    const std::string lower = util::ToLower(language);
    return lower == "taiwanese" || lower == "japanese" || lower == "chinese" || lower == "korean";
}

// Character set and extra line spacing of TrueType fonts for a language.
void CharsetFor(const std::string& language, uint8_t& charset, int& spacing) {
    const std::string lower = util::ToLower(language);
    // Both outputs are written on every path. The named languages share this spacing, and only the
    // final branch, which also takes an empty language, sets it back to 0.
    spacing = 2;
    if (lower == "korean")
        charset = 129;
    else if (lower == "chinese")
        charset = 136;
    else if (lower == "taiwanese")
        charset = 134;
    else if (lower == "japanese")
        charset = 128;
    else {
        charset = 1;
        spacing = 0;
    }
}

} // namespace

// Unlike the empty defaults in Host, this one acts. An override replaces it, so the line-breaking
// rules follow the language only if the override calls this version or sets them itself.
void GameScript::Host::SetStoreLanguage(const std::string& language) {
    lang::Rules::Instance().SetLanguage(language);
}

GameScript* GameScript::Instance() {
    return TheScript().get();
}

// The previous script is destroyed by the assignment, so pointers obtained earlier from Instance
// must not be used afterwards. Passing null leaves no instance.
void GameScript::SetInstance(std::unique_ptr<GameScript> script) {
    TheScript() = std::move(script);
}

const std::string& GameScript::GetCurrentLanguage() {
    return CurrentLanguage();
}

void GameScript::ResetCurrentLanguage() {
    CurrentLanguage().clear();
}

// A null host is replaced with the default one, which lets the other methods use host without
// checking it.
GameScript::GameScript(std::unique_ptr<Host> newHost) : host(std::move(newHost)) {
    if (!host)
        host = std::make_unique<Host>();
}

GameScript::~GameScript() = default;

// Names are handled in lower case: with the default host, "French" loads localization/french.bin.
// After a fallback, language holds the default's name, so the store, the UI and the fonts all
// follow the string table that was asked for last.
void GameScript::SetupLanguage(const std::string& requested) {
    std::string language = util::ToLower(requested);
    // Language names end up in file paths.
    if (!util::IsPlainName(language)) {
        ELOG(MSG_WARNING) << "Refused language name " << language;
        language = LoadDefaultLanguage();
        ELOG(MSG_COMMENT) << "Defaulting to default language " << language;
    } else if (!LoadLanguageFile(language)) {
        ELOG(MSG_WARNING) << "Could not load language " << language << " !!! File corrupt?";
        language = LoadDefaultLanguage();
        ELOG(MSG_COMMENT) << "Defaulting to default language " << language;
    }
    host->SetStoreLanguage(language);
    // ReadFonts sets the language again, but only once it has found a font table for it. Setting
    // it here keeps the language right when the fonts file fails to load.
    SetLanguage(language);
    host->SetEastAsianText(IsEastAsian(language));
    LoadFonts(host->GetFontsFile(), language);
}

bool GameScript::LoadLanguageFile(const std::string& name) {
    const bool isPath = name.find_first_of("/\\.") != std::string::npos;
    const std::string path = isPath ? name : host->GetLocalizationPath(name);
    const bool loaded = lang::StrMan::Instance().Load(path);
    // Widgets fetch their texts again only after a successful load. On failure SetupLanguage loads
    // the default language, which does the refresh.
    if (loaded)
        host->RefreshLocalizedText();
    return loaded;
}

std::string GameScript::LoadDefaultLanguage() {
    const std::string name = host->GetDefaultLanguage();
    lang::StrMan::Instance().Load(host->GetLocalizationPath(name));
    host->RefreshLocalizedText();
    return name;
}

void GameScript::SetLanguage(const std::string& language) {
    CurrentLanguage() = language;
    host->SetUILanguage(language);
}

// ReadFonts returns false before it touches a font, so after a failure the old fonts remain and
// widgets need no refresh. After success, fonts may have been deleted and made anew, and widgets
// have to take theirs again through RefreshFonts.
void GameScript::LoadFonts(const std::string& file, const std::string& requested) {
    lua_State* state = script::NewState(false);
    // The null test comes first, so DoFile never receives a null state. Both failures share one
    // message, which is why the state is tested again before it is closed.
    if (state == nullptr || !script::DoFile(state, file)) {
        ELOG(MSG_ERROR) << "Unable to load font data " << file << "!";
        if (state != nullptr)
            script::CloseState(state);
        return;
    }
    // The script's values are released before the state is closed.
    if (ReadFonts(state, file, requested))
        host->RefreshFonts();
    script::CloseState(state);
}

bool GameScript::ReadFonts(lua_State* state, const std::string& file, const std::string& requested) {
    std::string language = requested.empty() ? std::string("default") : requested;
    script::LuaObject fonts;
    script::GetGlobal(fonts, state, "FONTS");
    if (!fonts.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to load font data " << file << ". No active FONTS object!";
        return false;
    }
    // A language can borrow another's fonts: if FONTS.german has MapTo = "english", the list is
    // read from FONTS.english. An empty request starts from the "default" entry.
    script::LuaObject entry = fonts.GetByName(language);
    std::string mapTo;
    script::GetString(mapTo, entry, "MapTo", "");
    if (!mapTo.empty()) {
        // One step only: a MapTo in the target entry is not followed.
        language = mapTo;
        entry = fonts.GetByName(mapTo);
    }
    if (!entry.IsTable()) {
        ELOG(MSG_ERROR) << "Unable to load font data " << file << ". No active language " << language << "!";
        return false;
    }
    // This takes the requested name and not the MapTo target, so borrowed fonts are still built
    // with the character set of the requested language. It must come before the loop, where
    // SetupTrueTypeFont reads it.
    SetLanguage(requested);
    // The default font the game chose stays unless this file replaces it (removing a font drops it as the
    // default): dropping it here would only make the next frame's print queue complain and pick again.
    FontManager& manager = FontManager::Instance();
    const int count = entry.GetCount();
    // Lua lists start at 1, so count itself is included. A faulty entry is skipped and the rest
    // are still read.
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject font = entry.GetByIndex(i);
        if (!font.IsTable())
            continue;
        std::string name;
        script::GetString(name, font, "Name", "");
        if (name.empty()) {
            ELOG(MSG_WARNING) << "Font " << i << " of " << language << " in " << file << " has no Name";
            continue;
        }
        // AddFont and AddBitmapFont return an existing font untouched, so the old one has to go
        // for the new settings to apply. It also means that of two entries with the same name, the
        // last wins.
        manager.RemoveFont(name);
        std::string bitmap;
        script::GetString(bitmap, font, "Bitmap", "");
        math::Color highlight;
        script::GetColor(highlight, font, "Highlight", math::Color(1.0f, 1.0f, 0.0f, 1.0f));
        // Bitmap takes precedence: when it is given, Face, Width, Color and the other TrueType
        // fields are not read. Highlight applies to both kinds.
        if (!bitmap.empty()) {
            manager.AddBitmapFont(name, bitmap);
        } else {
            std::string face;
            script::GetString(face, font, "Face", "");
            const bool border = script::GetBool(font, "Border", false);
            const bool dropShadow = script::GetBool(font, "HasDropShadow", false);
            const int width = script::GetInt(font, "Width", 0);
            const int height = script::GetInt(font, "Height", 20);
            const int weight = script::GetInt(font, "Weight", 500);
            math::Color color;
            script::GetColor(color, font, "Color", math::Color(1.0f, 1.0f, 1.0f, 1.0f));
            const int linePreOffset = script::GetInt(font, "LinePreOffset", 0);
            SetupTrueTypeFont(name, face, width, height, weight, dropShadow);
            // The set-up returns nothing, so the result is looked up by name. It is missing when
            // Face is empty, for example, since AddFont refuses that and the old font was removed
            // above.
            if (Font* made = manager.Find(name)) {
                made->border = border;
                made->color = color;
                // Zero, which is also the value of an absent field, leaves the font's own offset
                // alone.
                if (linePreOffset != 0)
                    made->linePreOffset = linePreOffset;
            } else {
                ELOG(MSG_WARNING) << "Unable to set up font " << name << " from " << file;
            }
        }
        SetFontHighlight(name, highlight.r, highlight.g, highlight.b, highlight.a);
    }
    return true;
}

void GameScript::SetupTrueTypeFont(const std::string& name, const std::string& face, int width, int height,
                                   int weight, bool dropShadow) {
    uint8_t charset = 1;
    int spacing = 0;
    CharsetFor(GetCurrentLanguage(), charset, spacing);
    FontManager& manager = FontManager::Instance();
    // An existing font is rebuilt in place, which keeps pointers to it valid. AddFont alone would
    // return it with its old face and size.
    Font* font = manager.Find(name);
    if (font != nullptr)
        font->Build(face, width, height, weight, charset, dropShadow);
    else
        font = manager.AddFont(name, face, width, height, dropShadow, weight, charset);
    if (font != nullptr)
        font->lineSpacing = spacing;
}

void GameScript::SetFontHighlight(const std::string& name, float r, float g, float b, float a) {
    if (Font* font = FontManager::Instance().Find(name))
        font->highlightColor = gfx::PackColor(r, g, b, a);
}

// Windowed mode needs room for the design area plus the window frame on both axes. With a 1024 by
// 768 design and a 16 by 39 frame, a 1920 by 1080 desktop passes, as 1040 by 807 fits. A 1024 by
// 768 desktop does not, so the prompt is shown and the mode stays as it was.
bool GameScript::LeaveFullscreen() {
    int desktopW = 0, desktopH = 0, frameW = 0, frameH = 0;
    host->GetDesktopMode(desktopW, desktopH);
    host->GetFrameSize(frameW, frameH);
    const float designW = screen::values.Width(), designH = screen::values.Height();
    if (float(desktopW) >= float(frameW) + designW && float(desktopH) >= float(frameH) + designH) {
        host->GoWindowed();
        host->SetStoreFullscreen(false);
        return true;
    }
    host->ShowPrompt("RESOLUTION_TOO_SMALL", "RESOLUTION_TOO_SMALL_TXT", "OK_TXT");
    return false;
}

bool GameScript::RestoreFullscreen() {
    host->GoFullscreen();
    host->SetStoreFullscreen(true);
    return true;
}

bool GameScript::SaveFileDialog(std::string& path, const std::string& defaultExtension,
                                const std::string& title, const std::string& folder) {
    return FileDialog(true, path, defaultExtension, title, folder);
}

bool GameScript::LoadFileDialog(std::string& path, const std::string& defaultExtension,
                                const std::string& title, const std::string& folder) {
    return FileDialog(false, path, defaultExtension, title, folder);
}

bool GameScript::FileDialog(bool save, std::string& path, const std::string& defaultExtension,
                            const std::string& title, const std::string& folder) {
    // Cleared first, so every return of false leaves the caller with an empty path.
    path.clear();
    // Read before LeaveFullscreen, because the restore after the dialog depends on the mode at
    // entry.
    const bool wasFullscreen = host->IsFullscreen();
    if (wasFullscreen)
        LeaveFullscreen();
    window::FileDialogRequest request;
    request.save = save;
    request.title = title.empty() ? std::string(save ? "Save Level" : "Load Level") : title;
    request.folder = folder.empty() ? std::string(".") : folder;
    // Within the desktop: the dialog's own size is wider than a small screen.
    int desktopWidth = 0;
    int desktopHeight = 0;
    host->GetDesktopMode(desktopWidth, desktopHeight);
    // A desktop of unknown size, which the default host reports as zero, leaves the request's own
    // size in place. Otherwise 1920 by 1080 gives 1440 by 810. Multiplying before dividing loses
    // less to integer rounding: 1366 gives 1024, not 1023.
    if (desktopWidth > 0 && desktopHeight > 0) {
        request.width = desktopWidth * 3 / 4;
        request.height = desktopHeight * 3 / 4;
    }
    request.filters = {{"All Files (*.*)", "*.*"}};
    if (!save) {
        request.filters.push_back({"Lua Files", "*.lua"});
        request.filters.push_back({"Particles", "*.p2d;"});
        request.filters.push_back({"Images", "*.dds;*.png;*.jpg"});
    }
    std::string chosen;
    // A null runner counts as an unavailable dialog. The status is examined only after fullscreen
    // is restored, so no early return can skip that step.
    const window::FileDialogStatus status =
        dialogRunner != nullptr ? dialogRunner(request, chosen) : window::FileDialogStatus::Unavailable;
    if (wasFullscreen)
        RestoreFullscreen();
    if (status == window::FileDialogStatus::Unavailable) {
        ELOG(MSG_WARNING) << (save ? "Save" : "Load") << " file dialog unavailable";
        return false;
    }
    if (status != window::FileDialogStatus::Chosen || chosen.empty())
        return false;
    // A typed name without an extension gets the one asked for; none is added when none was given.
    if (save && !defaultExtension.empty()) {
        // Only the part after the last slash is searched for a dot, so a dot in a folder name does
        // not count. With the extension "lua", "my.levels/intro" becomes "my.levels/intro.lua",
        // while "level.bak" stays as typed. The extension is passed without its dot.
        const size_t slash = chosen.find_last_of('/');
        const std::string fileName = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
        if (fileName.find('.') == std::string::npos)
            chosen += "." + defaultExtension;
    }
    path = chosen;
    return true;
}

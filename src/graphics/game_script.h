#pragma once
// The glue between the language, the fonts and the user interface: switching the game to a language
// (string table, line-breaking rule, localized pictures, fonts), reading the fonts file that names
// the fonts of every language, and the editors' open and save file dialogs.
#include <memory>
#include <string>

#include "platform/window/file_dialog.h"

struct lua_State;

class GameScript {
public:
    // What the language set-up needs of the application, the save store, the window and the UI.
    // The application supplies its own; the defaults do nothing, so the text services also work on
    // their own (tools, tests).
    class Host {
    public:
        virtual ~Host() = default;
        virtual std::string GetLocalizationPath(const std::string& language) {
            return "localization/" + language + ".bin";
        }
        virtual std::string GetDefaultLanguage() { return "english"; }
        virtual std::string GetFontsFile() { return "fonts/fonts.lua"; }
        // Every widget takes its localized text again.
        virtual void RefreshLocalizedText() {}
        // The save store keeps the language (and the line-breaking rule follows it).
        virtual void SetStoreLanguage(const std::string& language);
        // The UI manager's language; panels reload their localized pictures, localized sprites
        // forget theirs.
        virtual void SetUILanguage(const std::string& language) { (void)language; }
        virtual void SetEastAsianText(bool on) { (void)on; }
        // Every widget takes its font again.
        virtual void RefreshFonts() {}

        virtual bool IsFullscreen() { return false; }
        virtual void GetDesktopMode(int& width, int& height) { width = height = 0; }
        virtual void GetFrameSize(int& width, int& height) { width = height = 0; }
        virtual void GoWindowed() {}
        virtual void GoFullscreen() {}
        virtual void SetStoreFullscreen(bool on) { (void)on; }
        virtual void ShowPrompt(const std::string& title, const std::string& message,
                                const std::string& button) {
            (void)title, (void)message, (void)button;
        }
    };

    // Shows a file dialog; the platform's by default, replaced in tests.
    using DialogRunner = window::FileDialogStatus (*)(const window::FileDialogRequest& request,
                                                      std::string& path);

    // The application's object, or null before it made one.
    static GameScript* Instance();
    static void SetInstance(std::unique_ptr<GameScript> script);
    // The language of the fonts; empty until one is set.
    static const std::string& GetCurrentLanguage();
    // Tests only: forgets the current language.
    static void ResetCurrentLanguage();

    explicit GameScript(std::unique_ptr<Host> host = nullptr);
    virtual ~GameScript();
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    void SetupLanguage(const std::string& language);
    // A bare name is the language's string table; a name with '/', '\' or '.' is a path.
    bool LoadLanguageFile(const std::string& name);
    std::string LoadDefaultLanguage();
    void SetLanguage(const std::string& language);
    void LoadFonts(const std::string& file, const std::string& language);
    void SetupTrueTypeFont(const std::string& name, const std::string& face, int width, int height,
                           int weight, bool dropShadow);
    void SetFontHighlight(const std::string& name, float r, float g, float b, float a);

    // The chosen path, or "" when the user cancels or no dialog can be shown.
    bool SaveFileDialog(std::string& path, const std::string& defaultExtension = "",
                        const std::string& title = "", const std::string& folder = "");
    bool LoadFileDialog(std::string& path, const std::string& defaultExtension = "",
                        const std::string& title = "", const std::string& folder = "");
    bool LeaveFullscreen();
    bool RestoreFullscreen();

    Host& GetHost() { return *host; }
    DialogRunner dialogRunner = &window::RunFileDialog;

private:
    bool ReadFonts(lua_State* state, const std::string& file, const std::string& language);
    bool FileDialog(bool save, std::string& path, const std::string& defaultExtension,
                    const std::string& title, const std::string& folder);

    std::unique_ptr<Host> host;
};

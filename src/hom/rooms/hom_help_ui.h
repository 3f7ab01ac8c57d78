#pragma once
// The help screen: a popup panel ("ui/help.ui") that pages through the help table ("infos/help.lua"),
// each page's text and picture, with next, previous and close buttons. The hooks object makes it; a game
// may derive it to change widget names or behaviour.
#include <string>
#include <vector>

#include "ui/ui_bindings.h"

struct HelpInfo;

namespace hom {

class HOMHelpUI {
public:
    // Made on first use by the hooks object (a plain one without hooks), with its panel and pages.
    static HOMHelpUI* Instance();
    // Tests only: the next Instance() makes a fresh help screen.
    static void ResetForTests();

    HOMHelpUI() = default;
    virtual ~HOMHelpUI() = default;
    HOMHelpUI(const HOMHelpUI&) = delete;
    HOMHelpUI& operator=(const HOMHelpUI&) = delete;

    // The page of that record; the current page when it is not one.
    virtual void OpenByKey(const HelpInfo* record);
    virtual void OpenByName(const std::string& name);
    // Opens the panel on the page, clamped to the pages.
    virtual void ShowPage(int index);
    virtual void OpenFirst() { ShowPage(0); }
    virtual void OpenCurrent() { ShowPage(currentPage); }
    virtual void Close();
    virtual void NextPage();
    virtual void PreviousPage();
    virtual void ShowCurrentPage();

    virtual std::string GetPanelName() const { return "help"; }
    virtual std::string GetNextButtonName() const { return "rightarrow"; }
    virtual std::string GetPreviousButtonName() const { return "leftarrow"; }
    virtual std::string GetCloseButtonName() const { return "close_button"; }
    virtual std::string GetTextWidgetName() const { return "text"; }
    virtual std::string GetImageWidgetName() const { return "image"; }

    virtual void LoadPanel();
    virtual void BuildPages();

    ui::UIWidget* panel = nullptr;
    ui::UIWidget* nextButton = nullptr;
    ui::UIWidget* previousButton = nullptr;
    ui::UIWidget* closeButton = nullptr;
    ui::UIWidget* textWidget = nullptr;
    ui::UIWidget* imageWidget = nullptr;
    int currentPage = 0;
    // The help table's titled pages in file order; not owned.
    std::vector<const HelpInfo*> pages;
    // The buttons' handlers: the popup's panel outlives the help screen.
    ui::UIBindings bindings;

protected:
    virtual void OnCloseClicked() { Close(); }
    virtual void OnNextClicked() { NextPage(); }
    virtual void OnPreviousClicked() { PreviousPage(); }

private:
    static void CloseClicked(void* object, int, ui::UIWidget*);
    static void NextClicked(void* object, int, ui::UIWidget*);
    static void PreviousClicked(void* object, int, ui::UIWidget*);
};

} // namespace hom

/*
 * Pages through the help table's records in a single popup panel. Instance makes the one object,
 * then loads the panel and collects the pages before handing it out. Opening by record or by name
 * ends in ShowPage, which opens the popup, sets the current page and fills the widgets; the arrow
 * buttons move the same index.
 */
#include "hom/rooms/hom_help_ui.h"

#include <algorithm>
#include <memory>

#include "foundation/log.h"
#include "gameflow/ui_popup.h"
#include "hom/data/hom_scene_data.h"
#include "hom/rooms/hom_popup_manager.h"
#include "hom/rooms/hom_sys_opt.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {
std::unique_ptr<HOMHelpUI>& Slot() {
    static std::unique_ptr<HOMHelpUI> help;
    return help;
}

void Nothing(gameflow::UIPopup*, int) {}
} // namespace

HOMHelpUI* HOMHelpUI::Instance() {
    if (!Slot()) {
        HOMSysOpt* hooks = HOMSysOpt::Instance();
        HOMHelpUI* made = hooks ? hooks->CreateHelpUI() : nullptr;
        // LoadPanel and BuildPages are virtual, so they run on the finished object; called from
        // the base constructor they would miss a derived class's widget names.
        Slot().reset(made ? made : new HOMHelpUI());
        Slot()->LoadPanel();
        Slot()->BuildPages();
    }
    return Slot().get();
}

void HOMHelpUI::ResetForTests() {
    Slot().reset();
}

void HOMHelpUI::LoadPanel() {
    gameflow::UIPopup* popup = HOMPopupManager::Instance().RegisterPopup("ui/" + GetPanelName() + ".ui",
                                                                         &Nothing, nullptr, nullptr, 0);
    // Without a popup or panel the widget pointers stay null, which ShowCurrentPage checks for.
    if (!popup)
        return;
    panel = popup->GetPanel();
    if (!panel)
        return;
    nextButton = panel->FindChild(GetNextButtonName());
    previousButton = panel->FindChild(GetPreviousButtonName());
    closeButton = panel->FindChild(GetCloseButtonName());
    textWidget = panel->FindChild(GetTextWidgetName());
    imageWidget = panel->FindChild(GetImageWidgetName());
    // The static handlers cast the bound pointer straight back to HOMHelpUI, so it must have
    // exactly that type.
    bindings.Bind(nextButton, ui::kEventLmbRelease, this, &NextClicked);
    bindings.Bind(previousButton, ui::kEventLmbRelease, this, &PreviousClicked);
    bindings.Bind(closeButton, ui::kEventLmbRelease, this, &CloseClicked);
}

void HOMHelpUI::BuildPages() {
    pages.clear();
    HelpData& table = HelpData::Instance();
    for (int i = 0; i < table.GetPageCount(); ++i)
        if (const HelpInfo* page = table.GetPage(i))
            pages.push_back(page);
    if (pages.empty())
        ELOG(MSG_WARNING) << "The help table has no pages; the help screen shows nothing";
}

void HOMHelpUI::OpenByKey(const HelpInfo* record) {
    const auto found = std::find(pages.begin(), pages.end(), record);
    if (record && found != pages.end())
        ShowPage(int(found - pages.begin()));
    else
        OpenCurrent();
}

void HOMHelpUI::OpenByName(const std::string& name) {
    if (const HelpInfo* record = HelpData::Instance().Find(name))
        OpenByKey(record);
    else
        OpenCurrent();
}

// With three pages, 7 becomes 2 and -4 becomes 0. A current page of -1 left by an empty list
// becomes 0 once there are pages.
void HOMHelpUI::ShowPage(int index) {
    // Without pages the panel opens empty: the current page is -1.
    index = pages.empty() ? -1 : std::clamp(index, 0, int(pages.size()) - 1);
    HOMPopupManager::Instance().OpenPopup(GetPanelName(), false, 0);
    currentPage = index;
    ShowCurrentPage();
}

void HOMHelpUI::Close() {
    HOMPopupManager::Instance().ClosePopup(GetPanelName());
}

void HOMHelpUI::NextPage() {
    // The cast keeps the bound signed: without pages it is -1, where an unsigned size would wrap
    // to a huge number and let the index grow.
    if (currentPage >= int(pages.size()) - 1)
        return;
    ++currentPage;
    ShowCurrentPage();
}

void HOMHelpUI::PreviousPage() {
    if (currentPage <= 0)
        return;
    --currentPage;
    ShowCurrentPage();
}

void HOMHelpUI::ShowCurrentPage() {
    if (currentPage < 0 || currentPage >= int(pages.size()))
        return;
    const HelpInfo* page = pages[size_t(currentPage)];
    if (textWidget)
        textWidget->SetText(page->Text);
    if (imageWidget)
        imageWidget->SetStateImage(0, page->Image);
    // Of three pages the first shows only the next arrow, the second both and the last only the
    // previous one.
    if (nextButton)
        nextButton->SetVisible(currentPage < int(pages.size()) - 1);
    if (previousButton)
        previousButton->SetVisible(currentPage > 0);
}

void HOMHelpUI::CloseClicked(void* object, int, ui::UIWidget*) {
    static_cast<HOMHelpUI*>(object)->OnCloseClicked();
}

void HOMHelpUI::NextClicked(void* object, int, ui::UIWidget*) {
    static_cast<HOMHelpUI*>(object)->OnNextClicked();
}

void HOMHelpUI::PreviousClicked(void* object, int, ui::UIWidget*) {
    static_cast<HOMHelpUI*>(object)->OnPreviousClicked();
}

} // namespace hom

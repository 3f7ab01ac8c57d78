/*
 * Runs the guide's three popups: a menu of chapters, a paged view of one chapter, and a view that
 * enlarges one of its pictures. A click on a chapter passes its record's ID to the steps screen,
 * which closes the menu and draws page one; a click on a picture there passes its position to the
 * image screen. The image screen reads the list of picture steps that the steps screen filled for
 * its current page, so a page must be drawn before a picture is opened. Each screen is made on
 * first use, and widgets missing from a layout are mostly skipped rather than treated as errors.
 */
#include "game/morv_strategy_ui.h"

#include <algorithm>
#include <memory>
#include <strings.h>

#include "game/morv_pause_panel.h"
#include "game/morv_strategy_data.h"
#include "gameflow/ui_popup.h"
#include "hom/rooms/hom_popup_manager.h"
#include "ui/ui_listwidget.h"
#include "ui/ui_widget.h"

namespace {

// Owns the three screens. Each stays at one heap address until it is reset, which matters because
// the widgets' callbacks hold plain pointers to it.
struct Screens {
    std::unique_ptr<MORVStrategyUI> menu;
    std::unique_ptr<MORVStrategyUISteps> steps;
    std::unique_ptr<MORVStrategyUIImage> image;
};

Screens& Holder() {
    static Screens screens;
    return screens;
}

// Registers the layout with the popup manager and returns its root widget. The result is null when
// registration gives no popup, and the screens then skip opening and closing.
ui::UIWidget* LoadPanel(const std::string& name) {
    gameflow::UIPopup* popup =
        hom::HOMPopupManager::Instance().RegisterPopup("ui/" + name + ".ui", nullptr, nullptr, nullptr, 0);
    return popup ? popup->GetPanel() : nullptr;
}

ui::UIWidget* Find(ui::UIWidget* panel, const char* name) {
    return panel ? panel->FindChild(name) : nullptr;
}

// Sets the one handler for a left button release, replacing an earlier one. The object travels as
// a void pointer and the handler casts it back, so it must be of the very class that handler
// belongs to.
void Bind(ui::UIWidget* widget, void* object, ui::UIEventCallback::Function function) {
    if (widget)
        widget->callbacks[ui::kEventLmbRelease] = {object, function};
}

// Cleared first, so a null parent gives an empty list instead of leaving old entries.
void DirectChildren(ui::UIWidget* parent, std::vector<ui::UIWidget*>& out) {
    out.clear();
    if (parent)
        parent->GetChildren(out);
}

// Greyed out and inactive, or white and active.
void SetEnabled(ui::UIWidget* button, bool on) {
    if (!button)
        return;
    const float shade = on ? 1.0f : 0.5f;
    button->SetActive(on);
    button->SetColor(shade, shade, shade, 1.0f);
    button->SetTextColor(shade, shade, shade, 1.0f);
}

bool IsType(const std::string& type, const char* name) {
    return strcasecmp(type.c_str(), name) == 0;
}

// Zero-based position, or -1 when absent; callers add one to get the places and picture numbers,
// which count from 1.
int IndexOf(const std::vector<ui::UIWidget*>& widgets, const ui::UIWidget* widget) {
    const auto it = std::find(widgets.begin(), widgets.end(), widget);
    return it == widgets.end() ? -1 : int(it - widgets.begin());
}

} // namespace

// ---------------------------------------------------------------------------------------------

MORVStrategyUI& MORVStrategyUI::Instance() {
    Screens& screens = Holder();
    // The screen is stored before Build runs, and Build is a separate step from the constructor,
    // which only loads the panel.
    if (!screens.menu) {
        screens.menu = std::make_unique<MORVStrategyUI>();
        screens.menu->Build();
    }
    return *screens.menu;
}

void MORVStrategyUI::ResetForTests() {
    Screens& screens = Holder();
    // Dropped in reverse of the order in which they open one another: the image screen reads from
    // the steps screen, which in turn calls the menu.
    screens.image.reset();
    screens.steps.reset();
    screens.menu.reset();
}

MORVStrategyUI::MORVStrategyUI() : panel(LoadPanel(GetPanelName())) {}

void MORVStrategyUI::Build() {
    Bind(Find(panel, "back_btn"), this, &MORVStrategyUI::OnBack);
    DirectChildren(Find(panel, "thumbnails"), thumbnails);
    StrategyMenuData& menu = StrategyMenuData::Instance();
    // Place i goes with thumbnail i - 1, and the loop ends at the smaller of the two counts: with
    // 8 records and 6 thumbnails, places 1 to 6 are tried.
    for (int i = 1; i <= menu.records.Count() && i <= int(thumbnails.size()); ++i) {
        const StrategyMenuInfo* record = menu.FindBySortID(i);
        // A place without a record leaves its thumbnail as the layout has it, with no handler
        // bound.
        if (!record)
            continue;
        ui::UIWidget* thumbnail = thumbnails[size_t(i - 1)];
        // The number is padded to three digits, so place 7 looks for "thumb_007_title" and
        // "thumb_007_text".
        ui::UIWidget* title = thumbnail->FindChildF("thumb_%.3d_title", i);
        ui::UIWidget* text = thumbnail->FindChildF("thumb_%.3d_text", i);
        if (!title || !text)
            continue;
        thumbnail->SetStateImage(0, record->Image);
        title->SetText(record->Title);
        text->SetText(record->Text);
        // The chapter's title and line beside its picture open it as the picture does.
        for (ui::UIWidget* part : {thumbnail, title, text})
            Bind(part, this, &MORVStrategyUI::OnThumbnail);
    }
}

void MORVStrategyUI::Open() {
    if (panel)
        hom::HOMPopupManager::Instance().OpenPopup(GetPanelName(), true, 0);
}

void MORVStrategyUI::Close() {
    if (panel)
        hom::HOMPopupManager::Instance().ClosePopup(GetPanelName());
}

// The guide is opened from the pause menu, and its OK leads back there as the help screen's Close does.
void MORVStrategyUI::OnBack(void* object, int, ui::UIWidget*) {
    static_cast<MORVStrategyUI*>(object)->Close();
    MORVPausePanel::Instance().Open();
}

void MORVStrategyUI::OnThumbnail(void* object, int, ui::UIWidget* widget) {
    auto* self = static_cast<MORVStrategyUI*>(object);
    // The release may come from the thumbnail or from its title or text. A title under the third
    // thumbnail is not in the list, so k is 0; its parent is found at index 2, which makes k 3 and
    // picks the record at place 3.
    int k = IndexOf(self->thumbnails, widget) + 1;
    if (k == 0 && widget)
        k = IndexOf(self->thumbnails, widget->GetParent()) + 1;
    const StrategyMenuInfo* record = k > 0 ? StrategyMenuData::Instance().FindBySortID(k) : nullptr;
    // Without a record the chapter view opens empty.
    MORVStrategyUISteps::Instance().Open(record ? record->ID : std::string());
}

// ---------------------------------------------------------------------------------------------

MORVStrategyUISteps& MORVStrategyUISteps::Instance() {
    Screens& screens = Holder();
    if (!screens.steps) {
        screens.steps = std::make_unique<MORVStrategyUISteps>();
        screens.steps->Build();
    }
    return *screens.steps;
}

MORVStrategyUISteps::MORVStrategyUISteps() : panel(LoadPanel(GetPanelName())) {}

void MORVStrategyUISteps::Build() {
    backButton = Find(panel, "back_btn");
    thumbsParent = Find(panel, "thumbs");
    // Null when the panel has no such list or it is of another widget class; Show then fills
    // neither the text rows nor the pictures.
    list = panel ? dynamic_cast<ui::UIListWidget*>(panel->FindList("list")) : nullptr;
    pageNumber = Find(panel, "page_number");
    chapterText = Find(panel, "chapter_text");
    previousButton = Find(panel, "prev_btn");
    nextButton = Find(panel, "next_btn");
    DirectChildren(thumbsParent, thumbnails);
    Bind(backButton, this, &MORVStrategyUISteps::OnBack);
    Bind(previousButton, this, &MORVStrategyUISteps::OnPrevious);
    Bind(nextButton, this, &MORVStrategyUISteps::OnNext);
    for (ui::UIWidget* thumbnail : thumbnails)
        Bind(thumbnail, this, &MORVStrategyUISteps::OnThumbnail);
}

void MORVStrategyUISteps::Open(const std::string& id) {
    chapterID = id;
    MORVStrategyUI::Instance().Close();
    if (panel)
        hom::HOMPopupManager::Instance().OpenPopup(GetPanelName(), true, 0);
    currentPage = 1;
    // Show only ever raises the page count, so it starts again from 1 here; otherwise a short
    // chapter would keep the count of a longer one opened before it. All of this state must be set
    // before Show reads it.
    pageCount = 1;
    titleSet = false;
    Show();
}

void MORVStrategyUISteps::Close() {
    if (panel)
        hom::HOMPopupManager::Instance().ClosePopup(GetPanelName());
}

// Redraws the whole current page from the chapter's steps; opening and both page buttons come
// through here.
void MORVStrategyUISteps::Show() {
    const StrategyStepsGroup* group = StrategyStepsData::Instance().Find(chapterID);
    if (pageNumber)
        ui::UIWidget::SetTextF(pageNumber, "%d", currentPage);
    // Reset before filling, so that a page with two pictures does not keep the third one of the
    // page before.
    for (ui::UIWidget* thumbnail : thumbnails)
        thumbnail->SetStateImage(0, std::string());
    if (group && list) {
        list->ClearRows();
        thumbSteps.clear();
        size_t j = 0;
        for (const auto& step : group->steps) {
            // Taken over all steps, before the page test, so the last page is known from the first
            // draw. Steps on pages 1, 1 and 3 give a count of 3, and page 2 can still be turned
            // to.
            pageCount = std::max(pageCount, step->Page);
            if (step->Page == currentPage) {
                if (IsType(step->Type, "text")) {
                    list->AddRow(step->Value, -1);
                } else if (IsType(step->Type, "thumb") && j < thumbnails.size()) {
                    // Pictures fill the thumbnails in step order; once every thumbnail is used,
                    // further ones on the page are left out.
                    thumbnails[j]->SetStateImage(0, step->Value);
                    ++j;
                    // Kept in line with the thumbnails: entry n is the step drawn in thumbnail n,
                    // which is how the image screen finds the picture that was clicked. The
                    // pointers are borrowed, as the step stays owned by its group.
                    thumbSteps.push_back(step.get());
                } else if (!titleSet && IsType(step->Type, "title") && chapterText) {
                    // The first title shown since opening stays, on every page.
                    chapterText->SetText(step->Value);
                    titleSet = true;
                }
            }
        }
    }
    SetEnabled(previousButton, currentPage > 1);
    SetEnabled(nextButton, currentPage < pageCount);
}

void MORVStrategyUISteps::NextPage() {
    // The bound is tested here as well as shown on the button, so the page stays within 1 to
    // pageCount whoever calls.
    if (currentPage < pageCount) {
        ++currentPage;
        Show();
    }
}

void MORVStrategyUISteps::PreviousPage() {
    if (currentPage >= 2) {
        --currentPage;
        Show();
    }
}

void MORVStrategyUISteps::OnBack(void* object, int, ui::UIWidget*) {
    static_cast<MORVStrategyUISteps*>(object)->Close();
    // The menu was filled once by its Build, so going back only opens its popup again.
    MORVStrategyUI::Instance().Open();
}

void MORVStrategyUISteps::OnPrevious(void* object, int, ui::UIWidget*) {
    static_cast<MORVStrategyUISteps*>(object)->PreviousPage();
}

void MORVStrategyUISteps::OnNext(void* object, int, ui::UIWidget*) {
    static_cast<MORVStrategyUISteps*>(object)->NextPage();
}

void MORVStrategyUISteps::OnThumbnail(void* object, int, ui::UIWidget* widget) {
    auto* self = static_cast<MORVStrategyUISteps*>(object);
    // The zero-based index becomes a picture number from 1: the first thumbnail opens picture 1.
    const int k = IndexOf(self->thumbnails, widget);
    if (widget && k >= 0)
        MORVStrategyUIImage::Instance().Open(k + 1);
}

// ---------------------------------------------------------------------------------------------

MORVStrategyUIImage& MORVStrategyUIImage::Instance() {
    Screens& screens = Holder();
    if (!screens.image) {
        screens.image = std::make_unique<MORVStrategyUIImage>();
        screens.image->Build();
    }
    return *screens.image;
}

MORVStrategyUIImage::MORVStrategyUIImage() : panel(LoadPanel(GetPanelName())) {}

void MORVStrategyUIImage::Build() {
    image = Find(panel, "image");
    previousButton = Find(panel, "prev_btn");
    nextButton = Find(panel, "next_btn");
    Bind(previousButton, this, &MORVStrategyUIImage::OnPrevious);
    Bind(nextButton, this, &MORVStrategyUIImage::OnNext);
    // A release anywhere else on the panel closes the view.
    Bind(panel, this, &MORVStrategyUIImage::OnPanel);
}

// The full picture's name is the thumbnail's up to its last underscore: "cave_02_small" gives
// "cave_02". A name with no underscore, or with its only one at the very start, gives an empty
// string.
std::string MORVStrategyUIImage::FullPicture(const std::string& thumbnail) {
    const size_t cut = thumbnail.rfind('_');
    return cut == std::string::npos || cut == 0 ? std::string() : thumbnail.substr(0, cut);
}

void MORVStrategyUIImage::Open(int at) {
    if (panel)
        hom::HOMPopupManager::Instance().OpenPopup(GetPanelName(), true, 0);
    index = at;
    // Counts only the pictures drawn on the chapter's current page, so browsing here stays within
    // that page.
    count = int(MORVStrategyUISteps::Instance().GetThumbSteps().size());
    Show();
}

void MORVStrategyUIImage::Close() {
    if (panel)
        hom::HOMPopupManager::Instance().ClosePopup(GetPanelName());
}

void MORVStrategyUIImage::Show() {
    // Keeps the lookup below inside the list: with a count of 3, indexes 1 to 3 pass and read
    // entries 0 to 2. Otherwise picture and buttons stay untouched.
    if (count < index || index < 1)
        return;
    const StrategyStepInfo* step = MORVStrategyUISteps::Instance().GetThumbSteps()[size_t(index - 1)];
    if (image)
        image->SetStateImage(0, FullPicture(step->Value));
    SetEnabled(previousButton, index > 1);
    SetEnabled(nextButton, index < count);
}

void MORVStrategyUIImage::OnPrevious(void* object, int, ui::UIWidget*) {
    auto* self = static_cast<MORVStrategyUIImage*>(object);
    // Stops at the first picture instead of wrapping round to the last; OnNext stops at the last
    // in the same way.
    if (self->index >= 2) {
        --self->index;
        self->Show();
    }
}

void MORVStrategyUIImage::OnNext(void* object, int, ui::UIWidget*) {
    auto* self = static_cast<MORVStrategyUIImage*>(object);
    if (self->index < self->count) {
        ++self->index;
        self->Show();
    }
}

void MORVStrategyUIImage::OnPanel(void* object, int, ui::UIWidget*) {
    // No other screen is opened here, unlike in the two OnBack handlers: opening this view did not
    // close the chapter view.
    static_cast<MORVStrategyUIImage*>(object)->Close();
}

#include "game/morv_help_ui.h"

#include <string>

#include "game/morv_pause_panel.h"
#include "ui/ui_widget.h"

namespace {
constexpr const char* kPageCount = "page_count";
}

void MORVHelpUI::NextPage() {
    if (pages.empty())
        return;
    currentPage = currentPage + 1 >= int(pages.size()) ? 0 : currentPage + 1;
    ShowCurrentPage();
}

void MORVHelpUI::ShowCurrentPage() {
    HOMHelpUI::ShowCurrentPage();
    // The pages wrap, so there is always a next one; the count tells where the round begins again.
    if (nextButton)
        nextButton->SetVisible(true);
    if (ui::UIWidget* count = panel ? panel->FindChild(kPageCount) : nullptr)
        count->SetText(pages.empty()
                           ? std::string()
                           : std::to_string(currentPage + 1) + " / " + std::to_string(pages.size()));
}

void MORVHelpUI::OnCloseClicked() {
    Close();
    MORVPausePanel::Instance().Open();
}

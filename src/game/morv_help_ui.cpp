#include "game/morv_help_ui.h"

#include "game/morv_pause_panel.h"
#include "ui/ui_widget.h"

void MORVHelpUI::NextPage() {
    if (pages.empty())
        return;
    currentPage = currentPage + 1 >= int(pages.size()) ? 0 : currentPage + 1;
    ShowCurrentPage();
}

void MORVHelpUI::ShowCurrentPage() {
    HOMHelpUI::ShowCurrentPage();
    // The pages wrap, so there is always a next one.
    if (nextButton)
        nextButton->SetVisible(true);
}

void MORVHelpUI::OnCloseClicked() {
    Close();
    MORVPausePanel::Instance().Open();
}

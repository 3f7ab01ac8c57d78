#include "game/morv_chapter_overlay.h"

MORVChapterOverlay::MORVChapterOverlay(hom::HOMRoom* room, const std::string& chapterTitle,
                                       const std::string& chapterSubtitle)
    : HOMOverlay("chapterchange", room), title(chapterTitle), subtitle(chapterSubtitle) {}

void MORVChapterOverlay::Tick(float step) {
    HOMOverlay::Tick(step);
    if (open && !closeRequested && !closed)
        Close(std::string());
}

#pragma once
// The card that names a chapter between two parts of the story. Its screen comes later; until then the
// card closes as soon as it opens, so that nothing waits on it.
#include <string>

#include "hom/actions/hom_overlay.h"

class MORVChapterOverlay : public hom::HOMOverlay {
public:
    MORVChapterOverlay(hom::HOMRoom* room, const std::string& title, const std::string& subtitle);

    void Tick(float step) override;

    const std::string& GetTitle() const { return title; }
    const std::string& GetSubtitle() const { return subtitle; }

private:
    std::string title;
    std::string subtitle;
};

#include "cutscene/video_storyboard.h"

#include <algorithm>
#include <sstream>

#include "cutscene/avi_video.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "graphics/font_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace cutscene {

namespace {
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

VideoStoryboard::VideoStoryboard() {
    ui::UIManager& manager = ui::UIManager::Instance();
    panel = manager.FindPanel("story");
    if (!panel)
        panel = manager.LoadPanel("ui/story.ui");
}

VideoStoryboard::~VideoStoryboard() {
    ReleaseVideo();
}

bool VideoStoryboard::Load(const std::string& name) {
    ReleaseVideo();
    pages.clear();
    pageIndex = 0;
    std::vector<Page> all;
    if (LoadScript(kFile)) {
        ForEachTableEntry("VideoStoryboard", [&](const script::LuaObject& entry) {
            Page page;
            script::GetString(page.name, entry, "Name", "");
            script::GetString(page.video, entry, "Video", "");
            script::GetString(page.text, entry, "Text", "");
            script::GetString(page.next, entry, "Next", "");
            page.showUI = script::GetBool(entry, "ShowUI", true);
            page.autoAdvance = script::GetInt(entry, "AutoAdvance", 0) != 0;
            all.push_back(std::move(page));
        });
        CloseState();
    }
    // Follow the chain; a page met twice ends it, so a loop in the data cannot hang the story.
    std::string wanted = name;
    while (!wanted.empty() && !SameName(wanted, "END") && pages.size() < all.size()) {
        auto it =
            std::find_if(all.begin(), all.end(), [&](const Page& p) { return SameName(p.name, wanted); });
        if (it == all.end())
            break;
        if (std::any_of(pages.begin(), pages.end(),
                        [&](const Page& p) { return SameName(p.name, it->name); }))
            break;
        pages.push_back(*it);
        wanted = it->next;
    }
    if (pages.empty()) {
        ELOG(MSG_ERROR) << "Video storyboard " << name << " not found in " << kFile;
        return false;
    }
    ShowPage();
    return true;
}

void VideoStoryboard::ShowPanel(bool on) {
    if (panel)
        panel->SetVisible(on);
}

const VideoStoryboard::Page* VideoStoryboard::GetCurrentPage() const {
    return pageIndex >= 0 && pageIndex < int(pages.size()) ? &pages[size_t(pageIndex)] : nullptr;
}

void VideoStoryboard::ReleaseVideo() {
    if (video)
        VideoCache::Instance().Release(video);
    video = nullptr;
}

void VideoStoryboard::ShowPage() {
    ReleaseVideo();
    const Page* page = GetCurrentPage();
    if (!page || page->video.empty())
        return;
    // A page names a cut-scene file by its bare name, or a clip by its file name.
    const std::string path =
        AviVideo::IsAviPath(page->video) ? "cutscenes/" + page->video : "cutscenes/" + page->video + ".lua";
    video = VideoCache::Instance().Acquire(path);
    if (video)
        video->SetLooping(!page->autoAdvance);
}

void VideoStoryboard::SkipToEnd() {
    ReleaseVideo();
    pageIndex = int(pages.size());
}

void VideoStoryboard::PreviousPage() {
    if (pageIndex <= 0 || pageIndex >= int(pages.size()))
        return;
    --pageIndex;
    ShowPage();
}

void VideoStoryboard::NextPage() {
    if (pageIndex >= int(pages.size()))
        return;
    ++pageIndex;
    ShowPage();
}

void VideoStoryboard::Tick(float dt) {
    const Page* page = GetCurrentPage();
    if (!page)
        return;
    if (video)
        video->Tick(dt);
    if (page->autoAdvance && (!video || video->IsAtEnd()))
        NextPage();
}

void VideoStoryboard::Render(const math::Vec2& offset, float scale) {
    if (video)
        video->Render(offset, scale);
}

std::string VideoStoryboard::GetDebugText() const {
    std::ostringstream text;
    const Page* page = GetCurrentPage();
    text << "page " << pageIndex + 1 << "/" << pages.size();
    if (page)
        text << " " << page->name << " video " << page->video << " frame " << (video ? video->GetFrame() : 0);
    return text.str();
}

void VideoStoryboard::DebugRender(const math::Vec2&, float) {
    FontManager& fonts = FontManager::Instance();
    if (Font* font = fonts.GetDefaultFont())
        fonts.PrintWithFont(font, math::Vec2(0.01f, 0.01f), "%s", GetDebugText().c_str());
}

} // namespace cutscene

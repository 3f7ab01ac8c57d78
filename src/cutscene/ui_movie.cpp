/*
 * Implements two widgets that play media inside the widget tree: one stretches a clip from
 * Graphics over its rectangle, the other plays a keyframed video borrowed from the shared
 * VideoCache. Both take their media by name in Load, advance it in Tick and draw it before their
 * child widgets in Render. Neither deletes its media pointer: it goes back to Graphics or the
 * cache when the name changes or the widget is destroyed. Looping is stored on the media itself,
 * so it has to be set again after each change of name.
 */
#include "cutscene/ui_movie.h"

#include <cstdlib>

#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "graphics/avi.h"
#include "graphics/graphics.h"
#include "ui/ui_manager.h"

namespace ui {

UI_WIDGET_KIND("movie", UIMovieWidget);
UI_WIDGET_KIND("video", UIVideoWidget);

// ---------------------------------------------------------------------------------------------------
// Movie

UIMovieWidget::UIMovieWidget(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeMovie;
}

UIMovieWidget::~UIMovieWidget() {
    ReleaseClip();
}

void UIMovieWidget::ReleaseClip() {
    if (!clip)
        return;
    // The renderer owns its videos and deletes them when it goes.
    if (Graphics* graphics = Graphics::Instance())
        graphics->ReleaseAVI(clip);
    clip = nullptr;
}

// The same name again only rewinds the open clip to frame 0, and an empty name leaves the widget
// without a clip. The cast is needed because the clip is held as a plain Image, which need not be
// an AVI.
void UIMovieWidget::SetClip(const std::string& clipName) {
    if (clip && clip->GetName() == clipName) {
        ELOG(MSG_WARNING) << "Trying to re-set the file. Reset instead?";
        if (AVI* avi = dynamic_cast<AVI*>(clip))
            avi->SetFrameIndex(0);
        return;
    }
    // Releasing also sets the pointer to null, so an empty name or an absent Graphics below leaves
    // no stale clip behind.
    ReleaseClip();
    if (clipName.empty())
        return;
    if (Graphics* graphics = Graphics::Instance())
        clip = graphics->CreateAVI(clipName);
}

bool UIMovieWidget::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    std::string clipName;
    script::GetString(clipName, table, "Clip", "");
    const bool looping = script::GetBool(table, "Looping", true);
    // The looping flag can only be applied once SetClip has produced the clip that stores it.
    SetClip(clipName);
    if (AVI* avi = dynamic_cast<AVI*>(clip))
        avi->SetLooping(looping);
    return true;
}

// Both values are read back from the clip, so a widget without one writes neither of them. A clip
// that is no AVI is written with Looping 0.
bool UIMovieWidget::SaveExtra(script::WriteLua& w) {
    if (!clip)
        return true;
    w.WriteString("Clip", clip->GetName());
    const AVI* avi = dynamic_cast<const AVI*>(clip);
    w.WriteInt("Looping", avi && avi->IsLooping() ? 1 : 0);
    return true;
}

bool UIMovieWidget::Tick(float dt) {
    UIWidget::Tick(dt);
    if (clip)
        clip->Update();
    return true;
}

// Returns false, with the children left undrawn, when the widget is hidden or being dragged. force
// lifts that test for this widget only, since the children are drawn with force false and still
// judge for themselves.
bool UIMovieWidget::Render(bool force) {
    if (!force && (!visible || IsDragged()))
        return false;
    Graphics* graphics = Graphics::Instance();
    const AVI* avi = dynamic_cast<const AVI*>(clip);
    // A clip that did not open keeps its name but has no picture to show.
    if (clip && graphics && (!avi || avi->IsTextureReady())) {
        gfx::Vertex* vertices = gfx::ScratchVertices();
        gfx::BuildQuad(pos, size, uv1, uv2, color, vertices);
        graphics->SetTexture(0, clip);
        // Six vertices make the two triangles of the quad.
        graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
    }
    ++manager->widgetsDrawn;
    for (const auto& e : Entries())
        e.item->Render(false);
    return true;
}

std::unique_ptr<UIWidget> UIMovieWidget::Clone() {
    auto copy = std::make_unique<UIMovieWidget>(parent, NextCloneName());
    CopyInto(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// Video

UIVideoWidget::UIVideoWidget(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypeVideo;
}

UIVideoWidget::~UIVideoWidget() {
    // The cache lent the video, so it is handed back and not deleted here.
    if (video)
        cutscene::VideoCache::Instance().Release(video);
}

// A name such as "intro" becomes "cutscenes/intro.lua". The old video is released first, even when
// the name is unchanged. When the cache has nothing to give, videoName is emptied too, so a name
// is kept only together with a video.
void UIVideoWidget::SetVideo(const std::string& clipName) {
    if (video) {
        cutscene::VideoCache::Instance().Release(video);
        video = nullptr;
    }
    if (clipName.empty()) {
        videoName.clear();
        return;
    }
    video = cutscene::VideoCache::Instance().Acquire("cutscenes/" + clipName + ".lua");
    videoName = video ? clipName : std::string();
}

bool UIVideoWidget::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    std::string clipName;
    script::GetString(clipName, table, "Video", "");
    bool looping = script::GetBool(table, "Looping", true);
    const script::LuaObject set = table.GetByName("AnimSet");
    if (set.IsTable()) {
        const int count = set.GetCount();
        // Lua arrays count from 1. Entries that are not strings are passed over.
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = set.GetByIndex(i);
            if (entry.IsString())
                clipSet.push_back(entry.GetString());
        }
        if (clipSet.empty())
            looping = false;
    }
    const float wait = script::GetFloat(table, "SetDelay", 0.0f);
    delay = math::Counter(wait, wait);
    SetVideo(clipName);
    if (video)
        video->SetLooping(looping);
    return true;
}

bool UIVideoWidget::SaveExtra(script::WriteLua& w) {
    if (!video)
        return true;
    w.WriteString("Video", videoName);
    w.WriteInt("Looping", video->IsLooping() ? 1 : 0);
    w.WriteFloat("SetDelay", delay.duration);
    if (!clipSet.empty()) {
        w.BeginTable("AnimSet");
        for (const std::string& clipName : clipSet)
            w.PrintLine("\"%s\",", script::WriteLua::Escape(clipName).c_str());
        w.EndTable(true);
    }
    return true;
}

// A hidden widget returns before anything advances, so its video and the delay both stand still
// until it is shown again.
bool UIVideoWidget::Tick(float dt) {
    if (!IsShown())
        return false;
    UIWidget::Tick(dt);
    if (video)
        video->Tick(dt);
    // The delay runs only while there is a clip set and no video still playing. A clip that could
    // not be acquired counts as finished, so another is picked after the next delay. With a
    // SetDelay of 2, an ended video stays for two seconds before it is replaced.
    if ((video && !video->IsAtEnd()) || clipSet.empty())
        return true;
    delay.Tick(dt);
    if (delay.IsDone()) {
        // Refilled before the pick, so the gap after the new clip is a full one.
        delay.remaining = delay.duration;
        // The run-time library's generator, as the clip sets were always picked.
        const std::string next = clipSet[size_t(std::rand()) % clipSet.size()];
        // The pick may repeat the clip just played. Looping is turned off because Video::Tick
        // sends a looping video back to 0 at its end, and the next pick would then never come due.
        SetVideo(next);
        if (video)
            video->SetLooping(false);
    }
    return true;
}

bool UIVideoWidget::Render(bool force) {
    if (!force && (!visible || IsDragged()))
        return false;
    // The video's keyframes place it; the widget's rectangle does not.
    if (video)
        video->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ++manager->widgetsDrawn;
    for (const auto& e : Entries())
        e.item->Render(false);
    return true;
}

void UIVideoWidget::StopMedia() {
    if (video) {
        // Handed out again, a video loops as its file says; the widget's own setting stays.
        const bool looping = video->IsLooping();
        // Setting the same name gives the video back to the cache and takes it out again. The name
        // goes in as a copy because SetVideo assigns videoName while using its parameter.
        SetVideo(std::string(videoName));
        if (video)
            video->SetLooping(looping);
    }
    UIWidget::StopMedia();
}

std::unique_ptr<UIWidget> UIVideoWidget::Clone() {
    auto copy = std::make_unique<UIVideoWidget>(parent, NextCloneName());
    CopyInto(*copy);
    copy->clipSet = clipSet;
    // The copy starts with a full delay, whatever is left of this widget's own.
    copy->delay = math::Counter(delay.duration, delay.duration);
    return copy;
}

} // namespace ui

/*
 * Follows the Next names from a starting page to build a list of pages, then plays them in turn:
 * Tick runs a fade-in with the video standing still, then the video, then a fade-out, and moves
 * index on through ShowPage. The buttons change the same index through NextPage, PrevPage and
 * Skip. An index equal to the page count means finished: End stops the voice-over and the sound,
 * while the last video stays held until a later page replaces it or the destructor gives it back.
 */
#include "cutscene/video_storyboard.h"

#include <algorithm>
#include <ctime>

#include "app/game_application.h"
#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "cutscene/video.h"
#include "cutscene/video_cache.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "graphics/font_manager.h"
#include "graphics/graphics.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace cutscene {

namespace {

std::unique_ptr<VideoStoryboardData>& DataHolder() {
    static std::unique_ptr<VideoStoryboardData> holder;
    return holder;
}

long long Now() {
    return static_cast<long long>(std::time(nullptr));
}

void SetVisible(ui::UIWidget* widget, bool on) {
    if (widget)
        widget->SetVisible(on);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Page data

VideoStoryboardData& VideoStoryboardData::Instance() {
    auto& holder = DataHolder();
    if (!holder) {
        holder = std::make_unique<VideoStoryboardData>();
        holder->LoadData();
    }
    return *holder;
}

void VideoStoryboardData::ResetForTests() {
    DataHolder().reset();
}

VideoStoryboardData::VideoStoryboardData() {
    // The registry is given this plain pointer, so the destructor has to take it out again.
    script::StateDataRegistry::Add(this);
}

VideoStoryboardData::~VideoStoryboardData() {
    script::StateDataRegistry::Remove(this);
}

void VideoStoryboardData::LoadData() {
    pages.Clear();
    // If the script does not load, the set stays empty; Start then finds no page and ends at once.
    if (!LoadScript(kFile, script::kScriptInstructionBudget))
        return;
    ForEachTableEntry("VideoStoryboard", [&](const script::LuaObject& entry) {
        auto page = std::make_unique<VideoStoryboardPage>();
        script::GetString(page->Name, entry, "Name", "");
        script::GetString(page->Next, entry, "Next", "");
        script::GetString(page->Video, entry, "Video", "");
        script::GetString(page->Title, entry, "Title", "");
        script::GetString(page->Text, entry, "Text", "");
        page->FadeIn = script::GetFloat(entry, "FadeIn", 0.5f);
        page->FadeOut = script::GetFloat(entry, "FadeOut", 0.5f);
        script::GetString(page->Voiceover, entry, "Voiceover", "");
        script::GetString(page->Sound, entry, "Sound", "");
        script::GetString(page->Music, entry, "Music", "");
        page->AutoAdvance = script::GetBool(entry, "AutoAdvance", true);
        page->ShowUI = script::GetBool(entry, "ShowUI", true);
        // A page without a name cannot be reached; of two pages with one name the first stays.
        if (!page->Name.empty())
            pages.Add(page->Name, page);
    });
    CloseState();
}

// ---------------------------------------------------------------------------------------------------
// Storyboard

VideoStoryboard::VideoStoryboard() {
    ui::UIManager& manager = ui::UIManager::Instance();
    panel = manager.FindWidget("story");
    if (!panel)
        panel = manager.LoadPanel("ui/story.ui");
    // Without a panel the story still plays: the widget pointers stay null and are tested before
    // they are used.
    if (!panel)
        return;
    textContainer = panel->FindChild("story_text_container");
    text = panel->FindChild("story_text");
    title = panel->FindChild("story_title");
    controls = panel->FindChild("story_controls");
    frame = panel->FindChild("story_frame");
    if (controls) {
        leftButton = controls->FindChild("btn_left");
        skipButton = controls->FindChild("btn_skip");
        rightButton = controls->FindChild("btn_right");
    }
    // "btn_left" goes forward and "btn_right" back: the opposite of the story player, which binds the
    // same panel's buttons its own way when it hosts a storyboard. Each keeps its own meaning.
    using Handler = ui::UIWidget::EventHandler;
    bindings.Bind(leftButton, ui::kEventLmbRelease, Handler::Bind<&VideoStoryboard::OnLeftButton>(this));
    bindings.Bind(rightButton, ui::kEventLmbRelease, Handler::Bind<&VideoStoryboard::OnRightButton>(this));
    bindings.Bind(skipButton, ui::kEventLmbRelease, Handler::Bind<&VideoStoryboard::OnSkipButton>(this));
}

VideoStoryboard::~VideoStoryboard() {
    ReleaseVideo();
}

void VideoStoryboard::OnLeftButton(int, ui::UIWidget*) {
    NextPage();
}

void VideoStoryboard::OnRightButton(int, ui::UIWidget*) {
    PrevPage();
}

void VideoStoryboard::OnSkipButton(int, ui::UIWidget*) {
    Skip();
}

// Clearing the pointer keeps Tick and Render away from a video that the cache may by then have
// handed to another holder.
void VideoStoryboard::ReleaseVideo() {
    if (video)
        VideoCache::Instance().Release(video);
    video = nullptr;
}

int VideoStoryboard::SecondsSinceStart() const {
    return int(Now() - startTime);
}

void VideoStoryboard::Start(const std::string& name) {
    startName = name;
    pages.clear();
    index = 0;
    ended = false;
    const VideoStoryboardData& data = VideoStoryboardData::Instance();
    const VideoStoryboardPage* page = data.Find(name);
    while (page) {
        // A chain A, B, A stops here on its third step, so the list holds A and B and each is
        // played once.
        if (std::find(pages.begin(), pages.end(), page) != pages.end()) {
            ELOG(MSG_FATAL) << "SOMEONE MANAGED TO LOOP THE CUTSCENE ON " << page->Name
                            << ". CHECK THE DATA.";
            break;
        }
        pages.push_back(page);
        page = page->Next.empty() ? nullptr : data.Find(page->Next);
    }
    ShowPage();
    startTime = Now();
}

void VideoStoryboard::ShowPanel(bool show) {
    if (!panel)
        return;
    panel->SetVisible(show);
    if (show)
        ui::UIManager::Instance().BringToFront(panel);
}

void VideoStoryboard::ShowPage() {
    // An unknown start name gives an empty list, and 0 >= 0 ends the storyboard here.
    if (index >= GetPageCount()) {
        End();
        return;
    }
    const VideoStoryboardPage* page = pages[size_t(index)];
    currentPage = page;
    // Going back from the finished state opens the storyboard again, so End must be able to run a
    // second time.
    ended = false;
    // The old video is given back before the new one is asked for, so two pages in a row with the
    // same file can share one object, rewound by the cache. A page that names no video keeps the
    // one already held, at the frame it has reached.
    if (!page->Video.empty()) {
        ReleaseVideo();
        video = VideoCache::Instance().Acquire(page->Video);
        // With video null, Tick returns false until a page move brings a video that loads.
        if (!video) {
            ELOG(MSG_ERROR) << "Next video isn't valid! : " << page->Video;
            return;
        }
    }
    // Texts from the data are printed as they stand, never used as a format.
    if (text)
        ui::UIWidget::SetTextF(text, "%s", page->Text.c_str());
    if (title)
        ui::UIWidget::SetTextF(title, "%s", page->Title.c_str());
    // Forward stays while there is a page to go to, the last but one included.
    SetVisible(leftButton, index < GetPageCount() - 1);
    // With three pages, rightButton shows at index 1 and 2, and leftButton at 0 and 1.
    SetVisible(rightButton, index > 0);

    audio::BassAudio& sounds = audio::BassAudio::Instance();
    // A channel of -1 means none. The old channel is stopped before the new name is looked at, so
    // a page with an empty name silences what the page before it started.
    auto restart = [&sounds](int& channel, const std::string& name) {
        if (channel != -1)
            sounds.StopChannel(uint32_t(channel));
        channel = name.empty() ? -1 : int(sounds.PlaySound(name, 1.0f));
    };
    restart(voiceoverChannel, page->Voiceover);
    restart(soundChannel, page->Sound);

    fadeIn.duration = fadeIn.remaining = page->FadeIn;
    fadeOut.duration = fadeOut.remaining = page->FadeOut;
    if (video && page->FadeIn > 0.0f)
        video->SetColor(math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // An empty name leaves the current music playing, unlike the voice-over and the sound.
    if (!page->Music.empty())
        audio::AudioManager::Instance().PlayMusic(page->Music, true);
    // Tick waits for the video to stand at its last frame before it fades out; a looping one would
    // start over instead.
    if (video)
        video->SetLooping(false);
}

bool VideoStoryboard::Tick(float dt) {
    if (!video)
        return false;
    // Past the last page nothing more happens: the last video stays, and the end is not run again.
    if (index >= GetPageCount())
        return true;
    // The page waits while its video is being edited.
    if (video->GetEditor()) {
        video->Tick(dt);
        return true;
    }
    fadeIn.Tick(dt);
    // The video gets zero time during the fade-in, so none of it plays unseen in the dark. On the
    // tick that completes the fade, control falls through and the video gets the full dt.
    if (!fadeIn.IsDone()) {
        video->Tick(0.0f);
        return true;
    }
    video->Tick(dt);
    // GetFrame rounds up, so a video with a last frame of 100 counts as ended once its time passes
    // 99 frames. While holdAtEnd is set, the fade-out counter does not move and the picture stays
    // at full brightness.
    if (video->GetFrame() < video->GetLastFrame() || holdAtEnd)
        return true;
    fadeOut.Tick(dt);
    if (!fadeOut.IsDone())
        return true;
    // On the last page this makes index equal to the page count, and ShowPage then ends the
    // storyboard instead of showing a page.
    ++index;
    ShowPage();
    if (video)
        video->Tick(0.0f);
    return true;
}

bool VideoStoryboard::IsHoldingAtEnd() const {
    // The fade-in is tested as well because a page that kept the previous video begins with that
    // video already at its last frame.
    return holdAtEnd && video && index < GetPageCount() && fadeIn.IsDone() &&
           video->GetFrame() >= video->GetLastFrame();
}

void VideoStoryboard::Render(const math::Vec2& viewOffset, float zoom) {
    if (Graphics* graphics = Graphics::Instance())
        graphics->SetDefaultRenderStates();
    if (!video)
        return;
    // Only the colour channels follow c; alpha stays 1, so the picture darkens to black instead of
    // turning transparent. Once the last page has faded out, the finished counter keeps the held
    // video black.
    float c = 1.0f;
    if (!fadeIn.IsDone())
        c = fadeIn.GetProgress();
    else if (video->GetFrame() >= video->GetLastFrame())
        c = 1.0f - fadeOut.GetProgress();
    video->SetColor(math::Color(c, c, c, 1.0f));
    video->Render(viewOffset, zoom);
}

void VideoStoryboard::RenderDebug(const math::Vec2& viewOffset, float zoom) {
    FontManager::Instance().Print(math::Vec2(0.85f, 0.05f), "Video storyboard time %i secs",
                                  SecondsSinceStart());
    if (video)
        video->RenderDebug(viewOffset, zoom);
}

// Leaving the last page this way ends the storyboard without a fade-out. A finished or empty
// storyboard (index 0, count 0) matches neither branch, so nothing happens.
void VideoStoryboard::NextPage() {
    if (index < GetPageCount() - 1) {
        ++index;
        ShowPage();
    } else if (index == GetPageCount() - 1) {
        index = GetPageCount();
        End();
    }
}

void VideoStoryboard::PrevPage() {
    // An index equal to the page count is accepted: with three pages, going back from the finished
    // state turns 3 into 2 and shows the last page again.
    if (index > 0 && index <= GetPageCount()) {
        --index;
        ShowPage();
    }
}

void VideoStoryboard::Skip() {
    index = GetPageCount();
    End();
}

void VideoStoryboard::End() {
    // Once: a storyboard past its last page does not stop its sounds or report its time again.
    if (ended)
        return;
    ended = true;
    // The two channels are stopped here, but a music track that a page started goes on playing.
    audio::BassAudio& sounds = audio::BassAudio::Instance();
    if (voiceoverChannel != -1)
        sounds.StopChannel(uint32_t(voiceoverChannel));
    if (soundChannel != -1)
        sounds.StopChannel(uint32_t(soundChannel));
    GameApp* app = GameApp::Instance();
    if (app && app->IsCheatMode())
        ELOG(MSG_COMMENT) << startName << " video storyboard total time is " << SecondsSinceStart()
                          << " sec.";
}

} // namespace cutscene

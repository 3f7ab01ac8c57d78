/*
 * Plays a story as linked pages read from a Lua table, each with a scene, text, sounds and a timed
 * pan and zoom. A page request only records the pending page and creates the effects; Update then
 * works through exit effect, page swap and enter effect, one stage per call at most. Load leaves
 * no page current, so nothing of a page shows until a request has gone through Update. Pan and
 * zoom both follow from the time spent on the current page. The storyboard owns its pages and
 * scene, while the panel's widgets are borrowed and may be null.
 */
#include "gameflow/storyboard.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "audio/bass_audio.h"
#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "scene/bg_scene.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

// Indexed by the Effect enum, so the order here must follow it.
const char* const kEffectNames[3] = {"none", "fadein", "fadeout"};

// The function-local static is built on first use, so the query can be installed before any
// storyboard exists and is shared by all of them.
std::function<std::string()>& PlayerNameQuery() {
    static std::function<std::string()> query;
    return query;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return util::ToLower(a) == util::ToLower(b);
}

// A pixel measure read from the page script becomes a fraction of the screen.
math::Vec2 PixelsToScreen(float x, float y) {
    // With a width of 1024 and a height of 768, the pixel (512, 192) becomes (0.5, 0.25).
    return math::Vec2(x / screen::values.Width(), y / screen::values.Height());
}

void DrawQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1, const math::Vec2& uv2,
              uint32_t argb) {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    // The scratch buffer is shared, so the quad has to be drawn before anything else is built into
    // it.
    gfx::Vertex* vertices = gfx::ScratchVertices();
    gfx::BuildQuad(pos, size, uv1, uv2, argb, vertices);
    graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Transitions

StoryboardTransition::StoryboardTransition() : math::Counter(kDuration, kDuration) {}

StoryboardTransition::~StoryboardTransition() = default;

// OnDone runs again in every call made after the counter has run out, so the caller must drop the
// transition once this returns true, as Storyboard::Update does.
bool StoryboardTransition::Update(float dt) {
    Advance(dt);
    if (IsDone())
        OnDone();
    return IsDone();
}

const char* StoryboardTransition::EffectName(int id) {
    return id >= 0 && id < 3 ? kEffectNames[id] : kEffectNames[0];
}

int StoryboardTransition::EffectId(const std::string& name) {
    const std::string lower = util::ToLower(name);
    for (int i = 0; i < 3; ++i)
        if (lower == kEffectNames[i])
            return i;
    return kNone;
}

std::unique_ptr<StoryboardTransition> StoryboardTransition::Create(const std::string& effect) {
    switch (EffectId(effect)) {
    case kFadeIn:
        return std::make_unique<StoryboardTransitionFade>(true);
    case kFadeOut:
        return std::make_unique<StoryboardTransitionFade>(false);
    default:
        // Null stands for no effect: Update then skips that stage instead of waiting for it.
        return nullptr;
    }
}

int StoryboardTransitionFade::Alpha() const {
    // With a duration of 0.4 and 0.1 remaining, x is 0.75: a fade-out gives 191 and a fade-in 63.
    // A zero duration counts as finished and avoids the division.
    const float x = duration != 0.0f ? 1.0f - remaining / duration : 1.0f;
    const float shown = std::clamp(x, 0.0f, 1.0f);
    return int((fadeIn ? 1.0f - shown : shown) * 255.0f);
}

void StoryboardTransitionFade::Render() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return;
    graphics->SetTexture(0, nullptr);
    // Only the alpha byte is set, so the colour stays black: 191 gives 0xBF000000.
    DrawQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
             uint32_t(Alpha()) << 24);
}

// ---------------------------------------------------------------------------------------------------
// Storyboard

void Storyboard::SetPlayerNameQuery(std::function<std::string()> query) {
    PlayerNameQuery() = std::move(query);
}

Storyboard::Storyboard() : scene(std::make_unique<background::BGScene>()) {
    ui::UIManager& manager = ui::UIManager::Instance();
    // A panel left loaded by an earlier storyboard is reused; the file is read only when none is
    // found. If that fails too, the widget pointers stay null, which is why their users test them
    // first.
    storyPanel = manager.FindWidget("story");
    if (!storyPanel && manager.LoadPanel(kPanelFile))
        storyPanel = manager.FindWidget("story");
    if (!storyPanel)
        return;
    textContainer = storyPanel->FindChild("story_text_container");
    textWidget = storyPanel->FindChild("story_text");
    titleWidget = storyPanel->FindChild("story_title");
    controls = storyPanel->FindChild("story_controls");
    frame = storyPanel->FindChild("story_frame");
    if (controls) {
        leftButton = controls->FindChild("btn_left");
        skipButton = controls->FindChild("btn_skip");
        rightButton = controls->FindChild("btn_right");
    }
}

Storyboard::~Storyboard() {
    // The panel stays loaded for the next storyboard, but not its pictures nor the last page's: they go
    // with the story, as an earlier page's went when its page changed.
    if (ui::UIManager::Current()) {
        if (storyPanel) {
            storyPanel->SetVisible(false);
            ui::UIManager::Current()->ReleasePicturesOf({storyPanel});
        }
        if (scene)
            scene->UnloadResources();
    }
    // Both pointers refer into pages, so they are cleared before the pages are deleted.
    currentPage = pendingPage = nullptr;
    pages.clear();
    scene.reset();
}

void Storyboard::SetControlsActive(bool on) {
    if (controls)
        controls->SetActive(on);
}

int64_t Storyboard::Play(const std::string& sound) {
    const uint32_t channel = audio::BassAudio::Instance().PlaySound(sound, 1.0f);
    // The signed 64-bit type holds every 32-bit channel number beside -1, so no real channel can
    // be mistaken for kNoChannel. A channel of 0 means that nothing is playing and is mapped to
    // it.
    return channel != 0 ? int64_t(channel) : kNoChannel;
}

// The ids stay stored after a stop until the next page change overwrites them, so each is tested
// for still playing first.
void Storyboard::StopChannels() {
    audio::BassAudio& device = audio::BassAudio::Instance();
    for (int64_t* channel : {&voiceoverChannel, &soundChannel}) {
        if (*channel != kNoChannel && device.IsChannelPlaying(uint32_t(*channel)))
            device.StopChannel(uint32_t(*channel));
    }
}

void Storyboard::Load(const std::string& path) {
    LoadScript(path);
    if (state) {
        script::LuaObject table;
        GetObject(table, "Storyboard");
        // Without the table the function returns early, and the pages and the current page stay as
        // they were.
        if (!table.IsTable()) {
            ELOG(MSG_ERROR) << "unable to load Storyboard objects from " << path;
            return;
        }
        currentPage = pendingPage = nullptr;
        pages.clear();
        const int count = table.GetCount();
        // Lua arrays start at 1. Entries that are not tables are skipped, so there can be fewer
        // pages than count.
        for (int i = 1; i <= count; ++i) {
            const script::LuaObject entry = table.GetByIndex(i);
            if (!entry.IsTable())
                continue;
            auto page = std::make_unique<Page>();
            script::GetString(page->name, entry, "Name", "");
            script::GetString(page->title, entry, "Title", "");
            script::GetString(page->bgScene, entry, "BGScene", "");
            script::GetString(page->text, entry, "Text", "");
            page->from = PixelsToScreen(script::GetFloat(entry, "FromX", 0.0f),
                                        script::GetFloat(entry, "FromY", 0.0f));
            page->to =
                PixelsToScreen(script::GetFloat(entry, "ToX", 0.0f), script::GetFloat(entry, "ToY", 0.0f));
            page->panDuration = script::GetFloat(entry, "PanDuration", 1.0f);
            // Update divides by this duration, so zero or a negative value becomes one second.
            if (page->panDuration <= 0.0f)
                page->panDuration = 1.0f;
            script::GetString(page->enterEffect, entry, "EnterEffect", "none");
            script::GetString(page->exitEffect, entry, "ExitEffect", "none");
            page->sceneDuration = script::GetFloat(entry, "SceneDuration", 0.0f);
            script::GetString(page->next, entry, "Next", "");
            script::GetString(page->prev, entry, "Prev", "");
            page->scaleDuration = script::GetFloat(entry, "ScaleDuration", 0.5f);
            // The same guard for the zoom: a missing key gives 0.5, but a value that is not
            // positive gives 1.
            if (page->scaleDuration <= 0.0f)
                page->scaleDuration = 1.0f;
            page->scaleFrom = script::GetFloat(entry, "ScaleFrom", 1.2f);
            page->scaleTo = script::GetFloat(entry, "ScaleTo", 1.2f);
            // A number rather than a flag: any value but 0 makes the page advance by itself, while
            // only 1 makes GoToPage switch the controls off.
            page->autoAdvance = script::GetInt(entry, "AutoAdvance", 0);
            page->showUI = script::GetBool(entry, "ShowUI", true);
            script::GetString(page->voiceover, entry, "Voiceover", "");
            script::GetString(page->sound, entry, "Sound", "");
            script::GetString(page->music, entry, "Music", "");
            pages.push_back(std::move(page));
        }
    }
    if (pages.empty())
        ELOG(MSG_ERROR) << "Storyboard object file empty (" << path;
    currentPage = pendingPage = nullptr;
    SetupUI();
    // No page is current at this point, so ShowPage returns at once and the placeholder picture
    // from SetupUI remains.
    ShowPage(true);
    enterTransition.reset();
    exitTransition.reset();
    // The pages hold their own copies of the script's values, so the Lua state is no longer
    // needed.
    CloseState();
}

// Clears the scene and, if a page is already current, builds it again from that page. The time on
// the page is not reset, so its pan and zoom carry on.
void Storyboard::Start() {
    SetupUI();
    ShowPage(true);
    SetControlsActive(true);
}

void Storyboard::SetupUI() {
    scene->ClearElements();
    scene->UnloadResources();
    scene->SetBackgroundImage(GetPlaceholderImage());
    scene->SetCamera(math::Vec2(0.0f, 0.0f));
    SetPageText(std::string(), std::string());
}

// Once a page is current, Update sets the camera from that page's pan on each call, so a position
// given here lasts only until then.
void Storyboard::SetPan(float x, float y) {
    scene->SetCamera(math::Vec2(x, y));
}

// Prepares a change without showing it. False means that no page has this name and that nothing
// was altered. A pending page without effects does not block, so a second request before the next
// Update replaces it.
bool Storyboard::GoToPage(const std::string& name) {
    // A change already under way finishes first; the request is dropped but counts as taken, as the
    // drivers have always relied on.
    if (enterTransition || exitTransition)
        return true;
    // If the names of two pages differ only in case, the first one in script order is found.
    auto it = std::find_if(pages.begin(), pages.end(),
                           [&](const auto& page) { return SameIgnoringCase(page->name, name); });
    if (it == pages.end())
        return false;
    const Page* target = it->get();
    pendingPage = target;
    enterTransition.reset();
    exitTransition.reset();
    // Asking for the page already shown skips the exit effect; Update then restarts its time and
    // keeps its scene.
    if (currentPage && currentPage != target)
        exitTransition = StoryboardTransition::Create(currentPage->exitEffect);
    enterTransition = StoryboardTransition::Create(target->enterEffect);
    if (controls)
        controls->SetActive(target->autoAdvance != 1);
    if (leftButton)
        leftButton->SetVisible(!target->prev.empty());
    return true;
}

// The story ends when the next name is END in any case, or when no page is current. A next name
// that matches no page returns false without ending it.
bool Storyboard::NextPage() {
    if (currentPage && !SameIgnoringCase(currentPage->next, "END"))
        return GoToPage(currentPage->next);
    End();
    return false;
}

bool Storyboard::PrevPage() {
    if (currentPage && !currentPage->prev.empty())
        return GoToPage(currentPage->prev);
    return false;
}

// Update does not look at the flag, so the driver must stop by IsEnded. An auto-advancing last
// page calls this again in each further Update, so it has to stand being repeated.
void Storyboard::End() {
    SetControlsActive(false);
    StopChannels();
    ended = true;
}

// A page whose pan and zoom are over before its enter fade is asks for the next page in each call;
// GoToPage drops those requests until the fade has gone.
bool Storyboard::Update(float dt) {
    timeOnPage += dt;
    if (currentPage) {
        // With a pan from x 0 to 0.5 over 4 seconds, t is 0.25 after one second and the camera
        // stands at 0.125. The clamp holds it at the end point afterwards.
        const float t = std::clamp(timeOnPage / currentPage->panDuration, 0.0f, 1.0f);
        scene->SetCamera(currentPage->from + (currentPage->to - currentPage->from) * t);
        const float s = std::clamp(timeOnPage / currentPage->scaleDuration, 0.0f, 1.0f);
        // The zoom has its own duration: from 1.2 to 1.0 over 2 seconds it is 1.1 after one
        // second.
        zoom = currentPage->scaleFrom + s * (currentPage->scaleTo - currentPage->scaleFrom);
        // Asked once: while the change runs the current page is still the old one, and asking again after
        // its exit fade would start that fade anew, for ever.
        if (currentPage->autoAdvance != 0 && t >= 1.0f && s >= 1.0f && !pendingPage)
            NextPage();
    }
    scene->Tick(dt);
    // The exit effect comes first because the old page must stay current until it is covered. The
    // swap waits for the following call.
    if (exitTransition) {
        SetControlsActive(false);
        if (textContainer)
            textContainer->SetVisible(false);
        if (exitTransition->Update(dt)) {
            OnTransitionDone(exitTransition.get());
            exitTransition.reset();
        }
    } else if (pendingPage) {
        // The new page's time starts at the swap, so its pan and zoom already run beneath the
        // enter effect.
        timeOnPage = 0.0f;
        // Consecutive pages with the same scene keep it loaded and change only text, sounds and
        // camera path.
        const bool reload = !currentPage || currentPage->bgScene != pendingPage->bgScene;
        currentPage = pendingPage;
        ShowPage(reload);
        // The old channels are stopped before their ids are overwritten below; afterwards nothing
        // could reach them.
        StopChannels();
        voiceoverChannel = currentPage->voiceover.empty() ? kNoChannel : Play(currentPage->voiceover);
        soundChannel = currentPage->sound.empty() ? kNoChannel : Play(currentPage->sound);
        // A page without music leaves the running track alone.
        if (!currentPage->music.empty()) {
            audio::AudioManager& music = audio::AudioManager::Instance();
            if (music.GetSource())
                music.PlayMusic(currentPage->music, false);
        }
        // The enter effect can advance only once this is null, because the pending branch is
        // tested before it.
        pendingPage = nullptr;
    } else if (enterTransition) {
        if (enterTransition->Update(dt)) {
            SetControlsActive(true);
            OnTransitionDone(enterTransition.get());
            enterTransition.reset();
        }
    } else {
        SetControlsActive(true);
    }
    if (storyPanel) {
        // While the scene's editor is on, the panel is hidden and inactive so that it does not
        // cover the scene or take input.
        if (scene->editor) {
            storyPanel->SetVisible(false);
            storyPanel->SetActive(false);
        } else {
            storyPanel->SetVisible(true);
            storyPanel->SetActive(true);
            if (frame && currentPage && !currentPage->showUI)
                frame->SetVisible(false);
        }
    }
    return true;
}

bool Storyboard::Render() {
    // The editor sees the scene at zoom 1 and without effects.
    if (scene->editor) {
        scene->RenderBackground(1.0f);
        scene->RenderForeground(1.0f);
        return true;
    }
    scene->RenderBackground(zoom);
    scene->RenderForeground(zoom);
    // Between the end of a fade-out and the swap, the enter fade is drawn before it has advanced.
    // Its alpha is then 255, so the old page does not flash up again.
    if (exitTransition)
        exitTransition->Render();
    else if (enterTransition)
        enterTransition->Render();
    return true;
}

void Storyboard::ShowPage(bool reloadScene) {
    if (!currentPage)
        return;
    SetPageText(currentPage->text, currentPage->title);
    if (reloadScene) {
        scene->UnloadResources();
        scene->ClearElements();
        lua_State* pageState = script::NewState(false);
        // The scene name is tried as a script first; if that cannot be run, the name itself is
        // taken as a background picture.
        if (pageState && script::DoFile(pageState, "storyboard/" + currentPage->bgScene + ".lua"))
            scene->LoadFromObject(pageState, true);
        else
            scene->SetBackgroundImage(currentPage->bgScene);
        script::CloseState(pageState);
        scene->SetCamera(currentPage->from);
    }
    scene->Tick(0.0f);
}

// Fits the text widget and its container to the text. Without a text widget nothing happens, and
// the title is left alone as well.
void Storyboard::SetPageText(const std::string& textId, const std::string& title) {
    if (!textWidget)
        return;
    std::string player;
    if (const auto& query = PlayerNameQuery())
        player = query();
    textWidget->SetTextW(util::LocalizeParams(textId, {player}));
    if (titleWidget) {
        if (!title.empty()) {
            titleWidget->SetText(title);
            titleWidget->SetVisible(true);
        } else {
            titleWidget->SetVisible(false);
        }
    }
    if (!textContainer)
        return;
    // The displayed text is tested and measured rather than the id, because localization and the
    // player's name change its length.
    const std::wstring shown = textWidget->textBox.GetDisplayText();
    if (shown.empty()) {
        textContainer->SetVisible(false);
        return;
    }
    textContainer->SetVisible(true);
    Font* font = textWidget->textBox.GetFont();
    if (!font)
        return;
    const math::Vec2 border = textWidget->textBox.border;
    math::Vec2 offset, extent;
    // The text wraps inside the borders: a widget 0.5 wide with a border of 0.02 leaves 0.46.
    font->MeasureTextW(shown, math::Vec2(textWidget->GetSize().x - 2.0f * border.x, 1.0f), offset, extent,
                       Font::kMeasureFlags);
    const float height = extent.y + 2.0f * border.y;
    // A text 0.2 high with borders of 0.01 needs 0.22; if the widget was 0.15 high, the container
    // grows by 0.07. A shorter text gives a negative value and shrinks it. The widget takes the
    // new height below, so the next call measures from there and the changes do not add up.
    const float grow = height - textWidget->GetSize().y;
    textContainer->SetSize(math::Vec2(textContainer->GetSize().x, textContainer->GetSize().y + grow));
    textWidget->SetSize(math::Vec2(textWidget->GetSize().x, height));
    textWidget->textBox.Refresh();
}

void Storyboard::PlaceImage(Image* image, float x, float y, bool additive) {
    Graphics* graphics = Graphics::Instance();
    if (!graphics || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    math::Vec2 pos(x, y), size(1.0f, 1.0f);
    // The frame's rectangle, when there is one, replaces the position passed in.
    if (frame) {
        pos = frame->GetPos();
        size = frame->GetSize();
    }
    math::Vec2 uv2;
    // On a screen 1024 wide, a frame of width 0.5 spans 512 pixels, so an image 1024 wide is shown
    // up to u 0.5.
    if (naturalSizeImages) {
        // One image pixel per screen pixel, cropped to the rectangle.
        uv2 = math::Vec2(size.x * screen::values.Width() / float(image->GetWidth()),
                         size.y * screen::values.Height() / float(image->GetHeight()));
    } else {
        // The quad takes the size of the whole screen, and v is cut to the screen's shape: 1024 by
        // 768 shows the top 0.75 of the image.
        size = math::Vec2(1.0f, 1.0f);
        uv2 = math::Vec2(1.0f, screen::values.Height() / screen::values.Width());
    }
    graphics->SetTexture(0, image);
    if (additive)
        graphics->SetAdditiveBlend(true);
    DrawQuad(pos, size, math::Vec2(0.0f, 0.0f), uv2, 0xFFFFFFFFu);
    // Blending is device state, so it is put back for whatever is drawn next.
    if (additive)
        graphics->SetAdditiveBlend(false);
}

} // namespace gameflow

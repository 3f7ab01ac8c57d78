/*
 * Runs loading work on a worker thread while the calling thread services the window, and plays the
 * splash pages as one such piece of work. Run gives up the drawing context; the worker takes it,
 * works, gives it back and clears the running flag, after which Run joins it and takes the context
 * again. Window state reaches the worker as atomic copies, and the event lock guards what window
 * events touch. A BootLoader needs Update and Render in turn until it is done: Update moves the
 * current page through its fade-in, stay and fade-out counters, and Render derives the brightness
 * from them.
 */
#include "app/boot_loader.h"

#include <algorithm>
#include <lua.hpp>

#include "app/game_application.h"
#include "app/window_handler_win32.h"
#include "audio/bass_audio.h"
#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "foundation/scripthelper.h"
#include "graphics/avi.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "platform/gpu/gfxdev.h"
#include "platform/os/clock.h"
#include "scene/biped_library.h"
#include "ui/sprite_set.h"
#include "ui/ui_skin_set.h"

namespace {

// Set only while Run is under way. There is one slot, so two tasks must not run at the same time.
std::atomic<TaskLoader*> g_runningTask{nullptr};

WindowHandlerWin32* Handler(GameApp* application) {
    return application ? application->windowHandler : nullptr;
}

// The drawing context follows the thread that draws.
void TakeContext() {
    if (Graphics* graphics = Graphics::Instance())
        if (gfxdev::Device* device = graphics->GetDevice())
            device->MakeCurrent();
}

void ReleaseContext() {
    if (Graphics* graphics = Graphics::Instance())
        if (gfxdev::Device* device = graphics->GetDevice())
            device->ReleaseCurrent();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Loading tasks

TaskLoader::TaskLoader(GameApp* app) : application(app) {}

TaskLoader::~TaskLoader() = default;

// Comparing thread ids makes the same call give null on the main thread while a task runs.
// BootLoader relies on this to work both inside a task and without one.
TaskLoader* TaskLoader::WorkerTask() {
    TaskLoader* task = g_runningTask.load();
    return task && task->workerId.load() == std::this_thread::get_id() ? task : nullptr;
}

void TaskLoader::WorkerIdle() const {
    os::SleepMs(!windowActive.load() && sleepWhenInactive.load() ? 100 : 1);
}

int TaskLoader::ThreadEntry(util::Thread& thread) {
    auto* task = static_cast<TaskLoader*>(thread.owner);
    // Stored before Work, so that WorkerTask already finds the task when the work asks for it.
    task->workerId.store(std::this_thread::get_id());
    TakeContext();
    task->Work();
    // The work has released its pictures and videos; the context goes back before the main thread
    // learns that the worker is done.
    ReleaseContext();
    task->running.store(false);
    return 0;
}

void TaskLoader::ServiceWindow() {
    WindowHandlerWin32* handler = Handler(application);
    if (!handler)
        return;
    // A closed window is serviced no more; the worker learns of the quit and ends early.
    if (!handler->quit) {
        // Only the pump needs the lock, because it calls the listeners; Idle stays outside so that
        // the worker is not held up longer than necessary.
        handler->Idle();
        auto events = LockEvents();
        handler->PumpMessages(0.0f);
    }
    // Copied even when the window has closed, since this is how the worker hears of the quit.
    windowActive.store(handler->active);
    quitRequested.store(handler->quit);
}

bool TaskLoader::Run() {
    // The log and the input devices are used from both threads from here on. The switch comes
    // before the worker starts and is undone only after it has been joined.
    util::Log::Instance().SetThreadSafe(true);
    input::Mouse::Instance().SetThreadSafe(true);
    input::Keyboard::Instance().SetThreadSafe(true);
    // The first service comes a whole interval after the start, so the worker needs valid copies
    // before that.
    if (WindowHandlerWin32* handler = Handler(application)) {
        windowActive.store(handler->active);
        quitRequested.store(handler->quit);
    }
    sleepWhenInactive.store(application ? application->SleepWhenInactive() : true);
    // Must precede Start: a quick worker could otherwise clear the flag before it is set, and the
    // loop below would never end.
    running.store(true);
    g_runningTask.store(this);

    ReleaseContext();
    util::Thread worker(&TaskLoader::ThreadEntry, this);
    if (worker.Start()) {
        for (;;) {
            // The sleep comes first, so Run lasts at least one interval: work that takes 5 ms
            // still holds the caller for about 100 ms with the default setting.
            os::SleepMs(serviceIntervalMs);
            if (!running.load())
                break;
            ServiceWindow();
        }
        worker.Join();
    } else {
        ELOG(MSG_ERROR) << "Unable to start the loading thread; loading on the main thread";
        // With this thread's id stored, WorkerTask answers here just as it would on a worker, and
        // the work takes the same paths.
        workerId.store(std::this_thread::get_id());
        TakeContext();
        Work();
        running.store(false);
    }
    TakeContext();
    g_runningTask.store(nullptr);
    workerId.store(std::thread::id());

    util::Log::Instance().SetThreadSafe(false);
    input::Mouse::Instance().SetThreadSafe(false);
    input::Keyboard::Instance().SetThreadSafe(false);
    worker.Stop();
    return true;
}

TaskLoaderSplash::TaskLoaderSplash(GameApp* app, const std::string& file)
    : TaskLoader(app), pagesFile(file) {}

void TaskLoaderSplash::Work() {
    std::unique_ptr<BootLoader> player;
    {
        // Its listeners join the mouse and keyboard that the main thread feeds.
        auto events = LockEvents();
        player = std::make_unique<BootLoader>(true);
    }
    player->LoadPages(pagesFile);
    while (!player->IsDone()) {
        player->Update();
        // Checked between the two calls, so no further frame is drawn once the window is closing.
        if (IsQuitRequested())
            break;
        player->Render();
    }
    // The player is destroyed by hand while the lock is held. Left to the end of the scope it
    // would outlive the lock, being declared first, and its listeners would go while the main
    // thread may be handing out events.
    auto events = LockEvents();
    player.reset();
}

TaskLoaderAssets::TaskLoaderAssets(GameApp* app, const std::vector<std::string>& spriteSets,
                                   const std::vector<std::string>& skins, bool buildBiped, bool packed)
    : TaskLoader(app), spriteSetFiles(spriteSets), skinFiles(skins), buildBipedLibrary(buildBiped),
      packedSpriteSets(packed) {}

void TaskLoaderAssets::Work() {
    // The biped library first: it reads every animation once, and bipeds made later only look up.
    if (buildBipedLibrary)
        bones::BipedLibrary::Instance();
    for (const std::string& file : spriteSetFiles) {
        if (packedSpriteSets)
            ui::SpriteSet::Instance().LoadPacked(file);
        else
            ui::SpriteSet::Instance().Load(file, true);
        // Quitting takes effect between files: the one in hand is loaded to its end, the rest are
        // left out.
        if (IsQuitRequested())
            return;
    }
    for (const std::string& file : skinFiles) {
        ui::UISkinSet::Instance().Load(file);
        if (IsQuitRequested())
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Splash pages

BootLoader::BootLoader(bool allowSkip) : skipAllowed(allowSkip) {
    stepTimer = [](util::FrameTimer& timer) { timer.Update(); };
    // Listening stays off while the pages load. The first Update turns it on, and GoToPage turns
    // it off again after the last page.
    input::KeyboardListener::enabled = false;
    input::MouseListener::enabled = false;
}

// Also cleans up after a show that ended early. Videos go back to the Graphics that created them,
// and sounds are stopped here rather than at a page change.
BootLoader::~BootLoader() {
    Graphics* graphics = Graphics::Instance();
    for (auto& page : pages) {
        if (page->video && graphics)
            graphics->ReleaseAVI(page->video);
        page->video = nullptr;
        if (page->soundChannel != 0)
            audio::BassAudio::Instance().StopChannel(page->soundChannel);
        page->picture.UnloadImage();
    }
    pages.clear();
}

void BootLoader::SetListening(bool on) {
    // On a task's worker the main thread reads these flags while it hands out events.
    TaskLoader* task = TaskLoader::WorkerTask();
    std::unique_lock<std::mutex> events;
    if (task)
        events = task->LockEvents();
    input::KeyboardListener::enabled = on;
    input::MouseListener::enabled = on;
}

// Null before the first page is opened. After the last page the index stays where it was, so this
// still returns that page and callers have to look at done as well.
const BootLoader::Page* BootLoader::CurrentPage() const {
    if (currentIndex < 0 || currentIndex >= int(pages.size()))
        return nullptr;
    return pages[size_t(currentIndex)].get();
}

void BootLoader::LoadPages(const std::string& file) {
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, file)) {
        ELOG(MSG_ERROR) << "Unable to load bootloader files from file " << file << "!";
        if (state)
            script::CloseState(state);
        return;
    }
    lua_getglobal(state, "Pages");
    const bool isTable = lua_istable(state, -1);
    // Anything but a table counts as an empty list. With no pages the first Update ends the show
    // at once.
    const int count = isTable ? int(lua_objlen(state, -1)) : 0;
    script::LuaObject list(state, -1);
    lua_pop(state, 1);
    for (int i = 1; i <= count; ++i) {
        const script::LuaObject entry = list.GetByIndex(i);
        if (!entry.IsTable())
            continue;
        std::string image, video, sound;
        script::GetString(image, entry, "Image", "");
        script::GetString(video, entry, "Video", "");
        const float stayTime = script::GetFloat(entry, "StayTime", 3.0f);
        const float fadeInTime = script::GetFloat(entry, "FadeIn", 1.0f);
        const float fadeOutTime = script::GetFloat(entry, "FadeOut", 1.0f);
        const bool allowSkip = script::GetBool(entry, "AllowSkip", true);
        // An entry with both a video and an image becomes a video page; one with neither is left
        // out.
        const bool isVideo = !video.empty();
        if (isVideo)
            script::GetString(sound, entry, "Sound", "");
        if (!image.empty() || isVideo)
            AddPage(isVideo ? video : image, stayTime, fadeInTime, fadeOutTime, isVideo, sound, allowSkip);
    }
    // The list refers to a value inside the Lua state, so it has to let go before the state
    // closes.
    list.Reset();
    script::CloseState(state);
}

// Adds the page only if its picture or video could be loaded; otherwise it returns false and the
// list is unchanged. Times are in seconds: 250 video frames of 40 ms give a stay of 10.
bool BootLoader::AddPage(const std::string& file, float stayTime, float fadeInTime, float fadeOutTime,
                         bool isVideo, const std::string& sound, bool allowSkip) {
    auto page = std::make_unique<Page>();
    page->skipAllowed = allowSkip;
    Graphics* graphics = Graphics::Instance();
    if (isVideo) {
        page->video = graphics ? graphics->CreateAVI(file) : nullptr;
        // A video page stays as long as its video runs.
        if (const auto* avi = dynamic_cast<const AVI*>(page->video))
            stayTime = float(avi->GetFrameCount() * avi->GetMillisecondsPerFrame()) * 0.001f;
    } else {
        page->picture.Setup(file, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        page->picture.BindTexture();
    }
    if (!page->picture.HasImage() && !page->video)
        return false;
    if (page->picture.HasImage()) {
        // One texel per pixel: a picture larger than the screen shows its top-left screen-sized part.
        math::Vec2 size;
        page->picture.GetSize(size, 1.0f);
        // Sizes are fractions of the screen. A picture twice as wide as the screen has size.x 2
        // and shows texture up to 0.5; one half as wide would give 2, which is clamped to 1. The
        // test keeps a zero size out of the division.
        if (size.x > 0.0f && size.y > 0.0f)
            page->picture.uv2 =
                math::Vec2(std::clamp(1.0f / size.x, 0.0f, 1.0f), std::clamp(1.0f / size.y, 0.0f, 1.0f));
    }
    page->sound = sound;
    page->stayTime = stayTime;
    page->fadeInTime = fadeInTime;
    page->fadeOutTime = fadeOutTime;
    pages.push_back(std::move(page));
    return true;
}

// An index outside the list ends the show, which is how Update finishes after the last page.
void BootLoader::GoToPage(int index) {
    if (index < 0 || index >= int(pages.size())) {
        SetListening(false);
        done = true;
        return;
    }
    currentIndex = index;
    const Page& page = *pages[size_t(index)];
    fadeIn = math::Counter(page.fadeInTime, page.fadeInTime);
    stay = math::Counter(page.stayTime, page.stayTime);
    fadeOut = math::Counter(page.fadeOutTime, page.fadeOutTime);
    // A fade without length is marked as over with -1, the same value Update uses to cut a phase
    // short.
    if (page.fadeInTime <= 0.0f)
        fadeIn.remaining = -1.0f;
    if (page.fadeOutTime <= 0.0f)
        fadeOut.remaining = -1.0f;
    skipping.store(false);
}

// Only raises a flag, because the counters belong to the thread that runs Update. Several releases
// before the next update therefore skip just one page.
void BootLoader::Skip() {
    if (skipping.load() || !skipAllowed.load())
        return;
    skipRequested.store(true);
}

void BootLoader::OnKeyUp(const input::KeyState&) {
    if (skipAllowed.load())
        Skip();
}

void BootLoader::OnRelease(const input::MouseButton&, const math::Vec2&) {
    if (skipAllowed.load())
        Skip();
}

void BootLoader::Update() {
    util::FrameTimer& timer = util::FrameTimer::Instance();
    {
        // Key events on the main thread read the timer's total time.
        TaskLoader* task = TaskLoader::WorkerTask();
        // The block ends the lock before SetListening below, which locks the same mutex; that
        // mutex is not recursive.
        std::unique_lock<std::mutex> events;
        if (task)
            events = task->LockEvents();
        if (stepTimer)
            stepTimer(timer);
    }
    // lastTime is negative only before the first update, so listening is turned on once.
    if (lastTime < 0.0f)
        SetListening(true);
    lastTime = float(timer.GetTotalTime());
    const float dt = timer.GetDt();
    audio::BassAudio::Instance().Update(dt);

    // A skip asked for since the last update ends the current page without its fade-out.
    if (skipRequested.exchange(false) && !skipping.load() && CurrentPage()) {
        fadeOut.remaining = -1.0f;
        fadeIn.remaining = -1.0f;
        stay.remaining = -1.0f;
        skipping.store(true);
    }

    if (currentIndex < 0)
        GoToPage(0);
    if (done)
        return;

    // One phase uses up the whole dt, and what is left over is not passed on to the next. The
    // sound starts in the update whose step completes the fade-in.
    if (!fadeIn.IsDone()) {
        fadeIn.Advance(dt);
        const Page* page = CurrentPage();
        if (fadeIn.IsDone() && page && !page->sound.empty())
            pages[size_t(currentIndex)]->soundChannel =
                audio::BassAudio::Instance().PlaySound(page->sound, 1.0f);
    } else if (!stay.IsDone()) {
        stay.Advance(dt);
    } else if (!fadeOut.IsDone()) {
        fadeOut.Advance(dt);
    } else {
        GoToPage(currentIndex + 1);
    }

    if (const Page* page = CurrentPage()) {
        Page& current = *pages[size_t(currentIndex)];
        // A video advances only during the stay, which was set to its running time; it stands
        // still while the page fades.
        if (!page->video)
            current.picture.Update(dt);
        else if (fadeIn.IsDone() && !stay.IsDone())
            current.video->Update();
        // Copied into an atomic so that the listeners need not touch the page list from the main
        // thread.
        skipAllowed.store(page->skipAllowed);
    }

    // A worker reads the window through the task's copies; without a task this thread may ask the
    // handler directly.
    TaskLoader* task = TaskLoader::WorkerTask();
    if (task) {
        task->WorkerIdle();
        if (task->IsQuitRequested())
            done = true;
    } else if (GameApp* app = GameApp::Instance(); app && app->windowHandler) {
        app->windowHandler->Idle();
        if (app->windowHandler->quit)
            done = true;
    }
}

void BootLoader::Render() {
    const Page* page = CurrentPage();
    Graphics* graphics = Graphics::Instance();
    if (done || !page || !graphics)
        return;
    // Full during the stay. A fade-out at progress 0.25 gives 0.75.
    float brightness = 1.0f;
    if (!fadeIn.IsDone())
        brightness = fadeIn.GetProgress();
    else if (stay.IsDone() && !fadeOut.IsDone())
        brightness = 1.0f - fadeOut.GetProgress();
    // Reached after the update that completes the fade-out, before the next one changes the page.
    // Brightness is still 1 here, so drawing would flash the page up again after it went black.
    if (stay.IsDone() && fadeOut.IsDone())
        return;

    // The caller's filtering is restored at the end, whether or not the scene could be begun.
    const bool filtering = graphics->linearFiltering;
    graphics->SetLinearFiltering(true);
    graphics->SetDefaultRenderStates();
    graphics->Clear(0x00000000u, 1.0f, 0, true, true, true);
    if (graphics->BeginScene()) {
        const uint32_t color = gfx::PackColor(brightness, brightness, brightness, 1.0f);
        Page& current = *pages[size_t(currentIndex)];
        if (current.video) {
            const float screenWidth = float(graphics->width);
            const float screenHeight = float(graphics->height);
            const int videoWidth = current.video->GetWidth();
            const int videoHeight = current.video->GetHeight();
            if (videoWidth > 0 && videoHeight > 0 && screenWidth > 0.0f && screenHeight > 0.0f) {
                // The video fills the screen's height and keeps its proportions. 640x480 on a
                // 1920x1080 screen is drawn 1440 wide from x 240, which makes 0.75 and 0.125 as
                // fractions of the screen.
                const float drawnWidth = float(int(screenHeight / float(videoHeight) * float(videoWidth)));
                const float x = (screenWidth - drawnWidth) / 2.0f;
                // Video frames arrive bottom row first: the texture is read upward to show them upright.
                gfx::Vertex quad[6];
                const int count = gfx::BuildQuad(math::Vec2(x / screenWidth, 0.0f),
                                                 math::Vec2(drawnWidth / screenWidth, 1.0f),
                                                 math::Vec2(0.0f, 1.0f), math::Vec2(1.0f, 0.0f), color, quad);
                current.video->Bind(0);
                graphics->DrawPrimitive(quad, uint32_t(count), gfx::kTriangleList);
            }
        } else {
            math::Vec2 size;
            current.picture.GetSize(size, 1.0f);
            // Centres the picture: a width of 0.5 starts at 0.25.
            const math::Vec2 position(0.5f - size.x / 2.0f, 0.5f - size.y / 2.0f);
            current.picture.SetRect(position, size, 0.0f, 0.0f, color);
            current.picture.Render();
        }
        dd::DebugDraw::Instance().Flush();
        graphics->EndScene();
        graphics->Present();
    }
    graphics->SetLinearFiltering(filtering);
}

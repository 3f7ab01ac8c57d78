#pragma once
// Start-up work on a worker thread while the main thread keeps the window alive: the splash pages
// (logos and videos before the menu) and the preloading of sprite sets and skins. The caller runs a
// task and gets control back once the work has ended; meanwhile the main thread only pumps the
// window's events. The drawing context moves to the worker for the task's duration.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/counter.h"
#include "foundation/keyboard.h"
#include "foundation/mouse.h"
#include "foundation/vtl_thread.h"
#include "ui/ui_sprite.h"

class GameApp;
class Image;
namespace util {
class FrameTimer;
}

class TaskLoader {
public:
    explicit TaskLoader(GameApp* application);
    virtual ~TaskLoader();
    TaskLoader(const TaskLoader&) = delete;
    TaskLoader& operator=(const TaskLoader&) = delete;

    // Starts the worker, services the window until the worker has ended, joins it; true.
    virtual bool Run();

    // The running task when called on its worker thread, else null.
    static TaskLoader* WorkerTask();

    // What the worker may read of the window, copied by the main thread after each pump.
    bool IsQuitRequested() const { return quitRequested.load(); }
    bool IsWindowActive() const { return windowActive.load(); }
    // The worker's pause: 1 ms while the window is active, 100 ms while not (when the game sleeps
    // while inactive).
    void WorkerIdle() const;
    // The main thread hands out window events under this lock; the worker holds it while it changes
    // what those events read (listeners, the frame timer).
    std::unique_lock<std::mutex> LockEvents() { return std::unique_lock<std::mutex>(eventLock); }

    GameApp* application;
    std::atomic<bool> running{false};
    std::atomic<bool> quitRequested{false};
    // How long the main thread sleeps between two services of the window.
    int serviceIntervalMs = 100;

protected:
    // The worker's part.
    virtual void Work() = 0;

private:
    static int ThreadEntry(util::Thread& thread);
    void ServiceWindow();

    std::atomic<bool> windowActive{true};
    std::atomic<bool> sleepWhenInactive{true};
    std::atomic<std::thread::id> workerId{};
    std::mutex eventLock;
};

class TaskLoaderSplash : public TaskLoader {
public:
    TaskLoaderSplash(GameApp* application, const std::string& pagesFile);

    std::string pagesFile;

protected:
    void Work() override;
};

class TaskLoaderAssets : public TaskLoader {
public:
    TaskLoaderAssets(GameApp* application, const std::vector<std::string>& spriteSetFiles,
                     const std::vector<std::string>& skinFiles, bool buildBipedLibrary,
                     bool packedSpriteSets);

    std::vector<std::string> spriteSetFiles;
    std::vector<std::string> skinFiles;
    bool buildBipedLibrary;
    bool packedSpriteSets;

protected:
    void Work() override;
};

// Plays the splash pages of a pages file: each page fades in from black, stays and fades out; a key
// or mouse-button release skips the page where it allows that.
class BootLoader : public input::KeyboardListener, public input::MouseListener {
public:
    struct Page {
        float stayTime = 3.0f;
        float fadeInTime = 1.0f;
        float fadeOutTime = 1.0f;
        ui::UISprite picture;
        Image* video = nullptr;
        std::string sound;
        uint32_t soundChannel = 0;
        bool skipAllowed = true;
    };

    explicit BootLoader(bool skipAllowed);
    ~BootLoader() override;

    void LoadPages(const std::string& file);
    bool AddPage(const std::string& file, float stay, float fadeIn, float fadeOut, bool isVideo,
                 const std::string& sound, bool skipAllowed);
    void Update();
    void Render();
    void GoToPage(int index);
    // May come from the main thread (the listeners): the request is applied by the next update.
    void Skip();
    bool IsDone() const { return done; }

    void OnKeyUp(const input::KeyState& key) override;
    void OnRelease(const input::MouseButton& button, const math::Vec2& pos) override;

    std::vector<std::unique_ptr<Page>> pages;
    int currentIndex = -1;
    math::Counter fadeIn;
    math::Counter stay;
    math::Counter fadeOut;
    bool done = false;
    std::atomic<bool> skipAllowed;
    std::atomic<bool> skipping{false};
    float lastTime = -1.0f;
    // Steps the frame timer once per update; tests give it fixed steps.
    std::function<void(util::FrameTimer& timer)> stepTimer;

private:
    void SetListening(bool on);
    const Page* CurrentPage() const;

    std::atomic<bool> skipRequested{false};
};

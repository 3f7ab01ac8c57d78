// Scene objects against plain baselines:
// - 100 six-bone bipeds ticked and drawn per frame, against the same number of quads (600) drawn as
//   still sprites, one draw call each as the engine draws pictures (target: within 2x);
// - a 32 x 32 cloth simulated for one second (250 steps of 4 ms), against a plain spring loop over the
//   same nodes and springs written here (target: within 1.5x).
// "main_cpu_ms" is the benchmark thread's CPU time per iteration (the software renderer's own threads
// are left out: they cost both sides the same).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "scene/biped.h"
#include "scene/biped_library.h"
#include "scene/sfx_softbody.h"
#include "ui/sprite_set.h"
#include "ui/ui_sprite.h"

namespace {

// Measures the frame cost of animated bipeds and the step cost of a cloth, each beside a baseline
// doing comparable work by simpler means. The two drawing benchmarks start a Stage, which opens
// the device and registers a "limb" sprite, then fill a vector with objects that name that sprite
// and draw them between BeginFrame and EndFrame. The cloth pair opens no device: one side ticks a
// softbody whose sprite has only a size, the other works on plain arrays. Sprite set, biped
// library and graphics instance are shared by the process, so the benchmarks that fill them reset
// them on leaving.
constexpr int kW = 1024, kH = 768;
constexpr int kBipeds = 100, kBones = 6, kFrames = 24;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Whole seconds and nanoseconds are joined: 2 s and 500000000 ns give 2.5.
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Owns its texture but only borrows the device, so the device must stay alive for as long as Bind
// may be called.
class TextureImage : public Image {
public:
    TextureImage(gfxdev::Device* d, std::unique_ptr<gfxdev::Texture> t, int w, int h)
        : device(d), texture(std::move(t)) {
        width = w;
        height = h;
    }
    bool Bind(int stage) override {
        return gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture.get()));
    }
    gfxdev::Device* device;
    std::unique_ptr<gfxdev::Texture> texture;
};

// A picture of a size that no renderer needs to know.
class SizedImage : public Image {
public:
    // Only the inherited width and height are filled in; the cloth benchmark needs them for its
    // layout and draws nothing.
    SizedImage(int w, int h) {
        width = w;
        height = h;
    }
};

// Start must return true before a frame is begun. The destructor also runs after a failed Start,
// so an early return from a benchmark still cleans up.
struct Stage {
    // Not owned: Graphics holds the object once SetInstance has taken it.
    Dx8Graphics* graphics = nullptr;
    bool Start() {
        // SDL reads this variable when its video part starts, so it has to be set before Init. A
        // display or a driver chosen by the user is left alone.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto g = std::make_unique<Dx8Graphics>();
        graphics = g.get();
        // Waits requested through this hook return at once and add nothing to the frame time.
        graphics->sleep = [](int) {};
        Graphics::SetInstance(std::move(g));
        // The device is only created after Init has succeeded; on failure the sprite setup below
        // is not reached.
        if (!graphics->Init() || !graphics->CreateDevice(kW, kH, false, false))
            return false;
        screen::SetScreenSize(kW, kH);
        ui::SpriteSet::Instance().deferredLoading = true;
        // One 16 x 64 limb picture for every bone.
        std::unique_ptr<gfxdev::Texture> texture;
        graphics->device->CreateTexture(16, 64, 1, 0, gfxdev::kFmtA8R8G8B8, gfxdev::kPoolManaged, texture);
        gfxdev::LockedRect locked;
        texture->LockRect(0, locked, nullptr, gfxdev::kLockDiscard);
        // Every channel becomes 0xC0, alpha included, so the limbs are a partly transparent grey.
        // The size uses the pitch, not 16 * 4, because a row may be padded.
        std::memset(locked.bits, 0xC0, size_t(locked.pitch) * 64);
        texture->UnlockRect(0);
        ui::SpriteInstance* entry = ui::SpriteSet::Instance().AddSprite("limb", "limb.png", 1, 10, false,
                                                                        false, 0, 0, false, -1, false);
        entry->image = std::make_unique<TextureImage>(graphics->device.get(), std::move(texture), 16, 64);
        entry->right = entry->bottom = 1.0f;
        return true;
    }
    // The limb image owns a texture made by the graphics device, so the sprites are dropped before
    // the graphics instance is destroyed.
    ~Stage() {
        ui::SpriteSet::ResetForTests();
        bones::BipedLibrary::ResetForTests();
        Graphics::DestroyInstance();
        screen::ResetScreenValues();
    }
    void BeginFrame() {
        graphics->BeginScene();
        graphics->SetDefaultRenderStates();
        graphics->Clear(0xFF202020, 1.0f, 0, true, false, false);
    }
    // Presenting belongs to the frame and therefore falls inside the timed span of both drawing
    // benchmarks.
    void EndFrame() {
        graphics->EndScene();
        graphics->Present();
    }
};

// Has to run before SetAnimation("walk") is called. Stage's destructor resets the library, so the
// animation is added anew for each run of BM_Bipeds.
void AddWalk() {
    auto animation = std::make_unique<bones::BipedAnimation>();
    animation->name = "walk";
    animation->frameCount = kFrames;
    animation->extentMin = math::Vec2(-20.0f, -160.0f);
    animation->extentMax = math::Vec2(20.0f, 0.0f);
    for (int b = 0; b < kBones; ++b) {
        bones::BipedBone bone;
        bone.name = "bone" + std::to_string(b);
        bone.id = util::HashName(bone.name, true);
        bone.image = "limb";
        bone.height = 64.0f;
        bone.sortLeft = bone.sortRight = int16_t(b);
        for (int f = 0; f < kFrames; ++f) {
            // One full sine turn over the 24 frames, so frame 24 would equal frame 0 and the loop
            // closes without a jump. At frame 6 the sine is 1: odd bones swing by +25, even ones
            // by -25.
            const float swing = 25.0f * std::sin(6.2831853f * float(f) / kFrames) * (b % 2 ? 1.0f : -1.0f);
            // The angle is stored times 8 and the offsets times 20. A swing of 25 gives 205 * 8 =
            // 1640; bone 0 gets x = -360 and y = -1280, bone 5 gets 240 and -1380. All of these
            // fit int16_t.
            bone.frames.push_back(bones::BipedFrame{int16_t((180.0f + swing) * 8.0f),
                                                    int16_t((b - 3) * 6 * 20), int16_t(-64 * 20 - b * 20),
                                                    bones::BipedFrame::kVisible});
        }
        animation->bones.push_back(bone);
    }
    std::unique_ptr<bones::BipedAnimation> owned = std::move(animation);
    bones::BipedLibrary::Instance().Add("walk", owned);
}

void BM_Bipeds(benchmark::State& state) {
    // Declared before the bipeds so that it is destroyed after them, while they can still reach
    // the sprites and the library.
    Stage stage;
    if (!stage.Start()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    AddWalk();
    std::vector<std::unique_ptr<bones::Biped>> bipeds;
    for (int i = 0; i < kBipeds; ++i) {
        auto biped = std::make_unique<bones::Biped>();
        biped->SetAnimation("walk", false);
        biped->LoadImages();
        // A grid of ten columns and ten rows: biped 37 stands in column 7, row 3, at (0.68, 0.44).
        biped->position = math::Vec2(0.05f + 0.09f * float(i % 10), 0.2f + 0.08f * float(i / 10));
        // Each biped starts 0.01 further into the walk than the one before, so the crowd is spread
        // over different frames.
        biped->Tick(float(i) * 0.01f);
        bipeds.push_back(std::move(biped));
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        stage.BeginFrame();
        for (auto& biped : bipeds) {
            biped->Tick(1.0f / 60.0f);
            biped->Render(math::Vec2(0.0f, 0.0f));
        }
        stage.EndFrame();
        cpu += ThreadCpuSeconds() - start;
    }
    // kAvgIterations divides the total by the iteration count: 300 ms over 100 iterations is shown
    // as 3.
    state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Bipeds)->Unit(benchmark::kMillisecond);

void BM_StillQuads(benchmark::State& state) {
    Stage stage;
    if (!stage.Start()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    std::vector<std::unique_ptr<ui::UISprite>> sprites;
    for (int i = 0; i < kBipeds * kBones; ++i) {
        auto sprite = std::make_unique<ui::UISprite>();
        sprite->Setup("limb", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        // Six sprites share one biped's grid place, 0.005 apart. Sprite 223 belongs to biped 37 as
        // bone 1 and lands at (0.685, 0.44).
        const int biped = i / kBones;
        sprite->pos = math::Vec2(0.05f + 0.09f * float(biped % 10) + float(i % kBones) * 0.005f,
                                 0.2f + 0.08f * float(biped / 10));
        sprites.push_back(std::move(sprite));
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        stage.BeginFrame();
        for (auto& sprite : sprites)
            sprite->Render();
        stage.EndFrame();
        cpu += ThreadCpuSeconds() - start;
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StillQuads)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Cloth

constexpr int kCloth = 32;

void BM_Cloth32(benchmark::State& state) {
    ui::SpriteSet::Instance().deferredLoading = true;
    ui::SpriteInstance* entry = ui::SpriteSet::Instance().AddSprite("cloth", "cloth.png", 1, 10, false, false,
                                                                    0, 0, false, -1, false);
    // The plain loop below assumes the same 256 x 256 picture when it lays out its nodes.
    entry->image = std::make_unique<SizedImage>(256, 256);
    entry->right = entry->bottom = 1.0f;
    vfx::SFXSoftbody body(true);
    body.gravity = 0.3f;
    body.friction = 0.5f;
    body.Create("cloth", kCloth, kCloth, vfx::SFXSoftbody::kStructural | vfx::SFXSoftbody::kShear, 1.0f,
                20.0f);
    body.PinNodes(3);
    // The cloth is not rebuilt between iterations; each one continues from the state the last one
    // left, as in the plain loop.
    for (auto _ : state)
        body.Tick(1.0f);
    // Reported on both sides so that the two workloads can be compared; the plain loop has 3906.
    state.counters["springs"] = double(body.GetSprings().size());
    benchmark::DoNotOptimize(body.GetNodes().data());
    ui::SpriteSet::ResetForTests();
}
BENCHMARK(BM_Cloth32)->Unit(benchmark::kMillisecond);

// The same cloth as plain arrays: structural and shear springs, Hooke's pull on both ends, gravity,
// damping and two pinned corners, 250 steps.
void BM_PlainSpringLoop32(benchmark::State& state) {
    struct Spring {
        int a, b;
        float rest;
    };
    const int n = kCloth * kCloth;
    std::vector<float> px(n), py(n), vx(n, 0.0f), vy(n, 0.0f);
    std::vector<char> pinned(n, 0);
    // The cloth's size as a share of the screen: 0.25 wide and 0.333 high, so neighbours lie about
    // 0.0081 apart across and 0.0108 down.
    const float w = 256.0f / kW, h = 256.0f / kH;
    for (int r = 0; r < kCloth; ++r)
        for (int c = 0; c < kCloth; ++c) {
            px[r * kCloth + c] = float(c) * w / (kCloth - 1);
            py[r * kCloth + c] = float(r) * h / (kCloth - 1);
        }
    // Nodes 0 and 31 are the two ends of the first row.
    pinned[0] = pinned[kCloth - 1] = 1;
    std::vector<Spring> springs;
    // Neighbours outside the grid are skipped, so callers need no edge checks. The rest length
    // comes from the current positions, which must therefore be laid out first.
    auto add = [&](int c1, int r1, int c2, int r2) {
        if (c2 < 0 || r2 < 0 || c2 >= kCloth || r2 >= kCloth)
            return;
        const int a = r1 * kCloth + c1, b = r2 * kCloth + c2;
        springs.push_back({a, b, std::hypot(px[a] - px[b], py[a] - py[b])});
    };
    for (int r = 0; r < kCloth; ++r)
        for (int c = 0; c < kCloth; ++c) {
            // Each node links only to its left and to the row before it, so no pair is added
            // twice: 2 * 992 structural and 2 * 961 diagonal springs.
            add(c, r, c - 1, r);
            add(c, r, c, r - 1);
            add(c, r, c - 1, r - 1);
            add(c, r, c + 1, r - 1);
        }
    // 250 steps of 0.004 make one second. The stiffness comes to 10, and damping keeps about 0.992
    // of the speed per step.
    const float dt = 0.004f, k = 20.0f * 0.5f, gravity = 0.3f, damping = std::exp(-dt / 0.5f);
    for (auto _ : state) {
        for (int step = 0; step < 250; ++step) {
            // This pass changes velocities only; positions stay fixed until all springs have been
            // read, so no spring sees a half-moved cloth.
            for (const Spring& s : springs) {
                const float dx = px[s.a] - px[s.b], dy = py[s.a] - py[s.b];
                const float length = std::sqrt(dx * dx + dy * dy);
                // Ends that nearly coincide give no usable direction, and the division below would
                // blow up.
                if (length < 0.0001f)
                    continue;
                // Dividing by the length turns dx and dy into a direction. With length 0.5, rest
                // 0.4 and dx 0.5, f is 2 and the ends change speed by 1 towards each other. A
                // compressed spring makes f negative and pushes them apart.
                const float f = (length - s.rest) * k / length;
                // A pinned end takes no pull, while the free end still feels the spring.
                if (!pinned[s.a]) {
                    vx[s.a] -= dx * f;
                    vy[s.a] -= dy * f;
                }
                if (!pinned[s.b]) {
                    vx[s.b] += dx * f;
                    vy[s.b] += dy * f;
                }
            }
            for (int i = 0; i < n; ++i) {
                if (pinned[i])
                    continue;
                // Gravity enters before the move, so the position uses the updated speed; damping
                // comes last and acts from the next step on.
                vy[i] += dt * gravity;
                px[i] += vx[i] * dt;
                py[i] += vy[i] * dt;
                vx[i] *= damping;
                vy[i] *= damping;
            }
        }
    }
    state.counters["springs"] = double(springs.size());
    // Keeps the compiler from dropping the simulation, whose positions are not otherwise used.
    benchmark::DoNotOptimize(px.data());
}
BENCHMARK(BM_PlainSpringLoop32)->Unit(benchmark::kMillisecond);

} // namespace

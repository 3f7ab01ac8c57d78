// Frames of N textured, alpha-blended quads of S x S pixels at 1024x768 (arguments N and S): through
// Graphics (one draw call per picture, as the engine draws) and through a minimal raw OpenGL program
// (one buffer, one draw call). Frames per second are the "fps" counter. CPU time per frame is the
// process's (a software renderer rasterises on threads of its own); "main_cpu_ms" is the drawing
// thread's alone, the part the engine adds, and the figure to compare on a loaded machine.
//
// "BM_QuadsSideBySide" draws a frame through each path in turn, in one process, and prints the drawing
// thread's CPU time of each and "cpu_ratio", engine / raw.
//
// Side by side, each case five times in random order, medians and spread:
//   bench_graphics --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "foundation/log.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kW = 1024, kH = 768, kTextureSize = 64;

void Headless() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (uint32_t& route : util::Log::Instance().routing)
        route = 0; // the start-up report would fill the benchmark's output
}

// Shaders are compiled and buffers made on the first frames: they are not what a frame costs.
template <typename Frame> void WarmUp(Frame& frame) {
    for (int i = 0; i < 2; ++i)
        frame();
    glFinish();
}

std::vector<uint32_t> Picture() {
    std::vector<uint32_t> px(kTextureSize * kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            px[y * kTextureSize + x] =
                uint32_t(128 + x) << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x80;
    return px;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, double mainCpuSeconds) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] =
        benchmark::Counter(mainCpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

// Quad positions, the same for both paths.
void Position(int i, int size, int& x, int& y) {
    x = (i * 37) % (kW - size);
    y = (i * 53) % (kH - size);
}

class BenchImage : public Image {
public:
    BenchImage(gfxdev::Device* d, gfxdev::Texture* t) : device(d), texture(t) {}
    bool Bind(int stage) override { return gfxdev::Succeeded(device->SetTexture(uint32_t(stage), texture)); }
    gfxdev::Device* device;
    gfxdev::Texture* texture;
};

// N quads of S pixels a frame through Graphics, one draw call per picture.
class EngineQuads {
public:
    EngineQuads(int n_, int size_) : n(n_), size(size_) {
        g->sleep = [](int) {};
        if (!g->Init() || !g->CreateDevice(kW, kH, false, false))
            return;
        g->device->CreateTexture(kTextureSize, kTextureSize, 1, 0, gfxdev::kFmtA8R8G8B8, gfxdev::kPoolManaged,
                                 tex);
        gfxdev::LockedRect lr;
        tex->LockRect(0, lr, nullptr, gfxdev::kLockDiscard);
        const auto px = Picture();
        std::memcpy(lr.bits, px.data(), px.size() * 4);
        tex->UnlockRect(0);
        image = std::make_unique<BenchImage>(g->device.get(), tex.get());
        screen::values.pixelSnap = true;
        ready = true;
    }
    ~EngineQuads() {
        if (g->device)
            g->device->MakeCurrent();
        image.reset();
        tex.reset();
        g->Shutdown();
        screen::ResetScreenValues();
    }
    bool Ready() const { return ready; }
    void MakeCurrent() { g->device->MakeCurrent(); }
    void Frame() {
        g->BeginScene();
        g->SetDefaultRenderStates();
        g->Clear(0xFF202020, 1.0f, 0, true, false, false);
        gfx::Vertex v[6];
        for (int i = 0; i < n; ++i) {
            int x, y;
            Position(i, size, x, y);
            g->SetTexture(0, image.get());
            gfx::BuildQuad({float(x) / kW, float(y) / kH}, {float(size) / kW, float(size) / kH}, {0, 0},
                           {1, 1}, 0xFFFFFFFF, v);
            g->DrawPrimitive(v, 6, gfx::kTriangleList);
        }
        g->EndScene();
        g->Present();
    }

private:
    int n, size;
    std::unique_ptr<Dx8Graphics> g = std::make_unique<Dx8Graphics>();
    std::unique_ptr<gfxdev::Texture> tex;
    std::unique_ptr<BenchImage> image;
    bool ready = false;
};

// Frames of one path: the drawing thread's CPU time beside the wall time.
template <class Quads> void TimeQuadFrames(benchmark::State& state, const char* missing) {
    Headless();
    Quads quads(int(state.range(0)), int(state.range(1)));
    if (!quads.Ready()) {
        state.SkipWithError(missing);
        return;
    }
    auto frame = [&] { quads.Frame(); };
    WarmUp(frame);
    double mainCpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        frame();
        mainCpu += ThreadCpuSeconds() - start;
        glFinish();
    }
    Report(state, mainCpu);
}

void BM_QuadsThroughGraphics(benchmark::State& state) {
    TimeQuadFrames<EngineQuads>(state, "no OpenGL device");
}

const char* kVs = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = vec4((aPos.x + 0.5) * 2.0 / 1024.0 - 1.0, (aPos.y + 0.5) * 2.0 / 768.0 - 1.0, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";
const char* kFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The same frame through a minimal raw OpenGL program: one buffer, one draw call.
class RawQuads {
public:
    RawQuads(int n_, int size_) : n(n_), size(size_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            return;
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(0);
        auto compile = [](GLenum kind, const char* src) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kVs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFs));
        glLinkProgram(program);
        glUseProgram(program);
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const auto px = Picture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 28, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 28, reinterpret_cast<const void*>(16));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(20));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kW, kH);
        vertices.resize(size_t(n) * 6);
    }
    ~RawQuads() {
        if (!context)
            return;
        SDL_GL_MakeCurrent(window, context);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteTextures(1, &tex);
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &fbo);
        glDeleteProgram(program);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    bool Ready() const { return context != nullptr; }
    void MakeCurrent() { SDL_GL_MakeCurrent(window, context); }
    void Frame() {
        for (int i = 0; i < n; ++i) {
            int x, y;
            Position(i, size, x, y);
            const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = l + float(size), b = t + float(size);
            gfx::Vertex* q = &vertices[size_t(i) * 6];
            q[0] = {l, b, 0, 1, 0xFFFFFFFF, 0, 1};
            q[1] = {l, t, 0, 1, 0xFFFFFFFF, 0, 0};
            q[2] = {r, b, 0, 1, 0xFFFFFFFF, 1, 1};
            q[3] = {r, t, 0, 1, 0xFFFFFFFF, 1, 0};
            q[4] = q[2];
            q[5] = q[1];
        }
        glClearColor(0.125f, 0.125f, 0.125f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(gfx::Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kW, kH, 0, 16, 16, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        SDL_GL_SwapWindow(window);
    }

private:
    int n, size;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, fbo = 0, color = 0, tex = 0, vao = 0, vbo = 0;
    std::vector<gfx::Vertex> vertices;
};

void BM_QuadsRawOpenGL(benchmark::State& state) {
    TimeQuadFrames<RawQuads>(state, "no OpenGL context");
}

// A frame through each path by turns, on the same machine at the same moment: the ratio of their
// drawing-thread CPU is the engine's cost over the raw program's.
void BM_QuadsSideBySide(benchmark::State& state) {
    Headless();
    const int n = int(state.range(0)), size = int(state.range(1));
    EngineQuads engine(n, size);
    RawQuads raw(n, size);
    if (!engine.Ready() || !raw.Ready()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto timed = [](auto& quads) {
        quads.MakeCurrent();
        const double start = ThreadCpuSeconds();
        quads.Frame();
        const double spent = ThreadCpuSeconds() - start;
        glFinish();
        return spent;
    };
    for (int i = 0; i < 2; ++i) {
        timed(engine);
        timed(raw);
    }
    double engineCpu = 0, rawCpu = 0;
    for (auto _ : state) {
        engineCpu += timed(engine);
        rawCpu += timed(raw);
    }
    state.counters["engine_cpu_ms"] =
        benchmark::Counter(engineCpu * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["raw_cpu_ms"] = benchmark::Counter(rawCpu * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ratio"] = engineCpu / rawCpu;
    engine.MakeCurrent();
}

} // namespace

// The quad benches' counts and sizes. A frame of 50,000 large quads takes seconds on a software
// renderer: a few frames each, at least.
void QuadCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"quads", "px"})
        ->ArgsProduct({{1000, 10000, 50000}, {4, 64}})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(4.0)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}
BENCHMARK(BM_QuadsThroughGraphics)->Apply(QuadCases);
BENCHMARK(BM_QuadsRawOpenGL)->Apply(QuadCases);
BENCHMARK(BM_QuadsSideBySide)->Apply(QuadCases);

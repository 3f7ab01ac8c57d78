// Decoding and uploading pictures: a PNG with alpha and a JPEG of the same 1024 x 1024 picture made
// through the engine (an image from the file's bytes: decode, texture, upload, on OpenGL) against a plain
// program doing the same visible job with the bare libraries: the same bytes decoded to 32-bit pixels
// (libpng's simplified reader, libjpeg-turbo to BGRA) into one buffer it keeps from picture to picture
// (never zeroed first, no fresh memory per picture), then one glTexImage2D into a new texture, which
// goes again as the engine's image does. Each benchmark reports milliseconds per megapixel
// ("ms_per_MP") of the calling thread's CPU time (a software renderer's own threads and other programs
// on the machine do not count; the upload runs on the calling thread); the Ratio benchmarks time both
// in turn and report engine / bare ("ratio"); EngineDecodeOnly is the engine's decoder without the
// texture, and BareDecodeOnly the bare decode without it, to show where the time goes.
//
// Side by side, each case five times in random order, medians and spread:
//   bench_image_decode --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "foundation/log.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "platform/gpu/image_codec.h"
#include "platform/image_test_files.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <jpeglib.h>
#include <png.h>

namespace {

constexpr uint32_t kSide = 1024;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

// A picture with smooth areas and some texture, as painted scenes have.
const std::vector<uint32_t>& Picture() {
    static const std::vector<uint32_t> px = [] {
        std::vector<uint32_t> p(size_t(kSide) * kSide);
        uint32_t seed = 12345;
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t noise = (seed >> 16) & 15;
                const uint32_t r = (x / 4 + noise) & 0xFF, g = (y / 4 + noise) & 0xFF,
                               b = ((x + y) / 8) & 0xFF;
                const uint32_t a = (x / 64 + y / 64) % 3 == 0 ? 0 : 255;
                p[size_t(y) * kSide + x] = a << 24 | r << 16 | g << 8 | b;
            }
        return p;
    }();
    return px;
}

const imagetest::Bytes& PngFile() {
    static const imagetest::Bytes file = imagetest::PngArgb(kSide, kSide, Picture());
    return file;
}

const imagetest::Bytes& JpegFile() {
    static const imagetest::Bytes file = [] {
        std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
        const auto& px = Picture();
        for (size_t i = 0; i < px.size(); ++i) {
            rgb[i * 3] = uint8_t(px[i] >> 16);
            rgb[i * 3 + 1] = uint8_t(px[i] >> 8);
            rgb[i * 3 + 2] = uint8_t(px[i]);
        }
        return imagetest::Jpeg(kSide, kSide, rgb, 90);
    }();
    return file;
}

// The plain program's pixel buffer, kept from one picture to the next: grown when a picture needs more,
// never zeroed (the decoder writes every pixel).
struct PixelBuffer {
    std::unique_ptr<uint32_t[]> pixels;
    size_t capacity = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t* Take(uint32_t w, uint32_t h) {
        if (size_t(w) * h > capacity) {
            capacity = size_t(w) * h;
            pixels.reset(new uint32_t[capacity]);
        }
        width = w;
        height = h;
        return pixels.get();
    }
};

bool BarePng(const imagetest::Bytes& file, PixelBuffer& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    const bool ok =
        png_image_finish_read(&image, nullptr, out.Take(image.width, image.height), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool BareJpeg(const imagetest::Bytes& file, PixelBuffer& out) {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    uint32_t* pixels = out.Take(info.output_width, info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + size_t(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The decoded pixels as a new texture, in one call, on the engine's context (its binding put back); the
// texture goes again at once, as the engine's image does.
bool BareTexture(const PixelBuffer& in) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(in.width), GLsizei(in.height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, in.pixels.get());
    const bool ok = glGetError() == GL_NO_ERROR;
    glDeleteTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return ok;
}

// The renderer on OpenGL (offscreen without a display), made once.
Dx8Graphics* Renderer() {
    static Dx8Graphics* made = [] {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        for (uint32_t& route : util::Log::Instance().routing)
            route = 0; // the start-up report would fill the benchmark's output
        auto g = std::make_unique<Dx8Graphics>();
        g->sleep = [](int) {};
        Dx8Graphics* raw = g.get();
        Graphics::SetInstance(std::move(g));
        if (!raw->Init() || !raw->CreateDevice(1024, 768, false, false)) {
            Graphics::DestroyInstance();
            return static_cast<Dx8Graphics*>(nullptr);
        }
        return raw;
    }();
    return made;
}

bool Engine(const imagetest::Bytes& file) {
    std::unique_ptr<Image> image(Renderer()->CreateImageFromMemory(file.data(), uint32_t(file.size())));
    return image && image->GetWidth() == int(kSide);
}

bool BareDecode(bool png, const imagetest::Bytes& file, PixelBuffer& out) {
    return png ? BarePng(file, out) : BareJpeg(file, out);
}

bool Bare(bool png, const imagetest::Bytes& file, PixelBuffer& out) {
    return BareDecode(png, file, out) && BareTexture(out);
}

// Milliseconds per megapixel from the CPU time the iterations took.
void Report(benchmark::State& state, double totalMs) {
    state.counters["ms_per_MP"] = totalMs / double(state.iterations()) / kMegapixels;
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double Since(double startMs) {
    return ThreadCpuMs() - startMs;
}

void BM_Engine(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    if (!Renderer()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const auto& file = png ? PngFile() : JpegFile();
    Engine(file); // the driver's first texture of a format costs more than the rest
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        const bool ok = Engine(file);
        total += Since(start);
        if (!ok) {
            state.SkipWithError("the engine did not load the picture");
            return;
        }
    }
    state.SetLabel(png ? "png" : "jpeg");
    Report(state, total);
}

// The engine's decoder alone (no texture), to split the engine's time into decoding and uploading.
void BM_EngineDecodeOnly(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    const auto& file = png ? PngFile() : JpegFile();
    gfxdev::DecodedImage image;
    std::string error;
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        const bool ok = gfxdev::DecodeImage(file.data(), file.size(), image, error);
        total += Since(start);
        if (!ok) {
            state.SkipWithError("the engine did not decode the picture");
            return;
        }
        benchmark::DoNotOptimize(image.faces.data());
    }
    state.SetLabel(png ? "png" : "jpeg");
    Report(state, total);
}

void BM_Bare(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    if (!Renderer()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const auto& file = png ? PngFile() : JpegFile();
    PixelBuffer out;
    Bare(png, file, out);
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        const bool ok = Bare(png, file, out);
        total += Since(start);
        if (!ok) {
            state.SkipWithError("the library did not decode the picture");
            return;
        }
    }
    state.SetLabel(png ? "png" : "jpeg");
    Report(state, total);
}

// The bare decode alone, into the kept buffer (no texture).
void BM_BareDecodeOnly(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    const auto& file = png ? PngFile() : JpegFile();
    PixelBuffer out;
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        const bool ok = BareDecode(png, file, out);
        total += Since(start);
        if (!ok) {
            state.SkipWithError("the library did not decode the picture");
            return;
        }
        benchmark::DoNotOptimize(out.pixels.get());
    }
    state.SetLabel(png ? "png" : "jpeg");
    Report(state, total);
}

// Engine and plain program in turn, on the same bytes: the time of each per megapixel and their ratio.
void BM_Ratio(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    if (!Renderer()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const auto& file = png ? PngFile() : JpegFile();
    PixelBuffer out;
    if (!Engine(file) || !Bare(png, file, out)) {
        state.SkipWithError("a side did not make the picture");
        return;
    }
    double engine = 0, bare = 0;
    for (auto _ : state) {
        double start = ThreadCpuMs();
        Engine(file);
        engine += Since(start);
        start = ThreadCpuMs();
        Bare(png, file, out);
        bare += Since(start);
    }
    const double n = double(state.iterations());
    state.counters["engine_ms_per_MP"] = engine / n / kMegapixels;
    state.counters["bare_ms_per_MP"] = bare / n / kMegapixels;
    state.counters["ratio"] = bare > 0 ? engine / bare : 0;
    state.SetLabel(png ? "png" : "jpeg");
}

} // namespace

BENCHMARK(BM_Engine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineDecodeOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecodeOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Decoding and uploading pictures: a PNG with alpha and a JPEG of the same 1024 x 1024 picture made
// through the engine (an image from the file's bytes: decode, texture, upload, on OpenGL) against the
// bare libraries decoding the same bytes to 32-bit pixels (libpng's simplified reader, libjpeg-turbo
// to BGRA). Each benchmark reports milliseconds per megapixel ("ms_per_MP") of the calling thread's
// CPU time (a software renderer's own threads and other programs on the machine do not count; the
// upload runs on the calling thread); the Ratio benchmarks time both in turn and report engine / bare
// ("ratio"); EngineDecodeOnly is the engine's decoder without the texture, to show where the engine's
// time goes.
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

bool BarePng(const imagetest::Bytes& file, std::vector<uint32_t>& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    out.resize(size_t(image.width) * image.height);
    const bool ok = png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool BareJpeg(const imagetest::Bytes& file, std::vector<uint32_t>& out) {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    out.resize(size_t(info.output_width) * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(out.data() + size_t(info.output_scanline) * info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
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

bool Bare(bool png, const imagetest::Bytes& file, std::vector<uint32_t>& out) {
    return png ? BarePng(file, out) : BareJpeg(file, out);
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
    const auto& file = png ? PngFile() : JpegFile();
    double total = 0;
    for (auto _ : state) {
        // A new picture each time, as a loaded image is.
        std::vector<uint32_t> out;
        const double start = ThreadCpuMs();
        const bool ok = Bare(png, file, out);
        total += Since(start);
        if (!ok) {
            state.SkipWithError("the library did not decode the picture");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(png ? "png" : "jpeg");
    Report(state, total);
}

// Engine and bare library in turn, on the same bytes: the time of each per megapixel and their ratio.
void BM_Ratio(benchmark::State& state) {
    const bool png = state.range(0) == 0;
    if (!Renderer()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const auto& file = png ? PngFile() : JpegFile();
    Engine(file);
    double engine = 0, bare = 0;
    for (auto _ : state) {
        std::vector<uint32_t> out;
        double start = ThreadCpuMs();
        Engine(file);
        engine += Since(start);
        start = ThreadCpuMs();
        Bare(png, file, out);
        bare += Since(start);
        benchmark::DoNotOptimize(out.data());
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
BENCHMARK(BM_Ratio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

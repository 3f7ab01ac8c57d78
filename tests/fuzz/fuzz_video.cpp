// fuzz-libs: platform_video
// The video layer on damaged AVI files: opening, the frame count and timing, and fetching frames
// forwards, far ahead and backwards must end, fail cleanly or give whole frames. The first byte picks
// the input: even takes the rest as the file; odd writes a small valid AVI from the next 4 bytes
// (frame count; key-frame distance, with bit 6 asking for 4:2:0 YUV instead of RGB; width; height,
// each side 1 to 48 pixels, most of them no multiple of the scaler's vector width) and damages it with
// the rest, 3 bytes a change (offset, and a value to XOR in; an offset with its top bit set cuts the
// file there). The seeds are text: printable bytes pick sizes too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/avi_test_files.h"
#include "platform/video/video_stream.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = "/tmp/fuzz_video_" + std::to_string(getpid()) + ".avi";
    return path;
}

void Exercise(const std::string& path) {
    std::string error;
    auto stream = vidlib::VideoStream::OpenFromFile(path, error);
    if (!stream)
        return;
    if (stream->Width() < 1 || stream->Height() < 1 || stream->Width() > vidlib::kMaxFrameSide ||
        stream->Height() > vidlib::kMaxFrameSide)
        std::abort();
    (void)stream->SampleToTime(stream->Length());
    if (stream->Length() < 1 || !stream->OpenFrameGetter(error))
        return;
    const size_t bytes = size_t(stream->Width()) * size_t(stream->Height()) * 4;
    const int32_t last = stream->Length() - 1;
    for (int32_t index : {0, 1, 2, last / 2, last, 1, 0}) {
        if (index > last)
            continue;
        const uint8_t* frame = stream->GetFrame(index);
        // The scaler's vector stores are out of the sanitizer's sight; the guard after its storage is not.
        if (!stream->ScalerStayedInBounds())
            std::abort();
        if (frame) {
            // The whole frame is there to read.
            volatile uint8_t sum = 0;
            for (size_t i = 0; i < bytes; i += 997)
                sum = uint8_t(sum + frame[i]);
            (void)sum;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    const std::string& path = ScratchFile();
    std::vector<char> file;
    if (data[0] % 2 == 0) {
        file.assign(data + 1, data + size);
    } else {
        if (size < 5)
            return 0;
        avitest::Options o;
        o.frames = 1 + data[1] % 12;
        o.keyDistance = 1 + data[2] % 6;
        o.yuv = (data[2] & 0x40) != 0;
        o.width = 1 + data[3] % 48;
        o.height = 1 + data[4] % 48;
        std::string error;
        if (!avitest::WriteAvi(
                path, o, [](int f, int x, int y) { return uint32_t(f * 40 + x * 3 + y * 7); }, error))
            return 0;
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
        for (size_t i = 5; i + 3 <= size && !file.empty(); i += 3) {
            const uint32_t offset = uint32_t(data[i] | data[i + 1] << 8);
            if (offset & 0x8000)
                file.resize((offset & 0x7FFF) % file.size());
            else
                file[offset % file.size()] = char(file[offset % file.size()] ^ char(data[i + 2]));
        }
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
    }
    Exercise(path);
    std::remove(path.c_str());
    return 0;
}

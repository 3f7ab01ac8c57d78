#include "platform/video/video_stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "platform/os/paths.h"

namespace vidlib {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The library's own messages would go to the console; our callers log what matters.
void QuietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Row pitch and slack the scaler gets: its widest vector stores (16 pixels of 4 bytes).
constexpr size_t kScalerAlign = 64;
// Bytes after the slack that the scaler must never reach; tests read whether it did.
constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuardByte = 0xA5;

} // namespace

// The stream's state holds a buffer freed by the library: not file-local, as the state is not.
struct AvFree {
    void operator()(uint8_t* p) const { av_free(p); }
};

struct VideoStream::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    std::unique_ptr<uint8_t, AvFree> scratch; // the scaler's picture, rows of scratchPitch bytes
    size_t scratchPitch = 0;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* held = nullptr; // the frame decoded last
    int streamIndex = -1;
    AVRational timeBase{0, 1};
    int64_t startTime = 0;
    int32_t decoded = -1; // index of the held frame; -1 when none since opening or seeking
    bool heldConverted = false;
    bool drained = false; // the end of the file was reached and the decoder asked for what it holds

    void CloseDecoder() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&held);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        decoded = -1;
        heldConverted = false;
        drained = false;
    }
    ~State() {
        CloseDecoder();
        avformat_close_input(&format);
    }
};

VideoStream::VideoStream() : state(std::make_unique<State>()) {}
VideoStream::~VideoStream() = default;

std::unique_ptr<VideoStream> VideoStream::OpenFromFile(const std::string& path, std::string& error) {
    QuietLibrary();
    std::string file = path;
    std::replace(file.begin(), file.end(), '\\', '/');
    if (file.empty()) {
        error = "no file name";
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::string resolved;
        if (!os::FindPathNoCase(file, resolved)) {
            error = "no such file";
            return nullptr;
        }
        file = resolved;
    }
    // Only the file itself, read as AVI: no network, no other protocol or container a name could pick.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (!avi) {
        error = "the AVI reader is missing";
        return nullptr;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* format = nullptr;
    const std::string url = "file:" + file;
    int r = avformat_open_input(&format, url.c_str(), avi, &options);
    av_dict_free(&options);
    if (r < 0) {
        error = AvError(r);
        return nullptr;
    }
    std::unique_ptr<VideoStream> stream(new VideoStream());
    State& s = *stream->state;
    s.format = format;
    s.streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.streamIndex < 0) {
        error = "no video stream";
        return nullptr;
    }
    AVStream* st = format->streams[s.streamIndex];
    stream->width = st->codecpar->width;
    stream->height = st->codecpar->height;
    if (stream->width < 1 || stream->height < 1 || stream->width > kMaxFrameSide ||
        stream->height > kMaxFrameSide) {
        error = "bad frame size " + std::to_string(stream->width) + "x" + std::to_string(stream->height);
        return nullptr;
    }
    const int64_t frames = st->nb_frames > 0 ? st->nb_frames : avformat_index_get_entries_count(st);
    stream->length = int32_t(std::clamp<int64_t>(frames, 0, INT32_MAX));
    s.timeBase = st->time_base;
    s.startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    return stream;
}

int64_t VideoStream::SampleToTime(int64_t frames) const {
    const AVRational tb = state->timeBase;
    if (tb.num <= 0 || tb.den <= 0 || frames <= 0)
        return 0;
    return av_rescale_rnd(frames, int64_t(tb.num) * 1000, tb.den, AV_ROUND_DOWN);
}

bool VideoStream::OpenFrameGetter(std::string& error) {
    State& s = *state;
    s.CloseDecoder();
    const AVCodecParameters* par = s.format->streams[s.streamIndex]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
        error = std::string("no decoder for ") + avcodec_get_name(par->codec_id);
        return false;
    }
    s.codec = avcodec_alloc_context3(decoder);
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    s.held = av_frame_alloc();
    if (!s.codec || !s.packet || !s.frame || !s.held) {
        s.CloseDecoder();
        error = "out of memory";
        return false;
    }
    int r = avcodec_parameters_to_context(s.codec, par);
    if (r >= 0) {
        s.codec->thread_count = 1;
        s.codec->pkt_timebase = s.timeBase;
        r = avcodec_open2(s.codec, decoder, nullptr);
    }
    if (r < 0) {
        s.CloseDecoder();
        error = AvError(r);
        return false;
    }
    return true;
}

void VideoStream::CloseFrameGetter() {
    state->CloseDecoder();
}

bool VideoStream::HasFrameGetter() const {
    return state->codec != nullptr;
}

bool VideoStream::Seek(int32_t index) {
    State& s = *state;
    int r = av_seek_frame(s.format, s.streamIndex, s.startTime + index, AVSEEK_FLAG_BACKWARD);
    if (r < 0)
        r = av_seek_frame(s.format, s.streamIndex, s.startTime, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    if (r < 0)
        return false;
    avcodec_flush_buffers(s.codec);
    av_frame_unref(s.held);
    s.decoded = -1;
    s.heldConverted = false;
    s.drained = false;
    return true;
}

bool VideoStream::DecodeUpTo(int32_t index) {
    State& s = *state;
    while (s.decoded < index) {
        int r = avcodec_receive_frame(s.codec, s.frame);
        if (r == 0) {
            const int64_t ts = s.frame->best_effort_timestamp;
            int64_t at = ts == AV_NOPTS_VALUE ? int64_t(s.decoded) + 1 : ts - s.startTime;
            if (at <= s.decoded)
                at = int64_t(s.decoded) + 1;
            av_frame_unref(s.held);
            av_frame_move_ref(s.held, s.frame);
            s.decoded = int32_t(std::min<int64_t>(at, INT32_MAX));
            s.heldConverted = false;
            continue;
        }
        if (r != AVERROR(EAGAIN) || s.drained)
            return false; // the stream ended before the frame, or it cannot be decoded
        r = av_read_frame(s.format, s.packet);
        if (r < 0) {
            // The end of the file, or a read error: the decoder gives what it still holds.
            avcodec_send_packet(s.codec, nullptr);
            s.drained = true;
            continue;
        }
        if (s.packet->stream_index == s.streamIndex)
            avcodec_send_packet(s.codec, s.packet); // a damaged packet is skipped by the decoder
        av_packet_unref(s.packet);
    }
    return true;
}

bool VideoStream::Convert() {
    State& s = *state;
    const AVFrame* f = s.held;
    if (f->width < 1 || f->height < 1 || f->format < 0)
        return false;
    s.scaler = sws_getCachedContext(s.scaler, f->width, f->height, AVPixelFormat(f->format), width, height,
                                    AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return false;
    // The scaler writes whole vector blocks: a row of a width that is not a multiple of its block runs
    // on past width x 4 bytes, and the last row past the picture. It gets rows of an aligned pitch and
    // slack after the last row; the rows are copied out at width x 4.
    const size_t pitch = size_t(width) * 4;
    const size_t scalerPitch = (pitch + kScalerAlign - 1) / kScalerAlign * kScalerAlign;
    const size_t picture = scalerPitch * size_t(height);
    if (!s.scratch || s.scratchPitch != scalerPitch) {
        s.scratch.reset(static_cast<uint8_t*>(av_malloc(picture + kScalerAlign + kGuardBytes)));
        if (!s.scratch)
            return false;
        s.scratchPitch = scalerPitch;
    }
    uint8_t* guard = s.scratch.get() + picture + kScalerAlign;
    std::memset(guard, kGuardByte, kGuardBytes);
    uint8_t* planes[4] = {s.scratch.get(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(scalerPitch), 0, 0, 0};
    const int rows = sws_scale(s.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    guardIntact = std::all_of(guard, guard + kGuardBytes, [](uint8_t b) { return b == kGuardByte; });
    if (rows != height)
        return false;
    pixels.resize(pitch * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels.data() + size_t(height - 1 - y) * pitch;
        std::memcpy(row, s.scratch.get() + size_t(y) * scalerPitch, pitch);
        for (int x = 0; x < width; ++x)
            row[size_t(x) * 4 + 3] = 0;
    }
    s.heldConverted = true;
    ++converted;
    return true;
}

const uint8_t* VideoStream::GetFrame(int32_t index) {
    State& s = *state;
    if (!s.codec || index < 0 || index >= length)
        return nullptr;
    if (index != s.decoded) {
        bool seek = index < s.decoded;
        if (!seek && index > s.decoded + 1) {
            // Far ahead: start from the last key frame before it when that saves decoding.
            AVStream* st = s.format->streams[s.streamIndex];
            const AVIndexEntry* key =
                avformat_index_get_entry_from_timestamp(st, s.startTime + index, AVSEEK_FLAG_BACKWARD);
            seek = key && key->timestamp - s.startTime > int64_t(s.decoded) + 1;
        }
        if (seek && !Seek(index))
            return nullptr;
        if (!DecodeUpTo(index))
            return nullptr;
    }
    if (!s.heldConverted && !Convert())
        return nullptr;
    return pixels.data();
}

} // namespace vidlib

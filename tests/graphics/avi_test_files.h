#pragma once
// Small AVI files written at test time with FFmpeg's libraries: lossless FFV1 frames whose pixels a
// function gives, at a chosen frame rate and key-frame distance, stored as 32-bit RGB or as 4:2:0 YUV
// (the form of most real clips, which takes other conversion paths when read).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "support/file_bytes.h"

namespace avitest {

struct Options {
    int width = 32;
    int height = 16;
    int frames = 10;
    int rate = 25; // frames per `scale` seconds
    int scale = 1;
    int keyDistance = 12;
    bool yuv = false; // 4:2:0 YUV of limited range; chroma from the top-left pixel of each 2x2 block
};

// pixel(frame, x, y) gives 0x00RRGGBB; y = 0 is the top row.
inline bool WriteAvi(const std::string& path, const Options& o,
                     const std::function<uint32_t(int, int, int)>& pixel, std::string& error) {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = av_packet_alloc();
    bool ok = false;
    auto fail = [&](const char* what) {
        error = what;
        return false;
    };
    auto drain = [&]() {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, out->streams[0]->time_base);
            packet->stream_index = 0;
            if (av_interleaved_write_frame(out, packet) < 0)
                return false;
        }
        return true;
    };
    auto run = [&]() {
        if (avformat_alloc_output_context2(&out, nullptr, "avi", path.c_str()) < 0 || !out)
            return fail("no AVI writer");
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_FFV1);
        if (!encoder)
            return fail("no FFV1 encoder");
        AVStream* stream = avformat_new_stream(out, nullptr);
        codec = avcodec_alloc_context3(encoder);
        frame = av_frame_alloc();
        if (!stream || !codec || !frame || !packet)
            return fail("out of memory");
        codec->width = o.width;
        codec->height = o.height;
        codec->time_base = AVRational{o.scale, o.rate};
        codec->framerate = AVRational{o.rate, o.scale};
        codec->gop_size = o.keyDistance;
        codec->pix_fmt = o.yuv ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_0RGB32;
        codec->thread_count = 1;
        if (avcodec_open2(codec, encoder, nullptr) < 0)
            return fail("encoder refused the settings");
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
            return fail("cannot write the file");
        if (avformat_write_header(out, nullptr) < 0)
            return fail("cannot write the header");
        frame->format = codec->pix_fmt;
        frame->width = o.width;
        frame->height = o.height;
        if (av_frame_get_buffer(frame, 0) < 0)
            return fail("out of memory");
        for (int i = 0; i < o.frames; ++i) {
            if (av_frame_make_writable(frame) < 0)
                return fail("frame not writable");
            for (int y = 0; y < o.height; ++y)
                for (int x = 0; x < o.width; ++x) {
                    const uint32_t p = pixel(i, x, y);
                    if (o.yuv) {
                        const double r = double((p >> 16) & 0xFF), g = double((p >> 8) & 0xFF),
                                     b = double(p & 0xFF);
                        frame->data[0][size_t(y) * size_t(frame->linesize[0]) + size_t(x)] =
                            uint8_t(16.5 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
                        if (x % 2 == 0 && y % 2 == 0) {
                            const size_t c = size_t(y / 2) * size_t(frame->linesize[1]) + size_t(x / 2);
                            frame->data[1][c] =
                                uint8_t(128.5 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
                            frame->data[2][c] =
                                uint8_t(128.5 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
                        }
                        continue;
                    }
                    uint8_t* d = frame->data[0] + size_t(y) * size_t(frame->linesize[0]) + size_t(x) * 4;
                    d[0] = uint8_t(p);
                    d[1] = uint8_t(p >> 8);
                    d[2] = uint8_t(p >> 16);
                    d[3] = 0;
                }
            frame->pts = i;
            if (avcodec_send_frame(codec, frame) < 0 || !drain())
                return fail("cannot encode");
        }
        avcodec_send_frame(codec, nullptr);
        if (!drain())
            return fail("cannot encode");
        if (av_write_trailer(out) < 0)
            return fail("cannot finish the file");
        return true;
    };
    ok = run();
    if (out && out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    avcodec_free_context(&codec);
    av_frame_free(&frame);
    av_packet_free(&packet);
    return ok;
}

// Rewrites fields of the video stream's header in a written file: the rate (frames per `scale`
// seconds; 0 keeps it) and the length in frames (-1 keeps it). The writer cannot make such files: it
// caps the rate and counts the frames it wrote.
inline bool PatchVideoHeader(const std::string& path, uint32_t rate, int64_t length) {
    std::vector<char> bytes = testsupport::FileBytes<std::vector<char>>(path);
    for (size_t i = 0; i + 8 + 36 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], "strh", 4) != 0 || std::memcmp(&bytes[i + 8], "vids", 4) != 0)
            continue;
        auto put = [&](size_t at, uint32_t v) {
            for (int k = 0; k < 4; ++k)
                bytes[at + size_t(k)] = char(v >> (8 * k));
        };
        if (rate)
            put(i + 8 + 24, rate);
        if (length >= 0)
            put(i + 8 + 32, uint32_t(length));
        std::ofstream(path, std::ios::binary).write(bytes.data(), long(bytes.size()));
        return true;
    }
    return false;
}

} // namespace avitest

#pragma once
// Our video layer: the video stream of a local AVI file, its frame size, length and timing, and single
// frames decoded to 32-bit pixels with the bottom row first (the layout of a device-independent
// bitmap). Files are opened only from disk, through the AVI reader, never as a URL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vidlib {

// Frame sides above this are refused: no texture could hold the picture.
inline constexpr int kMaxFrameSide = 8192;

class VideoStream {
public:
    // The first video stream of an AVI file on disk ('\' read as '/', case looked up as the file
    // system allows); null with the reason in error when the file is missing, not an AVI file or has
    // no usable video stream.
    static std::unique_ptr<VideoStream> OpenFromFile(const std::string& path, std::string& error);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // Frames as the file's header counts them (the index's count when the header has none).
    int32_t Length() const { return length; }
    // Milliseconds from the start to the given frame.
    int64_t SampleToTime(int64_t frames) const;

    // Makes the frame decoder; false with the reason when the stream's codec cannot be decoded.
    bool OpenFrameGetter(std::string& error);
    void CloseFrameGetter();
    bool HasFrameGetter() const;
    // Frame n as width x height pixels of 4 bytes (blue, green, red, 0), bottom row first; null when
    // the frame cannot be read or decoded. Frames before n back to a key frame are decoded but not
    // converted. The pixels stay valid until the next call.
    const uint8_t* GetFrame(int32_t index);

    // Tests: how many decoded frames were converted to pixels.
    int ConvertedFrames() const { return converted; }
    // Tests: whether the last conversion kept inside the storage the scaler was given (guard bytes
    // placed after it are unchanged).
    bool ScalerStayedInBounds() const { return guardIntact; }

private:
    struct State;
    VideoStream();
    bool Seek(int32_t index);
    bool DecodeUpTo(int32_t index);
    bool Convert();

    std::unique_ptr<State> state;
    int width = 0;
    int height = 0;
    int32_t length = 0;
    int converted = 0;
    bool guardIntact = true;
    std::vector<uint8_t> pixels;
};

} // namespace vidlib

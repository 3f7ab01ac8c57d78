#pragma once
// A video image: the current frame of an AVI file on disk, advanced by the main loop's frame time,
// looping or holding its last frame. The device form keeps the frame texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/image.h"

namespace vidlib {
class VideoStream;
}

class AVI : public Image {
public:
    // The type tag's bytes from the most significant: 0, 'a', 'v', 'i'.
    static constexpr uint32_t kTypeTag = uint32_t('a') << 16 | uint32_t('v') << 8 | 'i';

    AVI();
    ~AVI() override;

    // Opens the video and shows its first frame; the name is a path on disk, used as it is.
    bool Load(const std::string& fileName) override { return Open(fileName); }
    bool Open(const std::string& fileName);
    // Advances to the current time; true when this call ran past the last frame.
    bool Update() override;
    Surface* GetSurface() override { return nullptr; }
    virtual uint32_t GetTypeTag() const { return kTypeTag; }
    void OnDeviceLost() override { ReleaseTexture(); }
    void OnDeviceReset() override { CreateTexture(); }
    virtual void UploadFrame() = 0;
    virtual bool CreateTexture() = 0;
    virtual bool ReleaseTexture() = 0;

    // The movie widget restarts a video by setting the frame index to 0.
    void SetFrameIndex(int32_t index) { frameIndex = index; }
    int32_t GetFrameIndex() const { return frameIndex; }
    void SetLooping(bool on) { looping = on; }
    bool IsLooping() const { return looping; }
    bool IsPaused() const { return paused; }
    bool IsTextureReady() const { return textureReady; }
    int32_t GetFrameCount() const { return frameCount; }
    int32_t GetMillisecondsPerFrame() const { return millisecondsPerFrame; }
    float GetSecondsToNextFrame() const { return secondsToNextFrame; }
    vidlib::VideoStream* GetStream() const { return stream.get(); }

protected:
    // Closes everything Open made; nothing is used or closed twice afterwards.
    void Close();
    // The DIB's pixels: width x 4 bytes a row, bottom row first.
    const uint8_t* DibBits() const { return dibBits.empty() ? nullptr : dibBits.data(); }

    std::unique_ptr<vidlib::VideoStream> stream;
    bool drawDibOpen = false;
    std::vector<uint8_t> dibBits;
    int32_t frameCount = 0;
    int32_t millisecondsPerFrame = 0;
    int32_t frameIndex = 0;
    float secondsToNextFrame = 0.0f;
    bool paused = false;
    bool textureReady = false;
    bool looping = true;

private:
    bool DrawFrame(const uint8_t* frame);
};

/*
 * Plays a video by counting down frame time and copying the due frame into a memory bitmap, which
 * the derived class uploads to its texture. Open must succeed before Update does anything, since
 * only then is textureReady set. After that, one Update per main loop pass keeps the picture in
 * step with the clock, and a frame that cannot be read pauses playback.
 */
#include "graphics/avi.h"

#include <algorithm>
#include <cstring>

#include "foundation/frame_timer.h"
#include "foundation/log.h"
#include "platform/video/video_stream.h"

AVI::AVI() {
    width = 0;
    height = 0;
}

// Close leaves the device texture alone, and the derived part is already destroyed here, so a
// derived class has to release its texture in its own destructor.
AVI::~AVI() {
    Close();
}

// The frame getter belongs to the stream and is closed before the stream goes. Clearing
// textureReady makes Update return at once.
void AVI::Close() {
    dibBits.clear();
    dibBits.shrink_to_fit();
    drawDibOpen = false;
    if (stream)
        stream->CloseFrameGetter();
    stream.reset();
    textureReady = false;
}

bool AVI::Open(const std::string& fileName) {
    ELOG(MSG_WARNING) << "Loading AVI file " << fileName;
    // The clip's name is kept whatever happens (the movie widget saves it back); no resource manager
    // entry stands behind a video.
    name = fileName;
    const std::string path = fileName;
    if (path.empty()) {
        ELOG(MSG_WARNING) << "Unable to find AVI " << fileName;
        return false;
    }
    // An empty name returned earlier, so it leaves the video already open in place.
    Close();
    ELOG(MSG_WARNING) << "\tFile Loaded into memory";
    drawDibOpen = true;
    ELOG(MSG_WARNING) << "\tDevice Independent Bitmap open";
    ELOG(MSG_WARNING) << "\tAVI files initialized";

    std::string error;
    stream = vidlib::VideoStream::OpenFromFile(path, error);
    if (!stream) {
        ELOG(MSG_ERROR) << "Unable to load Video " << fileName;
        ELOG(MSG_ERROR) << "\t" << error;
        return false;
    }
    ELOG(MSG_WARNING) << "\tAVI stream open from " << path;
    width = stream->Width();
    height = stream->Height();
    frameCount = stream->Length();
    // A stream without frames has no frame time; a very fast one would round to 0 ms, and Update
    // could then never catch up with the clock.
    const int64_t ms = frameCount > 0 ? stream->SampleToTime(frameCount) / frameCount : 0;
    // This is the average frame time in whole milliseconds: 250 frames over 10000 ms give 40.
    millisecondsPerFrame = int32_t(std::clamp<int64_t>(ms, 1, INT32_MAX));
    ELOG(MSG_WARNING) << "\tAVI : [" << width << " x " << height << "] Frames : " << frameCount;

    dibBits.assign(size_t(width) * size_t(height) * 4, 0);
    ELOG(MSG_WARNING) << "\tBitmap created";
    ELOG(MSG_WARNING) << "\tBitmap selected as drawing context";

    // With no frames the getter is never tried and error is empty, hence the separate text below.
    if (frameCount < 1 || !stream->OpenFrameGetter(error)) {
        ELOG(MSG_ERROR) << "Unable to open frame from " << fileName;
        ELOG(MSG_ERROR) << "\t" << (frameCount < 1 ? std::string("no frames") : error);
        return false;
    }
    ELOG(MSG_WARNING) << "\tFile stream open. Frame acquired";
    frameIndex = 0;
    secondsToNextFrame = float(millisecondsPerFrame) * 0.001f;

    ELOG(MSG_WARNING) << "\tAttempting to intialize texture";
    if (!CreateTexture())
        return false;
    ELOG(MSG_WARNING) << "\tTexture successfully initialized";
    textureReady = true;
    UploadFrame();
    ELOG(MSG_WARNING) << "\tFinished initial blit to set up texture";
    return true;
}

bool AVI::DrawFrame(const uint8_t* frame) {
    if (!frame || dibBits.empty())
        return false;
    // The copy length comes from the bitmap, so the frame must hold at least width x height x 4
    // bytes.
    std::memcpy(dibBits.data(), frame, dibBits.size());
    return true;
}

bool AVI::Update() {
    if (paused || !textureReady)
        return false;
    secondsToNextFrame -= util::FrameTimer::Instance().GetDt();
    if (secondsToNextFrame > 0.0f)
        return false;
    const float period = float(millisecondsPerFrame) * 0.001f;
    bool passedEnd = false;
    // One long step can pass several frames. With a 0.04 s period, 0.01 s left and a 0.1 s step,
    // the count goes from -0.09 to -0.05, -0.01 and 0.03, so the index moves by three and only the
    // last frame is fetched.
    do {
        const float next = secondsToNextFrame + period;
        // A step so long that adding a period no longer changes the float: start the count afresh.
        secondsToNextFrame = next == secondsToNextFrame ? period : next;
        ++frameIndex;
        if (frameIndex >= frameCount) {
            passedEnd = true;
            // Without looping, index 99 of 100 becomes 100 and falls back to 99, so a held video
            // reports its end again after every period.
            frameIndex = looping ? 0 : frameCount - 1;
        }
    } while (secondsToNextFrame <= 0.0f);

    const uint8_t* frame = stream ? stream->GetFrame(frameIndex) : nullptr;
    if (!frame) {
        ELOG(MSG_WARNING) << "Illegal AVI frame found.. pausing movie";
        paused = true;
        return false;
    }
    if (!DrawFrame(frame)) {
        ELOG(MSG_WARNING) << "AVI: Unable to draw frame to memory. Pausing movie";
        paused = true;
        return false;
    }
    UploadFrame();
    return passedEnd;
}

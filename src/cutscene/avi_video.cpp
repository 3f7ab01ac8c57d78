#include "cutscene/avi_video.h"

#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "foundation/vec2.h"
#include "graphics/avi.h"
#include "graphics/graphics.h"

namespace cutscene {

AviVideo::AviVideo(const std::string& path) : Video(path) {
    // A clip plays once unless its user asks for a loop, also when the cache hands it out again.
    looping = false;
    loopingAsLoaded = false;
}

AviVideo::~AviVideo() {
    // The renderer owns its videos; without it there is nothing left to give back.
    Graphics* graphics = Graphics::Instance();
    if (clip && graphics)
        graphics->ReleaseAVI(clip);
}

bool AviVideo::IsAviPath(const std::string& path) {
    return path.size() > 4 && util::ToLower(path.substr(path.size() - 4)) == ".avi";
}

bool AviVideo::Load() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics)
        return false;
    clip = graphics->CreateAVI(fileName);
    auto* avi = dynamic_cast<AVI*>(clip);
    if (!avi || avi->GetFrameCount() < 1)
        return false;
    avi->SetLooping(false);
    lastFrame = avi->GetFrameCount();
    return true;
}

void AviVideo::Tick(float) {
    auto* avi = dynamic_cast<AVI*>(clip);
    if (!playing || !avi || (frame >= lastFrame && !looping))
        return;
    // A looping clip starts over from its first frame; any other holds its last.
    avi->SetLooping(looping);
    const bool ended = avi->Update();
    frame = ended && !looping ? lastFrame : avi->GetFrameIndex();
}

void AviVideo::Render(const math::Vec2& offset, float scale) {
    auto* avi = dynamic_cast<AVI*>(clip);
    Graphics* graphics = Graphics::Instance();
    if (!avi || !avi->IsTextureReady() || !graphics)
        return;
    const math::Vec2 size = placed ? placeSize
                                   : math::Vec2{float(avi->GetWidth()) * screen::values.inverseWidth,
                                                float(avi->GetHeight()) * screen::values.inverseHeight};
    const math::Vec2 pos = ((placed ? placePos : math::Vec2(0.5f, 0.5f) - size * 0.5f) - offset) * scale;
    gfx::Vertex* vertices = gfx::ScratchVertices();
    gfx::BuildQuad(pos, size * scale, {0.0f, 0.0f}, {1.0f, 1.0f}, 0xFFFFFFFFu, vertices);
    graphics->SetTexture(0, clip);
    graphics->DrawPrimitive(vertices, 6, gfx::kTriangleList);
}

void AviVideo::Stop() {
    Video::Stop();
    playing = false;
}

void AviVideo::Rewind() {
    Video::Rewind();
    frame = 0;
    playing = true;
    // A clip handed out again shows where its new user places it.
    placed = false;
    if (auto* avi = dynamic_cast<AVI*>(clip))
        avi->SetFrameIndex(0);
}

} // namespace cutscene

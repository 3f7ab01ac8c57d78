#pragma once
// Shared by the scene tests: the resets every scene test starts with, a renderer that notes every draw
// (on the recording driver or on OpenGL), and small pictures as sprite-set entries or files.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_surface.h"
#include "graphics/graphics_test_support.h"
#include "scene/biped_library.h"
#include "scene/part2d_cache.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_test_support.h"

namespace scene_test {

using graphics_test::LogCapture;
using ui_test::ScratchDir;

// One draw as the renderer was asked for it.
struct DrawRecord {
    uint32_t count = 0;
    uint32_t indexCount = 0;
    uint32_t destBlend = 0;
    std::vector<gfx::Vertex> vertices; // the first six only
};

// The real renderer (recording driver or OpenGL), noting each draw and the blend it was made with.
class NotingGraphics : public Dx8Graphics {
public:
    void SetRenderState(uint32_t id, uint32_t value) override {
        if (id == gfx::kRsDestBlend)
            destBlend = value;
        Dx8Graphics::SetRenderState(id, value);
    }
    void DrawPrimitive(const gfx::Vertex* vertices, uint32_t count, uint32_t type) override {
        Note(vertices, count, 0);
        Dx8Graphics::DrawPrimitive(vertices, count, type);
    }
    void DrawIndexedPrimitive(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                              uint32_t indexCount, uint32_t type) override {
        Note(vertices, vertexCount, indexCount);
        lastIndices.assign(indices, indices + indexCount);
        Dx8Graphics::DrawIndexedPrimitive(vertices, vertexCount, indices, indexCount, type);
    }
    void DrawIndexedStream(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                           uint32_t indexCount, uint32_t type) override {
        Note(vertices, vertexCount, indexCount);
        lastIndices.assign(indices, indices + indexCount);
        Dx8Graphics::DrawIndexedStream(vertices, vertexCount, indices, indexCount, type);
    }
    void Note(const gfx::Vertex* vertices, uint32_t count, uint32_t indexCount) {
        DrawRecord record;
        record.count = count;
        record.indexCount = indexCount;
        record.destBlend = destBlend;
        if (vertices)
            record.vertices.assign(vertices, vertices + std::min<uint32_t>(count, 6));
        draws.push_back(std::move(record));
    }

    uint32_t destBlend = gfx::kBlendInvSrcAlpha;
    std::vector<DrawRecord> draws;
    std::vector<uint16_t> lastIndices;
};

// Everything a scene test may have touched, back to its start.
inline void ResetScene() {
    screen::ResetScreenValues();
    ui::SpriteSet::ResetForTests();
    part2d::Part2DCache::ResetForTests();
    bones::BipedLibrary::ResetForTests();
    util::Random::Instance().Seed(1234);
    util::SeedRand(1);
}

// A renderer on the recording driver made the graphics instance; null when it does not start.
inline NotingGraphics* StartRecordingGraphics() {
    auto graphics = std::make_unique<NotingGraphics>();
    graphics->sleep = [](int) {};
    graphics->driverFactory = [] { return gfxdev::Driver::CreateRecording(); };
    NotingGraphics* raw = graphics.get();
    Graphics::SetInstance(std::move(graphics));
    if (!raw->Init() || !raw->CreateDevice(1024, 768, false, false)) {
        Graphics::DestroyInstance();
        return nullptr;
    }
    screen::SetScreenSize(1024, 768);
    return raw;
}

// A sprite-set entry with a picture of that pixel size (no renderer needed).
inline ui::SpriteInstance* AddPicture(const std::string& name, int w = 16, int h = 16) {
    ui::SpriteSet::Instance().deferredLoading = true; // no file behind it
    ui::SpriteInstance* entry = ui_test::AddEntry(name, w, h);
    EXPECT_NE(entry, nullptr) << name;
    return entry;
}

} // namespace scene_test

// Device layer: loss states, argument checks and the recording form; pixels through OpenGL.
#include "platform/gpu/gfxdev.h"

#include "foundation/log.h"
#include "support/file_bytes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

using namespace gfxdev;

namespace {

std::vector<std::string>& Captured() {
    static std::vector<std::string> lines;
    return lines;
}

struct LogCapture {
    LogCapture() {
        Captured().clear();
        util::Log::Instance().firstHook = [](const char* text) { Captured().emplace_back(text); };
    }
    ~LogCapture() { util::Log::Instance().firstHook = nullptr; }
    bool Contains(const std::string& piece) const {
        for (const auto& l : Captured())
            if (l.find(piece) != std::string::npos)
                return true;
        return false;
    }
};

PresentParams Params(uint32_t w, uint32_t h) {
    PresentParams p;
    p.backBufferWidth = w;
    p.backBufferHeight = h;
    p.backBufferFormat = kFmtX8R8G8B8;
    return p;
}

struct V28 {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// A recording device with a 64x32 back buffer.
class GfxDevRecording : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(
            driver->CreateDevice(0, kDevHal, nullptr, kCreateHardwareVertexProcessing, Params(64, 32), dev),
            kOk);
    }
    std::unique_ptr<Driver> driver = Driver::CreateRecording();
    std::unique_ptr<Device> dev;
};

TEST_F(GfxDevRecording, LossStatesAndResetNamesLiveDefaultObjects) {

    std::unique_ptr<Texture> managed, dynamic;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, kPoolManaged, managed), kOk);
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, kUsageDynamic, kFmtA8R8G8B8, kPoolDefault, dynamic), kOk);
    dynamic->SetLabel("fader texture");

    dev->SimulateDeviceLoss(2);
    EXPECT_EQ(dev->Present(), kErrDeviceLost);
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(dev->Reset(Params(64, 32)), kErrDeviceLost); // still lost: cannot reset yet
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceNotReset);

    {
        LogCapture log;
        EXPECT_EQ(dev->Reset(Params(64, 32)), kErrInvalidCall);
        EXPECT_TRUE(log.Contains("1 default-pool object(s) still alive: fader texture"));
        EXPECT_FALSE(log.Contains("texture 4x4")); // the managed one is not named
    }
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceNotReset);
    dynamic.reset();
    EXPECT_EQ(dev->Reset(Params(80, 40)), kOk);
    EXPECT_EQ(dev->TestCooperativeLevel(), kOk);
    EXPECT_EQ(dev->Present(), kOk);
    Surface* bb = nullptr;
    ASSERT_EQ(dev->GetBackBuffer(bb), kOk);
    EXPECT_EQ(bb->GetDesc().width, 80u);
    // Managed textures survive and can still be locked.
    LockedRect lr;
    EXPECT_EQ(managed->LockRect(0, lr, nullptr, 0), kOk);
    EXPECT_EQ(managed->UnlockRect(0), kOk);
}

// Every kind of draw, once checked: an injected failure refuses it, a lost device drops it quietly, and
// only draws that reach the backend are counted.
TEST_F(GfxDevRecording, DrawsAreCountedOnlyWhenTheyReachTheBackend) {
    ASSERT_EQ(dev->SetVertexShader(kFvfScreenTex1), kOk);
    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
    ASSERT_EQ(dev->CreateVertexBuffer(3 * 28, kUsageWriteOnly, kFvfScreenTex1, kPoolManaged, vb), kOk);
    ASSERT_EQ(dev->CreateIndexBuffer(3 * 2, 0, kFmtIndex16, kPoolManaged, ib), kOk);
    void* p = nullptr;
    const uint16_t idx[3] = {0, 1, 2};
    ASSERT_EQ(ib->Lock(0, 0, p, 0), kOk);
    std::memcpy(p, idx, sizeof idx);
    ASSERT_EQ(ib->Unlock(), kOk);
    ASSERT_EQ(dev->SetStreamSource(0, vb.get(), 28), kOk);
    ASSERT_EQ(dev->SetIndices(ib.get(), 0), kOk);
    const V28 vertices[3] = {};

    const std::function<Result()> draws[] = {
        [&] { return dev->DrawPrimitive(kPtTriangleList, 0, 1); },
        [&] { return dev->DrawIndexedPrimitive(kPtTriangleList, 0, 3, 0, 1); },
        [&] { return dev->DrawPrimitiveUP(kPtTriangleList, 1, vertices, 28); },
        [&] { return dev->DrawIndexedPrimitiveUP(kPtTriangleList, 0, 3, 1, idx, kFmtIndex16, vertices, 28); },
    };
    int expected = 0;
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i](), kOk);
        EXPECT_EQ(dev->DrawCallsSubmitted(), ++expected);
        dev->FailNext(FailOp::Draw);
        EXPECT_EQ(draws[i](), kErrInvalidCall);
        EXPECT_EQ(dev->DrawCallsSubmitted(), expected);
    }
    dev->SimulateDeviceLoss(1);
    EXPECT_EQ(dev->Present(), kErrDeviceLost);
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i](), kOk);
    }
    EXPECT_EQ(dev->DrawCallsSubmitted(), expected);
}

// Textures and system-memory surfaces lock the same areas: the whole picture, or a non-empty part inside it.
TEST_F(GfxDevRecording, LockedAreasLieInsideThePicture) {
    std::unique_ptr<Texture> tex;
    std::unique_ptr<Surface> surface;
    ASSERT_EQ(dev->CreateTexture(8, 4, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
    ASSERT_EQ(dev->CreateImageSurface(8, 4, kFmtA8R8G8B8, surface), kOk);

    const struct {
        Rect rect;
        bool ok;
    } cases[] = {
        {{2, 1, 5, 3}, true},  {{0, 0, 8, 4}, true},  {{-1, 0, 4, 4}, false}, {{0, -1, 4, 4}, false},
        {{0, 0, 9, 4}, false}, {{0, 0, 8, 5}, false}, {{3, 0, 3, 4}, false},  {{0, 2, 8, 1}, false},
    };
    for (const auto& c : cases) {
        const Rect r = c.rect;
        const std::string label = std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                  std::to_string(r.right) + "," + std::to_string(r.bottom);
        LockedRect whole, part;
        ASSERT_EQ(tex->LockRect(0, whole, nullptr, 0), kOk);
        ASSERT_EQ(tex->UnlockRect(0), kOk);
        ASSERT_EQ(tex->LockRect(0, part, &r, 0), c.ok ? kOk : kErrInvalidCall) << label;
        if (c.ok) {
            EXPECT_EQ(part.pitch, 32) << label;
            EXPECT_EQ(static_cast<uint8_t*>(part.bits) - static_cast<uint8_t*>(whole.bits),
                      r.top * 32 + r.left * 4)
                << label;
            ASSERT_EQ(tex->UnlockRect(0), kOk);
        }

        ASSERT_EQ(surface->LockRect(whole, nullptr, 0), kOk);
        ASSERT_EQ(surface->UnlockRect(), kOk);
        ASSERT_EQ(surface->LockRect(part, &r, 0), c.ok ? kOk : kErrInvalidCall) << label;
        if (c.ok) {
            EXPECT_EQ(static_cast<uint8_t*>(part.bits) - static_cast<uint8_t*>(whole.bits),
                      r.top * 32 + r.left * 4)
                << label;
            ASSERT_EQ(surface->UnlockRect(), kOk);
        }
    }
}

// The recording form keeps a texture's pixels itself: a surface copied into it must be there at the next
// lock, as on the real driver.
TEST_F(GfxDevRecording, UpdateTextureCopiesTheSurfacesPixels) {
    std::unique_ptr<Texture> tex;
    std::unique_ptr<Surface> surface;
    ASSERT_EQ(dev->CreateTexture(4, 2, 1, 0, kFmtA8R8G8B8, kPoolDefault, tex), kOk);
    ASSERT_EQ(dev->CreateImageSurface(4, 2, kFmtA8R8G8B8, surface), kOk);
    const uint32_t pixels[8] = {0xFF102030, 0x80405060, 0x00000001, 0xFFFFFFFF,
                                0x7F00FF00, 0xFF0000FF, 0x12345678, 0xFEDCBA98};
    LockedRect rect;
    ASSERT_EQ(surface->LockRect(rect, nullptr, 0), kOk);
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(rect.bits) + y * rect.pitch, pixels + y * 4, 16);
    ASSERT_EQ(surface->UnlockRect(), kOk);

    ASSERT_EQ(dev->UpdateTexture(surface.get(), tex.get()), kOk);
    ASSERT_EQ(tex->LockRect(0, rect, nullptr, kLockReadOnly), kOk);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t got = 0;
            std::memcpy(&got, static_cast<uint8_t*>(rect.bits) + y * rect.pitch + x * 4, 4);
            EXPECT_EQ(got, pixels[y * 4 + x]) << x << "," << y;
        }
    ASSERT_EQ(tex->UnlockRect(0), kOk);
}

// Rows written a strip at a time, in any order, with a lock between them or not: the lock finds every
// row written and zeros wherever none was, and the texture keeps one copy of the picture's size.
TEST_F(GfxDevRecording, RowsWrittenInStripsAreWhereALockFindsThem) {
    constexpr uint32_t kWidth = 3, kHeight = 6;
    struct Strip {
        uint32_t top, count;
        bool lockAfter;
    };
    struct Case {
        const char* name;
        std::vector<Strip> strips;
    } cases[] = {
        {"top down", {{0, 2, false}, {2, 2, false}, {4, 2, false}}},
        {"top down, locked between", {{0, 1, true}, {1, 3, true}, {4, 2, false}}},
        {"the top only", {{0, 2, false}}},
        {"a gap", {{0, 2, false}, {3, 2, false}}},
        {"bottom up", {{4, 2, false}, {2, 2, false}, {0, 2, false}}},
        {"the top again", {{0, 3, false}, {0, 1, false}, {3, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Texture> tex;
        ASSERT_EQ(dev->CreateTexture(kWidth, kHeight, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
        std::vector<uint32_t> expected(size_t(kWidth) * kHeight, 0);
        uint32_t stamp = 0x11000000;
        for (const Strip& strip : c.strips) {
            // A pitch wider than the rows, its padding junk.
            const uint32_t pitch = kWidth * 4 + 4;
            std::vector<uint8_t> rows(size_t(pitch) * strip.count, 0xEE);
            for (uint32_t y = 0; y < strip.count; ++y)
                for (uint32_t x = 0; x < kWidth; ++x) {
                    const uint32_t p = stamp++;
                    std::memcpy(rows.data() + y * pitch + x * 4, &p, 4);
                    expected[(strip.top + y) * kWidth + x] = p;
                }
            ASSERT_EQ(tex->WriteRows(strip.top, strip.count, rows.data(), pitch), kOk);
            LockedRect lr;
            if (strip.lockAfter) {
                ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockReadOnly), kOk);
                ASSERT_EQ(tex->UnlockRect(0), kOk);
            }
        }
        LockedRect lr;
        ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockReadOnly), kOk);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint32_t got = 0;
                std::memcpy(&got, static_cast<const uint8_t*>(lr.bits) + y * lr.pitch + x * 4, 4);
                EXPECT_EQ(got, expected[y * kWidth + x]) << x << "," << y;
            }
        ASSERT_EQ(tex->UnlockRect(0), kOk);
        EXPECT_EQ(tex->CopyBytes(), size_t(kWidth) * kHeight * 4);
    }
}

TEST_F(GfxDevRecording, ArgumentChecks) {
    ASSERT_EQ(dev->SetVertexShader(kFvfScreenTex1), kOk);
    EXPECT_EQ(dev->SetVertexShader(0x999), kErrInvalidCall);

    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
    ASSERT_EQ(
        dev->CreateVertexBuffer(6 * 28, kUsageDynamic | kUsageWriteOnly, kFvfScreenTex1, kPoolDefault, vb),
        kOk);
    ASSERT_EQ(dev->CreateIndexBuffer(6 * 2, kUsageDynamic, kFmtIndex16, kPoolDefault, ib), kOk);
    EXPECT_EQ(dev->DrawPrimitive(kPtTriangleList, 0, 1), kErrInvalidCall); // no stream
    ASSERT_EQ(dev->SetStreamSource(0, vb.get(), 28), kOk);
    EXPECT_EQ(dev->DrawPrimitive(kPtTriangleList, 0, 2), kOk);
    EXPECT_EQ(dev->DrawPrimitive(kPtTriangleList, 1, 2), kErrInvalidCall); // past the end
    EXPECT_EQ(dev->DrawPrimitive(kPtTriangleList, 0, 0), kErrInvalidCall);
    EXPECT_EQ(dev->DrawPrimitive(kPtTriangleFan, 0, 4), kOk);             // 6 vertices
    EXPECT_EQ(dev->DrawPrimitive(kPtTriangleFan, 0, 5), kErrInvalidCall); // would need 7

    void* p = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, p, kLockDiscard), kOk);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 9};
    std::memcpy(p, idx, sizeof idx);
    ASSERT_EQ(ib->Unlock(), kOk);
    ASSERT_EQ(dev->SetIndices(ib.get(), 0), kOk);
    EXPECT_EQ(dev->DrawIndexedPrimitive(kPtTriangleList, 0, 6, 0, 2),
              kErrInvalidCall); // index 9 out of range
    EXPECT_EQ(dev->DrawIndexedPrimitive(kPtTriangleList, 0, 6, 0, 1), kOk);
    EXPECT_EQ(ib->Lock(8, 8, p, 0), kErrInvalidCall);

    EXPECT_EQ(dev->SetTextureStageState(0, kTssColorOp, 0), kErrInvalidCall);
    EXPECT_EQ(dev->Clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0), kErrInvalidCall); // no depth buffer
    std::unique_ptr<Texture> t;
    EXPECT_EQ(dev->CreateTexture(4, 4, 1, kUsageRenderTarget, kFmtA8R8G8B8, kPoolManaged, t),
              kErrInvalidCall);
    EXPECT_EQ(dev->CreateTexture(0, 4, 1, 0, kFmtA8R8G8B8, kPoolManaged, t), kErrInvalidCall);
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, kFmtR8G8B8, kPoolManaged, t), kOk);
    EXPECT_EQ(t->Desc().format, uint32_t(kFmtX8R8G8B8));
    dev->FailNext(FailOp::CreateTexture);
    EXPECT_EQ(dev->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, kPoolManaged, t), kErrOutOfVideoMemory);
    EXPECT_EQ(t, nullptr);
}

TEST(GfxDevRecordingDriver, DriverFailuresAndErrorNames) {
    auto driver = Driver::CreateRecording();
    driver->FailCreateDevice(kCreateHardwareVertexProcessing);
    std::unique_ptr<Device> dev;
    EXPECT_EQ(driver->CreateDevice(0, kDevHal, nullptr, kCreateHardwareVertexProcessing, Params(8, 8), dev),
              kErrNotAvailable);
    EXPECT_EQ(driver->CreateDevice(0, kDevHal, nullptr, kCreateSoftwareVertexProcessing, Params(8, 8), dev),
              kOk);
    EXPECT_STREQ(ErrorString(kErrDeviceLost), "D3DERR_DEVICELOST");
    EXPECT_STREQ(ErrorString(kErrInvalidCall), "D3DERR_INVALIDCALL");
    EXPECT_EQ(ErrorString(0x1234), nullptr);
    EXPECT_EQ(
        driver->CheckDeviceFormat(0, kDevHal, kFmtX8R8G8B8, kUsageRenderTarget, kRtypeSurface, kFmtR5G6B5),
        kOk);
}

TEST(GfxDevUtil, PixelRowsAndBmp) {
    struct Case {
        uint32_t format;
        uint32_t in;
        uint32_t out;
    };
    const Case cases[] = {
        {kFmtA8R8G8B8, 0x80102030, 0x80102030}, {kFmtX8R8G8B8, 0x00102030, 0xFF102030},
        {kFmtR5G6B5, 0xFFFF0000, 0xFFFF0000},   {kFmtA4R4G4B4, 0x88FF0011, 0x88FF0011},
        {kFmtA1R5G5B5, 0x00FFFFFF, 0x00FFFFFF}, {kFmtL8, 0xFF808080, 0xFF808080},
    };
    for (const auto& c : cases) {
        uint8_t row[4] = {};
        uint32_t back = 0;
        ArgbToRow(c.format, &c.in, 1, row);
        RowToArgb(c.format, row, 1, &back);
        EXPECT_EQ(back, c.out) << "format " << c.format;
    }
    const std::vector<uint32_t> px = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000, 0xFF123456};
    const auto bmp = EncodeBmp24(px, 3, 2);
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[28], 24);
    // Bottom row first: (0,1) = 0xFFFFFFFF in BGR order, then padding to 12 bytes.
    EXPECT_EQ(bmp[54], 0xFF);
    EXPECT_EQ(bmp[54 + 6], 0x56);
    EXPECT_EQ(bmp[54 + 12], 0xFF); // top row's first pixel: blue
    EXPECT_EQ(bmp[54 + 13], 0x00);
}

// ---------------------------------------------------------------------------------------------
// OpenGL

class GfxDevGl : public ::testing::Test {
protected:
    static constexpr uint32_t kW = 32, kH = 16;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        driver = Driver::CreateGl();
        if (!driver) {
            if (std::getenv("CI"))
                FAIL() << "no OpenGL context in CI";
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        }
        ASSERT_EQ(
            driver->CreateDevice(0, kDevHal, nullptr, kCreateHardwareVertexProcessing, Params(kW, kH), dev),
            kOk);
        dev->SetVertexShader(kFvfScreenTex1);
        dev->SetRenderState(kRsCullMode, kCullNone);
        dev->SetRenderState(kRsLighting, 0);
        dev->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
        dev->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
        dev->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
    }

    std::vector<uint32_t> Read() {
        Surface* bb = nullptr;
        dev->GetBackBuffer(bb);
        std::vector<uint32_t> px;
        bb->ReadPixels(px);
        return px;
    }

    // A rectangle of whole pixels [x0,x1)x[y0,y1) as two triangles in screen vertices.
    void Rect(float x0, float y0, float x1, float y1, uint32_t color, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1, bool clockwise = true) {
        V28 v[6] = {{x0, y0, 0, 1, color, u0, v0}, {x1, y0, 0, 1, color, u1, v0},
                    {x1, y1, 0, 1, color, u1, v1}, {x0, y0, 0, 1, color, u0, v0},
                    {x1, y1, 0, 1, color, u1, v1}, {x0, y1, 0, 1, color, u0, v1}};
        if (!clockwise) {
            std::swap(v[1], v[2]);
            std::swap(v[4], v[5]);
        }
        ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, v, 28), kOk);
    }

    std::unique_ptr<Driver> driver;
    std::unique_ptr<Device> dev;
};

TEST_F(GfxDevGl, ClearFillsViewportOnly) {
    ASSERT_EQ(dev->Clear(kClearTarget, 0xFF102030, 1.0f, 0), kOk);
    ASSERT_EQ(dev->SetViewport({4, 2, 8, 4, 0.0f, 1.0f}), kOk);
    ASSERT_EQ(dev->Clear(kClearTarget, 0xFFFFFFFF, 1.0f, 0), kOk);
    const auto px = Read();
    EXPECT_EQ(px[0], 0xFF102030u);
    EXPECT_EQ(px[2 * kW + 4], 0xFFFFFFFFu); // viewport's top-left: row 0 is the top
    EXPECT_EQ(px[5 * kW + 11], 0xFFFFFFFFu);
    EXPECT_EQ(px[6 * kW + 11], 0xFF102030u);
    EXPECT_EQ(px[2 * kW + 12], 0xFF102030u);
    EXPECT_EQ(dev->Present(), kOk);
}

TEST_F(GfxDevGl, PointSampledQuadReproducesTextureExactly) {
    // 8x4 texture with distinct texels, drawn 1:1 at (3, 5) with the half-pixel shift.
    std::unique_ptr<Texture> tex;
    ASSERT_EQ(dev->CreateTexture(8, 4, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockDiscard), kOk);
    std::vector<uint32_t> img(32);
    for (uint32_t i = 0; i < 32; ++i)
        img[i] = 0xFF000000u | (i * 7) << 16 | (255 - i * 5) << 8 | (i * 3 + 1);
    for (int y = 0; y < 4; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &img[y * 8], 32);
    ASSERT_EQ(tex->UnlockRect(0), kOk);
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, tex.get());
    for (uint32_t filter : {uint32_t(kTexfPoint), uint32_t(kTexfLinear)}) {
        dev->SetTextureStageState(0, kTssMagFilter, filter);
        dev->SetTextureStageState(0, kTssMinFilter, filter);
        Rect(3 - 0.5f, 5 - 0.5f, 11 - 0.5f, 9 - 0.5f, 0xFFFFFFFF);
        const auto px = Read();
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 8; ++x)
                ASSERT_EQ(px[(5 + y) * kW + 3 + x], img[y * 8 + x]) << x << "," << y << " filter " << filter;
        EXPECT_EQ(px[4 * kW + 3], 0xFF000000u);
        EXPECT_EQ(px[5 * kW + 11], 0xFF000000u);
    }
}

TEST_F(GfxDevGl, WholePixelEdgesFillTheSameRowsAsTopLeftRule) {
    // A rectangle on whole coordinates {0,0,4,H}: D3D fills columns 0-3 and every row.
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    Rect(0, 0, 4, float(kH), 0xFFFFFFFF);
    auto px = Read();
    for (uint32_t y = 0; y < kH; ++y) {
        EXPECT_EQ(px[y * kW + 0], 0xFFFFFFFFu) << y;
        EXPECT_EQ(px[y * kW + 3], 0xFFFFFFFFu) << y;
        EXPECT_EQ(px[y * kW + 4], 0xFF000000u) << y;
    }
}

TEST_F(GfxDevGl, AlphaTestBlendMaskAndCull) {
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    // Alpha test: greater than 2 passes.
    dev->SetRenderState(kRsAlphaTestEnable, 1);
    dev->SetRenderState(kRsAlphaRef, 2);
    dev->SetRenderState(kRsAlphaFunc, kCmpGreater);
    Rect(-0.5f, -0.5f, 1.5f, 0.5f, 0x02FFFFFF); // alpha 2: discarded
    Rect(1.5f, -0.5f, 2.5f, 0.5f, 0x03FFFFFF);  // alpha 3: written (no blending yet)
    dev->SetRenderState(kRsAlphaTestEnable, 0);
    // Blending by source alpha: half of white over black.
    dev->SetRenderState(kRsAlphaBlendEnable, 1);
    dev->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    dev->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    Rect(-0.5f, 0.5f, 0.5f, 1.5f, 0x80FFFFFF);
    // Additive.
    dev->SetRenderState(kRsDestBlend, kBlendOne);
    Rect(0.5f, 0.5f, 1.5f, 1.5f, 0xFF200000);
    Rect(0.5f, 0.5f, 1.5f, 1.5f, 0xFF200000);
    dev->SetRenderState(kRsAlphaBlendEnable, 0);
    // Colour mask: red only.
    dev->SetRenderState(kRsColorWriteEnable, 0x1);
    Rect(-0.5f, 1.5f, 0.5f, 2.5f, 0xFFFFFFFF);
    dev->SetRenderState(kRsColorWriteEnable, 0xF);
    // Culling: CCW culls counter-clockwise (on screen) triangles, CW the clockwise ones.
    dev->SetRenderState(kRsCullMode, kCullCCW);
    Rect(-0.5f, 2.5f, 0.5f, 3.5f, 0xFF00FF00, 0, 0, 1, 1, true);
    Rect(0.5f, 2.5f, 1.5f, 3.5f, 0xFF00FF00, 0, 0, 1, 1, false);
    dev->SetRenderState(kRsCullMode, kCullCW);
    Rect(1.5f, 2.5f, 2.5f, 3.5f, 0xFF0000FF, 0, 0, 1, 1, true);
    Rect(2.5f, 2.5f, 3.5f, 3.5f, 0xFF0000FF, 0, 0, 1, 1, false);
    const auto px = Read();
    EXPECT_EQ(px[0], 0xFF000000u);
    EXPECT_EQ(px[2], 0xFFFFFFFFu);
    const uint32_t half = px[kW] & 0xFF;
    EXPECT_NEAR(int(half), 128, 1);
    EXPECT_EQ(px[kW + 1], 0xFF400000u);
    EXPECT_EQ(px[2 * kW], 0xFFFF0000u);
    EXPECT_EQ(px[3 * kW + 0], 0xFF00FF00u);
    EXPECT_EQ(px[3 * kW + 1], 0xFF000000u);
    EXPECT_EQ(px[3 * kW + 2], 0xFF000000u);
    EXPECT_EQ(px[3 * kW + 3], 0xFF0000FFu);
}

TEST_F(GfxDevGl, StageOperationsAndUnboundWhite) {
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    // Unbound stage 0 under MODULATE samples white: the vertex colour shows.
    Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0xFF336699);
    // SELECTARG1 = TFACTOR.
    dev->SetRenderState(kRsTextureFactor, 0xFF0A0B0C);
    dev->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
    dev->SetTextureStageState(0, kTssColorArg1, kTaTFactor);
    Rect(0.5f, -0.5f, 1.5f, 0.5f, 0xFF336699);
    // Stage 1 blends a second texture by the current alpha.
    std::unique_ptr<Texture> second;
    ASSERT_EQ(dev->CreateTexture(1, 1, 1, 0, kFmtX8R8G8B8, kPoolManaged, second), kOk);
    LockedRect lr;
    ASSERT_EQ(second->LockRect(0, lr, nullptr, 0), kOk);
    *static_cast<uint32_t*>(lr.bits) = 0x00F00000;
    ASSERT_EQ(second->UnlockRect(0), kOk);
    dev->SetTextureStageState(0, kTssColorOp, kTopSelectArg2); // diffuse
    dev->SetTexture(1, second.get());
    dev->SetTextureStageState(1, kTssColorOp, kTopBlendCurrentAlpha);
    dev->SetTextureStageState(1, kTssColorArg1, kTaCurrent);
    dev->SetTextureStageState(1, kTssColorArg2, kTaTexture);
    dev->SetTextureStageState(1, kTssAlphaOp, kTopSelectArg2);
    dev->SetTextureStageState(1, kTssAlphaArg2, kTaTexture);
    Rect(1.5f, -0.5f, 2.5f, 0.5f, 0x00000010); // current alpha 0: all second texture
    Rect(2.5f, -0.5f, 3.5f, 0.5f, 0xFF000010); // current alpha 1: all diffuse
    const auto px = Read();
    EXPECT_EQ(px[0], 0xFF336699u);
    EXPECT_EQ(px[1], 0xFF0A0B0Cu);
    EXPECT_EQ(px[2], 0xFFF00000u);
    EXPECT_EQ(px[3], 0xFF000010u);
}

TEST_F(GfxDevGl, BuffersRenderTargetsTransformsAndScreenshot) {
    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
    ASSERT_EQ(
        dev->CreateVertexBuffer(4 * 28, kUsageDynamic | kUsageWriteOnly, kFvfScreenTex1, kPoolDefault, vb),
        kOk);
    ASSERT_EQ(dev->CreateIndexBuffer(6 * 2, kUsageDynamic | kUsageWriteOnly, kFmtIndex16, kPoolDefault, ib),
              kOk);
    const V28 quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFF0000, 0, 0},
                         {1.5f, -0.5f, 0, 1, 0xFFFF0000, 0, 0},
                         {-0.5f, 1.5f, 0, 1, 0xFFFF0000, 0, 0},
                         {1.5f, 1.5f, 0, 1, 0xFFFF0000, 0, 0}};
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(0, sizeof quad, p, kLockDiscard), kOk);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, sizeof idx, p, kLockDiscard), kOk);
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();

    // Draw into a render-target texture, then that texture onto the back buffer.
    std::unique_ptr<Texture> rt;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, kUsageRenderTarget, kFmtA8R8G8B8, kPoolDefault, rt), kOk);
    Surface* rtSurface = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, rtSurface), kOk);
    ASSERT_EQ(dev->SetRenderTarget(rtSurface), kOk);
    dev->Clear(kClearTarget, 0xFF0000FF, 1.0f, 0);
    dev->SetStreamSource(0, vb.get(), 28);
    dev->SetIndices(ib.get(), 0);
    ASSERT_EQ(dev->DrawIndexedPrimitive(kPtTriangleList, 0, 4, 0, 2), kOk);
    std::vector<uint32_t> rtPixels;
    rtSurface->ReadPixels(rtPixels);
    EXPECT_EQ(rtPixels[0], 0xFFFF0000u);
    EXPECT_EQ(rtPixels[5], 0xFFFF0000u);
    EXPECT_EQ(rtPixels[2], 0xFF0000FFu);
    Surface* bb = nullptr;
    dev->GetBackBuffer(bb);
    ASSERT_EQ(dev->SetRenderTarget(bb), kOk);
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);

    // A 3D quad through an orthographic projection covering the viewport: one pixel per unit.
    dev->SetVertexShader(kFvfWorldTex1);
    const float proj[16] = {2.0f / kW, 0, 0, 0, 0, 2.0f / kH, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    dev->SetTransform(kTsProjection, proj);
    struct V24 {
        float x, y, z;
        uint32_t c;
        float u, v;
    };
    // y up in world space: world (0..2, 0..2) is the bottom-left 2x2 block on screen.
    const V24 tri[6] = {{0, 0, 0.5f, 0xFF00FF00, 0, 0}, {2, 0, 0.5f, 0xFF00FF00, 0, 0},
                        {2, 2, 0.5f, 0xFF00FF00, 0, 0}, {0, 0, 0.5f, 0xFF00FF00, 0, 0},
                        {2, 2, 0.5f, 0xFF00FF00, 0, 0}, {0, 2, 0.5f, 0xFF00FF00, 0, 0}};
    ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, tri, 24), kOk);
    dev->SetVertexShader(kFvfScreenTex1);
    dev->SetTexture(0, rt.get());
    Rect(9.5f, -0.5f, 13.5f, 3.5f, 0xFFFFFFFF);
    auto px = Read();
    EXPECT_EQ(px[(kH - 1) * kW + 0], 0xFF00FF00u);
    EXPECT_EQ(px[(kH - 2) * kW + 1], 0xFF00FF00u);
    EXPECT_EQ(px[(kH - 3) * kW + 0], 0xFF000000u);
    EXPECT_EQ(px[(kH - 1) * kW + 2], 0xFF000000u);
    EXPECT_EQ(px[10], 0xFFFF0000u);
    EXPECT_EQ(px[12], 0xFF0000FFu);

    // Screenshot: read back into system memory, half size, then a BMP file.
    std::unique_ptr<Surface> half;
    ASSERT_EQ(dev->CreateImageSurface(kW / 2, kH / 2, kFmtX8R8G8B8, half), kOk);
    ASSERT_EQ(LoadSurfaceFromSurface(half.get(), bb, kFilterBox, 0), kOk);
    std::vector<uint32_t> hp;
    half->ReadPixels(hp);
    EXPECT_EQ(hp[5], 0xFFFF0000u); // back-buffer pixels (10,0),(11,0),(10,1),(11,1)
    const std::string path = std::string(ENGINE_BINARY_DIR) + "/gfxdev_shot.bmp";
    ASSERT_EQ(SaveSurfaceToFile(path, kFileBmp, bb), kOk);
    const std::vector<char> bytes = testsupport::FileBytes<std::vector<char>>(path);
    EXPECT_EQ(bytes.size(), 54u + kW * 3 * kH);
    std::remove(path.c_str());

    // The render target is a default-pool object: a reset refuses until it is gone.
    dev->SimulateDeviceLoss(0);
    EXPECT_EQ(dev->Reset(Params(kW, kH)), kErrInvalidCall);
    rt.reset();
    vb.reset();
    ib.reset();
    EXPECT_EQ(dev->Reset(Params(kW * 2, kH)), kOk);
    EXPECT_EQ(dev->Clear(kClearTarget, 0xFF00FF00, 1.0f, 0), kOk);
    px = Read();
    ASSERT_EQ(px.size(), size_t(kW * 2 * kH));
    EXPECT_EQ(px.back(), 0xFF00FF00u);
}

TEST_F(GfxDevGl, BatchedDrawsSeeTheTextureAsItWasWhenDrawn) {
    // Consecutive draws are batched; changing a texture in between must not change the earlier draw.
    std::unique_ptr<Texture> tex;
    ASSERT_EQ(dev->CreateTexture(1, 1, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
    auto fill = [&](uint32_t argb) {
        LockedRect lr;
        ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockDiscard), kOk);
        *static_cast<uint32_t*>(lr.bits) = argb;
        ASSERT_EQ(tex->UnlockRect(0), kOk);
    };
    fill(0xFFFF0000);
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, tex.get());
    Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);
    Rect(0.5f, -0.5f, 1.5f, 0.5f, 0xFFFFFFFF);
    fill(0xFF00FF00);
    Rect(1.5f, -0.5f, 2.5f, 0.5f, 0xFFFFFFFF);
    const auto px = Read();
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFFFF0000u);
    EXPECT_EQ(px[2], 0xFF00FF00u);
    EXPECT_EQ(dev->DrawCallsSubmitted(), 3);
}

TEST_F(GfxDevGl, ATextureDestroyedWhileSetIsUnsetAndTheNextDrawSamplesWhite) {
    std::unique_ptr<Texture> tex;
    ASSERT_EQ(dev->CreateTexture(1, 1, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockDiscard), kOk);
    *static_cast<uint32_t*>(lr.bits) = 0xFFFF0000;
    ASSERT_EQ(tex->UnlockRect(0), kOk);
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, tex.get());
    dev->SetTexture(1, tex.get());
    Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFFFFFF);
    tex.reset();
    EXPECT_EQ(dev->GetTexture(0), nullptr);
    EXPECT_EQ(dev->GetTexture(1), nullptr);
    // The draw still pending when the texture went was sent with it; the next samples white.
    Rect(0.5f, -0.5f, 1.5f, 0.5f, 0xFF336699);
    const auto px = Read();
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF336699u);
}

// Quads in either order the engine's builders give their six vertices (pictures: (a, b, c), (d, c, b);
// thick lines: (a, b, c), (a, d, b)), alone, several to a draw, and both orders in one draw (also where
// the draw's first quad goes on in the batch's order and the next breaks it), each fill exactly their
// own pixels.
TEST_F(GfxDevGl, QuadsInEitherBuildersOrderFillExactlyTheirPixels) {
    struct Box {
        float x0, y0, x1, y1;
        uint32_t color;
    };
    const Box boxes[] = {
        {0, 0, 5, 4, 0xFF0000FF},     {6, 1, 13, 9, 0xFF00FF00},    {14, 0, 16, 16, 0xFFFF0000},
        {17, 3, 25, 7, 0xFF808080},   {26, 10, 32, 16, 0xFFFFFF00}, {2, 10, 12, 15, 0xFF00FFFF},
        {17, 8, 21, 12, 0xFF4080C0},  {21, 8, 25, 12, 0xFFC08040},  {17, 12, 21, 16, 0xFF20A020},
        {21, 12, 25, 16, 0xFFA020A0}, {26, 0, 32, 9, 0xFF102030},   {0, 5, 5, 9, 0xFF605040}};
    auto build = [](const Box& b, bool line, V28* out) {
        const V28 tl{b.x0, b.y0, 0, 1, b.color, 0, 0}, tr{b.x1, b.y0, 0, 1, b.color, 0, 0},
            br{b.x1, b.y1, 0, 1, b.color, 0, 0}, bl{b.x0, b.y1, 0, 1, b.color, 0, 0};
        const V28 picture[6] = {bl, tl, br, tr, br, tl};
        const V28 thick[6] = {tl, br, tr, tl, bl, br};
        std::memcpy(out, line ? thick : picture, sizeof picture);
    };
    struct Draw {
        int first, count;
        unsigned lines; // bit k: the draw's box k in the thick-line order
    };
    const Draw draws[] = {{0, 1, 1}, {1, 2, 3}, {3, 1, 0}, {4, 2, 1},
                          {6, 2, 2}, {8, 1, 1}, {9, 2, 1}, {11, 1, 0}};
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    for (const Draw& d : draws) {
        V28 v[12];
        for (int k = 0; k < d.count; ++k)
            build(boxes[d.first + k], (d.lines >> k & 1) != 0, &v[k * 6]);
        ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, uint32_t(d.count) * 2, v, 28), kOk);
    }
    const auto px = Read();
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            uint32_t want = 0xFF000000u;
            for (const Box& b : boxes)
                if (float(x) >= b.x0 && float(x) < b.x1 && float(y) >= b.y0 && float(y) < b.y1)
                    want = b.color;
            ASSERT_EQ(px[y * kW + x], want) << "pixel " << x << ", " << y;
        }
}

// Draws from memory stream through buffers kept across frames. Made tiny here, they wrap many times
// within one frame, grow for a draw bigger than themselves and stay usable across a reset; every
// quad must still land with its own colour.
TEST_F(GfxDevGl, StreamBuffersWrapGrowAndOutliveAReset) {
    auto color = [](int i) {
        return 0xFF000000u | uint32_t(i * 40 + 7) << 16 | uint32_t(255 - i * 9) << 8 | 0x55;
    };
    auto pixel = [](int i) { return float(i % int(kW)); };
    auto row = [](int i) { return float(i / int(kW)); };
    auto quad = [&](int i, V28* v) {
        const float x = pixel(i) - 0.5f, y = row(i) - 0.5f;
        const V28 q[6] = {{x, y, 0, 1, color(i), 0, 0},         {x + 1, y, 0, 1, color(i), 0, 0},
                          {x + 1, y + 1, 0, 1, color(i), 0, 0}, {x, y, 0, 1, color(i), 0, 0},
                          {x + 1, y + 1, 0, 1, color(i), 0, 0}, {x, y + 1, 0, 1, color(i), 0, 0}};
        std::memcpy(v, q, sizeof q);
    };
    enum class Way {
        Batched,
        FlushedEach,
        OneBigDraw,
        Strips,
        IndexedFromMemory,
        Quads,
        QuadsAmongTriangles,
        Lines,
        LinesAmongQuads
    };
    // Corners in the order the engine's quad builders give them: (left bottom, left top, right bottom),
    // (right top, right bottom, left top).
    auto engineOrder = [](const V28* q, V28* out) {
        const V28 e[6] = {q[5], q[0], q[2], q[1], q[2], q[0]};
        std::memcpy(out, e, sizeof e);
    };
    // The thick-line builder's order: (a, b, c), (a, d, b), here split along the other diagonal.
    auto lineOrder = [](const V28* q, V28* out) {
        const V28 e[6] = {q[0], q[2], q[1], q[0], q[5], q[2]};
        std::memcpy(out, e, sizeof e);
    };
    // Each quad in the given order one at a time, then all in one draw bigger than the buffer.
    auto oneByOneThenAll = [&](const std::vector<V28>& all, auto order) {
        const size_t count = all.size() / 6;
        for (size_t i = 0; i < count; ++i) {
            V28 e[6];
            order(&all[i * 6], e);
            ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, e, 28), kOk);
        }
        std::vector<V28> many(all.size());
        for (size_t i = 0; i < count; ++i)
            order(&all[i * 6], &many[i * 6]);
        ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, uint32_t(count) * 2, many.data(), 28), kOk);
    };
    auto drawAll = [&](Way way, int count) {
        std::vector<V28> all(size_t(count) * 6);
        for (int i = 0; i < count; ++i)
            quad(i, &all[size_t(i) * 6]);
        switch (way) {
        case Way::Quads:
            oneByOneThenAll(all, engineOrder);
            break;
        case Way::QuadsAmongTriangles: // quads, a pair of quads in one draw, and plain triangles by turns
            for (int i = 0; i < count;) {
                V28 e[12];
                const int n = i % 3 == 2 && i + 1 < count ? 2 : 1;
                for (int k = 0; k < n; ++k)
                    if (i % 3 == 0)
                        std::memcpy(&e[k * 6], &all[size_t(i + k) * 6], sizeof(V28) * 6);
                    else
                        engineOrder(&all[size_t(i + k) * 6], &e[k * 6]);
                ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, uint32_t(n) * 2, e, 28), kOk);
                i += n;
            }
            break;
        case Way::Lines:
            oneByOneThenAll(all, lineOrder);
            break;
        case Way::LinesAmongQuads: // by turns: a line, a quad, two lines, a quad and a line in one draw
            for (int i = 0, turn = 0; i < count; ++turn) {
                V28 e[12];
                const int kind = turn % 4;
                const int n = kind >= 2 && i + 1 < count ? 2 : 1;
                for (int k = 0; k < n; ++k)
                    if (kind == 1 || (kind == 3 && k == 0))
                        engineOrder(&all[size_t(i + k) * 6], &e[k * 6]);
                    else
                        lineOrder(&all[size_t(i + k) * 6], &e[k * 6]);
                ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, uint32_t(n) * 2, e, 28), kOk);
                i += n;
            }
            break;
        case Way::Batched:
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, &all[size_t(i) * 6], 28), kOk);
            break;
        case Way::FlushedEach: // a state change between draws sends each on its own
            for (int i = 0; i < count; ++i) {
                dev->SetRenderState(kRsTextureFactor, 0xFF000000u | uint32_t(i));
                ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, &all[size_t(i) * 6], 28), kOk);
            }
            break;
        case Way::OneBigDraw:
            ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, uint32_t(count) * 2, all.data(), 28), kOk);
            break;
        case Way::Strips:
            for (int i = 0; i < count; ++i) {
                const V28* q = &all[size_t(i) * 6];
                const V28 strip[4] = {q[0], q[1], q[5], q[2]};
                ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleStrip, 2, strip, 28), kOk);
            }
            break;
        case Way::IndexedFromMemory:
            for (int i = 0; i < count; ++i) {
                const V28* q = &all[size_t(i) * 6];
                // Unused vertices in front, as many as the quad's number makes them, so that the
                // drawn ones do not start the data and each draw's indices differ.
                const uint16_t f = uint16_t(i % 3 + 1);
                V28 verts[7] = {q[0], q[0], q[0], q[0], q[0], q[0], q[0]};
                verts[f + 1] = q[1];
                verts[f + 2] = q[2];
                verts[f + 3] = q[5];
                const uint16_t idx[6] = {f, uint16_t(f + 1), uint16_t(f + 2),
                                         f, uint16_t(f + 2), uint16_t(f + 3)};
                ASSERT_EQ(dev->DrawIndexedPrimitiveUP(kPtTriangleList, f, 4, 2, idx, kFmtIndex16, verts, 28),
                          kOk);
            }
            break;
        }
    };
    auto check = [&](int count, const char* what) {
        const auto px = Read();
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(px[size_t(row(i)) * kW + size_t(pixel(i))], color(i)) << what << ", quad " << i;
        EXPECT_EQ(px[size_t(row(count)) * kW + size_t(pixel(count))], 0xFF000000u) << what;
    };

    // 200 bytes hold one quad (168 bytes) at a time, so nearly every draw wraps.
    dev->SetStreamBufferSize(200);
    const int count = 3 * int(kW) - 5;
    const std::pair<Way, const char*> ways[] = {{Way::Batched, "batched"},
                                                {Way::FlushedEach, "flushed each"},
                                                {Way::OneBigDraw, "one draw bigger than the buffer"},
                                                {Way::Strips, "strips"},
                                                {Way::IndexedFromMemory, "indexed from memory"},
                                                {Way::Quads, "quads"},
                                                {Way::QuadsAmongTriangles, "quads among triangles"},
                                                {Way::Lines, "thick lines"},
                                                {Way::LinesAmongQuads, "thick lines among quads"}};
    for (const auto& [way, what] : ways) {
        dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        drawAll(way, count);
        check(count, what);
    }

    // Lost and reset with the buffers in use: drawing goes on through them.
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    drawAll(Way::Batched, 10);
    dev->SimulateDeviceLoss(0);
    ASSERT_EQ(dev->Reset(Params(kW, kH)), kOk);
    for (const auto& [way, what] : ways) {
        dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        drawAll(way, count);
        check(count, what);
    }
}

// The stream buffers start small and grow as frames need them. Frames of
// many more quads than they first hold, in each of the quad orders and in one draw, over a few
// presented frames: every pixel ends with the last quad drawn on it, so nothing of a batch is lost.
TEST_F(GfxDevGl, FramesLargerThanTheFirstStreamBufferDrawWhole) {
    constexpr int kQuads = 12000; // 2 MB of vertices: more than the first buffer holds
    constexpr int kPixels = int(kW * kH);
    auto color = [](int i) { return 0xFF000000u | (uint32_t(i) * 2654435761u >> 8); };
    // Quad i covers pixel i % kPixels; picture order (a, b, c), (d, c, b) or thick-line (a, b, c), (a, d, b).
    auto quad = [&](int i, bool line, V28* out) {
        const float x = float(i % kPixels % int(kW)) - 0.5f, y = float(i % kPixels / int(kW)) - 0.5f;
        const V28 lt{x, y, 0, 1, color(i), 0, 0}, rt{x + 1, y, 0, 1, color(i), 0, 0};
        const V28 rb{x + 1, y + 1, 0, 1, color(i), 0, 0}, lb{x, y + 1, 0, 1, color(i), 0, 0};
        const V28 picture[6] = {lb, lt, rb, rt, rb, lt};
        const V28 thick[6] = {lt, rb, rt, lt, lb, rb};
        std::memcpy(out, line ? thick : picture, sizeof picture);
    };
    enum class Way { Pictures, Lines, ByTurns, OneDrawOfPictures, OneDrawOfLines };
    const std::pair<Way, const char*> ways[] = {{Way::Pictures, "pictures one by one"},
                                                {Way::Lines, "thick lines one by one"},
                                                {Way::ByTurns, "pictures and lines by turns"},
                                                {Way::OneDrawOfPictures, "pictures in one draw"},
                                                {Way::OneDrawOfLines, "thick lines in one draw"}};
    std::vector<V28> all(size_t(kQuads) * 6);
    for (int frame = 0; frame < 2; ++frame)
        for (const auto& [way, what] : ways) {
            dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
            for (int i = 0; i < kQuads; ++i)
                quad(i,
                     way == Way::Lines || way == Way::OneDrawOfLines || (way == Way::ByTurns && i % 3 == 0),
                     &all[size_t(i) * 6]);
            if (way == Way::OneDrawOfPictures || way == Way::OneDrawOfLines)
                ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, kQuads * 2, all.data(), 28), kOk);
            else
                for (int i = 0; i < kQuads; ++i)
                    ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, &all[size_t(i) * 6], 28), kOk);
            const auto px = Read();
            for (int p = 0; p < kPixels; ++p)
                ASSERT_EQ(px[size_t(p)], color(kQuads - kPixels + (p - kQuads % kPixels + kPixels) % kPixels))
                    << what << ", frame " << frame << ", pixel " << p;
            ASSERT_EQ(dev->Present(), kOk);
        }
}

// A buffer takes memory as far as it is written or drawn from. Written in parts far apart, drawn
// between the writes, in the driver (strips, indexed) and through the batches: each part draws as
// written, and what was never written reads as zero.
TEST_F(GfxDevGl, BuffersWrittenInPartsDrawEachPart) {
    constexpr uint32_t kVertices = 4096;
    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
    ASSERT_EQ(dev->CreateVertexBuffer(kVertices * 28, kUsageDynamic | kUsageWriteOnly, kFvfScreenTex1,
                                      kPoolDefault, vb),
              kOk);
    ASSERT_EQ(
        dev->CreateIndexBuffer(kVertices * 2, kUsageDynamic | kUsageWriteOnly, kFmtIndex16, kPoolDefault, ib),
        kOk);
    // A one-pixel square at (x, 0) as a strip: left top, right top, left bottom, right bottom.
    auto write = [&](uint32_t at, float x, uint32_t c) {
        const V28 strip[4] = {{x - 0.5f, -0.5f, 0, 1, c, 0, 0},
                              {x + 0.5f, -0.5f, 0, 1, c, 0, 0},
                              {x - 0.5f, 0.5f, 0, 1, c, 0, 0},
                              {x + 0.5f, 0.5f, 0, 1, c, 0, 0}};
        void* p = nullptr;
        ASSERT_EQ(vb->Lock(at * 28, sizeof strip, p, 0), kOk);
        std::memcpy(p, strip, sizeof strip);
        vb->Unlock();
    };
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    dev->SetStreamSource(0, vb.get(), 28);
    dev->SetIndices(ib.get(), 0);
    write(0, 0, 0xFFFF0000);
    EXPECT_LT(vb->Contents().size(), vb->GetSize());
    ASSERT_EQ(dev->DrawPrimitive(kPtTriangleStrip, 0, 2), kOk);
    write(3000, 1, 0xFF00FF00);
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(dev->DrawPrimitive(kPtTriangleStrip, 3000, 2), kOk);
    ASSERT_EQ(dev->DrawPrimitive(kPtTriangleStrip, 0, 2), kOk); // the first part outlived the growth
    // Indexed, from a part of the index buffer far from its front.
    write(1000, 2, 0xFF0000FF);
    const uint16_t idx[6] = {1000, 1001, 1002, 1002, 1001, 1003};
    void* p = nullptr;
    ASSERT_EQ(ib->Lock(3000 * 2, sizeof idx, p, 0), kOk);
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    ASSERT_EQ(dev->DrawIndexedPrimitive(kPtTriangleList, 1000, 4, 3000, 2), kOk);
    // Beyond all that was written: zero corners, a nothing at the origin.
    ASSERT_EQ(dev->DrawPrimitive(kPtTriangleStrip, 3500, 2), kOk);
    // A triangle list through the batches, from the back of the buffer.
    const uint32_t last = kVertices - 6;
    const V28 tri[6] = {{2.5f, -0.5f, 0, 1, 0xFFFFFF00, 0, 0}, {3.5f, -0.5f, 0, 1, 0xFFFFFF00, 0, 0},
                        {2.5f, 0.5f, 0, 1, 0xFFFFFF00, 0, 0},  {2.5f, 0.5f, 0, 1, 0xFFFFFF00, 0, 0},
                        {3.5f, -0.5f, 0, 1, 0xFFFFFF00, 0, 0}, {3.5f, 0.5f, 0, 1, 0xFFFFFF00, 0, 0}};
    ASSERT_EQ(vb->Lock(last * 28, sizeof tri, p, 0), kOk);
    std::memcpy(p, tri, sizeof tri);
    vb->Unlock();
    ASSERT_EQ(dev->DrawPrimitive(kPtTriangleList, last, 2), kOk);
    const auto px = Read();
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF00FF00u);
    EXPECT_EQ(px[2], 0xFF0000FFu);
    EXPECT_EQ(px[3], 0xFFFFFF00u);
    EXPECT_EQ(px[4], 0xFF000000u);
    EXPECT_EQ(px[kW], 0xFF000000u);
}

// Rows written straight into a texture with their own pitch: padded rows, a pitch that is no whole
// number of pixels, odd widths, part of the rows. Read back by a lock and drawn, byte for byte.
// A software driver takes a frame's binned triangles from the heap in 64 KiB blocks and frees them when
// the frame is drawn. Freed, they stay in the process for the next frame instead of going back to the
// system and being faulted in again.
TEST_F(GfxDevGl, BlocksFreedAfterAFrameStayInTheProcess) {
#if defined(ENGINE_ASAN) || defined(ENGINE_TSAN)
    GTEST_SKIP() << "the sanitizers' allocators keep heaps of their own";
#else
    // 32 MiB, a frame of many small triangles, beyond what the heap holds free already (an earlier
    // large frame leaves its blocks there): the heap has to grow for them.
    constexpr size_t kBlock = 64 << 10;
    const size_t blockCount = (mallinfo2().fordblks + (32u << 20)) / kBlock;
    const size_t before = mallinfo2().arena;
    std::vector<void*> blocks;
    for (size_t i = 0; i < blockCount; ++i) {
        blocks.push_back(std::malloc(kBlock));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), int(i), kBlock);
    }
    const size_t peak = mallinfo2().arena;
    for (void* block : blocks)
        std::free(block);
    const size_t after = mallinfo2().arena;
    EXPECT_GE(peak, before + (16u << 20));
    EXPECT_GE(after + kBlock * 16, peak);
#endif
}

TEST_F(GfxDevGl, RowsWrittenWithTheirOwnPitchReachTheTextureExactly) {
    struct Case {
        uint32_t w, h, format, pad, top, count;
    };
    const Case cases[] = {
        {3, 5, kFmtA8R8G8B8, 4, 0, 5},  // padded rows
        {7, 3, kFmtX8R8G8B8, 2, 0, 3},  // the pitch is no whole number of pixels
        {1, 1, kFmtA8R8G8B8, 0, 0, 1},  // one pixel
        {5, 4, kFmtX8R8G8B8, 12, 1, 2}, // rows in the middle only
        {9, 2, kFmtA8R8G8B8, 0, 1, 1},  // the last row only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " pad " + std::to_string(c.pad));
        std::unique_ptr<Texture> tex;
        ASSERT_EQ(dev->CreateTexture(c.w, c.h, 1, 0, c.format, kPoolManaged, tex), kOk);
        std::vector<uint32_t> expected(size_t(c.w) * c.h, 0);
        if (c.top > 0 || c.count < c.h) {
            // What was there before stays outside the rows written.
            LockedRect lr;
            ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockDiscard), kOk);
            for (uint32_t y = 0; y < c.h; ++y)
                for (uint32_t x = 0; x < c.w; ++x) {
                    expected[y * c.w + x] = 0xFF0000F0u | y << 8 | x;
                    std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &expected[y * c.w + x],
                                4);
                }
            ASSERT_EQ(tex->UnlockRect(0), kOk);
        }
        const uint32_t pitch = c.w * 4 + c.pad;
        std::vector<uint8_t> rows(size_t(pitch) * c.count, 0xEE); // the padding holds junk
        for (uint32_t y = 0; y < c.count; ++y)
            for (uint32_t x = 0; x < c.w; ++x) {
                // Alpha from 0x10 upward: an X8R8G8B8 texture must read and draw it as opaque.
                const uint32_t p =
                    (0x10u + y * 16 + x) << 24 | (x * 29 + 3) << 16 | (y * 71 + 5) << 8 | (x + y * 7);
                std::memcpy(rows.data() + y * pitch + x * 4, &p, 4);
                expected[(c.top + y) * c.w + x] = c.format == kFmtX8R8G8B8 ? p | 0xFF000000u : p;
            }
        ASSERT_EQ(tex->WriteRows(c.top, c.count, rows.data(), pitch), kOk);

        LockedRect lr;
        ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockReadOnly), kOk);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x) {
                uint32_t p;
                std::memcpy(&p, static_cast<const uint8_t*>(lr.bits) + y * lr.pitch + x * 4, 4);
                ASSERT_EQ(p, expected[y * c.w + x]) << x << "," << y;
            }
        ASSERT_EQ(tex->UnlockRect(0), kOk);

        // Drawn 1:1, point sampled, the texture's alpha written as it is.
        dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        dev->SetTexture(0, tex.get());
        dev->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
        Rect(-0.5f, -0.5f, float(c.w) - 0.5f, float(c.h) - 0.5f, 0xFFFFFFFF);
        dev->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
        dev->SetTexture(0, nullptr);
        const auto px = Read();
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x)
                ASSERT_EQ(px[y * kW + x], expected[y * c.w + x] | 0xFF000000u) << "drawn " << x << "," << y;
    }

    // Refused: rows outside the picture, a pitch shorter than a row, a locked texture, a render target.
    std::unique_ptr<Texture> tex, target;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, kUsageRenderTarget, kFmtA8R8G8B8, kPoolDefault, target), kOk);
    const std::vector<uint8_t> rows(64 * 4, 0);
    EXPECT_EQ(tex->WriteRows(3, 2, rows.data(), 16), kErrInvalidCall);
    EXPECT_EQ(tex->WriteRows(4, 1, rows.data(), 16), kErrInvalidCall);
    EXPECT_EQ(tex->WriteRows(0, 0, rows.data(), 16), kErrInvalidCall);
    EXPECT_EQ(tex->WriteRows(0, 4, rows.data(), 15), kErrInvalidCall);
    EXPECT_EQ(tex->WriteRows(0, 4, nullptr, 16), kErrInvalidCall);
    EXPECT_EQ(target->WriteRows(0, 4, rows.data(), 16), kErrInvalidCall);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, 0), kOk);
    EXPECT_EQ(tex->WriteRows(0, 4, rows.data(), 16), kErrInvalidCall);
    EXPECT_EQ(tex->UnlockRect(0), kOk);
}

// The driver keeps a texture's pixels: a lock fills a copy from it and the copy goes at the unlock, so
// that a picture once read (a hit mask, a font's glyphs) holds no second copy of itself. Every later
// lock, a part written in place, a device reset and drawing still find the pixels; a texture written
// every frame keeps its copy for the next lock.
TEST_F(GfxDevGl, TexturesKeepNoCopyOnceUnlockedAndGiveTheirPixelsBackAtEveryLock) {
    constexpr uint32_t w = 5, h = 3;
    struct Case {
        const char* name;
        uint32_t format, usage, pool;
    };
    const Case cases[] = {
        {"A8R8G8B8", kFmtA8R8G8B8, 0, kPoolManaged},
        {"X8R8G8B8", kFmtX8R8G8B8, 0, kPoolManaged},
        {"A4R4G4B4", kFmtA4R4G4B4, 0, kPoolManaged},
        {"dynamic A8R8G8B8", kFmtA8R8G8B8, kUsageDynamic, kPoolDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool dynamic = c.usage & kUsageDynamic;
        const size_t bpp = size_t(BytesPerPixel(c.format));
        std::unique_ptr<Texture> tex;
        ASSERT_EQ(dev->CreateTexture(w, h, 1, c.usage, c.format, c.pool, tex), kOk);
        // Distinct bytes; a picture without alpha is stored opaque, as it reads back.
        std::vector<uint8_t> expected(w * h * bpp);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = c.format == kFmtX8R8G8B8 && i % 4 == 3 ? 0xFF : uint8_t(i * 37 + 11);
        auto lockAndCompare = [&](const char* when) {
            LockedRect lr;
            ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockReadOnly), kOk) << when;
            for (uint32_t y = 0; y < h; ++y)
                ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &expected[y * w * bpp],
                                      w * bpp),
                          0)
                    << when << ", row " << y;
            ASSERT_EQ(tex->UnlockRect(0), kOk);
            EXPECT_EQ(tex->CopyBytes() != 0, dynamic) << when;
        };

        LockedRect lr;
        ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockDiscard), kOk);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &expected[y * w * bpp], w * bpp);
        ASSERT_EQ(tex->UnlockRect(0), kOk);
        EXPECT_EQ(tex->CopyBytes() != 0, dynamic);
        lockAndCompare("read after writing");
        lockAndCompare("read a second time");

        // Part of the picture written in place: the rest must come back from the driver, not as zeros.
        const gfxdev::Rect part{1, 1, 3, 2};
        ASSERT_EQ(tex->LockRect(0, lr, &part, 0), kOk);
        for (int32_t x = part.left; x < part.right; ++x)
            for (size_t b = 0; b < bpp; ++b) {
                uint8_t& byte = expected[(size_t(part.top) * w + size_t(x)) * bpp + b];
                byte = c.format == kFmtX8R8G8B8 && b == 3 ? 0xFF : uint8_t(~byte);
                static_cast<uint8_t*>(lr.bits)[size_t(x - part.left) * bpp + b] = byte;
            }
        ASSERT_EQ(tex->UnlockRect(0), kOk);
        lockAndCompare("read after writing a part");

        if (c.pool != kPoolManaged)
            continue;
        // A managed texture outlives a reset with its pixels, and draws them.
        dev->SimulateDeviceLoss(0);
        ASSERT_EQ(dev->TestCooperativeLevel(), kErrDeviceNotReset);
        ASSERT_EQ(dev->Reset(Params(kW, kH)), kOk);
        lockAndCompare("read after a reset");
        if (bpp != 4)
            continue;
        dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        dev->SetTexture(0, tex.get());
        Rect(-0.5f, -0.5f, float(w) - 0.5f, float(h) - 0.5f, 0xFFFFFFFF);
        dev->SetTexture(0, nullptr);
        const auto px = Read();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t texel;
                std::memcpy(&texel, &expected[(y * w + x) * 4], 4);
                ASSERT_EQ(px[y * kW + x] & 0xFFFFFFu, texel & 0xFFFFFFu) << "drawn " << x << "," << y;
            }
    }
}

TEST_F(GfxDevGl, AWorkerThreadDrawsWhileTheMainThreadWaits) {
    dev->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
    dev->ReleaseCurrent();
    bool drawn = false;
    std::thread worker([&] {
        if (!dev->MakeCurrent())
            return;
        dev->Clear(kClearTarget, 0xFF204060, 1.0f, 0);
        drawn = dev->Present() == kOk;
        dev->ReleaseCurrent();
    });
    worker.join();
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(dev->MakeCurrent());
    EXPECT_EQ(Read()[0], 0xFF204060u);
}

TEST_F(GfxDevGl, AFullScreenWindowThatLosesItsSurfaceLosesTheDevice) {
    SDL_Window* window = SDL_CreateWindow("loss", 0, 0, int(kW), int(kH), SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    dev.reset(); // one device per driver
    PresentParams p = Params(kW, kH);
    p.windowed = false;
    p.presentationInterval = 1;
    p.window = window;
    ASSERT_EQ(driver->CreateDevice(0, kDevHal, window, kCreateHardwareVertexProcessing, p, dev), kOk);
    std::unique_ptr<Texture> target;
    ASSERT_EQ(dev->CreateTexture(8, 8, 1, kUsageRenderTarget, kFmtA8R8G8B8, kPoolDefault, target), kOk);
    target->SetLabel("blur target");
    EXPECT_EQ(dev->TestCooperativeLevel(), kOk);
    EXPECT_EQ(dev->Present(), kOk);

    // Hidden (as when minimised): lost for as long as it stays so; nothing resets it meanwhile.
    SDL_HideWindow(window);
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(dev->Present(), kErrDeviceLost);
    EXPECT_EQ(dev->Reset(p), kErrDeviceLost);
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(dev->Clear(kClearTarget, 0xFF00FF00, 1.0f, 0), kOk); // quietly nothing

    // Back on screen it waits for a reset, which needs the default-pool objects gone first.
    SDL_ShowWindow(window);
    EXPECT_EQ(dev->TestCooperativeLevel(), kErrDeviceNotReset);
    {
        LogCapture log;
        EXPECT_EQ(dev->Reset(p), kErrInvalidCall);
        EXPECT_TRUE(log.Contains("still alive: blur target"));
    }
    target.reset();
    ASSERT_EQ(dev->Reset(p), kOk);
    EXPECT_EQ(dev->TestCooperativeLevel(), kOk);
    EXPECT_EQ(dev->Clear(kClearTarget, 0xFF00FF00, 1.0f, 0), kOk);
    EXPECT_EQ(Read()[0], 0xFF00FF00u);
    EXPECT_EQ(dev->Present(), kOk);

    // A window keeps its surface when hidden.
    p.windowed = true;
    p.presentationInterval = 0;
    ASSERT_EQ(dev->Reset(p), kOk);
    SDL_HideWindow(window);
    EXPECT_EQ(dev->TestCooperativeLevel(), kOk);
    EXPECT_EQ(dev->Present(), kOk);
    dev.reset();
    SDL_DestroyWindow(window);
}

TEST_F(GfxDevGl, RhwBelowOneOnOneSideMapsTheTextureWithPerspective) {
    // A 2x1 texture, black then white, across the whole width. Along a row u is interpolated as
    // (u * rhw) / rhw: with rhw 1 on the left and 3 on the right the change to white comes at a quarter
    // of the width, not at the half; equal rhw on both sides (any value) keeps it at the half.
    std::unique_ptr<Texture> tex;
    ASSERT_EQ(dev->CreateTexture(2, 1, 1, 0, kFmtA8R8G8B8, kPoolManaged, tex), kOk);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, kLockDiscard), kOk);
    const uint32_t texels[2] = {0xFF000000u, 0xFFFFFFFFu};
    std::memcpy(lr.bits, texels, sizeof(texels));
    ASSERT_EQ(tex->UnlockRect(0), kOk);
    dev->SetTexture(0, tex.get());
    dev->SetTextureStageState(0, kTssMagFilter, kTexfPoint);
    dev->SetTextureStageState(0, kTssMinFilter, kTexfPoint);
    struct Case {
        float left, right;
        uint32_t firstWhite;
    };
    for (const Case& c : {Case{1.0f, 1.0f, kW / 2}, Case{0.25f, 0.25f, kW / 2}, Case{1.0f, 3.0f, kW / 4},
                          Case{3.0f, 1.0f, kW * 3 / 4}, Case{0.0f, 0.0f, kW / 2}}) {
        dev->Clear(kClearTarget, 0xFF800000, 1.0f, 0);
        const float x0 = -0.5f, x1 = kW - 0.5f, y0 = -0.5f, y1 = kH - 0.5f;
        V28 v[6] = {{x0, y0, 0, c.left, 0xFFFFFFFF, 0, 0},  {x1, y0, 0, c.right, 0xFFFFFFFF, 1, 0},
                    {x1, y1, 0, c.right, 0xFFFFFFFF, 1, 1}, {x0, y0, 0, c.left, 0xFFFFFFFF, 0, 0},
                    {x1, y1, 0, c.right, 0xFFFFFFFF, 1, 1}, {x0, y1, 0, c.left, 0xFFFFFFFF, 0, 1}};
        ASSERT_EQ(dev->DrawPrimitiveUP(kPtTriangleList, 2, v, 28), kOk);
        const auto px = Read();
        for (uint32_t y : {0u, kH / 2, kH - 1}) {
            // The two ends, and one pixel clear of the change on either side.
            EXPECT_EQ(px[y * kW + 0], 0xFF000000u) << c.left << "/" << c.right << " row " << y;
            EXPECT_EQ(px[y * kW + c.firstWhite - 2], 0xFF000000u) << c.left << "/" << c.right << " row " << y;
            EXPECT_EQ(px[y * kW + c.firstWhite + 1], 0xFFFFFFFFu) << c.left << "/" << c.right << " row " << y;
            EXPECT_EQ(px[y * kW + kW - 1], 0xFFFFFFFFu) << c.left << "/" << c.right << " row " << y;
        }
    }
}

} // namespace

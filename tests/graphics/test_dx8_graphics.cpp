// The renderer on the recording device: creation chain, probe and report, modes, caches, draws, loss.
#include "graphics/dx8_graphics.h"
#include "platform/os/system_info.h"

#include "graphics/screen_border.h"
#include "graphics_test_support.h"
#include "platform/gpu/image_codec.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace graphics_test;
using gfxdev::Device;

namespace {

// Each test gets its own renderer on the recording device from MakeGraphics. A test that needs a
// device calls Start; one that studies Init or CreateDevice makes those calls itself, often after
// changing driverFactory, because the factory is used during Init.
class Dx8 : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen values are global and some tests write margins into them. They are reset
        // before every test and again in TearDown, so an offset set by one test cannot move the
        // picture of the next.
        screen::ResetScreenValues();
        g = MakeGraphics();
    }
    void TearDown() override { screen::ResetScreenValues(); }

    // Init must come before CreateDevice, since it probes the adapter the device is made on.
    // Tracing starts only after creation and the trace is cleared, so a test sees just the calls
    // it causes itself.
    void Start(int w = 1024, int h = 768) {
        ASSERT_TRUE(g->Init());
        ASSERT_TRUE(g->CreateDevice(w, h, false, false));
        g->device->EnableTrace(true);
        g->device->ClearTrace();
    }
    // Counts the trace lines that begin with the prefix; rfind with position 0 matches only at the
    // start. Callers end the prefix with a space, so that "DrawPrimitive " does not also count a
    // longer name such as DrawPrimitiveUP, nor "SetRenderState 19 " a state numbered 190.
    int TraceCount(const std::string& prefix) const {
        const auto& t = g->device->Trace();
        return int(
            std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Compares the whole line, arguments included, unlike the prefix match of TraceCount.
    bool Traced(const std::string& line) const {
        const auto& t = g->device->Trace();
        return std::find(t.begin(), t.end(), line) != t.end();
    }
    std::unique_ptr<Dx8Graphics> g;
};

TEST_F(Dx8, InitProbesAndReports) {
    LogCapture log;
    ASSERT_TRUE(g->Init());
    EXPECT_TRUE(log.Contains("Initializing D3D8"));
    EXPECT_TRUE(log.Contains("System has 1 devices"));
    EXPECT_EQ(log.Count(" - Device supports HAL"), 1);
    EXPECT_TRUE(log.Contains(" - consider graphics card DX8 class."));
    EXPECT_TRUE(log.Contains(" - supports Pow2 textures ONLY : Yes"));
    EXPECT_TRUE(log.Contains(" - Pixel Shader 3.0 supported"));
    EXPECT_TRUE(log.Contains(" - OS Version : Unknown OS"));
    EXPECT_TRUE(log.Contains(" - [1024 x 768 x 32] @ 60(D3DFMT_X8R8G8B8)"));
    EXPECT_TRUE(log.Contains("GfxInfo : [Recording device : ] driver [recording Version 0.1]"));
    EXPECT_TRUE(log.Contains("SysInfo : [Unknown OS : "));
    // The machine's own figures: the memory the kernel counts and the processor's clock.
    os::MemoryFigures memory;
    ASSERT_TRUE(os::ReadMemoryFigures(memory));
    // The expected figure goes through ReportMegabytes, the function ProbeTables pins down,
    // because the report holds the rounded value. Rounding goes up only, so converting it back to
    // bytes can never fall below what the system counted.
    const uint32_t totalMb = ReportMegabytes(memory.totalPhysical);
    EXPECT_GE(uint64_t(totalMb) << 20, memory.totalPhysical);
    EXPECT_TRUE(log.Contains(" - Total Physical RAM\t\t: " + std::to_string(totalMb) + " MB"));
    EXPECT_TRUE(log.Contains("][Total:" + std::to_string(totalMb) + " Free:"));
    const int sysInfo = log.IndexOf("SysInfo : ");
    ASSERT_GE(sysInfo, 0);
    const std::string& line = graphics_test::Lines()[size_t(sysInfo)];
    // The last " @ " in the line is the one in front of the processor clock, so the search runs
    // from the end. Adding 3 skips the separator itself and leaves atoi at the first digit.
    const size_t at = line.rfind(" @ ");
    ASSERT_NE(at, std::string::npos);
    const int mhz = std::atoi(line.c_str() + at + 3); // a clock, not a counter's rate over 1024
    EXPECT_GE(mhz, 0);
    // The machine's clock is not known in advance, so only a plausible range is checked. Zero is
    // allowed.
    EXPECT_LT(mhz, 20000);
    EXPECT_NE(line.find("Mhz ]", at), std::string::npos);
    EXPECT_LT(log.IndexOf("Viable Display Modes"), log.IndexOf(" - [640 x 480"));
    EXPECT_EQ(g->hardwareLevel, 2);
    EXPECT_FALSE(g->colour16);
    EXPECT_EQ(g->displayModes.size(), 3u);
    EXPECT_EQ(g->nativeWidth, 1024u);
    EXPECT_EQ(g->nativeBits, 32u);
    EXPECT_TRUE(util::Log::Instance().decorated);
}

TEST_F(Dx8, ProbeTables) {
    EXPECT_STREQ(OsVersionName(4, 0, 7), "Windows 95");
    EXPECT_STREQ(OsVersionName(5, 1, 512), "Windows XP Home Edition");
    EXPECT_STREQ(OsVersionName(5, 1, 2), "Windows .NET Enterprise Server");
    EXPECT_STREQ(OsVersionName(5, 2, 0), "Unknown OS");
    EXPECT_STREQ(OsVersionName(6, 1, 0), "Windows Vista");
    // The figure is rounded up to a multiple of 16 MB. 1000 MB is 62.5 blocks and becomes 63 * 16
    // = 1008, and 15 MB becomes 16; 512 is already a multiple and stays, as does 0.
    EXPECT_EQ(ReportMegabytes(512ull << 20), 512u);
    EXPECT_EQ(ReportMegabytes(1000ull << 20), 1008u);
    EXPECT_EQ(ReportMegabytes(15ull << 20), 16u);
    EXPECT_EQ(ReportMegabytes(0), 0u);
    // Past 4 GB the figures keep every bit.
    EXPECT_EQ(ReportMegabytes(4096ull << 20), 4096u);
    EXPECT_EQ(ReportMegabytes(24ull << 30), 24576u);
    EXPECT_EQ(ReportMegabytes(24112ull << 20), 24112u);
    // 24112 is exactly 1507 * 16, so a single byte more starts another block and gives 24128. This
    // fails if the size is cut to whole megabytes before it is rounded.
    EXPECT_EQ(ReportMegabytes((24112ull << 20) + 1), 24128u);

    struct Case {
        uint32_t devCaps, pixelShader;
        int level;
    };
    // Level 2 needs both hardware transform and light and a high enough pixel shader version:
    // 0xFFFF0101 reaches it, 0xFFFF0100 stops at 1. Without transform and light the level is 0,
    // however high the shader version, as the third row shows with 0xFFFF0300.
    const Case cases[] = {{gfxdev::kDevCapsHwTransformAndLight, 0xFFFF0101, 2},
                          {gfxdev::kDevCapsHwTransformAndLight, 0xFFFF0100, 1},
                          {0, 0xFFFF0300, 0}};
    for (const auto& c : cases) {
        auto gr = MakeGraphics();
        gr->driverFactory = [c] {
            auto d = gfxdev::Driver::CreateRecording();
            d->Adapters()[0].caps.devCaps = c.devCaps;
            d->Adapters()[0].caps.pixelShaderVersion = c.pixelShader;
            // A largest aspect ratio of 1 means width and height must be equal, which the probe
            // has to report as squareTexturesOnly.
            d->Adapters()[0].caps.maxTextureAspectRatio = 1;
            d->Adapters()[0].modes = {{1024, 768, 60, gfxdev::kFmtR5G6B5}};
            // A second adapter that is the only one rendering in hardware.
            d->Adapters().push_back(d->Adapters()[0]);
            // Cleared only after the copy was pushed, so the copy at index 1 keeps its hardware
            // support and the probe must answer adapter 1.
            d->Adapters()[0].hal = false;
            return d;
        };
        ASSERT_TRUE(gr->Init());
        EXPECT_EQ(gr->hardwareLevel, c.level);
        EXPECT_EQ(gr->adapter, 1u);
        EXPECT_TRUE(gr->squareTexturesOnly);
        EXPECT_TRUE(gr->colour16); // only 16-bit modes
    }
}

TEST_F(Dx8, UnreadableCapsFallBackToSecondAdapterOrGiveUp) {
    g->driverFactory = [] {
        auto d = gfxdev::Driver::CreateRecording();
        d->Adapters()[0].capsReadable = false;
        // The copy is taken after capsReadable was cleared, so both adapters are unreadable and
        // the fallback to the second one fails as well.
        d->Adapters().push_back(d->Adapters()[0]);
        return d;
    };
    int fatal = 0;
    g->fatalNoAdapter = [&] { ++fatal; };
    LogCapture log;
    // Init still answers true here. The failure shows through the fatalNoAdapter callback, which
    // must run exactly once, through the two log entries and through the absent system report. The
    // level ends at 3, which none of the ProbeTables cases gives.
    ASSERT_TRUE(g->Init());
    EXPECT_TRUE(log.Contains("Unable to retrieve graphics card capabilities"));
    EXPECT_TRUE(log.Contains("Can't find a valid adaptor!"));
    EXPECT_EQ(fatal, 1);
    EXPECT_FALSE(log.Contains("SYSTEM INFORMATION"));
    EXPECT_EQ(g->hardwareLevel, 3);
}

TEST_F(Dx8, WidescreenAnd4x3Modes) {
    g->windowState.desktopWidth = 1680;
    g->windowState.desktopHeight = 1050;
    struct Case {
        std::vector<std::pair<uint32_t, uint32_t>> modes;
        bool backBuffer;
        uint32_t w, h;
        bool native;
    };
    // In the first row the desktop's own size is listed and 1280 x 768 is the size chosen, which
    // counts as native. With 1440 x 900 as the alternative the search answers that mode, or for a
    // back buffer 1224 x 768, close to the 16:10 width of 768 * 1.6 = 1228.8. The last row offers
    // only a 3:2 mode, so the desktop size itself comes back.
    const Case cases[] = {
        {{{1280, 720}, {1280, 768}, {1680, 1050}}, false, 1280, 768, true},
        {{{1680, 1050}, {1440, 900}}, false, 1440, 900, false},
        {{{1680, 1050}, {1440, 900}}, true, 1224, 768, false},
        {{{1152, 768}}, true, 1680, 1050, false},
    };
    for (const auto& c : cases) {
        g->displayModes.clear();
        for (auto [w, h] : c.modes)
            g->displayModes.push_back({w, h, 60, gfxdev::kFmtX8R8G8B8});
        LogCapture log;
        uint32_t w = 0, h = 0;
        g->FindWidescreenMode(w, h, c.backBuffer);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(g->windowState.nativeWidescreen, c.native);
        // The entry about the best resolution is written exactly when no native wide mode was
        // found, so one column serves for both checks.
        EXPECT_EQ(log.Contains("Best Widescreen Res : "), !c.native);
    }
    uint32_t w = 0, h = 0;
    // The mode list still holds only 1152 x 768 from the last case, which is not 4:3. The answer
    // is therefore the design size of 1024 x 768 and not a listed mode.
    g->Find4x3Mode(w, h, true);
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 768u);
}

TEST_F(Dx8, CreationFallBackChain) {
    struct Case {
        uint32_t failing;
        bool hwtl;
        bool ok;
        const char* last;
        bool software;
    };
    // Creation tries hardware, then mixed, then software vertex processing. Failing hardware alone
    // still ends in the HWTL message through the mixed device; failing both leads to software. The
    // last row has no transform and light and fails software too, so nothing is left to try and
    // softwareVertexProcessing stays false.
    const Case cases[] = {
        {0, true, true, "Initialized D3D HWTL!", false},
        {gfxdev::kCreateHardwareVertexProcessing, true, true, "Initialized D3D HWTL!", false},
        {gfxdev::kCreateHardwareVertexProcessing | gfxdev::kCreateMixedVertexProcessing, true, true,
         "Initialized D3D Software T&L!", true},
        {0, false, true, "Initialized D3D Software T&L!", true},
        {gfxdev::kCreateSoftwareVertexProcessing, false, false, "Unable to create 3D Device", false},
    };
    for (const auto& c : cases) {
        auto gr = MakeGraphics();
        gr->driverFactory = [c] {
            auto d = gfxdev::Driver::CreateRecording();
            // The argument is a mask of creation flags, and each kind of device whose flag is in
            // it is refused. That lets one case fail several steps of the chain at once.
            d->FailCreateDevice(c.failing);
            // Without the capability bit the hardware and mixed attempts are skipped altogether,
            // which the check for the "full HWTL card" entry confirms.
            if (!c.hwtl)
                d->Adapters()[0].caps.devCaps = 0;
            return d;
        };
        ASSERT_TRUE(gr->Init());
        LogCapture log;
        EXPECT_EQ(gr->CreateDevice(800, 600, false, false), c.ok);
        EXPECT_TRUE(log.Contains(c.last)) << c.last;
        EXPECT_EQ(gr->softwareVertexProcessing, c.software);
        EXPECT_EQ(log.Contains("Trying to initialize full HWTL card"), c.hwtl);
        if (c.ok) {
            EXPECT_TRUE(log.Contains("Init successful with size 800 x 600 windowed!"));
            // The renderer's own width stays at 1024 although an 800 x 600 device was asked for.
            // Only the back buffer takes the requested size.
            EXPECT_EQ(gr->width, 1024);
            EXPECT_EQ(gr->device->GetPresentParams().backBufferWidth, 800u);
            EXPECT_TRUE(gr->IsDeviceReady());
        }
    }
}

TEST_F(Dx8, RenderStateCacheAndMapping) {
    Start();
    g->SetDefaultRenderStates();
    g->device->ClearTrace();
    g->SetRenderState(gfx::kRsSrcBlend, 7);
    g->SetRenderState(gfx::kRsSrcBlend, 7);
    // The first call reaches the device and the second is held back by the cache, as the value has
    // not changed.
    EXPECT_EQ(TraceCount("SetRenderState 19 "), 1);
    // Setting the defaults also moves the cached source blend away from 7. If the cache kept the
    // old value, the next request for 7 would be swallowed and the device would go on with the
    // default.
    g->SetDefaultRenderStates();
    g->device->ClearTrace();
    g->SetRenderState(gfx::kRsSrcBlend, 7);
    EXPECT_EQ(TraceCount("SetRenderState 19 "), 1);

    g->device->ClearTrace();
    g->SetRenderState(gfx::kRsDestBlend, 0); // unknown blend value: source alpha
    g->SetRenderState(gfx::kRsCull, 1);
    // 0x1F has five bits set and only the low four are passed on, giving 15.
    g->SetRenderState(gfx::kRsColorWrite, 0x1F);
    g->SetRenderState(11, 1);   // no such id: nothing at all
    g->SetRenderState(1000, 1); // far out of range: nothing, and no write past the cache
    EXPECT_TRUE(Traced("SetRenderState 20 5"));
    EXPECT_TRUE(Traced("SetRenderState 22 3"));
    EXPECT_TRUE(Traced("SetRenderState 168 15"));
    // Three lines for five calls: this total is what proves that the two unknown ids sent nothing.
    EXPECT_EQ(g->device->Trace().size(), 3u);

    // Additive blend: alpha test, source, destination, in that order.
    g->SetRenderState(gfx::kRsAlphaTest, 1);
    g->device->ClearTrace();
    g->SetAdditiveBlend(true);
    const std::vector<std::string> expected = {"SetRenderState 15 0", "SetRenderState 20 2"};
    EXPECT_EQ(g->device->Trace(), expected); // source blend is already source alpha
}

TEST_F(Dx8, StageCacheDefaultsFilteringStencilTransformViewport) {
    Start();
    g->SetDefaultRenderStates();
    EXPECT_EQ(g->device->GetRenderState(gfxdev::kRsAlphaRef), 2u);
    EXPECT_EQ(g->device->GetRenderState(gfxdev::kRsAlphaFunc), uint32_t(gfxdev::kCmpGreater));
    EXPECT_EQ(g->device->GetTextureStageState(0, gfxdev::kTssMagFilter), uint32_t(gfxdev::kTexfLinear));
    EXPECT_EQ(g->device->GetVertexShader(), gfxdev::kFvfScreenTex1);
    g->device->ClearTrace();
    g->SetStageOp(0, gfx::kColorOp, 12); // 12 is the unset mark: nothing is sent
    EXPECT_TRUE(g->device->Trace().empty());
    g->SetStageOp(2, gfx::kColorOp, 0);
    g->SetStageOp(2, gfx::kColorOp, 0); // stages from 2 are not cached
    // Operation 0 is translated to device code 4, and it is sent twice because the second call
    // finds no cached value to compare with.
    EXPECT_EQ(TraceCount("SetTextureStageState 2 1 4"), 2);
    g->SetStageOp(1, gfx::kMipFilter, 3);
    EXPECT_TRUE(Traced("SetTextureStageState 1 18 2"));
    g->SetStageOp(1, 9, 3); // unknown setting: the colour operation, cached in range
    EXPECT_TRUE(Traced("SetTextureStageState 1 1 2"));
    {
        LogCapture log;
        g->SetStageOp(0, gfx::kColorOp, 6); // operation code 0: refused by the device
        EXPECT_TRUE(log.Contains("Unable to set texture stage because D3DERR_INVALIDCALL"));
    }

    g->device->ClearTrace();
    // The defaults already chose linear filters, so switching them on again is stopped by the
    // stage cache. Switching them off is a real change and sends value 1 for state 16 of stage 0.
    g->SetLinearFiltering(true);
    EXPECT_TRUE(g->device->Trace().empty());
    g->SetLinearFiltering(false);
    EXPECT_EQ(TraceCount("SetTextureStageState 0 16 1"), 1);

    g->device->ClearTrace();
    // The trace pins both the order and the translation. Comparison 3 and reference 1 pass through
    // unchanged, while the stencil operations go out one higher: 0 becomes 1 and 2 becomes 3.
    g->EnableStencil(3, 1, 0xFF, 0, 2, 0);
    const std::vector<std::string> stencil = {
        "SetRenderState 52 1",   "SetRenderState 59 255", "SetRenderState 57 1", "SetRenderState 56 3",
        "SetRenderState 58 255", "SetRenderState 53 1",   "SetRenderState 54 1", "SetRenderState 55 3"};
    EXPECT_EQ(g->device->Trace(), stencil);

    g->device->ClearTrace();
    // The renderer's transform numbers are its own and are mapped to the device's: 11 becomes 2, 0
    // becomes 256 and 4 becomes 17. The trace records the mapped number only, so the matrix
    // contents do not matter here.
    g->SetTransform(11, math::Matrix4{});
    g->SetTransform(0, math::Matrix4{});
    g->SetTransform(4, math::Matrix4{});
    const std::vector<std::string> transforms = {"SetTransform 2", "SetTransform 256", "SetTransform 17"};
    EXPECT_EQ(g->device->Trace(), transforms);

    // Only the renderer's flag is set and the device itself still works. The refusal must
    // therefore come from the flag, before any call reaches the device.
    g->deviceLost = true;
    g->device->ClearTrace();
    EXPECT_FALSE(g->SetViewport({0, 0, 10, 10, 0, 1}));
    EXPECT_TRUE(g->device->Trace().empty());
}

TEST_F(Dx8, DrawsPoolsAndCounters) {
    Start();
    g->SetDefaultRenderStates();
    gfx::Vertex quad[6] = {};
    g->BeginScene();
    // 31 quads use the 30 small buffers in turn, the 31st the first again.
    for (uint32_t i = 0; i < 31; ++i) {
        // The loop counter is stored as the colour, so the contents of a buffer later tell which
        // draw wrote it last.
        for (auto& vertex : quad)
            vertex.color = i;
        g->DrawPrimitive(quad, 6, gfx::kTriangleList);
    }
    // next counts the draws and is not an index, so it reads 31 after 31 quads. Draw 30 (counted
    // from 0) landed on 30 % 30 = 0 and overwrote draw 0, which is why buffer 0 holds colour 30
    // while buffers 1 and 29 keep their own.
    EXPECT_EQ(g->vertexBufferSets[0]->next, 31u);
    auto firstColour = [&](int set, int buffer) {
        gfx::Vertex first;
        std::memcpy(&first, g->vertexBufferSets[set]->buffers[buffer]->native->Contents().data(),
                    sizeof first);
        return first.color;
    };
    EXPECT_EQ(firstColour(0, 0), 30u);
    EXPECT_EQ(firstColour(0, 1), 1u);
    EXPECT_EQ(firstColour(0, 29), 29u);
    EXPECT_EQ(g->vertexBufferSets[1]->next, 0u); // the larger classes were not touched
    // The counter wraps as its remainder would: the buffer of its last value, then the first again.
    auto& small = *g->vertexBufferSets[0];
    small.next = 0xFFFFFFFFu;
    // slot holds the remainder of next, so a test that sets one by hand must set the other too.
    // 0xFFFFFFFF % 30 is 15: buffer 15 is handed out, next wraps to 0, and slot has to follow it
    // to 0 and not step on to 16.
    small.slot = small.next % 30;
    EXPECT_EQ(g->PickVertexBuffer(6), small.buffers[0xFFFFFFFFu % 30].get());
    EXPECT_EQ(small.next, 0u);
    EXPECT_EQ(g->PickVertexBuffer(6), small.buffers[0].get());
    EXPECT_EQ(g->PickVertexBuffer(6), small.buffers[1].get());
    EXPECT_EQ(g->drawCalls, 31);
    // Each quad is 6 / 3 = 2 triangles, so 31 draws make 62. The direct calls to PickVertexBuffer
    // above move the counter of their class but are not draws.
    EXPECT_EQ(g->primitivesDrawn, 62);
    // The upper limit of a class is exclusive: 32 vertices already go to the second class although
    // the small buffers have 32 elements. In the same way 65536 is beyond the largest class, and
    // the answer is null.
    EXPECT_EQ(g->PickVertexBuffer(32), g->vertexBufferSets[1]->buffers[0].get());
    EXPECT_EQ(g->PickVertexBuffer(1024), g->vertexBufferSets[3]->buffers[0].get());
    EXPECT_EQ(g->PickVertexBuffer(65536), nullptr);

    std::vector<gfx::Vertex> many(65536);
    g->drawCalls = 0;
    g->DrawPrimitive(many.data(), 65536, gfx::kTriangleList); // no class holds it: skipped but counted
    g->DrawPrimitive(quad, 0, gfx::kTriangleList);            // nothing at all
    EXPECT_EQ(g->drawCalls, 1);

    // Fans of n vertices are n - 2 triangles; too few vertices draw nothing, quietly.
    LogCapture log;
    g->device->ClearTrace();
    g->DrawPrimitive(quad, 5, gfx::kTriangleFan);
    EXPECT_TRUE(Traced("DrawPrimitive 6 0 3"));
    // One vertex would make 1 - 2 = -1 triangles of a fan and 1 - 1 = 0 lines of a strip. Both are
    // dropped before the device is called; the later count of one DrawPrimitive and the absent
    // error entry confirm it.
    g->DrawPrimitive(quad, 1, gfx::kTriangleFan);
    g->DrawPrimitive(quad, 1, gfx::kLineStrip);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    // The index buffer classes may not exist yet, as nothing indexed has been drawn in this test.
    // An empty list counts as 0, so the check for one more use below holds either way.
    const uint32_t smallIndexNext = g->indexBufferSets.empty() ? 0 : g->indexBufferSets[0]->next;
    const uint32_t smallVertexNext = g->vertexBufferSets[0]->next;
    g->DrawIndexedPrimitive(quad, 4, idx, 6, gfx::kTriangleList);
    EXPECT_TRUE(Traced("DrawIndexedPrimitive 4 0 4 0 2"));
    EXPECT_EQ(g->indexBufferSets[0]->next, smallIndexNext + 1); // both from the 32-element classes
    EXPECT_EQ(g->vertexBufferSets[0]->next, smallVertexNext + 1);
    g->DrawIndexedPrimitive(quad, 4, idx, 0, gfx::kTriangleStrip); // counted, not drawn
    EXPECT_EQ(TraceCount("DrawPrimitive "), 1);
    EXPECT_EQ(TraceCount("DrawIndexedPrimitive "), 1);
    EXPECT_FALSE(log.Contains("Unable to draw array"));

    // Two-texture draw: its stage-1 states, format 0x244, and stage 0 unbound afterwards.
    gfx::Vertex2 two[4] = {};
    g->device->ClearTrace();
    g->DrawIndexedTwoTex(two, 4, idx, 6, gfx::kTriangleList);
    // The stage-1 operation is 16 during the draw and disabled afterwards, so later single-texture
    // draws do not blend in a second texture. The vertices and indices go to the device straight
    // from the caller's memory, without using the buffer classes.
    EXPECT_TRUE(Traced("SetTextureStageState 1 1 16"));
    EXPECT_TRUE(Traced("DrawIndexedPrimitiveUP 4 4 2"));
    EXPECT_TRUE(Traced("SetTexture 0 none"));
    EXPECT_EQ(g->device->GetTextureStageState(1, gfxdev::kTssColorOp), uint32_t(gfxdev::kTopDisable));
    EXPECT_EQ(g->device->GetVertexShader(), gfxdev::kFvfScreenTex2);
    gfx::Vertex3D tri[3] = {};
    g->DrawPrimitive3D(tri, 3, gfx::kTriangleList);
    EXPECT_EQ(g->device->GetVertexShader(), gfxdev::kFvfWorldTex1);

    // A failing device draw is logged, not returned.
    g->SetDefaultRenderStates();
    // The failure applies to the next draw only. DrawPrimitive has no result to return, so the log
    // entry is the only sign of it.
    g->device->FailNext(gfxdev::FailOp::Draw);
    g->DrawPrimitive(quad, 6, gfx::kTriangleList);
    EXPECT_TRUE(log.Contains("Unable to draw array : DX Error: D3DERR_INVALIDCALL"));
}

TEST_F(Dx8, ScreenBordersBarsAndPainter) {
    Start();
    g->SetDefaultRenderStates();
    g->device->ClearTrace();
    g->DrawScreenBorders(); // no margins: nothing
    EXPECT_TRUE(g->device->Trace().empty());

    screen::values.offsetX = 128;
    g->DrawScreenBorders();
    // Two side bars of two triangles each, 12 vertices in all. With no vertical margin the top and
    // bottom bars add nothing.
    EXPECT_TRUE(Traced("DrawPrimitive 4 0 4"));
    const auto& contents = g->vertexBufferSets[0]->buffers[0]->native->Contents();
    gfx::Vertex v[12];
    std::memcpy(v, contents.data(), sizeof v);
    // Vertices 0 to 5 are the left bar, which ends at x = 128 and at the full height of 768.
    // Vertices 6 to 11 are the right bar, from 128 + 1024 = 1152 to 1152 + 128 = 1280.
    EXPECT_EQ(v[2].x, 128.0f);
    EXPECT_EQ(v[2].y, 768.0f);
    EXPECT_EQ(v[6].x, 1152.0f);
    EXPECT_EQ(v[8].x, 1280.0f);
    EXPECT_EQ(v[0].color, 0xFF000000u);

    struct Painter : ScreenBorder {
        bool Setup(const ScreenRect& l, const ScreenRect& r, const ScreenRect& t,
                   const ScreenRect& b) override {
            left = l;
            right = r;
            top = t;
            bottom = b;
            return answer;
        }
        void Render() override { ++renders; }
        ScreenRect left, right, top, bottom;
        bool answer = true;
        int renders = 0;
    } painter;
    g->screenBorder = &painter;
    g->device->ClearTrace();
    g->DrawScreenBorders();
    EXPECT_EQ(painter.renders, 1);
    EXPECT_EQ(painter.right.x, 1152);
    EXPECT_EQ(painter.right.width, 128);
    EXPECT_EQ(painter.top.width, 0);
    EXPECT_TRUE(g->device->Trace().empty());
    painter.answer = false;
    g->DrawScreenBorders();
    EXPECT_EQ(painter.renders, 1);
    EXPECT_EQ(TraceCount("DrawPrimitive "), 1);

    // Bars on both axes: the side bars run the whole screen's height, over the corners.
    screen::values.offsetY = 16;
    g->DrawScreenBorders();
    // The whole screen is 128 + 1024 + 128 = 1280 by 16 + 768 + 16 = 800. The top and bottom bars
    // start at x = 128 and are only 1024 wide, so they do not overlap the side bars; the bottom
    // one starts at 16 + 768 = 784.
    const ScreenRect expected[4] = {
        {0, 0, 128, 800}, {1152, 0, 128, 800}, {128, 0, 1024, 16}, {128, 784, 1024, 16}};
    const ScreenRect* got[4] = {&painter.left, &painter.right, &painter.top, &painter.bottom};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i]->x, expected[i].x) << i;
        EXPECT_EQ(got[i]->y, expected[i].y) << i;
        EXPECT_EQ(got[i]->width, expected[i].width) << i;
        EXPECT_EQ(got[i]->height, expected[i].height) << i;
    }
    // The painter is a local of this test while the renderer lives on in the fixture, so the
    // pointer is taken back before the painter goes out of scope.
    g->screenBorder = nullptr;
}

TEST_F(Dx8, LossAndResetNamesTheForgottenObject) {
    Start();
    g->SetDefaultRenderStates();
    gfx::Vertex quad[6] = {};
    ASSERT_TRUE(g->BeginScene());
    g->DrawPrimitive(quad, 6, gfx::kTriangleList); // makes the default-pool buffer classes
    g->EndScene();
    g->Present();

    g->device->SimulateDeviceLoss(1);
    {
        LogCapture log;
        EXPECT_FALSE(g->BeginScene());
        EXPECT_TRUE(log.Contains("Failed D3D device TestCooperativeLevel!"));
        EXPECT_TRUE(log.Contains("Device Lost!"));
    }
    {
        // Resetting without releasing the buffers first: refused, and the buffer is named.
        LogCapture log;
        // A device refuses a reset while default-pool objects are alive. The log then names the
        // survivor, so whoever forgot to release it can be found.
        EXPECT_FALSE(g->ResetDevice(1024, 768, false));
        EXPECT_TRUE(log.Contains("Unable to reset 3D Device.. try with delay [D3DERR_INVALIDCALL]"));
        EXPECT_TRUE(log.Contains("still alive: DX8VertexBuffer 32 x 28"));
        EXPECT_TRUE(log.Contains("\t\tFailed to reinialize driver!"));
        EXPECT_FALSE(g->IsDeviceReady());
    }
    // While lost, BeginScene resets by itself; with the pools still there it keeps failing.
    EXPECT_FALSE(g->BeginScene());
    // Releasing the buffer classes is what lets the following reset succeed. The usual order after
    // a loss is OnDeviceLost first, then ResetDevice; the classes are made again by the first draw
    // that needs them.
    g->OnDeviceLost();
    EXPECT_TRUE(g->vertexBufferSets.empty());
    {
        LogCapture log;
        EXPECT_TRUE(g->ResetDevice(1024, 768, false));
        EXPECT_FALSE(log.Contains("Unable to reset 3D Device"));
        EXPECT_TRUE(g->IsDeviceReady());
    }
    EXPECT_TRUE(g->BeginScene());
    g->DrawPrimitive(quad, 6, gfx::kTriangleList); // the pools come back
    EXPECT_FALSE(g->vertexBufferSets.empty());
    g->EndScene();

    // Suspended with the flag clear and the device lost: false without a log entry.
    g->device->SimulateDeviceLoss(3);
    g->windowState.suspended = true;
    LogCapture log;
    EXPECT_FALSE(g->BeginScene());
    EXPECT_TRUE(Lines().empty());
    // Present on a lost device tries one reset and still answers true.
    g->device->ClearTrace();
    EXPECT_TRUE(g->Present());
    EXPECT_EQ(TraceCount("Reset "), 1);
}

TEST_F(Dx8, ResetAnswersAndClearFlags) {
    Start();
    // First reset fails, then the device answers "lost": "Device reset!" and true.
    g->device->FailNext(gfxdev::FailOp::Reset);
    g->device->SimulateDeviceLoss(5);
    {
        LogCapture log;
        EXPECT_TRUE(g->ResetDevice(1024, 768, false));
        EXPECT_TRUE(log.Contains("\t\tDevice reset!"));
    }
    // First reset refused while the device waits to be reset: the retry re-initialises it.
    g->device->FailNext(gfxdev::FailOp::Reset);
    // With 0 the device is ready to be reset at once, and FailNext spoils just one attempt. The
    // first Reset therefore fails and the second one goes through.
    g->device->SimulateDeviceLoss(0);
    {
        LogCapture log;
        EXPECT_TRUE(g->ResetDevice(1024, 768, false));
        EXPECT_TRUE(log.Contains("Trying to re-initialize driver"));
        EXPECT_TRUE(log.Contains("\t\tDriver successfully initalized!"));
    }
    g->device->ClearTrace();
    // Target, depth and stencil are all asked for, but the device was made without the last two,
    // so only flag 1 is sent. The next call asks for those two alone; no flag is left and the
    // device is not called.
    g->Clear(0xFF00FF00, 1.0f, 0, true, true, true); // only the target exists
    EXPECT_TRUE(Traced("Clear 1 FF00FF00"));
    g->device->ClearTrace();
    g->Clear(0, 1.0f, 0, false, true, true);
    EXPECT_TRUE(g->device->Trace().empty());
}

TEST_F(Dx8, FirstSceneThatCannotBeginIsResetUpToElevenTimes) {
    struct Case {
        int lostAnswers; // 0: the device waits to be reset; many: it stays lost
        bool ok;
        int tries;
    };
    // A device that only waits for a reset recovers on the first try. One that answers "lost" 1000
    // times outlasts all 11 tries, and CreateDevice then fails.
    for (const Case c : {Case{0, true, 1}, Case{1000, false, 11}}) {
        auto gr = MakeGraphics();
        gr->driverFactory = [c] {
            auto d = gfxdev::Driver::CreateRecording();
            d->LoseNextDevice(c.lostAnswers);
            return d;
        };
        ASSERT_TRUE(gr->Init());
        int waits = 0;
        // Replaces the real pause, so the test does not wait, and counts only pauses of 100 ms.
        // One is expected for each try.
        gr->sleep = [&](int ms) { waits += ms == 100 ? 1 : 0; };
        LogCapture log;
        EXPECT_EQ(gr->CreateDevice(1024, 768, false, false), c.ok);
        EXPECT_EQ(log.Count("First BeginScene failed, try Resetting..."), c.tries);
        EXPECT_EQ(waits, c.tries);
        EXPECT_EQ(log.Contains("Failed to init after resetting device!"), !c.ok);
        if (c.ok) {
            EXPECT_TRUE(gr->IsDeviceReady());
            EXPECT_TRUE(gr->BeginScene());
        }
    }
}

TEST_F(Dx8, BeginSceneWhileFlaggedLostResetsEvenWhenSuspended) {
    Start();
    // Only the flag says "lost"; the device itself is healthy, so the reset succeeds and clears
    // the flag. That is why the second BeginScene answers true although the window is still
    // suspended.
    g->deviceLost = true;
    g->windowState.suspended = true;
    LogCapture log;
    EXPECT_FALSE(g->BeginScene()); // the frame is skipped, the reset happens
    EXPECT_EQ(TraceCount("Reset 1024x768 windowed"), 1);
    EXPECT_TRUE(log.Contains("Setting up windowed parameters"));
    EXPECT_TRUE(g->IsDeviceReady());
    EXPECT_TRUE(g->BeginScene());
}

TEST_F(Dx8, PresentParametersFollowColourDepthAndDesktop) {
    ASSERT_TRUE(g->Init());
    struct Case {
        bool colour16, wideDesktop, nativeWide, fullscreen;
        uint32_t format;
        bool windowed;
        uint32_t interval;
    };
    // The presentation interval follows the mode the device really gets: 1 in full screen, 0 in a
    // window. The third row asks for full screen but ends up windowed, and so has interval 0.
    const Case cases[] = {
        {false, false, false, true, gfxdev::kFmtX8R8G8B8, false, 1},
        {true, false, false, false, gfxdev::kFmtR5G6B5, true, 0},
        // A wide desktop without a native wide mode always gets a windowed device.
        {false, true, false, true, gfxdev::kFmtX8R8G8B8, true, 0},
        {false, true, true, true, gfxdev::kFmtX8R8G8B8, false, 1},
    };
    for (const auto& c : cases) {
        g->colour16 = c.colour16;
        g->windowState.widescreenDesktop = c.wideDesktop;
        g->windowState.nativeWidescreen = c.nativeWide;
        g->BuildPresentParameters(1280, 720, c.fullscreen);
        EXPECT_EQ(g->presentParams.backBufferFormat, c.format);
        EXPECT_EQ(g->presentParams.windowed, c.windowed);
        EXPECT_EQ(g->presentParams.presentationInterval, c.interval);
        EXPECT_EQ(g->presentParams.backBufferWidth, 1280u);
        // The renderer's own flag keeps what the caller asked for and may differ from
        // presentParams.windowed. In the third case it is false while the device parameters say
        // windowed.
        EXPECT_EQ(g->windowed, !c.fullscreen);
    }

    // A 16-bit desktop makes 16-bit back buffers, although 32-bit modes exist.
    auto gr = MakeGraphics();
    gr->windowState.desktopBits = 16;
    ASSERT_TRUE(gr->Init());
    EXPECT_TRUE(gr->colour16);
    ASSERT_TRUE(gr->CreateDevice(1024, 768, false, false));
    EXPECT_EQ(gr->device->GetPresentParams().backBufferFormat, uint32_t(gfxdev::kFmtR5G6B5));
}

TEST_F(Dx8, LoadImageRefusesNamesWithoutAKnownType) {
    struct Case {
        const char* name;
        const char* warning; // null: no entry at all
    };
    // No device exists in this test, so a name has to be refused before one is needed. A missing
    // name, a missing extension and an unknown extension each leave a warning, while a .gif is
    // turned down without any entry.
    const Case cases[] = {
        {"", "Trying to load texture, but no file-name given"},
        {"abc", "Unable to find the file-type of image file abc"},
        {"photo.jpeg", "Unable to find the file-type of image file photo.jpeg"},
        {"anim.gif", nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(g->LoadImage(c.name), nullptr) << c.name;
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        else
            EXPECT_TRUE(Lines().empty()) << c.name;
    }
}

namespace {
// Targets and videos that note what happens to them, in order.
class NotingTarget : public ImageCache {
public:
    // The list is held by reference and shared with the videos, so the order across both kinds of
    // object can be compared in one place.
    explicit NotingTarget(std::vector<std::string>& e) : events(e) {}
    bool Create(int w, int h, int f) override {
        width = w;
        height = h;
        format = f;
        return true;
    }
    void Clear(uint32_t) override {}
    bool Begin() override { return true; }
    void End() override {}
    void Release() override { events.push_back("target"); }
    bool Restore() override { return true; }
    bool Bind(int) override { return true; }
    std::vector<std::string>& events;
};

class NotingVideo : public Image {
public:
    NotingVideo(std::vector<std::string>& e, std::string n, int& d)
        : events(e), label(std::move(n)), deleted(d) {}
    // The counter lives outside the object, so a deletion can still be seen when the video is
    // gone.
    ~NotingVideo() override { ++deleted; }
    void OnDeviceLost() override { events.push_back("video " + label); }
    std::vector<std::string>& events;
    std::string label;
    int& deleted;
};
} // namespace

TEST_F(Dx8, DeviceLostOrderAndTheVideoList) {
    std::vector<std::string> events;
    // The factory is replaced before Start because creating the device already reserves two
    // targets. Set later, it would leave ordinary targets in the pool and no notes.
    static_cast<DX8CachePool*>(g->renderTargetPool.get())->factory = [&] { return new NotingTarget(events); };
    Start();
    EXPECT_EQ(g->renderTargetPool->Free().size(), 2u); // reserved by the device's creation
    // Spare targets keep no device objects until they are lent.
    EXPECT_EQ(events, (std::vector<std::string>{"target", "target"}));
    events.clear();
    int deleted = 0;
    auto* a = new NotingVideo(events, "a", deleted);
    auto* b = new NotingVideo(events, "b", deleted);
    auto* c = new NotingVideo(events, "c", deleted);
    // The list takes over the three videos: ReleaseAVI deletes them, so the test has no delete of
    // its own and must release each one before it ends.
    g->videos = {a, b, c};
    g->SetDefaultRenderStates();
    gfx::Vertex quad[6] = {};
    g->DrawPrimitive(quad, 6, gfx::kTriangleList);
    ASSERT_FALSE(g->vertexBufferSets.empty());

    g->device->ClearTrace();
    g->OnDeviceLost();
    // Both texture stages are unbound and nothing else is sent to the device. The events then show
    // the render targets released before the videos are told, and the videos told in list order.
    const std::vector<std::string> unbound = {"SetTexture 0 none", "SetTexture 1 none"};
    EXPECT_EQ(g->device->Trace(), unbound);
    const std::vector<std::string> order = {"target", "target", "video a", "video b", "video c"};
    EXPECT_EQ(events, order);
    EXPECT_TRUE(g->vertexBufferSets.empty());
    g->device->SimulateDeviceLoss(0);
    EXPECT_TRUE(g->ResetDevice(1024, 768, false));

    // Only a listed video is deleted; the others keep their order.
    NotingVideo stranger(events, "x", deleted);
    g->ReleaseAVI(&stranger);
    g->ReleaseAVI(nullptr);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(g->videos.size(), 3u);
    g->ReleaseAVI(b);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(g->videos, (std::vector<Image*>{a, c}));
    g->ReleaseAVI(a);
    g->ReleaseAVI(c);
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(g->videos.empty());
}

TEST_F(Dx8, ScreenshotsAreBmpFilesAtFullOrHalfSize) {
    struct Case {
        int w, h;
        bool half;
        uint32_t fileW, fileH;
    };
    const Case cases[] = {
        {1366, 768, true, 683, 384}, {1023, 767, true, 511, 383}, {1023, 767, false, 1023, 767}};
    int n = 0;
    for (const auto& c : cases) {
        auto gr = MakeGraphics();
        ASSERT_TRUE(gr->Init());
        ASSERT_TRUE(gr->CreateDevice(c.w, c.h, false, false));
        const std::string base = std::string(ENGINE_BINARY_DIR) + "/dx8_rec_shot" + std::to_string(n++);
        // The request only stores the name, without extension, and the size choice. The file is
        // written while the next scene runs, and the pending flag drops once that has worked.
        gr->RequestScreenshot(base, c.half);
        LogCapture log;
        ASSERT_TRUE(gr->BeginScene());
        gr->EndScene();
        EXPECT_TRUE(log.Contains("Saving screenshot at " + base + ".bmp"));
        EXPECT_FALSE(gr->IsScreenshotPending());
        const std::vector<uint8_t> bytes = testsupport::FileBytes<std::vector<uint8_t>>(base + ".bmp");
        gfxdev::DecodedImage image;
        std::string error;
        ASSERT_TRUE(gfxdev::DecodeTgaBmp(bytes.data(), bytes.size(), image, error)) << error;
        EXPECT_EQ(image.width, c.fileW);
        EXPECT_EQ(image.height, c.fileH);
        std::remove((base + ".bmp").c_str());
    }

    // No back buffer: two warnings, and the request waits for the next scene.
    Start();
    const std::string base = std::string(ENGINE_BINARY_DIR) + "/dx8_rec_pending";
    g->RequestScreenshot(base, false);
    // Only the next read of the back buffer fails. The scene itself still begins, the request
    // stays pending without a file, and the following scene writes it with no new request.
    g->device->FailNext(gfxdev::FailOp::GetBackBuffer);
    {
        LogCapture log;
        ASSERT_TRUE(g->BeginScene());
        g->EndScene();
        EXPECT_TRUE(log.Contains("Unable to take screenshot"));
        EXPECT_TRUE(log.Contains("DX Error: D3DERR_INVALIDCALL"));
        EXPECT_TRUE(g->IsScreenshotPending());
        EXPECT_FALSE(std::filesystem::exists(base + ".bmp"));
    }
    ASSERT_TRUE(g->BeginScene());
    g->EndScene();
    EXPECT_FALSE(g->IsScreenshotPending());
    EXPECT_TRUE(std::filesystem::exists(base + ".bmp"));
    std::remove((base + ".bmp").c_str());
}

TEST_F(Dx8, ModeListGroupedByFormatAndTheNativeMode) {
    using gfxdev::DisplayMode;
    g->driverFactory = [] {
        auto d = gfxdev::Driver::CreateRecording();
        auto& a = d->Adapters()[0];
        a.hal = false; // no adapter renders in hardware: adapter 0 is still used
        a.modes = {{1024, 768, 60, gfxdev::kFmtX8R8G8B8}, {800, 600, 60, gfxdev::kFmtR5G6B5},
                   {1024, 768, 60, gfxdev::kFmtR5G6B5},   {640, 400, 60, gfxdev::kFmtX8R8G8B8},
                   {1280, 960, 50, gfxdev::kFmtX8R8G8B8}, {1280, 1024, 75, gfxdev::kFmtA1R5G5B5},
                   {1024, 768, 60, gfxdev::kFmtA8R8G8B8}};
        return d;
    };
    LogCapture log;
    ASSERT_TRUE(g->Init());
    EXPECT_EQ(g->adapter, 0u);
    EXPECT_FALSE(log.Contains(" - Device supports HAL"));
    EXPECT_TRUE(log.Contains(" - consider graphics card DX8 class.")); // capabilities were still read
    // Formats 25, 23, 24, 21, 22 in that order; 640 x 400 is too low and 50 Hz too slow.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{1280, gfxdev::kFmtA1R5G5B5},
                                                                 {800, gfxdev::kFmtR5G6B5},
                                                                 {1024, gfxdev::kFmtR5G6B5},
                                                                 {1024, gfxdev::kFmtA8R8G8B8},
                                                                 {1024, gfxdev::kFmtX8R8G8B8}};
    // Seven modes go in and five remain. They are grouped by format and not in the adapter's
    // order, so the first mode listed by the adapter comes out last.
    ASSERT_EQ(g->displayModes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g->displayModes[i].width, expected[i].first) << i;
        EXPECT_EQ(g->displayModes[i].format, expected[i].second) << i;
    }
    EXPECT_LT(log.IndexOf(" - [1280 x 1024 x 16] @ 75(D3DFMT_A1R5G5B5)"),
              log.IndexOf(" - [800 x 600 x 16] @ 60(D3DFMT_R5G6B5)"));
    EXPECT_TRUE(log.Contains(" - [1024 x 768 x 32] @ 60(D3DFMT_A8R8G8B8)"));
    EXPECT_FALSE(log.Contains("640 x 400"));
    EXPECT_FALSE(log.Contains("1280 x 960"));
    // The design size at 16 and 32 bits on a 4:3 desktop: the native mode keeps the deeper one.
    EXPECT_EQ(g->nativeWidth, 1024u);
    EXPECT_EQ(g->nativeHeight, 768u);
    EXPECT_EQ(g->nativeBits, 32u);
    EXPECT_FALSE(g->colour16);
    EXPECT_EQ(g->EnumerateModes(gfxdev::kFmtX8R8G8B8, 640, 480, 60), 7u); // the adapter's mode count

    // A wide window on a 4:3 desktop captures no native mode.
    auto gr = MakeGraphics();
    // Must be set before Init, because the native mode is captured while the modes are being
    // listed. A width of 0 means that none was captured.
    gr->windowState.wideWindow = true;
    ASSERT_TRUE(gr->Init());
    EXPECT_EQ(gr->nativeWidth, 0u);
}

} // namespace

#pragma once
// The renderer on our device layer: device life, adapter probe, render states, buffer pools and draws.
#include "graphics/dx8_buffers.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "platform/gpu/gfxdev.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

// What the window handler tells the renderer about the desktop and the window, and the two desktop
// mode calls it offers. The window handler keeps these up to date.
struct Dx8WindowState {
    uint32_t desktopWidth = 0; // 0: taken from the adapter's desktop mode at Init
    uint32_t desktopHeight = 0;
    uint32_t desktopBits = 0;
    bool widescreenDesktop = false;
    bool nativeWidescreen = false; // written by the renderer
    bool wideWindow = false;
    bool active = true;
    bool suspended = false;
    uint32_t designWidth = 1024;
    uint32_t designHeight = 768;
    // Null: the desktop is left as it is and the call answers true.
    std::function<bool(uint32_t width, uint32_t height, uint32_t bits)> changeDesktopMode;
    std::function<void()> restoreDesktopMode;
};

class DX8CachePool : public ImageCachePool {
public:
    // A new render-to-texture target of the device, not yet created (tests may install a factory).
    ImageCache* CreateCache() override;
    std::function<ImageCache*()> factory;
};

// Name of a result code, or "no error".
std::string DxErrorText(gfxdev::Result code);
// OS name by version numbers, as the report prints it.
const char* OsVersionName(uint32_t major, uint32_t minor, uint32_t suiteMask);
// Megabytes as the report prints them: rounded up to 16 MB and kept to 12 bits.
uint32_t ReportMegabytes(uint64_t bytes);

class Dx8Graphics : public Graphics {
public:
    Dx8Graphics();
    ~Dx8Graphics() override;

    // Makes the one object when there is none; returns the instance.
    static Dx8Graphics* CreateInstance();

    bool Init() override;
    bool CreateDevice(int width, int height, bool fullscreen, bool referenceRasterizer) override;
    void RegisterImageTypes() override;
    gfxdev::Device* GetDevice() override { return device.get(); }
    FlashRenderHandler* CreateFlashRenderHandler() override;
    void FindWidescreenMode(uint32_t& width, uint32_t& height, bool forBackBuffer) override;
    void Find4x3Mode(uint32_t& width, uint32_t& height, bool ignored) override;
    bool Shutdown() override;
    bool ReleaseDevice() override;
    bool ResetDevice(int width, int height, bool fullscreen) override;
    bool BeginScene() override;
    void EndScene() override;
    void Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
               bool clearStencil) override;
    bool Present() override;
    void SetDefaultRenderStates() override;
    void SetDefaultStageStates() override;
    void SetStageOp(uint32_t stage, uint32_t setting, uint32_t value) override;
    void SetRenderState(uint32_t id, uint32_t value) override;
    bool SetTexture(uint32_t stage, Image* image) override;
    void SetTransform(uint32_t kind, const math::Matrix4& matrix) override;
    bool SetViewport(const GraphicsViewport& viewport) override;
    void DrawPrimitive(const gfx::Vertex* vertices, uint32_t count, uint32_t type) override;
    void DrawIndexedPrimitive(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                              uint32_t indexCount, uint32_t type) override;
    void DrawIndexedStream(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                           uint32_t indexCount, uint32_t type) override;
    void DrawIndexedTwoTex(const gfx::Vertex2* vertices, uint32_t vertexCount, const uint16_t* indices,
                           uint32_t indexCount, uint32_t type) override;
    void DrawPrimitive3D(const gfx::Vertex3D* vertices, uint32_t count, uint32_t type) override;
    void DrawIndexedPrimitive3D(const gfx::Vertex3D* vertices, uint32_t vertexCount, const uint16_t* indices,
                                uint32_t indexCount, uint32_t type) override;
    void EnableStencil(uint32_t compare, uint32_t reference, uint32_t writeMask, uint32_t failOp,
                       uint32_t passOp, uint32_t depthFailOp) override;
    void DisableStencil() override;
    std::string GetGraphicsInfo() override { return graphicsInfo; }
    std::string GetSystemInfo() override { return systemInfo; }
    bool IsDeviceReady() override { return !deviceLost; }
    Image* LoadImage(const std::string& fileName) override;
    Image* CreateImageFromMemory(const void* data, uint32_t length) override;
    Image* CreateDynamicImage(int width, int height, int bitsPerPixel) override;
    Font* CreateFont(const std::string& name) override;
    Image* CreateAVI(const std::string& fileName) override;
    void ReleaseAVI(Image* video) override;
    void SetLinearFiltering(bool on) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    virtual void Reserved() {}

    // The device's render and stage states with the caches that mirror them, kept over a drawing into a
    // target in the middle of a frame (the target's Begin sets the defaults).
    struct SavedStates {
        uint32_t render[gfxdev::kRenderStateCount] = {};
        uint32_t stages[gfxdev::kMaxStages][gfxdev::kStageStateCount] = {};
        uint32_t renderCache[gfx::kRenderStateIds] = {};
        uint32_t stageCache[2][gfx::kStageSettings] = {};
    };
    void SaveStates(SavedStates& out) const;
    // Sends only the states that differ from the saved ones.
    void RestoreStates(const SavedStates& saved);

    void ProbeAdapter();
    uint32_t EnumerateModes(uint32_t format, uint32_t minWidth, uint32_t minHeight, uint32_t minRefresh);
    void BuildPresentParameters(int width, int height, bool fullscreen);
    void SetUpWindow(int width, int height, bool fullscreen, bool firstSetUp);
    void RefreshScreenSize();
    void MapPrimitive(uint32_t type, uint32_t count, uint32_t& deviceType, uint32_t& primitiveCount);
    GraphicsBuffer* PickVertexBuffer(uint32_t count);
    GraphicsBuffer* PickIndexBuffer(uint32_t count);
    void MakeVertexBufferSets();
    void FreeBufferPools();
    void TakeScreenshot();

    // Fields of the device side.
    std::unique_ptr<gfxdev::Driver> d3d;
    std::unique_ptr<gfxdev::Device> device;
    gfxdev::Caps caps;
    gfxdev::PresentParams presentParams;
    bool hasDepthBuffer = false;
    bool hasStencilBuffer = false;
    bool deviceLost = true;
    std::vector<gfxdev::DisplayMode> displayModes;
    std::string graphicsInfo;
    std::string systemInfo;
    bool squareTexturesOnly = false;
    bool colour16 = false;
    bool softwareVertexProcessing = false;
    uint32_t adapter = 0;
    std::vector<std::unique_ptr<GraphicsBufferSet>> vertexBufferSets;
    std::vector<std::unique_ptr<GraphicsBufferSet>> indexBufferSets;
    Image* boundImages[2] = {nullptr, nullptr};
    uint32_t renderStateCache[gfx::kRenderStateIds];
    uint32_t stageCache[2][gfx::kStageSettings];
    SDL_Window* window = nullptr;
    uint32_t nativeWidth = 0;
    uint32_t nativeHeight = 0;
    uint32_t nativeBits = 0;
    bool has32BitMode = false;

    Dx8WindowState windowState;

    // Seams for tests and start-up: where the root object comes from, how the renderer waits, and
    // what happens when no adapter works at all (a message box and the end of the process).
    std::function<std::unique_ptr<gfxdev::Driver>()> driverFactory;
    std::function<void(int milliseconds)> sleep;
    std::function<void()> fatalNoAdapter;
};

// Every draw maps its primitive and picks a buffer: both are inline.
inline void Dx8Graphics::MapPrimitive(uint32_t type, uint32_t count, uint32_t& deviceType,
                                      uint32_t& primitiveCount) {
    switch (type) {
    case gfx::kPointList:
        deviceType = gfxdev::kPtPointList;
        break;
    case gfx::kLineList:
        deviceType = gfxdev::kPtLineList;
        break;
    case gfx::kLineStrip:
        deviceType = gfxdev::kPtLineStrip;
        break;
    case gfx::kTriangleStrip:
        deviceType = gfxdev::kPtTriangleStrip;
        break;
    case gfx::kTriangleFan:
        deviceType = gfxdev::kPtTriangleFan;
        break;
    default:
        deviceType = gfxdev::kPtTriangleList;
        break;
    }
    primitiveCount = gfx::PrimitiveCount(type, count);
    primitivesDrawn += int32_t(primitiveCount);
    drawCalls += 1;
}

inline GraphicsBuffer* Dx8Graphics::PickVertexBuffer(uint32_t count) {
    if (vertexBufferSets.empty())
        MakeVertexBufferSets();
    return PickBuffer(vertexBufferSets, count);
}

#pragma once
// Our device layer for the renderer: a small Direct3D-8-shaped API (result codes, pools, lock flags,
// loss states, fixed vertex formats) over OpenGL 3.3 core, plus a recording form without pixels.
// Every operation answers with a Result and never throws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory_ledger.h"

struct SDL_Window;

namespace gfxdev {

using Result = uint32_t;

// Result codes, with the values the engine logs and compares.
inline constexpr Result kOk = 0;
inline constexpr Result kErrDeviceLost = 0x88760868;
inline constexpr Result kErrDeviceNotReset = 0x88760869;
inline constexpr Result kErrDriverInternal = 0x88760827;
inline constexpr Result kErrInvalidCall = 0x8876086C;
inline constexpr Result kErrNotAvailable = 0x8876086A;
inline constexpr Result kErrOutOfVideoMemory = 0x8876017C;
inline constexpr Result kErrOutOfMemory = 0x8007000E;

inline bool Succeeded(Result r) {
    return r == kOk;
}
inline bool Failed(Result r) {
    return r != kOk;
}

// The code's name, or null for a code without one.
const char* ErrorString(Result r);

// Pixel formats.
enum Format : uint32_t {
    kFmtUnknown = 0,
    kFmtR8G8B8 = 20,
    kFmtA8R8G8B8 = 21,
    kFmtX8R8G8B8 = 22,
    kFmtR5G6B5 = 23,
    kFmtX1R5G5B5 = 24,
    kFmtA1R5G5B5 = 25,
    kFmtA4R4G4B4 = 26,
    kFmtA8 = 28,
    kFmtL8 = 50,
    kFmtIndex16 = 101,
};
int BytesPerPixel(uint32_t format);

enum Pool : uint32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMem = 2 };

// Usage bits.
inline constexpr uint32_t kUsageRenderTarget = 0x1;
inline constexpr uint32_t kUsageWriteOnly = 0x8;
inline constexpr uint32_t kUsageSoftwareProcessing = 0x10;
inline constexpr uint32_t kUsageDynamic = 0x200;

// Lock flags.
inline constexpr uint32_t kLockReadOnly = 0x10;
inline constexpr uint32_t kLockDiscard = 0x2000;

enum DeviceType : uint32_t { kDevHal = 1, kDevRef = 2 };

// Behaviour flags of device creation.
inline constexpr uint32_t kCreateSoftwareVertexProcessing = 0x20;
inline constexpr uint32_t kCreateHardwareVertexProcessing = 0x40;
inline constexpr uint32_t kCreateMixedVertexProcessing = 0x80;

enum PrimitiveType : uint32_t {
    kPtPointList = 1,
    kPtLineList = 2,
    kPtLineStrip = 3,
    kPtTriangleList = 4,
    kPtTriangleStrip = 5,
    kPtTriangleFan = 6,
};
// Vertices used by primCount primitives of a type; 0 for an unknown type.
inline uint32_t VertexCountOf(uint32_t type, uint32_t primCount) {
    switch (type) {
    case kPtPointList:
        return primCount;
    case kPtLineList:
        return primCount * 2;
    case kPtLineStrip:
        return primCount + 1;
    case kPtTriangleList:
        return primCount * 3;
    case kPtTriangleStrip:
    case kPtTriangleFan:
        return primCount + 2;
    default:
        return 0;
    }
}

// Render states (device ids).
enum RenderState : uint32_t {
    kRsZEnable = 7,
    kRsFillMode = 8,
    kRsZWriteEnable = 14,
    kRsAlphaTestEnable = 15,
    kRsSrcBlend = 19,
    kRsDestBlend = 20,
    kRsCullMode = 22,
    kRsZFunc = 23,
    kRsAlphaRef = 24,
    kRsAlphaFunc = 25,
    kRsDitherEnable = 26,
    kRsAlphaBlendEnable = 27,
    kRsFogEnable = 28,
    kRsZVisible = 36,
    kRsStencilEnable = 52,
    kRsStencilFail = 53,
    kRsStencilZFail = 54,
    kRsStencilPass = 55,
    kRsStencilFunc = 56,
    kRsStencilRef = 57,
    kRsStencilMask = 58,
    kRsStencilWriteMask = 59,
    kRsTextureFactor = 60,
    kRsWrap0 = 128,
    kRsWrap1 = 129,
    kRsWrap2 = 130,
    kRsWrap3 = 131,
    kRsClipping = 136,
    kRsLighting = 137,
    kRsVertexBlend = 151,
    kRsClipPlaneEnable = 152,
    kRsIndexedVertexBlendEnable = 167,
    kRsColorWriteEnable = 168,
};
inline constexpr uint32_t kRenderStateCount = 256;

enum Blend : uint32_t {
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendInvSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    kBlendDestAlpha = 7,
    kBlendInvDestAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
};

enum Cull : uint32_t { kCullNone = 1, kCullCW = 2, kCullCCW = 3 };

enum CmpFunc : uint32_t {
    kCmpNever = 1,
    kCmpLess = 2,
    kCmpEqual = 3,
    kCmpLessEqual = 4,
    kCmpGreater = 5,
    kCmpNotEqual = 6,
    kCmpGreaterEqual = 7,
    kCmpAlways = 8,
};

enum StencilOp : uint32_t {
    kStencilKeep = 1,
    kStencilZero = 2,
    kStencilReplace = 3,
    kStencilIncrSat = 4,
    kStencilDecrSat = 5
};

// Texture-stage states.
enum StageState : uint32_t {
    kTssColorOp = 1,
    kTssColorArg1 = 2,
    kTssColorArg2 = 3,
    kTssAlphaOp = 4,
    kTssAlphaArg1 = 5,
    kTssAlphaArg2 = 6,
    kTssTexCoordIndex = 11,
    kTssMagFilter = 16,
    kTssMinFilter = 17,
    kTssMipFilter = 18,
    kTssTextureTransformFlags = 24,
};
inline constexpr uint32_t kStageStateCount = 32;
inline constexpr int kMaxStages = 8;

enum TextureOp : uint32_t {
    kTopDisable = 1,
    kTopSelectArg1 = 2,
    kTopSelectArg2 = 3,
    kTopModulate = 4,
    kTopAdd = 7,
    kTopBlendCurrentAlpha = 16,
};

enum TextureArg : uint32_t {
    kTaDiffuse = 0,
    kTaCurrent = 1,
    kTaTexture = 2,
    kTaTFactor = 3,
    kTaSpecular = 4
};

enum TextureFilter : uint32_t { kTexfNone = 0, kTexfPoint = 1, kTexfLinear = 2 };

enum TransformKind : uint32_t { kTsView = 2, kTsProjection = 3, kTsTexture0 = 16, kTsWorld = 256 };

// Fixed vertex formats.
inline constexpr uint32_t kFvfScreenTex1 = 0x144; // x y z rhw, colour, u v (28 bytes)
inline constexpr uint32_t kFvfScreenTex2 = 0x244; // x y z rhw, colour, u v, u v (36 bytes)
inline constexpr uint32_t kFvfWorldTex1 = 0x142;  // x y z, colour, u v (24 bytes)
inline uint32_t FvfStride(uint32_t fvf) {
    switch (fvf) {
    case kFvfScreenTex1:
        return 28;
    case kFvfScreenTex2:
        return 36;
    case kFvfWorldTex1:
        return 24;
    default:
        return 0;
    }
}

// Clear flags.
inline constexpr uint32_t kClearTarget = 1;
inline constexpr uint32_t kClearZBuffer = 2;
inline constexpr uint32_t kClearStencil = 4;

enum ResourceType : uint32_t { kRtypeSurface = 1, kRtypeTexture = 3 };

// Capability bits.
inline constexpr uint32_t kDevCapsHwTransformAndLight = 0x00010000;
inline constexpr uint32_t kDevCapsHwRasterization = 0x00080000;
inline constexpr uint32_t kTexCapsPow2 = 0x00000002;
inline constexpr uint32_t kTexCapsAlpha = 0x00000004;
inline constexpr uint32_t kTexCapsSquareOnly = 0x00000020;
inline constexpr uint32_t kTexCapsNonPow2Conditional = 0x00000100;
inline constexpr uint32_t kTexCapsCubeMap = 0x00000800;
inline constexpr uint32_t kTexCapsMipMap = 0x00004000;
inline constexpr uint32_t kTexCapsCubeMapPow2 = 0x00020000;
inline constexpr uint32_t kAddressCapsWrap = 0x1;
inline constexpr uint32_t kAddressCapsClamp = 0x4;
inline constexpr uint32_t kCaps2CanManageResource = 0x10000000;
inline constexpr uint32_t kCaps2DynamicTextures = 0x20000000;

struct Caps {
    uint32_t devCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t textureAddressCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureAspectRatio = 0;
    uint32_t vertexShaderVersion = 0; // 0xFFFEmmnn
    uint32_t pixelShaderVersion = 0;  // 0xFFFFmmnn
    uint32_t caps2 = 0;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    uint32_t driverVersionLow = 0;
    uint32_t driverVersionHigh = 0;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = 0;
};

struct PresentParams {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = kFmtUnknown;
    uint32_t backBufferCount = 1;
    bool windowed = true;
    uint32_t refreshRate = 0;
    uint32_t presentationInterval = 0; // 0 default (no wait in a window), 1 once per retrace
    SDL_Window* window = nullptr;
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct LockedRect {
    int pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    uint32_t format = kFmtUnknown;
    uint32_t usage = 0;
    uint32_t pool = kPoolDefault;
    uint32_t width = 0;
    uint32_t height = 0;
};

class Device;
struct Registry;

// Base of everything a device creates. Objects of the default pool must be gone before a Reset.
class Resource {
public:
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    uint32_t GetPool() const { return pool; }
    const std::string& GetLabel() const { return label; }
    void SetLabel(std::string text);

protected:
    Resource(std::shared_ptr<Registry> registry, uint32_t pool, std::string label);
    bool DeviceLost() const;
    std::shared_ptr<Registry> registry;

private:
    uint32_t pool;
    std::string label;
};

// A 2D picture: a level of a texture, the back buffer, or a plain system-memory image.
class Surface : public Resource {
public:
    const SurfaceDesc& GetDesc() const { return desc; }
    // Plain image surfaces only; render targets and the back buffer cannot be locked.
    virtual Result LockRect(LockedRect& out, const Rect* rect, uint32_t flags);
    virtual Result UnlockRect();
    // Pixels as 0xAARRGGBB, top row first; from the target for render targets, the memory otherwise.
    virtual Result ReadPixels(std::vector<uint32_t>& argb);
    // System-memory contents (tight rows).
    std::vector<uint8_t>& Memory() { return memory; }

    // Internal to the layer.
    Surface(std::shared_ptr<Registry> registry, uint32_t pool, std::string label, SurfaceDesc desc);
    ~Surface() override;

protected:
    SurfaceDesc desc;
    std::vector<uint8_t> memory;
    bool locked = false;

private:
    size_t countedBytes = 0;
};

class Texture : public Resource {
public:
    ~Texture() override;
    uint32_t GetLevelCount() const { return levels; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& out) const;
    // The surface of level 0 (owned by the texture).
    Result GetSurfaceLevel(uint32_t level, Surface*& out);
    Result LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);
    Result AddDirtyRect(const Rect* rect);
    // Writes `count` whole rows of the top level from row `top` on, from rows `pitch` bytes apart in
    // the texture's own format, straight into the texture: no lock, no staging copy. Refused while
    // locked, for render targets and for rows outside the picture.
    Result WriteRows(uint32_t top, uint32_t count, const void* rows, uint32_t pitch);
    bool IsRenderTarget() const { return (desc.usage & kUsageRenderTarget) != 0; }
    const SurfaceDesc& Desc() const { return desc; }
    // Whom the pixels the driver keeps are counted for (textures unless the owner says otherwise).
    void SetMemoryOwner(util::MemoryOwner owner);
    // Bytes of pixels kept on our side of the texture now (a lock's copy).
    size_t CopyBytes() const { return staging.size(); }

    // Internal to the layer.
    Texture(std::shared_ptr<Registry> registry, uint32_t pool, std::string label, SurfaceDesc desc,
            uint32_t levels);

protected:
    virtual void Download(std::vector<uint8_t>& staging) { (void)staging; }
    virtual void Upload(const std::vector<uint8_t>& staging, const Rect& dirty) {
        (void)staging, (void)dirty;
    }
    // The recording form keeps the rows where a lock finds them.
    virtual void UploadRows(uint32_t top, uint32_t count, const uint8_t* rows, size_t pitch);
    virtual std::unique_ptr<Surface> MakeLevelSurface();
    // Whether the copy a lock fills stays once unlocked. The recording form keeps it (it is its only
    // store of pixels); a texture whose pixels the driver keeps drops it.
    virtual bool KeepsCopy() const { return true; }
    // The bytes the driver keeps for the pixels, counted for the texture's owner.
    void CountDriverBytes(size_t bytes);
    void ResizeCopy(size_t bytes);
    void DropCopy();

    SurfaceDesc desc;
    uint32_t levels;
    std::vector<uint8_t> staging;
    bool locked = false;
    uint32_t lockFlags = 0;
    Rect lockRect;
    std::unique_ptr<Surface> level0;
    util::MemoryOwner owner = util::MemoryOwner::Textures;
    size_t driverBytes = 0;

    friend class Device;
};

// Vertex and index buffers share one shape.
class Buffer : public Resource {
public:
    uint32_t GetSize() const { return size; }
    uint32_t GetUsage() const { return usage; }
    uint32_t GetFormat() const { return format; }
    Result Lock(uint32_t offset, uint32_t bytes, void*& out, uint32_t flags);
    Result Unlock();
    bool IsLocked() const { return locked; }
    // What was written so far: the buffer's memory is taken as it is first locked or drawn from, so
    // it may be shorter than the buffer. Bytes beyond it were never written and read as zero.
    const std::vector<uint8_t>& Contents() const { return data; }
    // Makes the contents reach at least `bytes` (at most the buffer's size), zero where unwritten.
    void Cover(size_t bytes) {
        if (bytes > data.size())
            Grow(bytes);
    }

    // Internal to the layer.
    Buffer(std::shared_ptr<Registry> registry, uint32_t pool, std::string label, uint32_t size,
           uint32_t usage, uint32_t format);
    ~Buffer() override;

protected:
    void Grow(size_t bytes);

    uint32_t size;
    uint32_t usage;
    uint32_t format;
    std::vector<uint8_t> data;
    // Written since the driver last took the contents (a plain flag: set on every small draw's unlock).
    bool dirty = false;
    bool locked = false;
    uint32_t lockFlags = 0;
};
using VertexBuffer = Buffer;
using IndexBuffer = Buffer;

// Operations a test can make fail once.
enum class FailOp {
    CreateVertexBuffer,
    CreateIndexBuffer,
    CreateTexture,
    LockBuffer,
    Present,
    Clear,
    Draw,
    Reset,
    GetBackBuffer
};

enum class LossState { Ready, Lost, NotReset };

// What a device's objects share with it: the live list, the loss state and pending test failures.
// Internal to the layer; here so that the checks every draw and lock makes are inline.
struct Registry {
    std::vector<Resource*> live;
    LossState state = LossState::Ready;
    int lostAnswers = 0;
    bool surfaceGone = false; // lost because the presentation surface went away
    std::vector<FailOp> failures;
    bool deviceAlive = true;
    // The device's texture stages: a texture destroyed while set there is unset, so that no later draw
    // reads it. None once the device has gone.
    Texture** stageTextures = nullptr;

    // Asked on every draw and lock: the usual answer (nothing pending) costs no call.
    bool ConsumeFailure(FailOp op) { return !failures.empty() && ConsumePending(op); }
    bool ConsumePending(FailOp op);
};

// A buffer is locked and unlocked for every small draw: both are inline.
inline Result Buffer::Lock(uint32_t offset, uint32_t bytes, void*& out, uint32_t flags) {
    out = nullptr;
    if (locked)
        return kErrInvalidCall;
    if (registry && registry->ConsumeFailure(FailOp::LockBuffer))
        return kErrInvalidCall;
    if (bytes == 0 && offset == 0)
        bytes = size;
    if (offset > size || bytes > size - offset)
        return kErrInvalidCall;
    Cover(size_t(offset) + bytes);
    locked = true;
    lockFlags = flags;
    out = data.data() + offset;
    return kOk;
}

inline Result Buffer::Unlock() {
    if (!locked)
        return kErrInvalidCall;
    locked = false;
    if (!(lockFlags & kLockReadOnly))
        dirty = true;
    return kOk;
}

// The device. This class is also the recording form: it keeps every state, checks every argument
// and records calls, but draws no pixels. The OpenGL form overrides the hooks at the end.
class Device {
public:
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Result TestCooperativeLevel();
    Result Reset(const PresentParams& params);
    Result BeginScene();
    Result EndScene();
    Result Present();
    Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);
    Result SetViewport(const Viewport& vp);
    Result GetViewport(Viewport& out) const;

    Result SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state) const;
    Result SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, uint32_t state) const;
    Result SetTexture(uint32_t stage, Texture* texture);
    Texture* GetTexture(uint32_t stage) const;
    Result SetTransform(uint32_t kind, const float* matrix16);
    Result SetVertexShader(uint32_t fvf);
    uint32_t GetVertexShader() const { return fvf; }

    Result CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                              std::unique_ptr<VertexBuffer>& out);
    Result CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t format, uint32_t pool,
                             std::unique_ptr<IndexBuffer>& out);
    Result SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t stride);
    Result SetIndices(IndexBuffer* ib, uint32_t baseVertex);
    Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primCount);
    Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t numVertices, uint32_t startIndex,
                                uint32_t primCount);
    Result DrawPrimitiveUP(uint32_t type, uint32_t primCount, const void* vertices, uint32_t stride);
    // A draw through a buffer the caller fills for it: vertexCount vertices of `stride` bytes go into
    // the front of vb (a discarding lock), vb becomes stream 0, and primCount primitives are drawn from
    // its first vertex (none when primCount is 0). A device that gathers draws into batches may take
    // the vertices straight into its batch instead: vb then keeps no copy of them.
    virtual Result DrawPrimitiveThrough(VertexBuffer* vb, const void* vertices, uint32_t vertexCount,
                                        uint32_t stride, uint32_t type, uint32_t primCount);
    Result DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t numVertices, uint32_t primCount,
                                  const void* indices, uint32_t indexFormat, const void* vertices,
                                  uint32_t stride);

    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                         uint32_t pool, std::unique_ptr<Texture>& out);
    Result CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                              std::unique_ptr<Surface>& out);
    // The back buffer stays owned by the device.
    Result GetBackBuffer(Surface*& out);
    Result SetRenderTarget(Surface* target);
    Surface* GetRenderTarget() const { return renderTarget; }
    // Copies a render target into a system-memory surface of the same size.
    Result CopyRects(Surface* source, Surface* dest);
    // Writes a system-memory surface into a default-pool texture of the same size (render targets
    // included, which cannot be locked), converting the pixel format.
    Result UpdateTexture(Surface* source, Texture* dest);

    const PresentParams& GetPresentParams() const { return params; }
    uint32_t GetBehaviour() const { return behaviour; }
    uint32_t GetDeviceType() const { return deviceType; }

    // wait: every Present waits for the display's retrace; otherwise the presentation interval of the
    // parameters holds. The answer says whether presenting now waits: false where the driver cannot
    // (the caller then paces its frames itself). The recording form never waits.
    virtual bool SetPresentWait(bool wait) {
        presentWait = wait;
        return wait && retraceWaitOffered;
    }
    bool GetPresentWait() const { return presentWait; }

    // Hands the context to the calling thread, or lets it go (loading tasks draw on a worker).
    virtual bool MakeCurrent() { return true; }
    virtual void ReleaseCurrent() {}

    // Test hooks.
    // The next `lostAnswers` cooperative-level tests answer "lost", then "not reset" until a Reset.
    // A full-screen window that loses its surface (minimised or hidden) is lost the same way, for as
    // long as the surface is gone.
    void SimulateDeviceLoss(int lostAnswers);
    // The recording form answers as a driver that can (or cannot) wait for the retrace.
    void SimulateRetraceWait(bool offered) { retraceWaitOffered = offered; }
    bool IsLost() const;
    void FailNext(FailOp op);
    // Labels of the default-pool objects still alive.
    std::vector<std::string> LiveDefaultObjects() const;
    void EnableTrace(bool on) { tracing = on; }
    const std::vector<std::string>& Trace() const { return trace; }
    void ClearTrace() { trace.clear(); }
    int DrawCallsSubmitted() const { return drawsSubmitted; }
    // Draws from memory stream through buffers of this size (bytes) from now on; tests make them
    // small to see them wrap.
    virtual void SetStreamBufferSize(size_t bytes) { (void)bytes; }

protected:
    Device(uint32_t deviceType, uint32_t behaviour, const PresentParams& params);

    // Hooks of the pixel-drawing form.
    // Draws queued for batching must reach the target before any state they were made with changes.
    virtual void FlushPending() {}
    virtual bool OnReset() { return true; }
    virtual Result DoPresent() { return kOk; }
    virtual void DoClear(uint32_t argb) { (void)argb; }
    virtual void DoDraw(uint32_t type, uint32_t first, uint32_t count, bool indexed, const void* upVertices,
                        const void* upIndices, uint32_t upVertexBytes, uint32_t minIndex,
                        uint32_t numVertices) {
        (void)type, (void)first, (void)count, (void)indexed, (void)upVertices, (void)upIndices;
        (void)upVertexBytes, (void)minIndex, (void)numVertices;
    }
    virtual std::unique_ptr<Texture> MakeTexture(uint32_t pool, std::string label, SurfaceDesc desc,
                                                 uint32_t levels);
    virtual std::unique_ptr<Buffer> MakeBuffer(uint32_t pool, std::string label, uint32_t size,
                                               uint32_t usage, uint32_t format);
    virtual std::unique_ptr<Surface> MakeBackBuffer();
    virtual void DoCopyRects(Surface* source, Surface* dest) { (void)source, (void)dest; }
    virtual void OnTargetChanged() {}
    // True while the surface the device presents to is gone (a full-screen window minimised or hidden).
    virtual bool SurfaceMissing() const { return false; }

    // Notes a surface that went away (the device is lost) or came back (it can be reset).
    void CheckSurface();
    Surface* BackBuffer();
    bool Consume(FailOp op);
    void Record(const std::string& text);
    bool Lost() const;
    Result SubmitDraw(uint32_t type, uint32_t first, uint32_t count, bool indexed, const void* upVertices,
                      const void* upIndices, uint32_t upVertexBytes, uint32_t minIndex, uint32_t numVertices);
    void TraceSetTexture(uint32_t stage, Texture* texture);
    void TraceDrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primCount);

    std::shared_ptr<Registry> registry;
    uint32_t deviceType;
    uint32_t behaviour;
    PresentParams params;
    std::unique_ptr<Surface> backBuffer;
    Surface* renderTarget = nullptr;
    Viewport viewport;
    uint32_t renderStates[kRenderStateCount] = {};
    uint32_t stageStates[kMaxStages][kStageStateCount] = {};
    Texture* textures[kMaxStages] = {};
    float world[16];
    float view[16];
    float projection[16];
    uint32_t fvf = 0;
    VertexBuffer* stream = nullptr;
    uint32_t streamStride = 0;
    IndexBuffer* indices = nullptr;
    int sceneDepth = 0;
    int drawsSubmitted = 0;
    bool presentWait = false;
    bool retraceWaitOffered = false;
    bool tracing = false;
    std::vector<std::string> trace;
    std::vector<FailOp> failures;

    friend class Driver;
};

// The calls every picture drawn makes are inline.
inline bool Device::Consume(FailOp op) {
    return registry->ConsumeFailure(op);
}

inline bool Device::Lost() const {
    return registry->state != LossState::Ready;
}

inline Result Device::SetTexture(uint32_t stage, Texture* texture) {
    if (tracing)
        TraceSetTexture(stage, texture);
    if (stage >= kMaxStages)
        return kErrInvalidCall;
    if (texture && texture->GetPool() == kPoolSystemMem)
        return kErrInvalidCall;
    if (textures[stage] != texture)
        FlushPending();
    textures[stage] = texture;
    return kOk;
}

inline Result Device::SetStreamSource(uint32_t streamNumber, VertexBuffer* vb, uint32_t stride) {
    if (streamNumber != 0)
        return kErrInvalidCall;
    stream = vb;
    streamStride = stride;
    return kOk;
}

// A draw that passed its checks reaches the backend unless a failure was asked for; a lost device
// drops it and reports success.
inline Result Device::SubmitDraw(uint32_t type, uint32_t first, uint32_t count, bool indexed,
                                 const void* upVertices, const void* upIndices, uint32_t upVertexBytes,
                                 uint32_t minIndex, uint32_t numVertices) {
    if (Consume(FailOp::Draw))
        return kErrInvalidCall;
    if (Lost())
        return kOk;
    ++drawsSubmitted;
    DoDraw(type, first, count, indexed, upVertices, upIndices, upVertexBytes, minIndex, numVertices);
    return kOk;
}

inline Result Device::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primCount) {
    if (tracing)
        TraceDrawPrimitive(type, startVertex, primCount);
    const uint32_t count = VertexCountOf(type, primCount);
    const uint32_t stride = FvfStride(fvf);
    if (primCount == 0 || count == 0 || !stream || stride == 0 || streamStride != stride)
        return kErrInvalidCall;
    const uint64_t end = uint64_t(startVertex + uint64_t(count)) * stride;
    if (end > stream->GetSize())
        return kErrInvalidCall;
    stream->Cover(size_t(end));
    return SubmitDraw(type, startVertex, count, false, nullptr, nullptr, 0, 0, 0);
}

// One adapter as the driver reports it; tests may edit the recording driver's list.
struct AdapterInfo {
    AdapterIdentifier identifier;
    bool identifierReadable = true;
    bool hal = true;
    Caps caps;
    bool capsReadable = true;
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
};

// The renderer's root object: adapters, their modes and capabilities, device creation.
class Driver {
public:
    // The OpenGL form: makes a 3.3 core context (on a hidden window of its own); null when there is none.
    static std::unique_ptr<Driver> CreateGl();
    // The recording form: one adapter with the capabilities of the OpenGL form, modes 640x480 to 1024x768.
    static std::unique_ptr<Driver> CreateRecording();
    virtual ~Driver();

    uint32_t GetAdapterCount() const;
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) const;
    Result CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat, uint32_t backBufferFormat,
                           bool windowed) const;
    Result GetDeviceCaps(uint32_t adapter, uint32_t type, Caps& out) const;
    uint32_t GetAdapterModeCount(uint32_t adapter) const;
    Result EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode& out) const;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const;
    Result CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
                             uint32_t resourceType, uint32_t format) const;
    // One device at a time per driver.
    Result CreateDevice(uint32_t adapter, uint32_t type, SDL_Window* window, uint32_t behaviour,
                        const PresentParams& params, std::unique_ptr<Device>& out);

    // Test hooks.
    std::vector<AdapterInfo>& Adapters() { return adapters; }
    // Creation with these behaviour bits fails (kErrNotAvailable).
    void FailCreateDevice(uint32_t behaviourMask) { failingBehaviours = behaviourMask; }
    // The next device made starts lost, as SimulateDeviceLoss(lostAnswers) leaves it.
    void LoseNextDevice(int lostAnswers) { loseNext = lostAnswers; }
    bool IsRecording() const { return !isGl; }

protected:
    Driver() = default;
    virtual std::unique_ptr<Device> NewDevice(uint32_t type, uint32_t behaviour, const PresentParams& params);

    std::vector<AdapterInfo> adapters;
    uint32_t failingBehaviours = 0;
    int loseNext = -1;
    bool isGl = false;
};

// Utility operations (the picture side of the old utility library).
enum FilterKind : uint32_t { kFilterNone = 1, kFilterBox = 5 };
enum FileFormat : uint32_t { kFileBmp = 0 };
// Scales or copies src into dst (a system-memory surface). colorKey 0 means none.
Result LoadSurfaceFromSurface(Surface* dst, Surface* src, uint32_t filter, uint32_t colorKey);
// Writes a 24-bit BMP, bottom-up rows, as every picture viewer reads it.
Result SaveSurfaceToFile(const std::string& path, uint32_t fileFormat, Surface* surface);
// ARGB pixels to a 24-bit BMP file image.
std::vector<uint8_t> EncodeBmp24(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);

// Converts one pixel row between a format's memory layout and 0xAARRGGBB.
void RowToArgb(uint32_t format, const uint8_t* src, uint32_t count, uint32_t* dst);
void ArgbToRow(uint32_t format, const uint32_t* src, uint32_t count, uint8_t* dst);

} // namespace gfxdev

#pragma once
// The renderer interface every drawing part talks to, the pre-transformed screen vertex and the 2D
// builders that turn screen-normalised coordinates into back-buffer pixels.
#include "foundation/matrix4.h"
#include "foundation/screen_values.h"
#include "foundation/vec2.h"
#include "graphics/image_cache.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfxdev {
class Device;
}

class Image;
class Font;
class ScreenBorder;
class FlashRenderHandler;

namespace math {
// The ceiling and floor the builders use, at every quad's corners. Without SSE4.1 the library's are
// calls; a pixel coordinate fits an int, so a conversion does it, and the sign is the value's as the
// library's is (floor(-0.0) and ceil(-0.5) are -0.0). Beyond 2^23 every float is whole already.
inline float Floor(float value) {
    if (!(value > -8388608.0f && value < 8388608.0f))
        return std::floor(value);
    const float whole = float(int32_t(value));
    return std::copysign(whole > value ? whole - 1.0f : whole, value);
}
inline float Ceil(float value) {
    if (!(value > -8388608.0f && value < 8388608.0f))
        return std::ceil(value);
    const float whole = float(int32_t(value));
    return std::copysign(whole < value ? whole + 1.0f : whole, value);
}
} // namespace math

namespace gfx {

// Engine render-state ids (Graphics::SetRenderState).
enum RenderStateId : uint32_t {
    kRsAlphaBlend = 0,
    kRsAlphaTest = 1,
    kRsAlphaRef = 2,
    kRsLighting = 3,
    kRsDepthWrite = 4,
    kRsDepthTest = 5,
    kRsSrcBlend = 6,
    kRsDestBlend = 7,
    kRsCull = 8,
    kRsAlphaFunc = 9,
    kRsColorWrite = 10,
};
inline constexpr uint32_t kRenderStateIds = 11;

// Engine blend values.
enum BlendValue : uint32_t {
    kBlendOne = 3,
    kBlendZero = 4,
    kBlendSrcColor = 5,
    kBlendInvSrcColor = 6,
    kBlendSrcAlpha = 7,
    kBlendInvSrcAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
    kBlendDestAlpha = 11,
    kBlendInvDestAlpha = 12,
};

// Engine primitive types.
enum PrimitiveKind : uint32_t {
    kPointList = 0,
    kLineList = 1,
    kLineStrip = 2,
    kTriangleList = 3,
    kTriangleStrip = 4,
    kTriangleFan = 5,
};

// Engine transform kinds: 3 to 10 are the texture transforms of stages 0 to 7.
enum TransformKind : uint32_t { kWorld = 0, kView = 1, kProjection = 2, kTexture0 = 3 };

// Engine texture-stage settings (Graphics::SetStageOp).
enum StageSetting : uint32_t {
    kColorArg1 = 0,
    kColorArg2 = 1,
    kAlphaArg1 = 2,
    kAlphaArg2 = 3,
    kColorOp = 4,
    kAlphaOp = 5,
    kMipFilter = 6,
};
inline constexpr uint32_t kStageSettings = 7;

// The pre-transformed screen vertex (28 bytes).
struct Vertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(Vertex) == 28);

// Two texture-coordinate pairs (36 bytes).
struct Vertex2 {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t color;
    float u1;
    float v1;
    float u2;
    float v2;
};
static_assert(sizeof(Vertex2) == 36);

// Untransformed vertex (24 bytes).
struct Vertex3D {
    float x;
    float y;
    float z;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(Vertex3D) == 24);

inline constexpr int kScratchVertices = 20000;
inline constexpr int kScratchIndices = 120000;
Vertex* ScratchVertices();
uint16_t* ScratchIndices();

int BuildQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1, const math::Vec2& uv2,
              uint32_t color, Vertex* out);
int BuildGradientQuad(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                      const math::Vec2& uv2, uint32_t colorTopLeft, uint32_t colorTopRight,
                      uint32_t colorBottomRight, uint32_t colorBottomLeft, Vertex* out);
// Corners in the order top-left, bottom-left, top-right, bottom-right; uvs and colours may be null.
int BuildCornerQuad(Vertex* out, const math::Vec2 corners[4], const math::Vec2* uvs, const uint32_t* colors);
int BuildRotatedQuad(const math::Vec2& center, const math::Vec2& size, float degrees, const math::Vec2& uv1,
                     const math::Vec2& uv2, uint32_t color, Vertex* out);
int BuildOrientedQuad(int orientation, const math::Vec2& pos, const math::Vec2& size, const math::Vec2& uv1,
                      const math::Vec2& uv2, uint32_t color, Vertex* out);
// A thick line's quad as its four corners (start - side, end + side, start + side, end - side), drawn
// through kThickLineIndices; the start point's corners take the first colour, the end point's the second.
inline int BuildThickLineCorners(const math::Vec2& from, const math::Vec2& to, float halfWidth,
                                 uint32_t color1, uint32_t color2, const math::Vec2& uvA,
                                 const math::Vec2& uvB, Vertex* out) {
    const float w = screen::values.Width();
    const float h = screen::values.Height();
    const float offsetX = float(screen::values.offsetX), offsetY = float(screen::values.offsetY);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        len = 1.0f;
    const float px = -dy / len * w * halfWidth;
    const float py = dx / len * w * halfWidth;
    const float fx = from.x * w + offsetX, fy = from.y * h + offsetY;
    const float tx = to.x * w + offsetX, ty = to.y * h + offsetY;
    out[0] = {fx - px, fy - py, 0.0f, 1.0f, color1, uvA.x, uvB.y};
    out[1] = {tx + px, ty + py, 0.0f, 1.0f, color2, uvB.x, uvA.y};
    out[2] = {fx + px, fy + py, 0.0f, 1.0f, color1, uvB.x, uvB.y};
    out[3] = {tx - px, ty - py, 0.0f, 1.0f, color2, uvA.x, uvA.y};
    return 4;
}
inline constexpr uint16_t kThickLineIndices[6] = {0, 1, 2, 0, 3, 1};
// The same two triangles as six vertices. Inline: particle groups build one per particle.
inline int BuildThickLine(const math::Vec2& from, const math::Vec2& to, float halfWidth, uint32_t color1,
                          uint32_t color2, const math::Vec2& uvA, const math::Vec2& uvB, Vertex* out) {
    Vertex corners[4];
    BuildThickLineCorners(from, to, halfWidth, color1, color2, uvA, uvB, corners);
    for (int i = 0; i < 6; ++i)
        out[i] = corners[kThickLineIndices[i]];
    return 6;
}
int BuildLineQuad(const math::Vec2& from, const math::Vec2& to, float halfWidth, uint32_t color1,
                  uint32_t color2, Vertex* out);
uint32_t PackColor(float r, float g, float b, float a);
void SetScreenVertex(Vertex& out, uint32_t color, int x, int y, float u, float v);
bool CopyPixelRows(uint8_t* dest, const uint8_t* src, int width, int rows, int destPitch, int bytesPerPixel);

// Primitives drawn by `count` vertices (or indices) of an engine primitive type; 0 when too few.
inline uint32_t PrimitiveCount(uint32_t type, uint32_t count) {
    switch (type) {
    case kPointList:
        return count;
    case kLineList:
        return count / 2;
    case kLineStrip:
        return count >= 1 ? count - 1 : 0;
    case kTriangleStrip:
    case kTriangleFan: // a fan of n vertices has n - 2 triangles, like a strip
        return count >= 2 ? count - 2 : 0;
    default:
        return count / 3;
    }
}

} // namespace gfx

// Rectangle of back-buffer pixels {x, y, width, height}.
struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct GraphicsViewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
};

class Graphics {
public:
    Graphics();
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    virtual bool Init() = 0;
    virtual bool CreateDevice(int width, int height, bool fullscreen, bool referenceRasterizer) = 0;
    virtual void RegisterImageTypes() = 0;
    virtual gfxdev::Device* GetDevice() { return nullptr; }
    virtual FlashRenderHandler* CreateFlashRenderHandler() = 0;
    virtual void FindWidescreenMode(uint32_t& width, uint32_t& height, bool forBackBuffer) = 0;
    virtual void Find4x3Mode(uint32_t& width, uint32_t& height, bool ignored) = 0;
    virtual bool Shutdown() = 0;
    virtual bool ReleaseDevice() = 0;
    virtual bool SetScreenSize(int width, int height);
    virtual bool ResetDevice(int width, int height, bool fullscreen) = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
                       bool clearStencil) = 0;
    virtual bool Present() = 0;
    virtual void SetDefaultRenderStates() = 0;
    virtual void SetDefaultStageStates() = 0;
    virtual void SetStageOp(uint32_t stage, uint32_t setting, uint32_t value) = 0;
    virtual void SetRenderState(uint32_t id, uint32_t value) = 0;
    virtual bool SetTexture(uint32_t stage, Image* image) = 0;
    virtual void SetTransform(uint32_t kind, const math::Matrix4& matrix) = 0;
    virtual bool SetViewport(const GraphicsViewport& viewport) = 0;
    virtual void DrawPrimitive(const gfx::Vertex* vertices, uint32_t count, uint32_t type) = 0;
    virtual void DrawIndexedPrimitive(const gfx::Vertex* vertices, uint32_t vertexCount,
                                      const uint16_t* indices, uint32_t indexCount, uint32_t type) = 0;
    // The same draw with the vertices and indices streamed with it rather than through the pooled
    // buffers: for lists too long for the pools or drawn once a frame (particles).
    virtual void DrawIndexedStream(const gfx::Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                                   uint32_t indexCount, uint32_t type) {
        DrawIndexedPrimitive(vertices, vertexCount, indices, indexCount, type);
    }
    virtual void DrawIndexedTwoTex(const gfx::Vertex2* vertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, uint32_t type) = 0;
    virtual void DrawPrimitive3D(const gfx::Vertex3D* vertices, uint32_t count, uint32_t type) = 0;
    virtual void DrawIndexedPrimitive3D(const gfx::Vertex3D* vertices, uint32_t vertexCount,
                                        const uint16_t* indices, uint32_t indexCount, uint32_t type) = 0;
    virtual void EnableStencil(uint32_t compare, uint32_t reference, uint32_t writeMask, uint32_t failOp,
                               uint32_t passOp, uint32_t depthFailOp) = 0;
    virtual void DisableStencil() = 0;
    virtual std::string GetGraphicsInfo() { return "Unknown Graphics Info"; }
    virtual std::string GetSystemInfo() { return "Unknown System Info"; }
    virtual bool IsDeviceReady() { return true; }
    virtual Image* LoadImage(const std::string& fileName) = 0;
    virtual Image* CreateImageFromMemory(const void* data, uint32_t length) = 0;
    virtual Image* CreateDynamicImage(int width, int height, int bitsPerPixel) = 0;
    virtual Font* CreateFont(const std::string& name) = 0;
    virtual Image* CreateAVI(const std::string& fileName) = 0;
    virtual void ReleaseAVI(Image* video) = 0;
    virtual void SetLinearFiltering(bool on) { linearFiltering = on; }
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();

    // The one graphics object, or null before it is made and after shutdown.
    static Graphics* Instance();
    // The object becomes the instance (replacing and deleting any previous one).
    static void SetInstance(std::unique_ptr<Graphics> graphics);
    // Shutdown and tests: deletes the instance.
    static void DestroyInstance();

    static void SetScreenGlobals(uint32_t width, uint32_t height);
    void GetScreenOffset(int32_t& x, int32_t& y) const;
    void SetAdditiveBlend(bool on);
    void DrawScreenBorders();
    static ImageCache* AcquireRenderTarget(int width, int height, int format, const char* file,
                                           const char* function, int line);
    static void ReleaseRenderTarget(ImageCache* target);

    // Asks for a screenshot at the end of the next scene: path without extension.
    void RequestScreenshot(const std::string& pathWithoutExtension, bool halfSize);
    bool IsScreenshotPending() const { return !screenshotPath.empty(); }

    // Fields the Parts read and write directly.
    std::unique_ptr<ImageCachePool> renderTargetPool;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t windowX = -1;
    int32_t windowY = -1;
    bool windowed = true;
    bool linearFiltering = false;
    int32_t marginX = 0;
    int32_t marginY = 0;
    int32_t primitivesDrawn = 0;
    int32_t drawCalls = 0;
    int32_t hardwareLevel = 3;
    std::vector<Image*> videos;
    ScreenBorder* screenBorder = nullptr;

protected:
    std::string screenshotPath;
    bool screenshotHalf = false;
};

// The OpenGL 3.3 core form of the device layer. Every target, the back buffer included, is a
// framebuffer object whose row 0 is the top row; Present blits the back buffer to the window flipped.
// Pixel centres sit half a pixel off GL's, so the vertex shader shifts by half a pixel.
#include "platform/gpu/gfxdev.h"
#include "platform/gpu/gfxdev_internal.h"
#include "platform/gpu/stream_plan.h"

#include "foundation/log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <malloc.h>

#if defined(ENGINE_ASAN)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps a few allocations of its own for the life of the process (its shader compiler);
// they are not ours to free, so the leak checker does not look at what it allocates in these calls.
#define GL_DRIVER_ALLOCATIONS __lsan::ScopedDisabler glDriverAllocations
#else
#define GL_DRIVER_ALLOCATIONS
#endif
#include <string>
#include <unordered_map>

namespace gfxdev {

namespace {

struct GlContext {
    SDL_Window* hidden = nullptr;
    SDL_GLContext context = nullptr;
    // Draws the device holds back for batching; run before anything reads or changes what they use.
    std::function<void()> flush;
    void Flush() {
        if (flush)
            flush();
    }
    ~GlContext() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (hidden)
            SDL_DestroyWindow(hidden);
        // The video subsystem stays up: shutting it down unloads the GL driver, and drivers made
        // later in the process would load it again. SDL_Quit at exit ends it.
    }
};

struct GlFormat {
    GLint internal;
    GLenum format;
    GLenum type;
    GLint swizzle[4];
};

bool MapFormat(uint32_t f, GlFormat& out) {
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    std::memcpy(out.swizzle, rgba, sizeof rgba);
    switch (f) {
    case kFmtA8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case kFmtX8R8G8B8:
        out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case kFmtR5G6B5:
        out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case kFmtX1R5G5B5:
        out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case kFmtA1R5G5B5:
        out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case kFmtA4R4G4B4:
        out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case kFmtA8:
        out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        return true;
    case kFmtL8:
        out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        return true;
    default:
        return false;
    }
}

// Reads a framebuffer's pixels, top row first, as 0xAARRGGBB.
void ReadFramebuffer(GLuint fbo, uint32_t w, uint32_t h, bool opaque, std::vector<uint32_t>& argb) {
    GL_DRIVER_ALLOCATIONS;
    argb.assign(size_t(w) * h, 0);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    if (opaque)
        for (auto& p : argb)
            p |= 0xFF000000u;
}

// A render target's picture: the back buffer or a level of a render-target texture.
class GlTargetSurface : public Surface {
public:
    GlTargetSurface(std::shared_ptr<GlContext> ctx_, std::shared_ptr<Registry> reg, std::string label,
                    SurfaceDesc d, GLuint fbo_)
        : Surface(std::move(reg), d.pool, std::move(label), d), fbo(fbo_), ctx(std::move(ctx_)) {}
    Result ReadPixels(std::vector<uint32_t>& argb) override {
        ctx->Flush();
        ReadFramebuffer(fbo, desc.width, desc.height, desc.format != kFmtA8R8G8B8, argb);
        return kOk;
    }
    GLuint fbo;
    std::shared_ptr<GlContext> ctx;
};

class GlBackBuffer : public GlTargetSurface {
public:
    GlBackBuffer(std::shared_ptr<GlContext> ctx_, std::shared_ptr<Registry> reg, SurfaceDesc d, GLuint fbo_)
        : GlTargetSurface(std::move(ctx_), std::move(reg), "back buffer", d, fbo_) {}
};

class GlTexture : public Texture {
public:
    GlTexture(std::shared_ptr<GlContext> ctx_, std::shared_ptr<Registry> reg, uint32_t pool,
              std::string label, SurfaceDesc d, uint32_t levels_)
        : Texture(std::move(reg), pool, std::move(label), d, levels_), ctx(std::move(ctx_)) {
        GL_DRIVER_ALLOCATIONS;
        MapFormat(d.format, fmt);
        // A 32-bit picture keeps its bytes as they come (B, G, R, A in the four channels, put back in
        // order when sampled), so that an upload is a plain copy for the driver rather than a
        // conversion; one without alpha keeps its fourth byte too, and samples and reads back alpha 1.
        // Targets keep the channels in order, as drawing writes them, and no alpha without it:
        // blending by the destination's alpha must find 1 there.
        if ((d.format == kFmtA8R8G8B8 || d.format == kFmtX8R8G8B8) && !(d.usage & kUsageRenderTarget)) {
            const bool opaque = d.format == kFmtX8R8G8B8;
            fmt = {
                GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {GL_BLUE, GL_GREEN, GL_RED, opaque ? GL_ONE : GL_ALPHA}};
            opaqueStore = opaque;
        }
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, fmt.swizzle);
        glTexImage2D(GL_TEXTURE_2D, 0, fmt.internal, GLsizei(d.width), GLsizei(d.height), 0, fmt.format,
                     fmt.type, nullptr);
        CountDriverBytes(size_t(d.width) * d.height * size_t(BytesPerPixel(d.format)));
        if (d.usage & kUsageRenderTarget) {
            glGenFramebuffers(1, &fbo);
            GLint previous = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previous));
        }
    }
    ~GlTexture() override {
        ctx->Flush();
        level0.reset();
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &id);
    }
    GLuint id = 0;
    GLuint fbo = 0;

protected:
    // The driver keeps the pixels: a lock reads them back from it. A texture written every frame keeps
    // its copy rather than make a new one for each lock.
    bool KeepsCopy() const override { return (desc.usage & kUsageDynamic) != 0; }
    void Download(std::vector<uint8_t>& data) override {
        GL_DRIVER_ALLOCATIONS;
        ctx->Flush();
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glGetTexImage(GL_TEXTURE_2D, 0, fmt.format, fmt.type, data.data());
        if (opaqueStore)
            for (size_t i = 3; i < data.size(); i += 4)
                data[i] = 0xFF;
    }
    void Upload(const std::vector<uint8_t>& data, const Rect& r) override {
        GL_DRIVER_ALLOCATIONS;
        ctx->Flush();
        const int bpp = BytesPerPixel(desc.format);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(desc.width));
        const uint8_t* start = data.data() + (size_t(r.top) * desc.width + size_t(r.left)) * bpp;
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, fmt.format,
                        fmt.type, start);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    // Straight from the caller's rows; the driver reads them with their own pitch.
    void UploadRows(uint32_t top, uint32_t count, const uint8_t* rows, size_t pitch) override {
        GL_DRIVER_ALLOCATIONS;
        ctx->Flush();
        const size_t bpp = size_t(BytesPerPixel(desc.format));
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (pitch % bpp == 0) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / bpp));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(top), GLsizei(desc.width), GLsizei(count), fmt.format,
                            fmt.type, rows);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            return;
        }
        // A pitch that is no whole number of pixels cannot be told to GL: a row at a time.
        for (uint32_t y = 0; y < count; ++y)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(top + y), GLsizei(desc.width), 1, fmt.format, fmt.type,
                            rows + y * pitch);
    }
    std::unique_ptr<Surface> MakeLevelSurface() override {
        if (fbo)
            return std::make_unique<GlTargetSurface>(ctx, nullptr, GetLabel(), desc, fbo);
        return Texture::MakeLevelSurface();
    }

private:
    std::shared_ptr<GlContext> ctx;
    GlFormat fmt{};
    bool opaqueStore = false; // X8R8G8B8 rows kept with their fourth byte, which reads back as 0xFF
};

class GlBuffer : public Buffer {
public:
    GlBuffer(std::shared_ptr<GlContext> ctx_, std::shared_ptr<Registry> reg, uint32_t pool, std::string label,
             uint32_t size_, uint32_t usage_, uint32_t format_)
        : Buffer(std::move(reg), pool, std::move(label), size_, usage_, format_), ctx(std::move(ctx_)) {
        glGenBuffers(1, &id);
    }
    ~GlBuffer() override {
        glDeleteBuffers(1, &id);
        util::MemoryLedger::Remove(util::MemoryOwner::Scratch, stored);
    }
    // The contents reach GL only when a draw reads them from the buffer (batched draws copy them), so a
    // buffer only ever drawn through batches has no store in the driver. The store holds what the
    // buffer has taken so far, which covers every draw's range.
    GLuint Id() {
        if (dirty || stored != data.size()) {
            // A new store each time, so a draw still reading the old contents is not waited for.
            glBindBuffer(GL_COPY_WRITE_BUFFER, id);
            glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(data.size()), data.data(), GL_STREAM_DRAW);
            util::MemoryLedger::Change(util::MemoryOwner::Scratch, stored, data.size());
            stored = data.size();
            dirty = false;
        }
        return id;
    }

protected:
    GLuint id = 0;
    size_t stored = 0; // bytes of the driver's store

private:
    std::shared_ptr<GlContext> ctx;
};

// Vertices and indices that come from memory (draws from memory, and batched draws) stream through
// one buffer that lives as long as the device, so no storage is made or given back per draw or per
// frame. Each upload takes the next free part of the buffer, written without waiting for the GPU;
// when the buffer is full, writing starts again at the front of a buffer invalidated as a whole, for
// which the driver keeps the old storage while draws still read it (and a software renderer, whose
// draws have read their vertices when they return, reuses it at once). StreamPlan says where each
// upload goes and how large the buffer grows.
class StreamRing {
public:
    StreamRing(size_t first, size_t limit) : plan(first, limit) {
        glGenBuffers(1, &id);
        Store();
    }
    ~StreamRing() {
        Unmap(0);
        glDeleteBuffers(1, &id);
        util::MemoryLedger::Remove(util::MemoryOwner::Scratch, stored);
    }
    StreamRing(const StreamRing&) = delete;
    StreamRing& operator=(const StreamRing&) = delete;

    GLuint Id() const { return id; }
    size_t Capacity() const { return plan.Capacity(); }

    // A new size, kept from then on: the buffer grows no further by itself.
    void SetSize(size_t bytes) {
        Unmap(0);
        plan.SetSize(bytes);
        Store();
    }

    void EndFrame() {
        if (plan.EndFrame())
            Store();
    }

    // Lends at least `least` and at most `most` bytes of the buffer to write into, until Unmap says
    // how many were written; `room` gets the size lent. Null when the driver cannot map the buffer.
    uint8_t* Map(size_t least, size_t most, size_t& room) {
        Unmap(0);
        const StreamPlan::Lend l = plan.Take(least, most);
        if (l.resized)
            Store();
        const GLbitfield access =
            l.front ? GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT
                    : GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_RANGE_BIT |
                          GL_MAP_UNSYNCHRONIZED_BIT;
        glBindBuffer(GL_COPY_WRITE_BUFFER, id);
        void* p = glMapBufferRange(GL_COPY_WRITE_BUFFER, GLintptr(l.start), GLsizeiptr(l.room), access);
        if (!p) {
            plan.Used(0);
            room = 0;
            return nullptr;
        }
        mapped = true;
        mapStart = l.start;
        room = l.room;
        return static_cast<uint8_t*>(p);
    }

    // Ends a Map: the first `used` bytes lent hold data, which starts at the answer's offset.
    size_t Unmap(size_t used) {
        if (!mapped)
            return 0;
        glBindBuffer(GL_COPY_WRITE_BUFFER, id);
        if (used)
            glFlushMappedBufferRange(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(used));
        glUnmapBuffer(GL_COPY_WRITE_BUFFER);
        mapped = false;
        plan.Used(used);
        return mapStart;
    }

    // Copies bytes in and answers where they start in the buffer.
    size_t Put(const void* data, size_t bytes) {
        size_t room = 0;
        if (uint8_t* dst = Map(bytes, bytes, room)) {
            std::memcpy(dst, data, bytes);
            return Unmap(bytes);
        }
        // No mapping: the driver copies (and may wait for draws reading the buffer).
        const StreamPlan::Lend l = plan.Take(bytes, bytes);
        if (l.resized)
            Store();
        glBindBuffer(GL_COPY_WRITE_BUFFER, id);
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(l.start), GLsizeiptr(bytes), data);
        plan.Used(bytes);
        return l.start;
    }

private:
    // A new store of the plan's size.
    void Store() {
        util::MemoryLedger::Change(util::MemoryOwner::Scratch, stored, plan.Capacity());
        stored = plan.Capacity();
        glBindBuffer(GL_COPY_WRITE_BUFFER, id);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(stored), nullptr, GL_STREAM_DRAW);
    }

    StreamPlan plan;
    GLuint id = 0;
    size_t stored = 0, mapStart = 0;
    bool mapped = false;
};

// Two vertex programs: screen vertices come already transformed and only move to GL's pixel centres;
// world vertices go through the three matrices. Kept apart so that the common screen draws pay for no
// matrix work (a software renderer runs the vertex program on the drawing thread).
const char* kScreenVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform vec2 uTarget;
out vec4 vColor;
out vec2 vUv0;
out vec2 vUv1;
void main() {
    // rhw is 1/w: corners with different rhw map the texture with perspective (a foreshortened
    // sprite). A missing rhw (0 or less) counts as 1.
    float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
    gl_Position = vec4((aPos.x + 0.5) * 2.0 / uTarget.x - 1.0, (aPos.y + 0.5) * 2.0 / uTarget.y - 1.0,
                       2.0 * aPos.z - 1.0, 1.0) * w;
    vColor = aColor;
    vUv0 = aUv0;
    vUv1 = aUv1;
}
)";

const char* kWorldVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform vec2 uViewportSize;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
out vec2 vUv0;
out vec2 vUv1;
void main() {
    vec4 c = uProj * uView * uWorld * vec4(aPos.xyz, 1.0);
    c.x += c.w / uViewportSize.x;
    c.y = -c.y + c.w / uViewportSize.y;
    c.z = 2.0 * c.z - c.w;
    gl_Position = c;
    vColor = aColor;
    vUv0 = aUv0;
    vUv1 = aUv1;
}
)";

// The fragment shader is generated per combination of stage operations and alpha test, so that the
// common states cost no branches per pixel.
struct StageKey {
    uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, texCoord;
};

uint32_t NormalOp(uint32_t op) {
    switch (op) {
    case kTopDisable:
    case kTopSelectArg1:
    case kTopSelectArg2:
    case kTopModulate:
    case kTopAdd:
    case kTopBlendCurrentAlpha:
        return op;
    default:
        return op <= 1 ? kTopDisable : kTopSelectArg1;
    }
}

uint32_t NormalArg(uint32_t arg) {
    arg &= 0xF;
    return arg <= kTaTFactor ? arg : 5u; // anything else reads 0
}

std::string ArgText(uint32_t arg) {
    switch (arg) {
    case kTaDiffuse:
        return "vColor";
    case kTaCurrent:
        return "current";
    case kTaTexture:
        return "tex";
    case kTaTFactor:
        return "uTFactor";
    default:
        return "vec4(0.0)";
    }
}

std::string OpText(uint32_t op, const std::string& a1, const std::string& a2) {
    switch (op) {
    case kTopSelectArg2:
        return a2;
    case kTopModulate:
        return "(" + a1 + " * " + a2 + ")";
    case kTopAdd:
        return "min(" + a1 + " + " + a2 + ", vec4(1.0))";
    case kTopBlendCurrentAlpha:
        return "(" + a1 + " * current.a + " + a2 + " * (1.0 - current.a))";
    default:
        return a1;
    }
}

// Whether a stage of the chain reads the second texture coordinates.
bool ReadsSecondUv(const StageKey* stages) {
    for (int s = 0; s < 2 && stages[s].colorOp != kTopDisable; ++s)
        if (stages[s].texCoord == 1)
            return true;
    return false;
}

// A vertex program without the second texture coordinates when no stage reads them: a software
// renderer sets up every output of the vertex program for each triangle.
std::string VertexSource(const char* source, bool secondUv) {
    std::string src = source;
    if (!secondUv)
        for (const char* line : {"out vec2 vUv1;\n", "    vUv1 = aUv1;\n"})
            src.erase(src.find(line), std::strlen(line));
    return src;
}

std::string FragmentSource(const StageKey* stages, uint32_t alphaFunc) {
    std::string src =
        std::string("#version 330 core\nin vec4 vColor;\nin vec2 vUv0;\n") +
        (ReadsSecondUv(stages) ? "in vec2 vUv1;\n" : "") +
        "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\nuniform vec4 uTFactor;\n"
        "uniform int uAlphaRef;\nout vec4 fragColor;\nvoid main() {\n    vec4 current = vColor;\n";
    for (int s = 0; s < 2; ++s) {
        const StageKey& k = stages[s];
        if (k.colorOp == kTopDisable)
            break;
        const std::string n = std::to_string(s);
        src += "    {\n        vec4 tex = texture(uTex" + n + ", " + (k.texCoord == 1 ? "vUv1" : "vUv0") +
               ");\n";
        src +=
            "        vec3 rgb = " + OpText(k.colorOp, ArgText(k.colorArg1), ArgText(k.colorArg2)) + ".rgb;\n";
        if (k.alphaOp == kTopDisable)
            src += "        float a = current.a;\n";
        else
            src += "        float a = " + OpText(k.alphaOp, ArgText(k.alphaArg1), ArgText(k.alphaArg2)) +
                   ".a;\n";
        src += "        current = vec4(rgb, a);\n    }\n";
    }
    static const char* kCompare[9] = {"",
                                      "false",
                                      "a < uAlphaRef",
                                      "a == uAlphaRef",
                                      "a <= uAlphaRef",
                                      "a > uAlphaRef",
                                      "a != uAlphaRef",
                                      "a >= uAlphaRef",
                                      "true"};
    if (alphaFunc >= 1 && alphaFunc <= 7) {
        src += "    int a = int(floor(current.a * 255.0 + 0.5));\n";
        src += std::string("    if (!(") + kCompare[alphaFunc] + ")) discard;\n";
    }
    src += "    fragColor = current;\n}\n";
    return src;
}

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        ELOG(MSG_ERROR) << "Shader compile failed: " << log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLenum BlendFactor(uint32_t b) {
    switch (b) {
    case kBlendZero:
        return GL_ZERO;
    case kBlendOne:
        return GL_ONE;
    case kBlendSrcColor:
        return GL_SRC_COLOR;
    case kBlendInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
        return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
        return GL_DST_COLOR;
    case kBlendInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum PrimitiveMode(uint32_t type) {
    switch (type) {
    case kPtPointList:
        return GL_POINTS;
    case kPtLineList:
        return GL_LINES;
    case kPtLineStrip:
        return GL_LINE_STRIP;
    case kPtTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case kPtTriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

GLint Filter(uint32_t f) {
    return f == kTexfPoint || f == kTexfNone ? GL_NEAREST : GL_LINEAR;
}

class GlDevice : public Device {
public:
    GlDevice(std::shared_ptr<GlContext> ctx_, uint32_t type, uint32_t behaviour, const PresentParams& p)
        : Device(type, behaviour, p), ctx(std::move(ctx_)) {
        GL_DRIVER_ALLOCATIONS;
        window = params.window ? params.window : ctx->hidden;
        UseWindow();
        for (int secondUv = 0; secondUv < 2; ++secondUv) {
            screenShaders[secondUv] =
                Compile(GL_VERTEX_SHADER, VertexSource(kScreenVertexShader, secondUv != 0).c_str());
            worldShaders[secondUv] =
                Compile(GL_VERTEX_SHADER, VertexSource(kWorldVertexShader, secondUv != 0).c_str());
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        vertexRing = std::make_unique<StreamRing>(kVertexRingFirstBytes, kVertexRingBytes);
        indexRing = std::make_unique<StreamRing>(kIndexRingFirstBytes, kIndexRingBytes);
        glGenSamplers(2, samplers);
        for (GLuint s : samplers) {
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        // An unbound stage samples opaque white.
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const uint32_t px = 0xFFFFFFFFu;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &px);
        glDisable(GL_DITHER);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FRAMEBUFFER_SRGB);
        glEnable(GL_SCISSOR_TEST);
        glGenFramebuffers(1, &bbFbo);
        glGenRenderbuffers(1, &bbColor);
        MakeBackBufferStorage();
        ApplyPresentMode();
        ctx->flush = [this] { FlushPending(); };
    }

    ~GlDevice() override {
        ctx->flush = nullptr;
        // Objects that outlive the device (and the driver's own teardown) still need a current context,
        // and the game window may go before them.
        if (window != ctx->hidden)
            SDL_GL_MakeCurrent(ctx->hidden, ctx->context);
        backBuffer.reset();
        glDeleteFramebuffers(1, &bbFbo);
        glDeleteRenderbuffers(1, &bbColor);
        util::MemoryLedger::Remove(util::MemoryOwner::Textures, backBufferBytes);
        glDeleteTextures(1, &white);
        glDeleteSamplers(2, samplers);
        vertexRing.reset();
        indexRing.reset();
        if (quadIndices)
            glDeleteBuffers(1, &quadIndices);
        util::MemoryLedger::Remove(util::MemoryOwner::Scratch, quadIndexCapacity * 48);
        glDeleteVertexArrays(1, &vao);
        for (auto& [key, prog] : programs)
            glDeleteProgram(prog.id);
        for (int secondUv = 0; secondUv < 2; ++secondUv) {
            glDeleteShader(screenShaders[secondUv]);
            glDeleteShader(worldShaders[secondUv]);
        }
    }

    void SetStreamBufferSize(size_t bytes) override {
        FlushPending();
        vertexRing->SetSize(bytes);
        indexRing->SetSize(bytes);
    }

    bool SetPresentWait(bool wait) override {
        presentWait = wait;
        SetSwapInterval(wait || params.presentationInterval ? 1 : 0);
        return swapWaits;
    }

    bool MakeCurrent() override {
        GL_DRIVER_ALLOCATIONS;
        return SDL_GL_MakeCurrent(window, ctx->context) == 0;
    }
    void ReleaseCurrent() override {
        GL_DRIVER_ALLOCATIONS;
        FlushPending();
        glFlush();
        SDL_GL_MakeCurrent(window, nullptr);
    }

protected:
    bool OnReset() override {
        window = params.window ? params.window : ctx->hidden;
        if (!UseWindow())
            return false;
        MakeBackBufferStorage();
        ApplyPresentMode();
        return true;
    }

    Result DoPresent() override {
        GL_DRIVER_ALLOCATIONS;
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const int bw = int(params.backBufferWidth), bh = int(params.backBufferHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, bbFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, bw, bh, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                          (dw == bw && dh == bh) ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(window);
        vertexRing->EndFrame();
        indexRing->EndFrame();
        BindTarget();
        return kOk;
    }

    void DoClear(uint32_t argb) override {
        GL_DRIVER_ALLOCATIONS;
        BindTarget();
        uint32_t tw, th;
        GLuint fbo;
        TargetSize(tw, th, fbo);
        ScissorToViewport(tw, th);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Consecutive screen-space triangle lists with unchanged state become one draw: the engine draws
    // one picture per call, and any state change flushes the batch first. Quads as the engine builds
    // them go in as their four corners, drawn through lists of indices kept for all quad batches: a
    // third less to copy and to transform, which the software renderer's drawing thread feels most with
    // larger pictures (a scene of limbs or sprites), while small quads cost it the same either way.
    // Other triangle lists, and pictures drawn with their corners in another order, go in as their
    // vertices and are drawn as a plain array.
    void FlushPending() override {
        GL_DRIVER_ALLOCATIONS;
        if (batchBytes == 0)
            return;
        const size_t bytes = batchBytes;
        batchBytes = batchRoom = 0;
        size_t offset;
        if (batchSpare.empty()) {
            offset = vertexRing->Unmap(bytes);
        } else {
            offset = vertexRing->Put(batchSpare.data(), bytes);
            batchSpare.clear();
        }
        batchAt = nullptr;
        BindTarget();
        ApplyState();
        glBindBuffer(GL_ARRAY_BUFFER, vertexRing->Id());
        SetupAttributes(28, offset);
        if (batchShape == kTriangles) {
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(bytes / 28));
            return;
        }
        const size_t quads = bytes / kQuadBytes;
        const size_t list = BindQuadIndices(quads, batchShape);
        glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(list));
    }

    static constexpr size_t kQuadBytes = 4 * 28;

    // How a batch holds its vertices: as triangles, or as quads of four corners in one of the two orders
    // the engine's builders give the six vertices of a quad.
    enum Shape : uint32_t {
        kTriangles = 0,
        kQuads = 1, // (a, b, c), (d, c, b): the picture quads
        kLines = 2, // (a, b, c), (a, d, b): the thick lines
    };

    // Compared in four overlapping loads a side (bytes 0-7, 8-15, 16-23 and 20-27) rather than through a
    // call: every quad drawn asks it twice.
    static bool SameVertex(const uint8_t* a, const uint8_t* b) {
        uint64_t a0, a1, a2, a3, b0, b1, b2, b3;
        std::memcpy(&a0, a, 8);
        std::memcpy(&a1, a + 8, 8);
        std::memcpy(&a2, a + 16, 8);
        std::memcpy(&a3, a + 20, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&b1, b + 8, 8);
        std::memcpy(&b2, b + 16, 8);
        std::memcpy(&b3, b + 20, 8);
        return ((a0 ^ b0) | (a1 ^ b1) | (a2 ^ b2) | (a3 ^ b3)) == 0;
    }

    // A quad's four corners, in pieces the compiler keeps as vector moves (a block move of this size
    // can become a string instruction, which is slow to start).
    static void CopyQuad(uint8_t* dst, const uint8_t* src) {
        for (size_t at = 0; at < kQuadBytes; at += 16)
            std::memcpy(dst + at, src + at, 16);
    }

    // Six vertices, as CopyQuad copies four corners.
    static void CopySix(uint8_t* dst, const uint8_t* src) {
        for (size_t at = 0; at + 16 <= 6 * 28; at += 16)
            std::memcpy(dst + at, src + at, 16);
        std::memcpy(dst + 6 * 28 - 8, src + 6 * 28 - 8, 8);
    }

    // The quad orders (a mask of Shape bits) that every six vertices of the list follow.
    static uint32_t QuadShapes(const uint8_t* v, uint32_t count) {
        uint32_t shapes = count % 6 == 0 ? kQuads | kLines : 0;
        for (uint32_t i = 0; shapes != 0 && i < count; i += 6, v += 6 * 28) {
            if (!SameVertex(v + 5 * 28, v + 1 * 28))
                return 0;
            if (!SameVertex(v + 4 * 28, v + 2 * 28))
                shapes &= ~uint32_t(kQuads);
            if (!SameVertex(v + 3 * 28, v))
                shapes &= ~uint32_t(kLines);
        }
        return shapes;
    }

    // Whether six vertices make a quad in the given order: (a, b, c), (d, c, b) or (a, b, c), (a, d, b).
    static bool InOrder(const uint8_t* v, Shape shape) {
        return SameVertex(v + 5 * 28, v + 1 * 28) &&
               (shape == kQuads ? SameVertex(v + 4 * 28, v + 2 * 28) : SameVertex(v + 3 * 28, v));
    }

    // Copies the four corners of every six vertices in the given quad order to `dst`; false, leaving the
    // rest, at the first six that do not follow it.
    static bool CopyQuads(const uint8_t* v, uint32_t count, Shape shape, uint8_t* dst) {
        const size_t fourth = shape == kQuads ? 3 : 4;
        for (uint32_t i = 0; i < count; i += 6, v += 6 * 28, dst += kQuadBytes) {
            if (!InOrder(v, shape))
                return false;
            std::memcpy(dst, v, 3 * 28);
            std::memcpy(dst + 3 * 28, v + fourth * 28, 28);
        }
        return true;
    }

    // Binds the index lists, which cover at least `quads` quads, and answers where the list for quads
    // of that shape starts: (0, 1, 2, 3, 2, 1) or (0, 1, 2, 0, 3, 1) for each quad. The lists double as
    // larger batches come, up to the largest batch the stream buffer lends.
    size_t BindQuadIndices(size_t quads, Shape shape) {
        if (!quadIndices)
            glGenBuffers(1, &quadIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        if (quads > quadIndexCapacity) {
            const size_t made = std::max(quads, std::min(std::max(quadIndexCapacity * 2, kFirstQuadIndices),
                                                         kMaxBatchBytes / kQuadBytes));
            std::vector<uint32_t> list(made * 12);
            for (size_t q = 0; q < made; ++q) {
                const uint32_t v = uint32_t(q * 4);
                const uint32_t quad[6] = {v, v + 1, v + 2, v + 3, v + 2, v + 1};
                const uint32_t line[6] = {v, v + 1, v + 2, v, v + 3, v + 1};
                std::memcpy(&list[q * 6], quad, sizeof quad);
                std::memcpy(&list[(made + q) * 6], line, sizeof line);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * 4), list.data(), GL_STATIC_DRAW);
            util::MemoryLedger::Change(util::MemoryOwner::Scratch, quadIndexCapacity * 48, made * 48);
            quadIndexCapacity = made;
        }
        return shape == kLines ? quadIndexCapacity * 24 : 0;
    }

    // A draw through a pooled buffer that would only be copied on into the batch goes into the batch
    // straight from the caller: one copy. The buffer keeps no copy; its contents were only ever read by
    // the draw that wrote them. Anything else (or a test watching the calls) goes the long way.
    Result DrawPrimitiveThrough(VertexBuffer* vb, const void* vertices, uint32_t vertexCount, uint32_t stride,
                                uint32_t type, uint32_t primCount) override {
        if (type != kPtTriangleList || fvf != kFvfScreenTex1 || stride != 28 || !vb || !vertices ||
            primCount == 0 || primCount * 3 != vertexCount || uint64_t(vertexCount) * 28 > vb->GetSize() ||
            vb->IsLocked() || tracing || !registry->failures.empty() || Lost())
            return Device::DrawPrimitiveThrough(vb, vertices, vertexCount, stride, type, primCount);
        stream = vb;
        streamStride = 28;
        ++drawsSubmitted;
        Gather(static_cast<const uint8_t*>(vertices), vertexCount);
        return kOk;
    }

    void DoDraw(uint32_t type, uint32_t first, uint32_t count, bool indexed, const void* upVertices,
                const void* upIndices, uint32_t upVertexBytes, uint32_t minIndex,
                uint32_t numVertices) override {
        (void)minIndex, (void)numVertices;
        if (type == kPtTriangleList && !indexed && fvf == kFvfScreenTex1) {
            Gather(upVertices ? static_cast<const uint8_t*>(upVertices)
                              : stream->Contents().data() + size_t(first) * 28,
                   count);
            return;
        }
        DrawNow(type, first, count, indexed, upVertices, upIndices, upVertexBytes);
    }

    // A screen-space triangle list onto the batch.
    void Gather(const uint8_t* src, uint32_t count) {
        // One picture quad onto a batch of them with room left, as most draws are.
        if (count == 6 && batchShape == kQuads && batchBytes != 0 && batchBytes + kQuadBytes <= batchRoom &&
            SameVertex(src + 5 * 28, src + 1 * 28) && SameVertex(src + 4 * 28, src + 2 * 28)) {
            CopyQuad(batchAt + batchBytes, src);
            batchBytes += kQuadBytes;
            return;
        }
        // A batch of plain triangles takes any two-triangle draw as it comes: pictures drawn turned
        // (their corners in another order) among upright ones would otherwise end a batch each time.
        if (count == 6 && batchShape == kTriangles && batchBytes != 0 && batchBytes + 6 * 28 <= batchRoom) {
            CopySix(batchAt + batchBytes, src);
            batchBytes += 6 * 28;
            return;
        }
        // Calls mostly go on in the batch's order (or start a batch of picture quads): copied while
        // checked, in one pass. Only a call that breaks the order is looked at whole.
        // A fresh batch takes the call's own order (thick lines start a batch of their own).
        Shape likely = batchBytes != 0 && batchShape == kLines ? kLines : kQuads;
        if (batchBytes == 0 && count != 0 && count % 6 == 0 && !InOrder(src, likely))
            likely = kLines;
        if (count != 0 && count % 6 == 0 && InOrder(src, likely)) {
            const size_t bytes = size_t(count / 6) * kQuadBytes;
            if (batchBytes != 0 && batchShape != likely)
                FlushPending();
            if (batchBytes + bytes > batchRoom) {
                FlushPending();
                StartBatch(bytes);
            }
            if (CopyQuads(src, count, likely, batchAt + batchBytes)) {
                batchShape = likely;
                batchBytes += bytes;
                return;
            }
        }
        // A call that fits both orders (all corners alike) keeps the batch's.
        const uint32_t shapes = QuadShapes(src, count);
        const Shape shape = shapes == 0                                     ? kTriangles
                            : batchBytes != 0 && (shapes & batchShape) != 0 ? batchShape
                            : (shapes & kQuads) != 0                        ? kQuads
                                                                            : kLines;
        const size_t bytes = shape != kTriangles ? size_t(count / 6) * kQuadBytes : size_t(count) * 28;
        if (batchBytes != 0 && batchShape != shape)
            FlushPending();
        if (batchBytes + bytes > batchRoom) {
            FlushPending();
            StartBatch(bytes);
        }
        batchShape = shape;
        uint8_t* dst = batchAt + batchBytes;
        if (shape == kQuads) {
            for (uint32_t i = 0; i < count; i += 6, dst += kQuadBytes)
                CopyQuad(dst, src + size_t(i) * 28);
        } else if (shape == kLines) {
            for (uint32_t i = 0; i < count; i += 6, dst += kQuadBytes) {
                std::memcpy(dst, src + size_t(i) * 28, 3 * 28);
                std::memcpy(dst + 3 * 28, src + size_t(i + 4) * 28, 28);
            }
        } else {
            std::memcpy(dst, src, bytes);
        }
        batchBytes += bytes;
    }

    // Any other draw goes to the driver at once, after what is gathered.
    void DrawNow(uint32_t type, uint32_t first, uint32_t count, bool indexed, const void* upVertices,
                 const void* upIndices, uint32_t upVertexBytes) {
        FlushPending();
        GL_DRIVER_ALLOCATIONS;
        BindTarget();
        ApplyState();
        const uint32_t stride = FvfStride(fvf);
        size_t offset = 0;
        if (upVertices) {
            offset = vertexRing->Put(upVertices, upVertexBytes);
            glBindBuffer(GL_ARRAY_BUFFER, vertexRing->Id());
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GlBuffer*>(stream)->Id());
        }
        SetupAttributes(stride, offset);
        const GLenum mode = PrimitiveMode(type);
        if (!indexed) {
            glDrawArrays(mode, GLint(first), GLsizei(count));
            return;
        }
        if (upIndices) {
            const size_t at = indexRing->Put(upIndices, size_t(count) * 2);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexRing->Id());
            glDrawElements(mode, GLsizei(count), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(at));
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GlBuffer*>(indices)->Id());
            glDrawElements(mode, GLsizei(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(first) * 2));
        }
    }

    std::unique_ptr<Texture> MakeTexture(uint32_t pool, std::string label, SurfaceDesc desc,
                                         uint32_t levels) override {
        return std::make_unique<GlTexture>(ctx, registry, pool, std::move(label), desc, levels);
    }

    std::unique_ptr<Buffer> MakeBuffer(uint32_t pool, std::string label, uint32_t size, uint32_t usage,
                                       uint32_t format) override {
        return std::make_unique<GlBuffer>(ctx, registry, pool, std::move(label), size, usage, format);
    }

    std::unique_ptr<Surface> MakeBackBuffer() override {
        SurfaceDesc d{params.backBufferFormat, kUsageRenderTarget, kPoolDefault, params.backBufferWidth,
                      params.backBufferHeight};
        return std::make_unique<GlBackBuffer>(ctx, registry, d, bbFbo);
    }

    void DoCopyRects(Surface* source, Surface* dest) override {
        std::vector<uint32_t> argb;
        source->ReadPixels(argb);
        const auto& d = dest->GetDesc();
        const size_t pitch = size_t(d.width) * BytesPerPixel(d.format);
        for (uint32_t y = 0; y < d.height; ++y)
            ArgbToRow(d.format, argb.data() + size_t(y) * d.width, d.width,
                      dest->Memory().data() + y * pitch);
    }

    void OnTargetChanged() override { BindTarget(); }

    // A full-screen window that is minimised or hidden has nothing to present to; a window keeps its
    // surface whatever happens to it.
    bool SurfaceMissing() const override {
        if (params.windowed || window == ctx->hidden)
            return false;
        return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    }

private:
    // The context draws through the game window; a window made without OpenGL cannot take it, and the
    // device then presents into its own hidden window rather than not at all.
    bool UseWindow() {
        if (SDL_GL_MakeCurrent(window, ctx->context) == 0)
            return true;
        ELOG(MSG_ERROR) << "OpenGL context cannot draw into the window: " << SDL_GetError();
        window = ctx->hidden;
        return SDL_GL_MakeCurrent(window, ctx->context) == 0;
    }

    struct Program {
        GLuint id = 0;
        GLint uTarget = -1, uViewportSize = -1, uWorld = -1, uView = -1, uProj = -1;
        GLint uTFactor = -1, uAlphaRef = -1;
    };

    Program& ProgramFor(const StageKey* stages, uint32_t alphaFunc, bool worldVertices) {
        uint64_t key = (worldVertices ? 0x10u : 0u) | (alphaFunc & 0xF);
        for (int st = 0; st < 2; ++st) {
            const StageKey& k = stages[st];
            key = key << 5 | k.colorOp;
            key = key << 3 | k.colorArg1;
            key = key << 3 | k.colorArg2;
            key = key << 5 | k.alphaOp;
            key = key << 3 | k.alphaArg1;
            key = key << 3 | k.alphaArg2;
            key = key << 1 | k.texCoord;
        }
        auto it = programs.find(key);
        if (it != programs.end())
            return it->second;
        GL_DRIVER_ALLOCATIONS;
        Program p;
        const std::string source = FragmentSource(stages, alphaFunc);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, source.c_str());
        p.id = glCreateProgram();
        const int secondUv = ReadsSecondUv(stages) ? 1 : 0;
        glAttachShader(p.id, worldVertices ? worldShaders[secondUv] : screenShaders[secondUv]);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        glDeleteShader(fs);
        auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.uTarget = u("uTarget");
        p.uViewportSize = u("uViewportSize");
        p.uWorld = u("uWorld");
        p.uView = u("uView");
        p.uProj = u("uProj");
        p.uTFactor = u("uTFactor");
        p.uAlphaRef = u("uAlphaRef");
        glUseProgram(p.id);
        glUniform1i(u("uTex0"), 0);
        glUniform1i(u("uTex1"), 1);
        return programs.emplace(key, p).first->second;
    }

    void MakeBackBufferStorage() {
        const GLenum internal = params.backBufferFormat == kFmtR5G6B5 ? GL_RGB565 : GL_RGB8;
        const size_t bytes = size_t(params.backBufferWidth) * params.backBufferHeight * 4;
        util::MemoryLedger::Change(util::MemoryOwner::Textures, backBufferBytes, bytes);
        backBufferBytes = bytes;
        glBindRenderbuffer(GL_RENDERBUFFER, bbColor);
        glRenderbufferStorage(GL_RENDERBUFFER, internal, GLsizei(params.backBufferWidth),
                              GLsizei(params.backBufferHeight));
        glBindFramebuffer(GL_FRAMEBUFFER, bbFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, bbColor);
    }

    // Asks the driver for a swap interval once; remembers whether presenting then waits.
    void SetSwapInterval(int interval) {
        if (interval == swapInterval)
            return;
        swapInterval = interval;
        swapWaits = SDL_GL_SetSwapInterval(interval) == 0 && interval != 0;
    }

    void ApplyPresentMode() {
        // A new window or mode: the driver's interval is asked for again.
        swapInterval = -2;
        SetSwapInterval(presentWait || params.presentationInterval ? 1 : 0);
        if (window != ctx->hidden)
            SDL_SetWindowFullscreen(window, params.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void TargetSize(uint32_t& w, uint32_t& h, GLuint& fbo) const {
        if (renderTarget) {
            w = renderTarget->GetDesc().width;
            h = renderTarget->GetDesc().height;
            fbo = static_cast<GlTargetSurface*>(renderTarget)->fbo;
        } else {
            w = params.backBufferWidth;
            h = params.backBufferHeight;
            fbo = bbFbo;
        }
    }

    void BindTarget() {
        uint32_t w, h;
        GLuint fbo;
        TargetSize(w, h, fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }

    // Drawing and clearing stop at the viewport's edges; a viewport over the whole target needs no test
    // (which a software renderer pays for on every triangle).
    void ScissorToViewport(uint32_t tw, uint32_t th) {
        if (viewport.x == 0 && viewport.y == 0 && viewport.width >= tw && viewport.height >= th) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width), GLsizei(viewport.height));
    }

    void ApplyState() {
        StageKey stages[2];
        for (int st = 0; st < 2; ++st) {
            const uint32_t* ss = stageStates[st];
            stages[st] = {NormalOp(ss[kTssColorOp]),
                          NormalArg(ss[kTssColorArg1]),
                          NormalArg(ss[kTssColorArg2]),
                          NormalOp(ss[kTssAlphaOp]),
                          NormalArg(ss[kTssAlphaArg1]),
                          NormalArg(ss[kTssAlphaArg2]),
                          (ss[kTssTexCoordIndex] & 0xFFFF) == 1 ? 1u : 0u};
        }
        // A disabled stage ends the chain.
        if (stages[0].colorOp == kTopDisable || stages[1].colorOp == kTopDisable)
            stages[1] = {kTopDisable, 0, 0, kTopDisable, 0, 0, 0};
        if (stages[0].colorOp == kTopDisable)
            stages[0] = {kTopDisable, 0, 0, kTopDisable, 0, 0, 0};
        const uint32_t func = renderStates[kRsAlphaTestEnable] ? renderStates[kRsAlphaFunc] : 0;
        const bool pretransformed = fvf != kFvfWorldTex1;
        Program& p = ProgramFor(stages, func >= 1 && func <= 8 ? func : 0, !pretransformed);
        glUseProgram(p.id);
        glBindVertexArray(vao);
        uint32_t tw, th;
        GLuint fbo;
        TargetSize(tw, th, fbo);
        if (pretransformed)
            glUniform2f(p.uTarget, float(tw), float(th));
        else
            glUniform2f(p.uViewportSize, float(viewport.width), float(viewport.height));
        if (pretransformed)
            glViewport(0, 0, GLsizei(tw), GLsizei(th));
        else
            glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width),
                       GLsizei(viewport.height));
        glDepthRange(viewport.minZ, viewport.maxZ);
        ScissorToViewport(tw, th);
        if (!pretransformed) {
            glUniformMatrix4fv(p.uWorld, 1, GL_FALSE, world);
            glUniformMatrix4fv(p.uView, 1, GL_FALSE, view);
            glUniformMatrix4fv(p.uProj, 1, GL_FALSE, projection);
        }
        for (int st = 0; st < 2; ++st) {
            glActiveTexture(GL_TEXTURE0 + st);
            Texture* t = textures[st];
            glBindTexture(GL_TEXTURE_2D, t ? static_cast<GlTexture*>(t)->id : white);
            glBindSampler(GLuint(st), samplers[st]);
            glSamplerParameteri(samplers[st], GL_TEXTURE_MAG_FILTER, Filter(stageStates[st][kTssMagFilter]));
            glSamplerParameteri(samplers[st], GL_TEXTURE_MIN_FILTER, Filter(stageStates[st][kTssMinFilter]));
        }
        glActiveTexture(GL_TEXTURE0);
        const uint32_t tf = renderStates[kRsTextureFactor];
        glUniform4f(p.uTFactor, float((tf >> 16) & 0xFF) / 255.0f, float((tf >> 8) & 0xFF) / 255.0f,
                    float(tf & 0xFF) / 255.0f, float(tf >> 24) / 255.0f);
        glUniform1i(p.uAlphaRef, GLint(renderStates[kRsAlphaRef] & 0xFF));

        if (renderStates[kRsAlphaBlendEnable]) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(renderStates[kRsSrcBlend]), BlendFactor(renderStates[kRsDestBlend]));
        } else {
            glDisable(GL_BLEND);
        }
        const uint32_t mask = renderStates[kRsColorWriteEnable];
        glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE,
                    mask & 4 ? GL_TRUE : GL_FALSE, mask & 8 ? GL_TRUE : GL_FALSE);
        // Rows grow downward in our targets, which mirrors the winding GL sees.
        switch (renderStates[kRsCullMode]) {
        case kCullCW:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(GL_FRONT);
            break;
        case kCullCCW:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(GL_BACK);
            break;
        default:
            glDisable(GL_CULL_FACE);
            break;
        }
    }

    // Batched vertices go straight into the stream buffer; where it cannot be mapped, into memory.
    void StartBatch(size_t bytes) {
        batchAt = vertexRing->Map(bytes, kMaxBatchBytes, batchRoom);
        if (!batchAt) {
            batchSpare.resize(std::max(bytes, std::min(kMaxBatchBytes, vertexRing->Capacity())));
            batchAt = batchSpare.data();
            batchRoom = batchSpare.size();
        }
    }

    // Vertex attributes of the current format, the first vertex at byte `base` of the bound buffer.
    void SetupAttributes(uint32_t stride, size_t base) {
        const bool screen = fvf != kFvfWorldTex1;
        const size_t posBytes = screen ? 16 : 12;
        auto at = [base](size_t bytes) { return reinterpret_cast<const void*>(base + bytes); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, screen ? 4 : 3, GL_FLOAT, GL_FALSE, GLsizei(stride), at(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at(posBytes));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at(posBytes + 4));
        if (fvf == kFvfScreenTex2) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at(posBytes + 12));
        } else {
            glDisableVertexAttribArray(3);
            glVertexAttrib2f(3, 0.0f, 0.0f);
        }
    }

    // The ring starts afresh (a new buffer from the driver) each time it comes round: it grows to room
    // for a few of the largest frames, so that this stays rare, from a size a plain room's frames fit.
    static constexpr size_t kMaxBatchBytes = 8u << 20;
    static constexpr size_t kVertexRingFirstBytes = 512u << 10;
    static constexpr size_t kVertexRingBytes = 16u << 20;
    static constexpr size_t kIndexRingFirstBytes = 16u << 10;
    static constexpr size_t kIndexRingBytes = 256u << 10;
    static constexpr size_t kFirstQuadIndices = 4096;
    std::shared_ptr<GlContext> ctx;
    // The batch being gathered: batchBytes written of batchRoom lent at batchAt.
    uint8_t* batchAt = nullptr;
    size_t batchBytes = 0, batchRoom = 0;
    Shape batchShape = kTriangles;
    GLuint quadIndices = 0;
    size_t quadIndexCapacity = 0; // quads each of the shared index lists covers
    std::vector<uint8_t> batchSpare;
    std::unique_ptr<StreamRing> vertexRing, indexRing;
    SDL_Window* window = nullptr;
    // The swap interval asked for (-2: none yet) and whether the driver took it.
    int swapInterval = -2;
    bool swapWaits = false;
    GLuint screenShaders[2] = {}, worldShaders[2] = {}; // without and with the second texture coordinates
    GLuint vao = 0, white = 0, bbFbo = 0, bbColor = 0;
    GLuint samplers[2] = {};
    size_t backBufferBytes = 0;
    std::unordered_map<uint64_t, Program> programs;
};

uint32_t FormatOfSdl(uint32_t sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB888:
        return kFmtX8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888:
        return kFmtA8R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
        return kFmtR5G6B5;
    case SDL_PIXELFORMAT_RGB555:
        return kFmtX1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
        return kFmtA1R5G5B5;
    default:
        return SDL_BITSPERPIXEL(sdlFormat) == 16 ? kFmtR5G6B5 : kFmtX8R8G8B8;
    }
}

DisplayMode ModeOfSdl(const SDL_DisplayMode& m) {
    // Virtual displays report no refresh rate; take them as 60 Hz so that mode filters keep them.
    return {uint32_t(m.w), uint32_t(m.h), m.refresh_rate > 0 ? uint32_t(m.refresh_rate) : 60u,
            FormatOfSdl(m.format)};
}

class GlDriver : public Driver {
public:
    explicit GlDriver(std::shared_ptr<GlContext> ctx_) : ctx(std::move(ctx_)) { isGl = true; }

protected:
    std::unique_ptr<Device> NewDevice(uint32_t type, uint32_t behaviour,
                                      const PresentParams& params) override {
        return std::make_unique<GlDevice>(ctx, type, behaviour, params);
    }

private:
    std::shared_ptr<GlContext> ctx;
};

} // namespace

namespace {

// A software GL driver takes its binned scene (some megabytes a frame for many small triangles, some
// 70 MB for 100,000 particles) from the heap in small blocks and hands it back when the frame is drawn:
// whenever more than the trim threshold lies free at the top of the heap, that memory goes back to the
// system and is faulted in again the next frame (a third of the drawing thread's time at 100,000
// particles with a 64 MB threshold). The process keeps its heap instead, so those blocks are reused;
// large blocks still come from and go straight back to the system.
void KeepHeapBetweenFrames() {
#ifdef M_TRIM_THRESHOLD
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)kept;
#endif
}

} // namespace

std::unique_ptr<Driver> Driver::CreateGl() {
    GL_DRIVER_ALLOCATIONS;
    KeepHeapBetweenFrames();
    auto ctx = std::make_shared<GlContext>();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ELOG(MSG_ERROR) << "SDL video start failed: " << SDL_GetError();
            return nullptr;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    ctx->hidden = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!ctx->hidden) {
        ELOG(MSG_ERROR) << "OpenGL window failed: " << SDL_GetError();
        return nullptr;
    }
    ctx->context = SDL_GL_CreateContext(ctx->hidden);
    if (!ctx->context) {
        ELOG(MSG_ERROR) << "OpenGL 3.3 context failed: " << SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(ctx->hidden, ctx->context);

    auto driver = std::make_unique<GlDriver>(ctx);
    AdapterInfo a;
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    GLint major = 0, minor = 0, maxTex = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    a.identifier.description = str(GL_RENDERER);
    a.identifier.driver = str(GL_VENDOR) + " OpenGL " + str(GL_VERSION);
    a.identifier.driverVersionHigh = uint32_t(major);
    a.identifier.driverVersionLow = uint32_t(minor);
    a.caps = DefaultCaps(uint32_t(maxTex > 0 ? maxTex : 2048));
    // The PCI ids, where the GL driver tells them (Mesa on X11); 0 otherwise, also for a software
    // renderer, which answers all ones.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    if (videoDriver && std::strcmp(videoDriver, "x11") == 0 && glXGetCurrentContext()) {
        Display* display = glXGetCurrentDisplay();
        if (display && epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer")) {
            unsigned int id = 0;
            if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VENDOR_ID_MESA, &id) && id != 0xFFFFFFFFu)
                a.identifier.vendorId = id;
            if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_DEVICE_ID_MESA, &id) && id != 0xFFFFFFFFu)
                a.identifier.deviceId = id;
        }
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0)
            a.modes.push_back(ModeOfSdl(m));
    }
    SDL_DisplayMode desk{};
    if (SDL_GetDesktopDisplayMode(0, &desk) == 0)
        a.desktop = ModeOfSdl(desk);
    // Some video drivers (the offscreen one) list no usable mode: the desktop is then the one mode.
    if (a.modes.empty() && a.desktop.width > 0)
        a.modes.push_back(a.desktop);
    driver->Adapters().push_back(a);
    return driver;
}

} // namespace gfxdev

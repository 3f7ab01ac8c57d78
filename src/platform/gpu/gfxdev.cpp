// Device-independent part of the device layer: resources, loss states, argument checks, the call
// trace and the recording form that draws no pixels.
#include "platform/gpu/gfxdev.h"

#include "platform/gpu/gfxdev_internal.h"

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gfxdev {

// Returns null for every code not listed, success included, so test the result before using it as
// text.
const char* ErrorString(Result r) {
    switch (r) {
    case kErrDeviceLost:
        return "D3DERR_DEVICELOST";
    case kErrDeviceNotReset:
        return "D3DERR_DEVICENOTRESET";
    case kErrDriverInternal:
        return "D3DERR_DRIVERINTERNALERROR";
    case kErrInvalidCall:
        return "D3DERR_INVALIDCALL";
    case kErrOutOfVideoMemory:
        return "D3DERR_OUTOFVIDEOMEMORY";
    case kErrNotAvailable:
        return "D3DERR_NOTAVAILABLE";
    case kErrOutOfMemory:
        return "E_OUTOFMEMORY";
    default:
        return nullptr;
    }
}

// Sizes are those in memory, which for kFmtR8G8B8 differs from the 3 bytes a pixel takes in a DDS
// file. Zero means the format has no plain pixel layout here, and CreateImageSurface relies on
// that to refuse a format.
int BytesPerPixel(uint32_t format) {
    switch (format) {
    case kFmtA8R8G8B8:
    case kFmtX8R8G8B8:
    case kFmtR8G8B8: // stored as X8R8G8B8
        return 4;
    case kFmtR5G6B5:
    case kFmtX1R5G5B5:
    case kFmtA1R5G5B5:
    case kFmtA4R4G4B4:
    case kFmtIndex16:
        return 2;
    case kFmtA8:
    case kFmtL8:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Pixel rows

static uint32_t Expand5(uint32_t v) {
    // Filling the low bits from the high ones makes 31 become 255 instead of 248, so full white
    // stays full white.
    return (v << 3) | (v >> 2);
}
static uint32_t Expand6(uint32_t v) {
    return (v << 2) | (v >> 4);
}

// Formats without alpha come out opaque, kFmtA8 comes out black with the stored alpha, and an
// unknown format gives zeros. The 4-byte cases use memcpy because src need not be aligned for a
// uint32_t.
void RowToArgb(uint32_t format, const uint8_t* src, uint32_t count, uint32_t* dst) {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t p = 0;
        switch (format) {
        case kFmtA8R8G8B8:
            std::memcpy(&p, src + i * 4, 4);
            break;
        case kFmtX8R8G8B8:
        case kFmtR8G8B8:
            std::memcpy(&p, src + i * 4, 4);
            p |= 0xFF000000u;
            break;
        case kFmtR5G6B5: {
            const uint32_t v = src[i * 2] | (src[i * 2 + 1] << 8);
            p = 0xFF000000u | Expand5(v >> 11) << 16 | Expand6((v >> 5) & 0x3F) << 8 | Expand5(v & 0x1F);
            break;
        }
        case kFmtX1R5G5B5:
        case kFmtA1R5G5B5: {
            const uint32_t v = src[i * 2] | (src[i * 2 + 1] << 8);
            const uint32_t a = (format == kFmtX1R5G5B5 || (v & 0x8000)) ? 0xFFu : 0u;
            p = a << 24 | Expand5((v >> 10) & 0x1F) << 16 | Expand5((v >> 5) & 0x1F) << 8 | Expand5(v & 0x1F);
            break;
        }
        case kFmtA4R4G4B4: {
            const uint32_t v = src[i * 2] | (src[i * 2 + 1] << 8);
            // Multiplying a 4-bit value by 0x11 repeats the digit, so 0xF08A becomes 0xFF0088AA.
            p = ((v >> 12) & 0xF) * 0x11u << 24 | ((v >> 8) & 0xF) * 0x11u << 16 |
                ((v >> 4) & 0xF) * 0x11u << 8 | (v & 0xF) * 0x11u;
            break;
        }
        case kFmtA8:
            p = uint32_t(src[i]) << 24;
            break;
        case kFmtL8:
            p = 0xFF000000u | src[i] * 0x010101u;
            break;
        default:
            break;
        }
        dst[i] = p;
    }
}

// Narrowing drops the low bits without rounding. A value widened by RowToArgb therefore returns to
// the same stored bits. Cases that write their bytes themselves use continue; those that only fill
// v use break and share the two-byte store at the end, low byte first.
void ArgbToRow(uint32_t format, const uint32_t* src, uint32_t count, uint8_t* dst) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        uint32_t v = 0;
        switch (format) {
        case kFmtA8R8G8B8:
        case kFmtX8R8G8B8:
        case kFmtR8G8B8:
            std::memcpy(dst + i * 4, &p, 4);
            continue;
        case kFmtR5G6B5:
            v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
            break;
        case kFmtX1R5G5B5:
        case kFmtA1R5G5B5:
            // One bit of alpha is left: 0x80 and above counts as opaque. The bit is set for
            // kFmtX1R5G5B5 as well, where RowToArgb ignores it.
            v = (a >= 0x80 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
            break;
        case kFmtA4R4G4B4:
            v = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
            break;
        case kFmtA8:
            dst[i] = uint8_t(a);
            continue;
        case kFmtL8:
            // The weights add up to 256, so white stays 255 after the shift. Pure green gives 150
            // * 255 >> 8 = 149.
            dst[i] = uint8_t((r * 77 + g * 150 + b * 29) >> 8);
            continue;
        default:
            continue;
        }
        dst[i * 2] = uint8_t(v);
        dst[i * 2 + 1] = uint8_t(v >> 8);
    }
}

// ---------------------------------------------------------------------------------------------
// Resources

Resource::Resource(std::shared_ptr<Registry> registry_, uint32_t pool_, std::string label_)
    : registry(std::move(registry_)), pool(pool_), label(std::move(label_)) {
    // The list holds plain pointers, so every registered object must take itself out again in its
    // destructor. A null registry is allowed and means the object is not tracked.
    if (registry)
        registry->live.push_back(this);
}

// The shared_ptr keeps the registry alive for as long as any resource holds it, so this works even
// after the device has gone.
Resource::~Resource() {
    if (registry) {
        auto& live = registry->live;
        auto it = std::find(live.begin(), live.end(), this);
        if (it != live.end())
            live.erase(it);
    }
}

void Resource::SetLabel(std::string text) {
    label = std::move(text);
}

// True in both loss states, Lost and NotReset. An object without a registry never reports a loss.
bool Resource::DeviceLost() const {
    return registry && registry->state != LossState::Ready;
}

Surface::Surface(std::shared_ptr<Registry> registry_, uint32_t pool_, std::string label_, SurfaceDesc desc_)
    : Resource(std::move(registry_), pool_, std::move(label_)), desc(desc_) {
    // Only system-memory surfaces hold pixels here. In any other pool the memory stays empty, and
    // LockRect and ReadPixels depend on that distinction.
    if (desc.pool == kPoolSystemMem)
        memory.assign(size_t(desc.width) * desc.height * BytesPerPixel(desc.format), 0);
    // The amount is remembered because others can reach the vector through Memory() and replace
    // it, as CopyRects does. The destructor must take back exactly what was added to the ledger.
    countedBytes = memory.size();
    util::MemoryLedger::Add(util::MemoryOwner::TextureCopies, countedBytes);
}

Surface::~Surface() {
    util::MemoryLedger::Remove(util::MemoryOwner::TextureCopies, countedBytes);
}

// The whole surface, or the part of it asked for; false when that part is empty or reaches outside.
static bool LockArea(const SurfaceDesc& desc, const Rect* rect, Rect& out) {
    // The full rectangle is set first and then serves as the limit for the requested one. Touching
    // the right or bottom edge is allowed, because those two are exclusive.
    out = Rect{0, 0, int32_t(desc.width), int32_t(desc.height)};
    if (!rect)
        return true;
    if (rect->left < 0 || rect->top < 0 || rect->right > out.right || rect->bottom > out.bottom ||
        rect->left >= rect->right || rect->top >= rect->bottom)
        return false;
    out = *rect;
    return true;
}

Result Surface::LockRect(LockedRect& out, const Rect* rect, uint32_t flags) {
    (void)flags;
    // One lock at a time: a second LockRect fails until UnlockRect is called.
    if (locked || desc.pool != kPoolSystemMem)
        return kErrInvalidCall;
    const int bpp = BytesPerPixel(desc.format);
    Rect r;
    if (!LockArea(desc, rect, r))
        return kErrInvalidCall;
    out.pitch = int(desc.width) * bpp;
    // The pitch is that of the full surface even for a partial lock. With a width of 100 at 2
    // bytes a pixel, a rectangle starting at column 10, row 3 begins at byte 3 * 200 + 20 = 620.
    out.bits = memory.data() + size_t(r.top) * out.pitch + size_t(r.left) * bpp;
    locked = true;
    return kOk;
}

Result Surface::UnlockRect() {
    if (!locked)
        return kErrInvalidCall;
    locked = false;
    return kOk;
}

Result Surface::ReadPixels(std::vector<uint32_t>& argb) {
    argb.assign(size_t(desc.width) * desc.height, 0);
    // A surface without pixel memory reads as transparent black and still reports success, so
    // callers get an array of the right size either way.
    if (memory.empty())
        return kOk;
    const size_t pitch = size_t(desc.width) * BytesPerPixel(desc.format);
    for (uint32_t y = 0; y < desc.height; ++y)
        RowToArgb(desc.format, memory.data() + y * pitch, desc.width, argb.data() + size_t(y) * desc.width);
    return kOk;
}

Texture::Texture(std::shared_ptr<Registry> registry_, uint32_t pool_, std::string label_, SurfaceDesc desc_,
                 uint32_t levels_)
    : Resource(std::move(registry_), pool_, std::move(label_)), desc(desc_), levels(levels_) {}

Texture::~Texture() {
    // Two amounts have to leave the ledger: the staging copy, which DropCopy handles, and the
    // driver's bytes under the current owner.
    DropCopy();
    util::MemoryLedger::Remove(owner, driverBytes);
    // stageTextures points into the device's own array, so it may only be followed while the
    // device lives. Clearing the matching stages keeps a later draw from using a deleted texture.
    if (registry && registry->deviceAlive && registry->stageTextures)
        for (uint32_t s = 0; s < kMaxStages; ++s)
            if (registry->stageTextures[s] == this)
                registry->stageTextures[s] = nullptr;
}

void Texture::SetMemoryOwner(util::MemoryOwner newOwner) {
    // The bytes must be taken from the old owner before owner is overwritten; otherwise the old
    // owner would keep them and the new one would have them counted as well.
    util::MemoryLedger::Remove(owner, driverBytes);
    owner = newOwner;
    util::MemoryLedger::Add(owner, driverBytes);
}

void Texture::CountDriverBytes(size_t bytes) {
    util::MemoryLedger::Change(owner, driverBytes, bytes);
    driverBytes = bytes;
}

void Texture::ResizeCopy(size_t bytes) {
    // The ledger is told the old and new size before the vector changes, because staging.size() is
    // the only record of what was counted.
    util::MemoryLedger::Change(util::MemoryOwner::TextureCopies, staging.size(), bytes);
    staging.resize(bytes);
}

void Texture::DropCopy() {
    util::MemoryLedger::Remove(util::MemoryOwner::TextureCopies, staging.size());
    // Swapping with an empty vector gives the memory back. clear() would keep the capacity, while
    // the ledger already says the bytes are gone.
    std::vector<uint8_t>().swap(staging);
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& out) const {
    // A level count of 0 is treated as one level. Each side stops at 1 as it halves: level 7 of a
    // 256 x 64 texture is 2 x 1.
    if (level >= std::max(levels, 1u))
        return kErrInvalidCall;
    out = desc;
    out.width = std::max(desc.width >> level, 1u);
    out.height = std::max(desc.height >> level, 1u);
    return kOk;
}

std::unique_ptr<Surface> Texture::MakeLevelSurface() {
    SurfaceDesc d = desc;
    // The surface gets no registry, so it does not appear as a live default-pool object of its
    // own. Its texture already stands in that list, and Reset would otherwise name both under the
    // same label.
    return std::make_unique<Surface>(nullptr, desc.pool, GetLabel(), d);
}

Result Texture::GetSurfaceLevel(uint32_t level, Surface*& out) {
    out = nullptr;
    if (level != 0)
        return kErrInvalidCall;
    // The surface is made on the first request and belongs to the texture. Callers get a plain
    // pointer and must not delete it or use it after the texture is gone.
    if (!level0)
        level0 = MakeLevelSurface();
    out = level0.get();
    return kOk;
}

Result Texture::LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) {
    out = {};
    // Only the top level holds pixels; render targets cannot be locked.
    if (level != 0 || locked || IsRenderTarget())
        return kErrInvalidCall;
    Rect r;
    if (!LockArea(desc, rect, r))
        return kErrInvalidCall;
    const int bpp = BytesPerPixel(desc.format);
    const size_t bytes = size_t(desc.width) * desc.height * bpp;
    // The copy may be missing or hold only the first strips from UploadRows. Growing it adds zeros
    // for the missing rows, so the locked pointer is valid over the full rectangle.
    if (staging.size() != bytes)
        ResizeCopy(bytes);
    // Without kLockDiscard the current pixels are fetched, so those the caller leaves alone keep
    // their value. With it, the caller must write every pixel of the rectangle.
    if (!(flags & kLockDiscard))
        Download(staging);
    out.pitch = int(desc.width) * bpp;
    out.bits = staging.data() + size_t(r.top) * out.pitch + size_t(r.left) * bpp;
    locked = true;
    // UnlockRect receives neither the flags nor the rectangle, so both are kept to decide whether
    // to upload and which part.
    lockFlags = flags;
    lockRect = r;
    return kOk;
}

Result Texture::UnlockRect(uint32_t level) {
    if (level != 0 || !locked)
        return kErrInvalidCall;
    locked = false;
    // A read-only lock changed nothing, so there is nothing to send. The upload has to come before
    // DropCopy, which frees the memory it reads from.
    if (!(lockFlags & kLockReadOnly))
        Upload(staging, lockRect);
    if (!KeepsCopy())
        DropCopy();
    return kOk;
}

Result Texture::WriteRows(uint32_t top, uint32_t count, const void* rows, uint32_t pitch) {
    // top is tested against the height before count is compared with the rows left, so that
    // subtraction cannot wrap. A pitch below one row's bytes is refused because the rows would
    // overlap.
    const size_t rowBytes = size_t(desc.width) * BytesPerPixel(desc.format);
    if (!rows || locked || IsRenderTarget() || pitch < rowBytes || count == 0 || top >= desc.height ||
        count > desc.height - top)
        return kErrInvalidCall;
    UploadRows(top, count, static_cast<const uint8_t*>(rows), pitch);
    return kOk;
}

void Texture::UploadRows(uint32_t top, uint32_t count, const uint8_t* rows, size_t pitch) {
    const size_t rowBytes = size_t(desc.width) * BytesPerPixel(desc.format);
    const size_t bytes = rowBytes * desc.height;
    // A picture written from the top a strip at a time (a decoder's) grows by its rows rather than be
    // filled with zeros first; a lock or a later write fills what is still missing.
    if (staging.size() < bytes && staging.size() == size_t(top) * rowBytes) {
        const size_t was = staging.size();
        // Reserving the full height at the first strip means later strips are appended without
        // moving the earlier ones. In a picture 64 rows high sent 16 rows at a time, the second
        // call has top 16 and finds exactly 16 rows stored, so it appends.
        staging.reserve(bytes);
        for (uint32_t y = 0; y < count; ++y)
            staging.insert(staging.end(), rows + y * pitch, rows + y * pitch + rowBytes);
        util::MemoryLedger::Change(util::MemoryOwner::TextureCopies, was, staging.size());
        return;
    }
    // This path serves a rewrite or a strip that leaves a gap, such as top 32 when only 16 rows
    // are stored. The copy is first brought to full size, with zeros for the new rows, then the
    // given rows are written over it.
    ResizeCopy(bytes);
    for (uint32_t y = 0; y < count; ++y)
        std::memcpy(staging.data() + (top + y) * rowBytes, rows + y * pitch, rowBytes);
}

// Accepts any rectangle and does nothing; UnlockRect already passes the locked rectangle to
// Upload.
Result Texture::AddDirtyRect(const Rect* rect) {
    (void)rect;
    return kOk;
}

Buffer::Buffer(std::shared_ptr<Registry> registry_, uint32_t pool_, std::string label_, uint32_t size_,
               uint32_t usage_, uint32_t format_)
    : Resource(std::move(registry_), pool_, std::move(label_)), size(size_), usage(usage_), format(format_) {}

Buffer::~Buffer() {
    util::MemoryLedger::Remove(util::MemoryOwner::Scratch, data.size());
}

// Pooled buffers are made for the largest draw of their class and mostly take far less: memory
// doubles as far as it is used, and stays.
void Buffer::Grow(size_t bytes) {
    // With 1000 bytes held and 1500 needed, the buffer grows to 2000; the declared size is the
    // upper limit. An empty buffer gets just what is asked for. The caller must check bytes
    // against that size first, since a larger request is cut down without an error.
    const size_t was = data.size();
    data.resize(std::min<size_t>(size, std::max(bytes, was * 2)), 0);
    util::MemoryLedger::Change(util::MemoryOwner::Scratch, was, data.size());
}

// Removes only the first matching entry, so asking twice for the same failure makes two calls
// fail, one each.
bool Registry::ConsumePending(FailOp op) {
    auto it = std::find(failures.begin(), failures.end(), op);
    if (it == failures.end())
        return false;
    failures.erase(it);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Device

static void Identity(float* m) {
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Device::Device(uint32_t deviceType_, uint32_t behaviour_, const PresentParams& params_)
    : registry(std::make_shared<Registry>()), deviceType(deviceType_), behaviour(behaviour_),
      params(params_) {
    Identity(world);
    Identity(view);
    Identity(projection);
    // Defaults the engine relies on when it has not set a state yet.
    renderStates[kRsZEnable] = 0;
    renderStates[kRsFillMode] = 3;
    renderStates[kRsZWriteEnable] = 1;
    renderStates[kRsSrcBlend] = kBlendOne;
    renderStates[kRsDestBlend] = kBlendZero;
    renderStates[kRsCullMode] = kCullCCW;
    renderStates[kRsZFunc] = kCmpLessEqual;
    renderStates[kRsAlphaFunc] = kCmpAlways;
    renderStates[kRsStencilFail] = kStencilKeep;
    renderStates[kRsStencilZFail] = kStencilKeep;
    renderStates[kRsStencilPass] = kStencilKeep;
    renderStates[kRsStencilFunc] = kCmpAlways;
    renderStates[kRsStencilMask] = 0xFFFFFFFFu;
    renderStates[kRsStencilWriteMask] = 0xFFFFFFFFu;
    renderStates[kRsTextureFactor] = 0xFFFFFFFFu;
    renderStates[kRsClipping] = 1;
    renderStates[kRsLighting] = 1;
    renderStates[kRsColorWriteEnable] = 0xF;
    // Only stage 0 does anything at first: it modulates colour and takes its alpha from the
    // texture. Later stages are disabled until set, but each already points at its own set of
    // texture coordinates.
    for (uint32_t s = 0; s < kMaxStages; ++s) {
        stageStates[s][kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
        stageStates[s][kTssColorArg1] = kTaTexture;
        stageStates[s][kTssColorArg2] = kTaCurrent;
        stageStates[s][kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
        stageStates[s][kTssAlphaArg1] = kTaTexture;
        stageStates[s][kTssAlphaArg2] = kTaCurrent;
        stageStates[s][kTssTexCoordIndex] = s;
        stageStates[s][kTssMagFilter] = kTexfPoint;
        stageStates[s][kTssMinFilter] = kTexfPoint;
        stageStates[s][kTssMipFilter] = kTexfNone;
    }
    viewport = {0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    // Gives textures a way to find and clear their bindings when they are destroyed. The pointer
    // is withdrawn in the destructor.
    registry->stageTextures = textures;
}

Device::~Device() {
    // Objects still held by their owners outlive us; they must no longer look at the registry's device.
    registry->deviceAlive = false;
    registry->stageTextures = nullptr;
}

// Callers with text to assemble test tracing themselves first, which saves building the string
// when nobody records it.
void Device::Record(const std::string& text) {
    if (tracing)
        trace.push_back(text);
}

bool Device::IsLost() const {
    return Lost();
}

void Device::FailNext(FailOp op) {
    registry->failures.push_back(op);
}

void Device::SimulateDeviceLoss(int lostAnswers) {
    // Queued draws belong to the time before the loss, so they are flushed while the state is
    // still unchanged.
    FlushPending();
    // The number says how many times TestCooperativeLevel answers "lost" before it asks for a
    // reset. With 2 the answers are lost, lost, not reset; with 0 the first answer is already not
    // reset.
    registry->state = lostAnswers > 0 ? LossState::Lost : LossState::NotReset;
    registry->lostAnswers = lostAnswers;
    if (tracing)
        Record("SimulateDeviceLoss " + std::to_string(lostAnswers));
}

std::vector<std::string> Device::LiveDefaultObjects() const {
    std::vector<std::string> out;
    // The back buffer is left out because the device owns it and Reset releases it itself.
    // Everything else in the default pool is for its owner to release.
    for (const Resource* r : registry->live)
        if (r->GetPool() == kPoolDefault && r != backBuffer.get())
            out.push_back(r->GetLabel());
    return out;
}

void Device::CheckSurface() {
    if (SurfaceMissing()) {
        if (!registry->surfaceGone && tracing)
            Record("SurfaceLost");
        registry->surfaceGone = true;
        // Only a ready device is moved to Lost; one already waiting for a reset stays as it is.
        // With lostAnswers at 0, the first TestCooperativeLevel after the surface returns goes
        // straight on to NotReset.
        if (registry->state == LossState::Ready) {
            registry->state = LossState::Lost;
            registry->lostAnswers = 0;
        }
    } else {
        // Back again: the device waits to be reset.
        registry->surfaceGone = false;
    }
}

Result Device::TestCooperativeLevel() {
    CheckSurface();
    switch (registry->state) {
    case LossState::Ready:
        return kOk;
    case LossState::Lost:
        // While the surface is gone the countdown does not move, so a simulated loss resumes where
        // it stood once the surface is back.
        if (registry->surfaceGone)
            return kErrDeviceLost;
        if (registry->lostAnswers > 0) {
            --registry->lostAnswers;
            return kErrDeviceLost;
        }
        // This step happens only when someone asks, so the device needs a call here to leave the
        // Lost state, unless Reset is called directly once the countdown has run out.
        registry->state = LossState::NotReset;
        return kErrDeviceNotReset;
    case LossState::NotReset:
    default:
        return kErrDeviceNotReset;
    }
}

Result Device::Reset(const PresentParams& p) {
    if (tracing)
        Record("Reset " + std::to_string(p.backBufferWidth) + "x" + std::to_string(p.backBufferHeight) +
               (p.windowed ? " windowed" : " fullscreen"));
    CheckSurface();
    // The loss is tested before the queued failure, so a Reset refused for this reason does not
    // use up a failure set with FailNext.
    if (registry->state == LossState::Lost && (registry->lostAnswers > 0 || registry->surfaceGone))
        return kErrDeviceLost;
    if (Consume(FailOp::Reset))
        return kErrInvalidCall;
    const auto live = LiveDefaultObjects();
    if (!live.empty()) {
        // The owners must release default-pool objects first; name them so the forgotten one is found.
        std::string names;
        const size_t shown = std::min<size_t>(live.size(), 8);
        for (size_t i = 0; i < shown; ++i)
            names += (i ? ", " : "") + live[i];
        if (shown < live.size())
            names += ", ...";
        ELOG(MSG_ERROR) << "Device reset refused: " << int(live.size())
                        << " default-pool object(s) still alive: " << names;
        return kErrInvalidCall;
    }
    if (p.backBufferWidth == 0 || p.backBufferHeight == 0)
        return kErrInvalidCall;
    // OnReset runs with the new parameters already in place, and the old ones come back if it
    // refuses. Pending draws are flushed first because they were made for the old settings.
    const PresentParams old = params;
    FlushPending();
    params = p;
    if (params.backBufferFormat == kFmtUnknown)
        params.backBufferFormat = kFmtX8R8G8B8;
    if (!OnReset()) {
        params = old;
        return kErrNotAvailable;
    }
    registry->state = LossState::Ready;
    registry->lostAnswers = 0;
    // From here on everything bound is forgotten: target, textures, vertex stream and indices must
    // be set again by the caller. The back buffer is made afresh on its next use, with the new
    // size. Render and stage states are not touched here.
    backBuffer.reset();
    renderTarget = nullptr;
    for (auto& t : textures)
        t = nullptr;
    stream = nullptr;
    indices = nullptr;
    viewport = {0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    OnTargetChanged();
    return kOk;
}

Result Device::BeginScene() {
    if (tracing)
        Record("BeginScene");
    // Scenes do not nest, so the depth is only ever 0 or 1 and an unmatched EndScene is refused.
    if (sceneDepth > 0)
        return kErrInvalidCall;
    ++sceneDepth;
    return kOk;
}

Result Device::EndScene() {
    if (tracing)
        Record("EndScene");
    if (sceneDepth == 0)
        return kErrInvalidCall;
    --sceneDepth;
    return kOk;
}

Result Device::Present() {
    if (tracing)
        Record("Present");
    // The window surface may have vanished since the last call, so it is checked before the state
    // is read. A lost device returns before Consume, which leaves a queued Present failure for a
    // later call.
    CheckSurface();
    if (Lost())
        return kErrDeviceLost;
    if (Consume(FailOp::Present))
        return kErrDriverInternal;
    FlushPending();
    return DoPresent();
}

Result Device::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    (void)z, (void)stencil;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Clear %u %08X", flags, argb);
    if (tracing)
        Record(buf);
    // There is no depth or stencil buffer: asking to clear one is an invalid call.
    if (flags == 0 || (flags & ~kClearTarget) != 0)
        return kErrInvalidCall;
    if (Consume(FailOp::Clear))
        return kErrInvalidCall;
    // A lost device accepts the call and draws nothing, so callers need not handle an error here;
    // they learn of the loss from Present or TestCooperativeLevel.
    if (Lost())
        return kOk;
    FlushPending();
    DoClear(argb);
    return kOk;
}

Result Device::SetViewport(const Viewport& vp) {
    if (tracing)
        Record("SetViewport " + std::to_string(vp.x) + " " + std::to_string(vp.y) + " " +
               std::to_string(vp.width) + " " + std::to_string(vp.height));
    Surface* target = renderTarget ? renderTarget : backBuffer.get();
    const uint32_t tw = target ? target->GetDesc().width : params.backBufferWidth;
    const uint32_t th = target ? target->GetDesc().height : params.backBufferHeight;
    // The position is tested before it is subtracted, which keeps the unsigned difference from
    // wrapping. On a target 640 wide, x = 600 leaves 40 columns, so a width of 100 is refused.
    if (vp.width == 0 || vp.height == 0 || vp.x > tw || vp.y > th || vp.width > tw - vp.x ||
        vp.height > th - vp.y)
        return kErrInvalidCall;
    FlushPending();
    viewport = vp;
    return kOk;
}

Result Device::GetViewport(Viewport& out) const {
    out = viewport;
    return kOk;
}

Result Device::SetRenderState(uint32_t state, uint32_t value) {
    if (tracing)
        Record("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
    if (state >= kRenderStateCount)
        return kErrInvalidCall;
    // Queued draws must go out under the old value, so the flush comes before the store. Setting
    // the value already held costs no flush and lets a batch continue.
    if (renderStates[state] != value)
        FlushPending();
    renderStates[state] = value;
    return kOk;
}

uint32_t Device::GetRenderState(uint32_t state) const {
    return state < kRenderStateCount ? renderStates[state] : 0;
}

Result Device::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    if (tracing)
        Record("SetTextureStageState " + std::to_string(stage) + " " + std::to_string(state) + " " +
               std::to_string(value));
    if (stage >= kMaxStages || state >= kStageStateCount)
        return kErrInvalidCall;
    // An operation code of 0 is not an operation: refused, and the stage stops there.
    if (stageStates[stage][state] != value)
        FlushPending();
    if ((state == kTssColorOp || state == kTssAlphaOp) && value == 0) {
        stageStates[stage][state] = kTopDisable;
        return kErrInvalidCall;
    }
    stageStates[stage][state] = value;
    return kOk;
}

uint32_t Device::GetTextureStageState(uint32_t stage, uint32_t state) const {
    return (stage < kMaxStages && state < kStageStateCount) ? stageStates[stage][state] : 0;
}

void Device::TraceSetTexture(uint32_t stage, Texture* texture) {
    Record("SetTexture " + std::to_string(stage) +
           (texture ? " " + texture->GetLabel() : std::string(" none")));
}

Texture* Device::GetTexture(uint32_t stage) const {
    return stage < kMaxStages ? textures[stage] : nullptr;
}

Result Device::SetTransform(uint32_t kind, const float* m) {
    if (tracing)
        Record("SetTransform " + std::to_string(kind));
    if (!m)
        return kErrInvalidCall;
    // The matrix is not compared with the old one, so even an unchanged transform ends the current
    // batch.
    FlushPending();
    float* dst = kind == kTsWorld        ? world
                 : kind == kTsView       ? view
                 : kind == kTsProjection ? projection
                                         : nullptr;
    // Only the world, view and projection matrices are stored. The eight texture matrices are
    // accepted but have no effect here; any other kind is an error.
    if (dst)
        std::memcpy(dst, m, sizeof(float) * 16);
    else if (kind < kTsTexture0 || kind > kTsTexture0 + 7)
        return kErrInvalidCall;
    return kOk;
}

Result Device::SetVertexShader(uint32_t format) {
    if (tracing)
        Record("SetVertexShader " + std::to_string(format));
    // A stride of 0 marks a vertex format that cannot be used. The draw calls later compare the
    // caller's stride with the one computed from this format.
    if (FvfStride(format) == 0)
        return kErrInvalidCall;
    if (fvf != format)
        FlushPending();
    fvf = format;
    return kOk;
}

std::unique_ptr<Buffer> Device::MakeBuffer(uint32_t pool, std::string label, uint32_t size, uint32_t usage,
                                           uint32_t format) {
    return std::make_unique<Buffer>(registry, pool, std::move(label), size, usage, format);
}

std::unique_ptr<Texture> Device::MakeTexture(uint32_t pool, std::string label, SurfaceDesc desc,
                                             uint32_t levels) {
    return std::make_unique<Texture>(registry, pool, std::move(label), desc, levels);
}

std::unique_ptr<Surface> Device::MakeBackBuffer() {
    // With the default pool the Surface constructor allocates no pixels, so this object carries
    // only the size and format of the back buffer.
    SurfaceDesc d{params.backBufferFormat, kUsageRenderTarget, kPoolDefault, params.backBufferWidth,
                  params.backBufferHeight};
    return std::make_unique<Surface>(registry, kPoolDefault, "back buffer", d);
}

Result Device::CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t format, uint32_t pool,
                                  std::unique_ptr<VertexBuffer>& out) {
    if (tracing)
        Record("CreateVertexBuffer " + std::to_string(bytes));
    // The old buffer is released before any check, so after a failure out is empty and never holds
    // the previous object. Bad arguments are refused before Consume, so they do not use up a
    // queued failure.
    out.reset();
    if (bytes == 0 || pool > kPoolSystemMem)
        return kErrInvalidCall;
    if (Consume(FailOp::CreateVertexBuffer))
        return kErrOutOfVideoMemory;
    out = MakeBuffer(pool, "vertex buffer " + std::to_string(bytes) + " bytes", bytes, usage, format);
    return kOk;
}

Result Device::CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t format, uint32_t pool,
                                 std::unique_ptr<IndexBuffer>& out) {
    if (tracing)
        Record("CreateIndexBuffer " + std::to_string(bytes));
    out.reset();
    // Only 16-bit indices are accepted, and the range check and the draws read two bytes for each
    // index accordingly.
    if (bytes == 0 || format != kFmtIndex16 || pool > kPoolSystemMem)
        return kErrInvalidCall;
    if (Consume(FailOp::CreateIndexBuffer))
        return kErrOutOfVideoMemory;
    out = MakeBuffer(pool, "index buffer " + std::to_string(bytes) + " bytes", bytes, usage, format);
    return kOk;
}

Result Device::SetIndices(IndexBuffer* ib, uint32_t baseVertex) {
    // An offset added to every index is not supported: the draws take the stored indices as they
    // are. The buffer stays the caller's and must outlive its use in draws.
    if (baseVertex != 0)
        return kErrInvalidCall;
    indices = ib;
    return kOk;
}

// Every index must name a vertex inside [minIndex, minIndex + numVertices) and inside the vertex data.
static bool IndicesInRange(const uint8_t* bytes, uint32_t count, uint32_t minIndex, uint32_t numVertices) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t v = bytes[i * 2] | (bytes[i * 2 + 1] << 8);
        // Testing for v < minIndex first keeps the unsigned subtraction from wrapping. With
        // minIndex 10 and numVertices 4, the indices 10 to 13 pass.
        if (v < minIndex || v - minIndex >= numVertices)
            return false;
    }
    return true;
}

void Device::TraceDrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primCount) {
    Record("DrawPrimitive " + std::to_string(type) + " " + std::to_string(startVertex) + " " +
           std::to_string(primCount));
}

Result Device::DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t numVertices,
                                    uint32_t startIndex, uint32_t primCount) {
    if (tracing)
        Record("DrawIndexedPrimitive " + std::to_string(type) + " " + std::to_string(minIndex) + " " +
               std::to_string(numVertices) + " " + std::to_string(startIndex) + " " +
               std::to_string(primCount));
    const uint32_t count = VertexCountOf(type, primCount);
    const uint32_t stride = FvfStride(fvf);
    if (primCount == 0 || count == 0 || !stream || !indices || stride == 0 || streamStride != stride)
        return kErrInvalidCall;
    // The sums are made in 64 bits, because startIndex + count could wrap in 32 bits and slip
    // under the size limit.
    if (uint64_t(startIndex + uint64_t(count)) * 2 > indices->GetSize())
        return kErrInvalidCall;
    if (uint64_t(minIndex + uint64_t(numVertices)) * stride > stream->GetSize())
        return kErrInvalidCall;
    // A buffer's memory can be shorter than its declared size, since it grows on use. Both buffers
    // are therefore covered up to the end of this draw before the indices are read.
    indices->Cover((size_t(startIndex) + count) * 2);
    stream->Cover((size_t(minIndex) + numVertices) * stride);
    if (!IndicesInRange(indices->Contents().data() + size_t(startIndex) * 2, count, minIndex, numVertices))
        return kErrInvalidCall;
    return SubmitDraw(type, startIndex, count, true, nullptr, nullptr, 0, minIndex, numVertices);
}

Result Device::DrawPrimitiveUP(uint32_t type, uint32_t primCount, const void* vertices, uint32_t stride) {
    if (tracing)
        Record("DrawPrimitiveUP " + std::to_string(type) + " " + std::to_string(primCount));
    const uint32_t count = VertexCountOf(type, primCount);
    if (primCount == 0 || count == 0 || !vertices || stride == 0 || stride != FvfStride(fvf))
        return kErrInvalidCall;
    // The vertices stay in the caller's memory and no buffer is bound. Without indices the range
    // is simply 0 to count.
    return SubmitDraw(type, 0, count, false, vertices, nullptr, count * stride, 0, count);
}

Result Device::DrawPrimitiveThrough(VertexBuffer* vb, const void* vertices, uint32_t vertexCount,
                                    uint32_t stride, uint32_t type, uint32_t primCount) {
    // Computed in 64 bits so that a large count times the stride cannot wrap and appear to fit the
    // buffer.
    const uint64_t bytes = uint64_t(vertexCount) * stride;
    void* dst = nullptr;
    // Too many vertices for the buffer, or a lock refused: nothing is copied and the buffer keeps what
    // it held.
    if (vb && vertices && bytes <= vb->GetSize() &&
        Succeeded(vb->Lock(0, uint32_t(bytes), dst, kLockDiscard))) {
        std::memcpy(dst, vertices, size_t(bytes));
        vb->Unlock();
    }
    // The stream is set even when nothing was copied, so the draw then uses what the buffer held
    // before. A primCount of 0 is a valid way to fill and bind the buffer without drawing.
    SetStreamSource(0, vb, stride);
    if (primCount == 0)
        return kOk;
    return DrawPrimitive(type, 0, primCount);
}

Result Device::DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t primCount, const void* idx, uint32_t indexFormat,
                                      const void* vertices, uint32_t stride) {
    if (tracing)
        Record("DrawIndexedPrimitiveUP " + std::to_string(type) + " " + std::to_string(numVertices) + " " +
               std::to_string(primCount));
    const uint32_t count = VertexCountOf(type, primCount);
    if (primCount == 0 || count == 0 || !vertices || !idx || indexFormat != kFmtIndex16 || numVertices == 0 ||
        stride == 0 || stride != FvfStride(fvf))
        return kErrInvalidCall;
    if (!IndicesInRange(static_cast<const uint8_t*>(idx), count, minIndex, numVertices))
        return kErrInvalidCall;
    // vertices points at vertex 0, not at minIndex, so the size must include the unused ones in
    // front. With minIndex 10, 4 vertices and a stride of 20, that is 14 * 20 = 280 bytes.
    return SubmitDraw(type, 0, count, true, vertices, idx, (minIndex + numVertices) * stride, minIndex,
                      numVertices);
}

// kFmtR8G8B8 is absent on purpose of the rule in CreateTexture, which replaces it before asking.
// CheckDeviceFormat makes no such replacement and reports it as unavailable.
static bool SupportedTextureFormat(uint32_t f) {
    switch (f) {
    case kFmtA8R8G8B8:
    case kFmtX8R8G8B8:
    case kFmtR5G6B5:
    case kFmtX1R5G5B5:
    case kFmtA1R5G5B5:
    case kFmtA4R4G4B4:
    case kFmtA8:
    case kFmtL8:
        return true;
    default:
        return false;
    }
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                             uint32_t format, uint32_t pool, std::unique_ptr<Texture>& out) {
    if (tracing)
        Record("CreateTexture " + std::to_string(width) + "x" + std::to_string(height) + " " +
               std::to_string(format));
    out.reset();
    if (format == kFmtR8G8B8)
        format = kFmtX8R8G8B8; // as the old utility library substituted it
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || !SupportedTextureFormat(format) ||
        pool > kPoolSystemMem)
        return kErrInvalidCall;
    // Render targets and dynamic textures exist only in the default pool, which means their owners
    // must release them before a Reset.
    if ((usage & (kUsageRenderTarget | kUsageDynamic)) && pool != kPoolDefault)
        return kErrInvalidCall;
    if ((usage & kUsageRenderTarget) && format != kFmtX8R8G8B8 && format != kFmtA8R8G8B8 &&
        format != kFmtR5G6B5)
        return kErrInvalidCall;
    if (Consume(FailOp::CreateTexture))
        return kErrOutOfVideoMemory;
    SurfaceDesc d{format, usage, pool, width, height};
    out = MakeTexture(pool, "texture " + std::to_string(width) + "x" + std::to_string(height), d, levels);
    return kOk;
}

Result Device::CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                                  std::unique_ptr<Surface>& out) {
    out.reset();
    if (format == kFmtR8G8B8)
        format = kFmtX8R8G8B8;
    // BytesPerPixel doubles as the format check. Since the surface lies in system memory, its
    // constructor allocates the full picture at once.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || BytesPerPixel(format) == 0)
        return kErrInvalidCall;
    SurfaceDesc d{format, 0, kPoolSystemMem, width, height};
    out = std::make_unique<Surface>(registry, kPoolSystemMem, "image surface", d);
    return kOk;
}

Surface* Device::BackBuffer() {
    // Made on first use, and again after each successful Reset has dropped the old one.
    if (!backBuffer)
        backBuffer = MakeBackBuffer();
    return backBuffer.get();
}

Result Device::GetBackBuffer(Surface*& out) {
    out = nullptr;
    if (Consume(FailOp::GetBackBuffer))
        return kErrInvalidCall;
    // The device keeps ownership. The pointer stops being valid at the next successful Reset,
    // which destroys the back buffer.
    out = BackBuffer();
    return out ? kOk : kErrInvalidCall;
}

Result Device::SetRenderTarget(Surface* target) {
    if (tracing)
        Record("SetRenderTarget");
    if (target && !(target->GetDesc().usage & kUsageRenderTarget))
        return kErrInvalidCall;
    FlushPending();
    Surface* bb = BackBuffer();
    // Null stands for the back buffer, whether the caller passed null or the back buffer itself,
    // so there is one form to test for elsewhere.
    renderTarget = (target == bb) ? nullptr : target;
    Surface* now = renderTarget ? renderTarget : bb;
    // A new target always gets a viewport over its full size; a caller wanting a smaller one must
    // set it after this call.
    viewport = {0, 0, now->GetDesc().width, now->GetDesc().height, 0.0f, 1.0f};
    OnTargetChanged();
    return kOk;
}

Result Device::CopyRects(Surface* source, Surface* dest) {
    if (!source || !dest || dest->GetDesc().pool != kPoolSystemMem ||
        source->GetDesc().width != dest->GetDesc().width ||
        source->GetDesc().height != dest->GetDesc().height)
        return kErrInvalidCall;
    FlushPending();
    // Render targets are created in the default pool and so have no pixels in their Surface
    // memory; those must be fetched through DoCopyRects. Pending draws were flushed above so that
    // they are part of the copy.
    if (source->GetDesc().usage & kUsageRenderTarget)
        DoCopyRects(source, dest);
    else
        dest->Memory() = source->Memory();
    return kOk;
}

Result Device::UpdateTexture(Surface* source, Texture* dest) {
    if (tracing)
        Record("UpdateTexture");
    if (!source || !dest || source->GetDesc().pool != kPoolSystemMem || dest->GetPool() != kPoolDefault ||
        source->GetDesc().width != dest->desc.width || source->GetDesc().height != dest->desc.height ||
        dest->locked)
        return kErrInvalidCall;
    // On a lost device the copy is skipped but reported as done, so the texture has to be filled
    // again after the reset.
    if (Lost())
        return kOk;
    FlushPending();
    const SurfaceDesc& s = source->GetDesc();
    const size_t srcPitch = size_t(s.width) * BytesPerPixel(s.format);
    const size_t dstPitch = size_t(s.width) * BytesPerPixel(dest->desc.format);
    std::vector<uint8_t> bytes(dstPitch * s.height);
    std::vector<uint32_t> row(s.width);
    for (uint32_t y = 0; y < s.height; ++y) {
        // Each row goes through ARGB, so any pair of plain formats can be converted with the two
        // row functions. One row buffer is reused for the whole picture.
        RowToArgb(s.format, source->Memory().data() + y * srcPitch, s.width, row.data());
        ArgbToRow(dest->desc.format, row.data(), s.width, bytes.data() + y * dstPitch);
    }
    // Through the rows path, which every form stores: the recording form keeps pixels nowhere else.
    dest->UploadRows(0, s.height, bytes.data(), dstPitch);
    return kOk;
}

// ---------------------------------------------------------------------------------------------
// Driver

namespace {
// Adds nothing to Device: the base class already checks, stores and traces, and this class only
// gives that behaviour a type that can be created.
class RecordingDevice : public Device {
public:
    RecordingDevice(uint32_t type, uint32_t behaviour, const PresentParams& p) : Device(type, behaviour, p) {}
};
} // namespace

Caps DefaultCaps(uint32_t maxTexture) {
    Caps c;
    c.devCaps = kDevCapsHwTransformAndLight | kDevCapsHwRasterization;
    c.textureCaps = kTexCapsAlpha | kTexCapsCubeMap | kTexCapsMipMap;
    c.textureAddressCaps = kAddressCapsWrap | kAddressCapsClamp;
    c.maxTextureWidth = maxTexture;
    c.maxTextureHeight = maxTexture;
    // The same value as the largest side, so the aspect ratio sets no limit beyond the size
    // itself.
    c.maxTextureAspectRatio = maxTexture;
    c.vertexShaderVersion = 0xFFFE0300;
    c.pixelShaderVersion = 0xFFFF0300;
    c.caps2 = kCaps2CanManageResource | kCaps2DynamicTextures;
    return c;
}

// Offers one made-up adapter with three modes, so code that picks an adapter and mode runs without
// any graphics hardware.
std::unique_ptr<Driver> Driver::CreateRecording() {
    std::unique_ptr<Driver> d(new Driver());
    AdapterInfo a;
    a.identifier = {"recording", "Recording device", 0, 1, 0, 0};
    a.caps = DefaultCaps(8192);
    for (const auto& [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
        a.modes.push_back({w, h, 60, kFmtX8R8G8B8});
    a.desktop = {1024, 768, 60, kFmtX8R8G8B8};
    d->adapters.push_back(a);
    return d;
}

Driver::~Driver() = default;

uint32_t Driver::GetAdapterCount() const {
    return uint32_t(adapters.size());
}

Result Driver::GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& out) const {
    (void)flags;
    // An existing adapter can also be marked unreadable, which gives callers the same error as an
    // adapter number out of range.
    if (adapter >= adapters.size() || !adapters[adapter].identifierReadable)
        return kErrInvalidCall;
    out = adapters[adapter].identifier;
    return kOk;
}

Result Driver::CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat,
                               uint32_t backBufferFormat, bool windowed) const {
    (void)backBufferFormat, (void)windowed;
    if (adapter >= adapters.size())
        return kErrInvalidCall;
    // Only the hardware type passes this check, although CreateDevice also accepts kDevRef. An
    // adapter without hardware support is reported as not available rather than as a bad call.
    if (type != kDevHal || !adapters[adapter].hal)
        return kErrNotAvailable;
    if (displayFormat != kFmtX8R8G8B8 && displayFormat != kFmtR5G6B5)
        return kErrNotAvailable;
    return kOk;
}

Result Driver::GetDeviceCaps(uint32_t adapter, uint32_t type, Caps& out) const {
    (void)type;
    if (adapter >= adapters.size() || !adapters[adapter].capsReadable)
        return kErrInvalidCall;
    out = adapters[adapter].caps;
    return kOk;
}

uint32_t Driver::GetAdapterModeCount(uint32_t adapter) const {
    // An unknown adapter has 0 modes, so a loop over its modes simply does not run.
    return adapter < adapters.size() ? uint32_t(adapters[adapter].modes.size()) : 0;
}

Result Driver::EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode& out) const {
    if (adapter >= adapters.size() || index >= adapters[adapter].modes.size())
        return kErrInvalidCall;
    out = adapters[adapter].modes[index];
    return kOk;
}

Result Driver::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const {
    if (adapter >= adapters.size())
        return kErrInvalidCall;
    out = adapters[adapter].desktop;
    return kOk;
}

Result Driver::CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
                                 uint32_t resourceType, uint32_t format) const {
    (void)type, (void)adapterFormat, (void)resourceType;
    if (adapter >= adapters.size())
        return kErrInvalidCall;
    // The list for render targets is shorter than the one for ordinary textures, so a format may
    // pass without the usage flag and fail with it.
    if (usage & kUsageRenderTarget)
        return (format == kFmtX8R8G8B8 || format == kFmtR5G6B5) ? kOk : kErrNotAvailable;
    return SupportedTextureFormat(format) ? kOk : kErrNotAvailable;
}

std::unique_ptr<Device> Driver::NewDevice(uint32_t type, uint32_t behaviour, const PresentParams& params) {
    return std::make_unique<RecordingDevice>(type, behaviour, params);
}

Result Driver::CreateDevice(uint32_t adapter, uint32_t type, SDL_Window* window, uint32_t behaviour,
                            const PresentParams& params, std::unique_ptr<Device>& out) {
    out.reset();
    if (adapter >= adapters.size() || (type != kDevHal && type != kDevRef))
        return kErrInvalidCall;
    // One shared bit is enough to refuse, which makes a caller fall back to other behaviour flags.
    if (behaviour & failingBehaviours)
        return kErrNotAvailable;
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0)
        return kErrInvalidCall;
    // The gaps are filled in a copy: a window named in the parameters wins over the argument, and
    // an unknown format becomes kFmtX8R8G8B8. The caller's structure stays as it was.
    PresentParams p = params;
    if (!p.window)
        p.window = window;
    if (p.backBufferFormat == kFmtUnknown)
        p.backBufferFormat = kFmtX8R8G8B8;
    out = NewDevice(type, behaviour, p);
    if (!out)
        return kErrNotAvailable;
    // A value of 0 or more starts the new device in a loss state, and -1 means no loss. It is put
    // back to -1 so that only one device is affected.
    if (loseNext >= 0) {
        out->SimulateDeviceLoss(loseNext);
        loseNext = -1;
    }
    return kOk;
}

// ---------------------------------------------------------------------------------------------
// Utility operations

Result LoadSurfaceFromSurface(Surface* dst, Surface* src, uint32_t filter, uint32_t colorKey) {
    if (!dst || !src || dst->GetDesc().pool != kPoolSystemMem)
        return kErrInvalidCall;
    std::vector<uint32_t> in;
    if (Failed(src->ReadPixels(in)))
        return kErrInvalidCall;
    // The key is compared with the full 32 bits, alpha included, so an opaque black key is
    // 0xFF000000. Matches become transparent black before scaling. A key of 0 switches this off.
    if (colorKey != 0)
        for (auto& p : in)
            if (p == colorKey)
                p = 0;
    const uint32_t sw = src->GetDesc().width, sh = src->GetDesc().height;
    const uint32_t dw = dst->GetDesc().width, dh = dst->GetDesc().height;
    std::vector<uint32_t> out(size_t(dw) * dh);
    for (uint32_t y = 0; y < dh; ++y) {
        // Each target row covers the source rows from y0 up to y1. Shrinking 5 rows to 2 gives
        // rows 0 to 1 and 2 to 4. When enlarging, the range could be empty, so y1 is raised to at
        // least y0 + 1. The product is 64-bit to avoid overflow.
        const uint32_t y0 = uint32_t(uint64_t(y) * sh / dh);
        const uint32_t y1 = std::max(y0 + 1, uint32_t(uint64_t(y + 1) * sh / dh));
        for (uint32_t x = 0; x < dw; ++x) {
            const uint32_t x0 = uint32_t(uint64_t(x) * sw / dw);
            const uint32_t x1 = std::max(x0 + 1, uint32_t(uint64_t(x + 1) * sw / dw));
            // Every filter but the box takes the first source pixel of the range unchanged, which
            // is nearest-pixel scaling.
            if (filter != kFilterBox) {
                out[size_t(y) * dw + x] = in[size_t(y0) * sw + x0];
                continue;
            }
            uint32_t sum[4] = {};
            uint32_t n = 0;
            for (uint32_t yy = y0; yy < y1 && yy < sh; ++yy)
                for (uint32_t xx = x0; xx < x1 && xx < sw; ++xx, ++n) {
                    const uint32_t p = in[size_t(yy) * sw + xx];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (c * 8)) & 0xFF;
                }
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= ((sum[c] + n / 2) / std::max(n, 1u)) << (c * 8);
            out[size_t(y) * dw + x] = p;
        }
    }
    const size_t pitch = size_t(dw) * BytesPerPixel(dst->GetDesc().format);
    auto& mem = dst->Memory();
    for (uint32_t y = 0; y < dh; ++y)
        ArgbToRow(dst->GetDesc().format, out.data() + size_t(y) * dw, dw, mem.data() + y * pitch);
    return kOk;
}

std::vector<uint8_t> EncodeBmp24(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height) {
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and takes 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height;
    std::vector<uint8_t> b;
    b.reserve(54 + imageBytes);
    b.push_back('B');
    b.push_back('M');
    // The file size covers the 14-byte file header, the 40-byte info header and the pixels. The 54
    // written two fields later is the offset at which the pixels begin.
    util::AppendU32(b, 54 + imageBytes);
    util::AppendU32(b, 0);
    util::AppendU32(b, 54);
    util::AppendU32(b, 40);
    util::AppendU32(b, width);
    util::AppendU32(b, height);
    util::AppendU16(b, 1);
    util::AppendU16(b, 24);
    util::AppendU32(b, 0); // BI_RGB
    util::AppendU32(b, imageBytes);
    util::AppendU32(b, 2835);
    util::AppendU32(b, 2835);
    util::AppendU32(b, 0);
    util::AppendU32(b, 0);
    for (uint32_t row = 0; row < height; ++row) {
        // A positive height in the header means the rows are stored from the bottom up, so the
        // last picture row is written first.
        const uint32_t* src = argb.data() + size_t(height - 1 - row) * width;
        for (uint32_t x = 0; x < width; ++x) {
            // Each pixel is stored as blue, green, red, which is ARGB from its lowest byte
            // upwards; alpha is dropped.
            b.push_back(uint8_t(src[x]));
            b.push_back(uint8_t(src[x] >> 8));
            b.push_back(uint8_t(src[x] >> 16));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad)
            b.push_back(0);
    }
    return b;
}

Result SaveSurfaceToFile(const std::string& path, uint32_t fileFormat, Surface* surface) {
    // BMP is the only file format written. A failed write is reported with the same code as a bad
    // argument, so the caller cannot tell them apart.
    if (!surface || fileFormat != kFileBmp || path.empty())
        return kErrInvalidCall;
    std::vector<uint32_t> argb;
    if (Failed(surface->ReadPixels(argb)))
        return kErrInvalidCall;
    const auto bytes = EncodeBmp24(argb, surface->GetDesc().width, surface->GetDesc().height);
    return util::FileIO::WriteWhole(path, bytes.data(), uint32_t(bytes.size())) ? kOk : kErrInvalidCall;
}

} // namespace gfxdev

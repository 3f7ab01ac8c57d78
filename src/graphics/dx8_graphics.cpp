/*
 * Runs the game's graphics on a Direct3D 8 style device: it probes the adapter, creates and resets
 * the device, places the window, caches render states, draws vertices and makes images, fonts and
 * videos. Init comes first, since it creates the driver object and lets ProbeAdapter fill the
 * capabilities and mode list that CreateDevice and SetUpWindow use. A frame then runs from
 * BeginScene through the state and draw calls to EndScene and Present. The deviceLost flag links
 * these paths: while it is set, BeginScene spends its call on ResetDevice instead of drawing.
 * Buffer pools and render targets hold device objects, so they are dropped before the device.
 */
#include "graphics/dx8_graphics.h"

#include "graphics/dx8_font.h"

#include "foundation/log.h"
#include "foundation/resman.h"
#include "foundation/screen_values.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "graphics/dx8_avi.h"
#include "graphics/dx8_dynamic_image.h"
#include "graphics/dx8_surface.h"
#include "graphics/flash_driver.h"
#include "graphics/image.h"
#include "platform/os/system_info.h"
#include "platform/window/message_box.h"
#include "platform/window/window_frame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/utsname.h>
#include <unistd.h>

using namespace gfxdev;

// The lookup can yield null, which must not reach the string constructor, so it is replaced by a
// fixed text.
std::string DxErrorText(Result code) {
    const char* name = ErrorString(code);
    return name ? name : "no error";
}

// Maps a version pair to a name; suiteMask matters only for 5.1. A pair that is not listed gives
// "Unknown OS", which is what ProbeAdapter gets by passing zeros.
const char* OsVersionName(uint32_t major, uint32_t minor, uint32_t suiteMask) {
    if (major == 3)
        return "Windows NT 3.51";
    if (major == 4 && minor == 0)
        return "Windows 95";
    if (major == 4 && minor == 10)
        return "Windows 98";
    if (major == 4 && minor == 90)
        return "Windows Me";
    if (major == 5 && minor == 0)
        return "Windows 2000";
    if (major == 5 && minor == 1)
        return suiteMask == 2     ? "Windows .NET Enterprise Server"
               : suiteMask == 512 ? "Windows XP Home Edition"
                                  : "Windows XP";
    if (major == 6)
        return "Windows Vista";
    return "Unknown OS";
}

uint32_t ReportMegabytes(uint64_t bytes) {
    // Up to the next 16 MB, every bit kept: a 12-bit figure wrapped above 4 GB.
    const uint64_t rounded = bytes > UINT64_MAX - 0xFFFFFF ? UINT64_MAX : bytes + 0xFFFFFF;
    // Adding 16 MB less one byte and then clearing the low four bits of the megabyte count rounds
    // up to a multiple of 16: 100 MB gives 115, then 112, while 16 MB stays 16 and zero stays
    // zero. The clamp keeps the result within 32 bits.
    return uint32_t(std::min<uint64_t>((rounded >> 20) & ~uint64_t(0xF), UINT32_MAX));
}

namespace {
const char* YesNo(uint32_t value) {
    return value ? "Yes" : "No";
}

void LogFatalCreate(Result r) {
    ELOG(MSG_FATAL) << "Unable to create 3D Device";
    ELOG(MSG_FATAL) << "Are you trying to create an unsupported mode ?";
    ELOG(MSG_FATAL) << "DX Error: " << DxErrorText(r);
}

// Engine blend codes are separate from the device's, so they are mapped one by one; an unknown
// code falls back to source alpha.
uint32_t BlendOf(uint32_t engine) {
    switch (engine) {
    case gfx::kBlendOne:
        return kBlendOne;
    case gfx::kBlendZero:
        return kBlendZero;
    case gfx::kBlendSrcColor:
        return kBlendSrcColor;
    case gfx::kBlendInvSrcColor:
        return kBlendInvSrcColor;
    case gfx::kBlendSrcAlpha:
        return kBlendSrcAlpha;
    case gfx::kBlendInvSrcAlpha:
        return kBlendInvSrcAlpha;
    case gfx::kBlendDestColor:
        return kBlendDestColor;
    case gfx::kBlendInvDestColor:
        return kBlendInvDestColor;
    case gfx::kBlendDestAlpha:
        return kBlendDestAlpha;
    case gfx::kBlendInvDestAlpha:
        return kBlendInvDestAlpha;
    default:
        return kBlendSrcAlpha;
    }
}

// Engine stage value to the device's operation or argument code.
uint32_t StageValueOf(uint32_t engine) {
    // One table serves operations and arguments alike, because SetStageOp picks the device state
    // from the setting and translates only the value here. Values from 12 up are outside the table
    // and give 4.
    static const uint32_t kTable[12] = {4, 7, 4, 2, 3, 1, 0, 1, 2, 3, 2, 0};
    return engine < 12 ? kTable[engine] : 4;
}

// Codes outside 1 to 5, zero included, give a test that never passes.
uint32_t CompareOf(uint32_t engine) {
    switch (engine) {
    case 1:
        return kCmpAlways;
    case 2:
        return kCmpLess;
    case 3:
        return kCmpEqual;
    case 4:
        return kCmpGreater;
    case 5:
        return kCmpGreaterEqual;
    default:
        return kCmpNever;
    }
}

// Codes outside 1 to 4 leave the stencil value as it is.
uint32_t StencilOpOf(uint32_t engine) {
    switch (engine) {
    case 1:
        return kStencilZero;
    case 2:
        return kStencilReplace;
    case 3:
        return kStencilIncrSat;
    case 4:
        return kStencilDecrSat;
    default:
        return kStencilKeep;
    }
}

struct FormatName {
    uint32_t bits;
    const char* name;
};

// A format that is not listed counts as 32 bits with an empty name. Init takes the desktop depth
// from here, so an unlisted desktop format is treated as 32-bit.
FormatName NameOfFormat(uint32_t format) {
    switch (format) {
    case kFmtA8R8G8B8:
        return {32, "D3DFMT_A8R8G8B8"};
    case kFmtX8R8G8B8:
        return {32, "D3DFMT_X8R8G8B8"};
    case kFmtR5G6B5:
        return {16, "D3DFMT_R5G6B5"};
    case kFmtX1R5G5B5:
        return {16, "D3DFMT_X1R5G5B5"};
    case kFmtA1R5G5B5:
        return {16, "D3DFMT_A1R5G5B5"};
    default:
        return {32, ""};
    }
}

// Any interface other than loopback counts, whether or not it is connected. The error code makes
// an unreadable directory give an empty range, and so false, instead of an exception.
bool NetworkPresent() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec))
        if (entry.path().filename() != "lo")
            return true;
    return false;
}
} // namespace

// Puts both caches in an unset state and installs default hooks. The driver factory, the sleep
// function and the no-adapter handler can be replaced, and the code that calls them tests for an
// empty one.
Dx8Graphics::Dx8Graphics() {
    renderTargetPool = std::make_unique<DX8CachePool>();
    // An all-ones entry means nothing has been sent yet, so the first ordinary value differs from
    // it and reaches the device.
    std::fill(std::begin(renderStateCache), std::end(renderStateCache), 0xFFFFFFFFu);
    // The translation table ends at 11, so 12 can stand for "not set" in the stage cache.
    for (auto& stage : stageCache)
        std::fill(std::begin(stage), std::end(stage), 12u);
    driverFactory = [] { return Driver::CreateGl(); };
    sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    fatalNoAdapter = [] {
        ::window::ShowMessageBox("Unable to create Game Window!",
                                 "There was an error creating the 3D window. Now exiting.");
        // A start-up failure: the process ends with a failure status.
        std::exit(1);
    };
}

Dx8Graphics::~Dx8Graphics() {
    // The vertex and index buffers were made from this device, so they go first as well.
    FreeBufferPools();
    // Targets hold device objects: they go before the device.
    renderTargetPool.reset();
    device.reset();
}

// Creates the shared instance on the first call and returns the existing one afterwards. If the
// shared instance is some other kind of Graphics, the cast makes the result null.
Dx8Graphics* Dx8Graphics::CreateInstance() {
    if (!Graphics::Instance()) {
        Graphics::SetInstance(std::make_unique<Dx8Graphics>());
        Dx8Surface::RegisterSurfaceTypes();
    }
    return dynamic_cast<Dx8Graphics*>(Graphics::Instance());
}

// Hands over the bare device pointer, which is null before CreateDevice and stops being valid once
// CreateDevice or ReleaseDevice drops the device.
FlashRenderHandler* Dx8Graphics::CreateFlashRenderHandler() {
    return gameswf::create_render_handler_d3d(device.get());
}

// Creates the driver object and probes the adapter, but makes no device. The desktop size and
// depth must be filled in before ProbeAdapter, which reads the depth to choose between 16-bit and
// 32-bit colour.
bool Dx8Graphics::Init() {
    ELOG(MSG_INIT) << "Initializing D3D8";
    d3d = driverFactory ? driverFactory() : nullptr;
    if (!d3d) {
        ELOG(MSG_FATAL) << "Unable to co-initialise D3D.. ";
        ELOG(MSG_FATAL) << "Unable to start DX8.. .is it installed ?";
        return false;
    }
    ELOG(MSG_INIT) << "D3D8 COM Object created";
    DisplayMode desktop;
    if (Succeeded(d3d->GetAdapterDisplayMode(0, desktop))) {
        // Figures that were set beforehand win; only zero ones are taken from the adapter.
        if (windowState.desktopWidth == 0 || windowState.desktopHeight == 0) {
            windowState.desktopWidth = desktop.width;
            windowState.desktopHeight = desktop.height;
        }
        if (windowState.desktopBits == 0)
            windowState.desktopBits = NameOfFormat(desktop.format).bits;
    }
    ProbeAdapter();
    ELOG(MSG_INIT) << "D3D8 Initialized successfully";
    return true;
}

// ---------------------------------------------------------------------------------------------
// Adapter probe and system report

void Dx8Graphics::ProbeAdapter() {
    // Picks the adapter, reads its capabilities, writes the system report to the log and builds
    // the mode list. Later steps rely on what it stores: caps for the choice of device,
    // displayModes for the widescreen search and colour16 for the back buffer format.
    const uint32_t count = d3d->GetAdapterCount();
    ELOG(MSG_INIT) << "System has " << count << " devices";
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        AdapterIdentifier id;
        const bool readable = Succeeded(d3d->GetAdapterIdentifier(i, 0, id));
        ELOG(MSG_INIT) << " Adapter : " << i;
        if (readable) {
            ELOG(MSG_INIT) << " - Device Name\t\t: " << id.deviceId;
            ELOG(MSG_INIT) << " - Description\t\t: " << id.description;
            ELOG(MSG_INIT) << " - Driver\t\t\t: " << id.driver;
            ELOG(MSG_INIT) << " - Driver Version\t: [" << id.driverVersionHigh << "," << id.driverVersionLow
                           << "]";
            ELOG(MSG_INIT) << " - Vendor Info\t\t: [" << id.vendorId << ", " << id.deviceId;
        }
        if (Succeeded(d3d->CheckDeviceType(i, kDevHal, kFmtX8R8G8B8, 0, true))) {
            ELOG(MSG_INIT) << " - Device supports HAL";
            // The first adapter with hardware support is kept; later ones are only logged.
            if (!found) {
                adapter = i;
                found = true;
            }
        }
    }

    Result r = d3d->GetDeviceCaps(adapter, kDevHal, caps);
    if (Failed(r)) {
        ELOG(MSG_ERROR) << "Unable to retrieve graphics card capabilities";
        ELOG(MSG_ERROR) << "DX Error: " << DxErrorText(r);
        adapter = 1;
        r = d3d->GetDeviceCaps(adapter, kDevHal, caps);
        if (Succeeded(r))
            return;
        ELOG(MSG_ERROR) << "Can't find a valid adaptor!";
        ELOG(MSG_ERROR) << "DX Error: " << DxErrorText(r);
        if (fatalNoAdapter)
            fatalNoAdapter();
        return;
    }

    const char* className;
    // Hardware transform and lighting is asked about first: a card without it is level 0 whatever
    // its shaders. With it, a pixel shader version below 1.1 gives level 1, so 0xFFFF0000 is level
    // 1 and 0xFFFF0104 level 2.
    if (!(caps.devCaps & kDevCapsHwTransformAndLight)) {
        hardwareLevel = 0;
        className = "DX6";
    } else if (caps.pixelShaderVersion < 0xFFFF0101u) {
        hardwareLevel = 1;
        className = "DX7";
    } else {
        hardwareLevel = 2;
        className = "DX8";
    }

    util::Log& log = util::Log::Instance();
    // Plain lines for the report. The setting is global to the log and is put back near the end of
    // this function, so no return may be added in between without restoring it.
    log.decorated = false;
    const char* dashes = "------------------------------------------";
    ELOG(MSG_INIT) << dashes;
    ELOG(MSG_INIT) << "SYSTEM INFORMATION";
    ELOG(MSG_INIT) << dashes;
    ELOG(MSG_INIT) << "Device info";
    ELOG(MSG_INIT) << " - supports HW T&L : " << YesNo(caps.devCaps & kDevCapsHwTransformAndLight);
    ELOG(MSG_INIT) << " - supports HW Rasterizing : " << YesNo(caps.devCaps & kDevCapsHwRasterization);
    ELOG(MSG_INIT) << " - consider graphics card " << className << " class.";
    ELOG(MSG_INIT) << "Texture info";
    ELOG(MSG_INIT) << " - Max texture size : [" << caps.maxTextureWidth << "x" << caps.maxTextureHeight
                   << "]";
    ELOG(MSG_INIT) << " - Max texture aspect: " << caps.maxTextureAspectRatio;
    ELOG(MSG_INIT) << " - supports Alpha : " << YesNo(caps.textureCaps & kTexCapsAlpha);
    ELOG(MSG_INIT) << " - supports Cubemaps : " << YesNo(caps.textureCaps & kTexCapsCubeMap);
    ELOG(MSG_INIT) << " - supports Cubemaps only Pow2 : " << YesNo(caps.textureCaps & kTexCapsCubeMapPow2);
    ELOG(MSG_INIT) << " - supports Mipmaps : " << YesNo(caps.textureCaps & kTexCapsMipMap);
    ELOG(MSG_INIT) << " - supports Conditional non-Pow2 : "
                   << YesNo(caps.textureCaps & kTexCapsNonPow2Conditional);
    ELOG(MSG_INIT) << " - supports Pow2 textures ONLY : " << YesNo(!(caps.textureCaps & kTexCapsPow2));
    ELOG(MSG_INIT) << " - supports only square textures : " << YesNo(caps.textureCaps & kTexCapsSquareOnly);
    ELOG(MSG_INIT) << "Texture Adress info";
    ELOG(MSG_INIT) << " - supports Clamping : " << YesNo(caps.textureAddressCaps & kAddressCapsClamp);
    ELOG(MSG_INIT) << " - supports Wrapping : " << YesNo(caps.textureAddressCaps & kAddressCapsWrap);
    ELOG(MSG_INIT) << "Vertex & Pixel Shaders";
    // Direct3D packs shader versions as 0xFFFE plus major and minor for vertex shaders and 0xFFFF
    // plus the same for pixel shaders, so a plain comparison orders versions of one kind.
    const uint32_t vs = caps.vertexShaderVersion, ps = caps.pixelShaderVersion;
    if (vs >= 0xFFFE0101u)
        ELOG(MSG_INIT) << " - Vertex Shader 1.1 supported";
    else
        ELOG(MSG_INIT) << " - No Vertex Shader supported";
    if (vs >= 0xFFFE0200u)
        ELOG(MSG_INIT) << " - Vertex Shader 2.0 supported";
    if (vs >= 0xFFFE0300u)
        ELOG(MSG_INIT) << " - Vertex Shader 3.0 supported";
    if (ps >= 0xFFFF0101u)
        ELOG(MSG_INIT) << " - Pixel Shader 1.1 supported";
    else
        ELOG(MSG_INIT) << " - No Pixel Shaders supported";
    static const struct {
        uint32_t version;
        const char* text;
    } kPixelShaders[] = {{0xFFFF0102u, " - Pixel Shader 1.2 supported"},
                         {0xFFFF0103u, " - Pixel Shader 1.3 supported"},
                         {0xFFFF0104u, " - Pixel Shader 1.4 supported"},
                         {0xFFFF0200u, " - Pixel Shader 2.0 supported"},
                         {0xFFFF0300u, " - Pixel Shader 3.0 supported"}};
    // Each version reached gets its own line: a 2.0 card is listed with 1.2, 1.3, 1.4 and 2.0.
    for (const auto& p : kPixelShaders)
        if (ps >= p.version)
            ELOG(MSG_INIT) << p.text;
    ELOG(MSG_INIT) << "Device info";
    ELOG(MSG_INIT) << " - supports managed resources : " << YesNo(caps.caps2 & kCaps2CanManageResource);
    ELOG(MSG_INIT) << " - supports dynamic textures : " << YesNo(caps.caps2 & kCaps2DynamicTextures);

    AdapterIdentifier id;
    if (Succeeded(d3d->GetAdapterIdentifier(adapter, 0, id))) {
        ELOG(MSG_INIT) << "Adapter info";
        ELOG(MSG_INIT) << " - Device\t\t: " << id.description;
        ELOG(MSG_INIT) << " - Driver\t\t: " << id.driver << " [ " << id.driverVersionLow << ", "
                       << id.driverVersionHigh << " ]";
        ELOG(MSG_INIT) << " - Vendor ID\t: " << id.vendorId;
        ELOG(MSG_INIT) << " - Device ID\t: " << id.deviceId;
        char buf[512];
        // Bounded by the buffer, so a long description or driver name is cut short.
        std::snprintf(buf, sizeof buf, "[%s : ] driver [%s Version %i.%i]", id.description.c_str(),
                      id.driver.c_str(), int(id.driverVersionLow), int(id.driverVersionHigh));
        graphicsInfo = buf;
    }

    // The system as Linux reports it: no OS version numbers, the kernel release in the service-pack slot.
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    // The call returns -1 when the count cannot be had; one processor is assumed then.
    const int cpuCount = cpus > 0 ? int(cpus) : 1;
    const int cpuType = 8664;
    struct utsname uts {};
    const std::string release = uname(&uts) == 0 ? uts.release : "";
    const char* osName = OsVersionName(0, 0, 0);
    os::MemoryFigures memory;
    os::ReadMemoryFigures(memory);
    const uint64_t totalPhys = memory.totalPhysical, freePhys = memory.freePhysical;
    const uint64_t totalSwap = memory.totalSwap, freeSwap = memory.freeSwap;
    // Virtual memory is taken as RAM plus swap, for the total and for the free figure.
    const uint64_t totalVirtual = totalPhys + totalSwap, freeVirtual = freePhys + freeSwap;
    ELOG(MSG_INIT) << "System Info";
    ELOG(MSG_INIT) << " - CPU Count  : " << cpuCount;
    ELOG(MSG_INIT) << " - CPU Type   : " << cpuType;
    ELOG(MSG_INIT) << " - OS Version : " << osName;
    ELOG(MSG_INIT) << " - Network Enabled : " << YesNo(NetworkPresent());
    ELOG(MSG_INIT) << " - Total Physical RAM\t\t: " << ReportMegabytes(totalPhys) << " MB";
    ELOG(MSG_INIT) << " - Free Physical RAM\t\t: " << ReportMegabytes(freePhys) << " MB";
    ELOG(MSG_INIT) << " - Total Pagefile\t\t\t: " << ReportMegabytes(totalSwap) << " MB";
    ELOG(MSG_INIT) << " - Available Pagefile\t\t: " << ReportMegabytes(freeSwap) << " MB";
    ELOG(MSG_INIT) << " - Total Virtual RAM\t\t: " << ReportMegabytes(totalVirtual) << " MB";
    ELOG(MSG_INIT) << " - Available Virtual RAM\t: " << ReportMegabytes(freeVirtual) << " MB";
    ELOG(MSG_INIT) << "Viable Display Modes";
    char sys[512];
    std::snprintf(sys, sizeof sys, "[%s : %s][Total:%i Free:%i Virtual:%i][CPU:%i x %i @ %iMhz ]", osName,
                  release.c_str(), int(ReportMegabytes(totalPhys)), int(ReportMegabytes(freePhys)),
                  int(ReportMegabytes(freeVirtual)), cpuType, cpuCount, os::ProcessorMhz());
    systemInfo = sys;

    // Emptied first because EnumerateModes appends; otherwise a second Init would list the modes
    // twice.
    displayModes.clear();
    has32BitMode = false;
    // There is one pass per format, so the list is grouped by format, and a size appears again for
    // each format and refresh rate that offers it.
    for (uint32_t format : {kFmtA1R5G5B5, kFmtR5G6B5, kFmtX1R5G5B5, kFmtA8R8G8B8, kFmtX8R8G8B8})
        EnumerateModes(format, 640, 480, 60);
    // Runs after the passes above, which set has32BitMode. Without a 32-bit mode, or on a 16-bit
    // desktop, back buffers use R5G6B5.
    if (!has32BitMode || windowState.desktopBits == 16)
        colour16 = true;
    log.decorated = true;
    // A largest aspect ratio of 1 leaves square textures as the only shape, so it counts the same
    // as the capability bit.
    squareTexturesOnly = (caps.textureCaps & kTexCapsSquareOnly) || caps.maxTextureAspectRatio == 1;
    ELOG(MSG_COMMENT) << "GfxInfo : " << graphicsInfo;
    ELOG(MSG_COMMENT) << "SysInfo : " << systemInfo;
}

// Appends the adapter's modes of one format that reach the minimum size and refresh rate. The
// return value is the adapter's whole mode count, not the number appended.
uint32_t Dx8Graphics::EnumerateModes(uint32_t format, uint32_t minWidth, uint32_t minHeight,
                                     uint32_t minRefresh) {
    const uint32_t dw = windowState.designWidth, dh = windowState.designHeight;
    // The design size may be used as the native fullscreen mode only when the window and the
    // desktop are both wide or both not.
    const bool nativeCapture = windowState.wideWindow == windowState.widescreenDesktop;
    const uint32_t count = d3d->GetAdapterModeCount(adapter);
    for (uint32_t i = 0; i < count; ++i) {
        DisplayMode m;
        if (Failed(d3d->EnumAdapterModes(adapter, i, m)))
            continue;
        if (m.format != format || m.height < minHeight || m.width < minWidth || m.refreshRate < minRefresh)
            continue;
        const FormatName fn = NameOfFormat(m.format);
        ELOG(MSG_INIT) << " - [" << m.width << " x " << m.height << " x " << fn.bits << "] @ "
                       << m.refreshRate << "(" << fn.name << ")";
        if (fn.bits == 32)
            has32BitMode = true;
        if (nativeCapture && m.width == dw && m.height == dh) {
            nativeWidth = m.width;
            nativeHeight = m.height;
            // The function runs once per format, so the maximum keeps 32 if the same size is
            // offered in 16 and 32 bits, whatever the order of the passes.
            nativeBits = std::max(nativeBits, fn.bits);
        }
        displayModes.push_back(m);
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Modes, device creation, window placement

void Dx8Graphics::FindWidescreenMode(uint32_t& outWidth, uint32_t& outHeight, bool forBackBuffer) {
    // Searches displayModes for the wide mode whose height is nearest to the design height without
    // being smaller. A mode must also fit on the desktop and be at least as wide as the design.
    // With a design of 1024 x 768, 1280 x 800 is 32 rows over and beats 1920 x 1080, which is 312
    // over.
    ELOG(MSG_COMMENT) << "Detecting Widescreen Res" << (forBackBuffer ? " for backbuffer" : " for display");
    uint32_t best = 0xFFFF;
    const uint32_t dw = windowState.designWidth, dh = windowState.designHeight;
    const uint32_t deskW = windowState.desktopWidth, deskH = windowState.desktopHeight;
    windowState.nativeWidescreen = false;
    for (const DisplayMode& m : displayModes) {
        const uint32_t w = m.width, h = m.height;
        if (w > deskW || h > deskH)
            continue;
        // Strictly above 1.5: 1280 x 800 at 1.6 passes, while 1024 x 768 at 1.33 and an exact 3:2
        // mode do not. The zero test guards the division.
        if (h == 0 || !(double(w) / double(h) > 1.5))
            continue;
        if (w < dw || h < dh)
            continue;
        const uint32_t d = h - dh;
        // The exact design height needs no scaling in that direction, so the search ends here, and
        // nativeWidescreen tells the device and window code that a real wide mode exists.
        if (d == 0) {
            windowState.nativeWidescreen = true;
            outWidth = w;
            outHeight = h;
            ELOG(MSG_COMMENT) << "Found Native Widescreen Res : " << w << "x" << h;
            return;
        }
        // The strict comparison keeps the first of several modes with the same height.
        if (d < best) {
            outWidth = w;
            outHeight = h;
            best = d;
            ELOG(MSG_COMMENT) << "Found possible Widescreen Res : " << w << "x" << h;
        }
    }
    // Nothing qualified, so the desktop's own size is used, also for a back buffer.
    if (best == 0xFFFF) {
        outWidth = deskW;
        outHeight = deskH;
    } else if (forBackBuffer && deskH > 0) {
        // A back buffer need not be a real mode: it takes the design height and the desktop's
        // shape, with the width cut to a multiple of 8. A 1920 x 1080 desktop with a design height
        // of 768 gives 1365, then 1360.
        outHeight = dh;
        outWidth = uint32_t(double(deskW) / double(deskH) * double(dh)) & ~7u;
    }
    ELOG(MSG_COMMENT) << "Best Widescreen Res : " << outWidth << "x" << outHeight;
}

// Chooses from fixed sizes by the design height alone and does not consult the mode list.
// SetUpWindow finds out whether the mode works when it asks the desktop to change.
void Dx8Graphics::Find4x3Mode(uint32_t& outWidth, uint32_t& outHeight, bool ignored) {
    (void)ignored;
    const uint32_t dh = windowState.designHeight;
    if (dh == 600) {
        outWidth = 800;
        outHeight = 600;
    } else if (dh == 1024) {
        outWidth = 1280;
        outHeight = 1024;
    } else {
        outWidth = 1024;
        outHeight = 768;
    }
    ELOG(MSG_COMMENT) << "Found possible 4/3 Res : " << outWidth << "x" << outHeight;
}

// Fills presentParams for CreateDevice and for every later reset. If the desktop mode cannot be
// read, the previous parameters stay as they were.
void Dx8Graphics::BuildPresentParameters(int w, int h, bool fullscreen) {
    DisplayMode current;
    if (!d3d || Failed(d3d->GetAdapterDisplayMode(0, current)))
        return;
    presentParams = PresentParams{};
    windowed = !fullscreen;
    presentParams.backBufferFormat = colour16 ? kFmtR5G6B5 : kFmtX8R8G8B8;
    presentParams.backBufferWidth = uint32_t(w);
    presentParams.backBufferHeight = uint32_t(h);
    presentParams.backBufferCount = 1;
    presentParams.window = window;
    // A wide desktop without a native wide mode always gets a windowed device.
    if (!fullscreen || (windowState.widescreenDesktop && !windowState.nativeWidescreen)) {
        presentParams.windowed = true;
        // Zero leaves the interval at the default for a windowed device; the fullscreen path below
        // asks for one vertical retrace per present.
        presentParams.presentationInterval = 0;
        return;
    }
    presentParams.windowed = false;
    // Zero leaves the choice of refresh rate to the driver.
    presentParams.refreshRate = 0;
    presentParams.presentationInterval = 1;
    // The check only adds to the log; the parameters are used either way, and the creation or
    // reset call decides.
    const Result r =
        d3d->CheckDeviceFormat(adapter, kDevHal, presentParams.backBufferFormat, kUsageRenderTarget,
                               kRtypeSurface, presentParams.backBufferFormat);
    if (Failed(r)) {
        ELOG(MSG_FATAL) << "Error testing device format for fullscreen!";
        ELOG(MSG_FATAL) << "DX Error: " << DxErrorText(r);
    }
}

// Replaces the device. It tries hardware vertex processing, then mixed, then software, or just the
// reference rasterizer when asked for. It then sets up the window and proves the device with a
// trial scene. False means that no device was made or that it could not be brought to work.
bool Dx8Graphics::CreateDevice(int w, int h, bool fullscreen, bool referenceRasterizer) {
    windowed = !fullscreen;
    BuildPresentParameters(w, h, fullscreen);
    // Pool buffers belong to the old device and must go before it does.
    FreeBufferPools();
    device.reset();
    if (!d3d)
        return false;
    if (referenceRasterizer) {
        ELOG(MSG_COMMENT) << "Trying to initialize Reference Rasterizer";
        const Result r = d3d->CreateDevice(adapter, kDevRef, window, kCreateSoftwareVertexProcessing,
                                           presentParams, device);
        if (Failed(r)) {
            LogFatalCreate(r);
            return false;
        }
        ELOG(MSG_INIT) << "Initialized Reference Rasterizer!";
    } else {
        if (caps.devCaps & kDevCapsHwTransformAndLight) {
            ELOG(MSG_COMMENT) << "Trying to initialize full HWTL card";
            Result r =
                d3d->CreateDevice(0, kDevHal, window, kCreateHardwareVertexProcessing, presentParams, device);
            if (Succeeded(r)) {
                ELOG(MSG_INIT) << "Initialized D3D HWTL!";
            } else {
                ELOG(MSG_COMMENT) << "Trying to initialize mixed-mode HWTL card";
                r = d3d->CreateDevice(0, kDevHal, window, kCreateMixedVertexProcessing, presentParams,
                                      device);
                if (Succeeded(r)) {
                    ELOG(MSG_INIT) << "Initialized D3D HWTL!";
                } else {
                    // Leaves the pointer empty so that the software attempt below runs.
                    device.reset();
                    LogFatalCreate(r);
                }
            }
        }
        // Reached with no device either because the card lacks hardware transform and lighting or
        // because both attempts above failed.
        if (!device) {
            ELOG(MSG_COMMENT) << "Trying to initialize software T&L card";
            const Result r = d3d->CreateDevice(adapter, kDevHal, window, kCreateSoftwareVertexProcessing,
                                               presentParams, device);
            if (Failed(r)) {
                LogFatalCreate(r);
                return false;
            }
            ELOG(MSG_INIT) << "Initialized D3D Software T&L!";
            // The buffer pools pass this on when they create buffers, so it has to be known before
            // the first draw fills them.
            softwareVertexProcessing = true;
        }
    }
    ELOG(MSG_INIT) << "Init successful with size " << w << " x " << h
                   << (fullscreen ? " fullscreen!" : " windowed!");
    SetUpWindow(w, h, fullscreen, true);
    RefreshScreenSize();
    if (window)
        ::window::ShowWindow(window);
    SetScreenSize(int(windowState.designWidth), int(windowState.designHeight));
    // Must be cleared before the trial scene: with the flag set, BeginScene would go into
    // ResetDevice and return false.
    deviceLost = false;
    ELOG(MSG_INIT) << "Initialized image loading code!";
    Dx8Surface::RegisterSurfaceTypes();
    // Gives the display time to settle after the mode switch.
    if (fullscreen && sleep)
        sleep(100);

    bool began = BeginScene();
    if (!began) {
        BuildPresentParameters(w, h, fullscreen);
        bool reset = false;
        // Up to 11 resets, 100 ms apart, so a failing start gives up after a little over a second
        // plus the time the driver takes.
        for (int i = 0; i < 11 && !reset; ++i) {
            if (sleep)
                sleep(100);
            ELOG(MSG_INIT) << "First BeginScene failed, try Resetting...";
            reset = Succeeded(device->Reset(presentParams));
        }
        if (!reset) {
            ELOG(MSG_FATAL) << "Failed to init after resetting device!";
            return false;
        }
        began = BeginScene();
    }
    // EndScene belongs only to a scene that was begun. The clear puts a black picture in the
    // target before the first real frame.
    if (began) {
        device->Clear(kClearTarget, 0, 0.0f, 0);
        device->EndScene();
    }
    if (renderTargetPool)
        renderTargetPool->Reserve(2, 1024, 1024, 32);
    return true;
}

// Fits the desktop mode and the window to the wanted display. Fullscreen chooses a mode, asks the
// desktop to change to it and makes the window borderless; windowed restores the desktop if
// needed, adds the frame and centres the window if it has no position yet.
void Dx8Graphics::SetUpWindow(int w, int h, bool fullscreen, bool firstSetUp) {
    const bool active = windowState.active;
    if (fullscreen) {
        ELOG(MSG_COMMENT) << "Setting up fullscreen parameters";
        uint32_t mw = 0, mh = 0;
        // Native figures exist only if EnumerateModes met the exact design size, and they take
        // precedence over both searches below.
        if (nativeWidth && nativeHeight && nativeBits) {
            mw = nativeWidth;
            mh = nativeHeight;
            if (windowState.widescreenDesktop)
                windowState.nativeWidescreen =
                    windowState.desktopWidth == mw && windowState.desktopHeight == mh;
            ELOG(MSG_COMMENT) << "Detected and using native fullscreen " << mw << " x " << mh << " res";
        } else if (windowState.widescreenDesktop && !windowState.nativeWidescreen) {
            FindWidescreenMode(mw, mh, false);
        } else if (!windowState.widescreenDesktop && windowState.wideWindow) {
            Find4x3Mode(mw, mh, false);
        }
        // Without a hook to change the mode, a mode found counts as set. If no branch above found
        // one, mw is still zero and the desktop's own size is used.
        const bool changed = mw && mh &&
                             (!windowState.changeDesktopMode ||
                              windowState.changeDesktopMode(mw, mh, windowState.desktopBits));
        if (!changed) {
            mw = windowState.desktopWidth;
            mh = windowState.desktopHeight;
            ELOG(MSG_WARNING) << "Failed to set up fullscreen parameters... revert to current screen res "
                              << mw << " x " << mh << " !!!";
        }
        // A negative position makes the next switch to windowed mode centre the window again.
        windowX = -1;
        windowY = -1;
        if (window)
            ::window::MakeBorderless(window, int(mw), int(mh));
    } else {
        ELOG(MSG_COMMENT) << "Setting up windowed parameters";
        if (windowState.widescreenDesktop && !windowState.nativeWidescreen) {
            ELOG(MSG_COMMENT) << "Resolution was changed. Restoring...";
            // Puts back the desktop mode that a fullscreen spell may have changed. This has to
            // happen before the window is placed.
            if (windowState.restoreDesktopMode)
                windowState.restoreDesktopMode();
        }
        // SDL sizes the client area itself, so the outer size is the client size.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (window)
            ::window::GetBorderSizes(window, top, left, bottom, right);
        const int outerW = w + left + right, outerH = h + top + bottom;
        bool move = false;
        if (windowX < 0 || windowY < 0) {
            // Signed arithmetic matters here: a window larger than the desktop gives a negative
            // position instead of a huge one. With no borders, an 800-wide window on a 1920-wide
            // desktop starts at 560.
            windowX = (int32_t(windowState.desktopWidth) - outerW) / 2;
            windowY = (int32_t(windowState.desktopHeight) - outerH) / 2;
            move = true;
        }
        if (window) {
            std::string error;
            if (!::window::MakeFramed(window, w, h, error))
                ELOG(MSG_ERROR) << "Unable to setup draw style : !" << error;
            if (move)
                ::window::MoveWindow(window, windowX + left, windowY + top);
        }
    }
    // A reset while the game is in the background does not bring its window forward; only the
    // first set-up shows it regardless.
    if (window && (firstSetUp || active))
        ::window::ShowWindow(window);
}

void Dx8Graphics::RefreshScreenSize() {
    SetScreenSize(int(windowState.designWidth), int(windowState.designHeight));
}

// Resets the device with fresh parameters and, if the first attempt fails, keeps trying for a
// while. On success the screen size and the window are set up again. Returns whether the device is
// usable afterwards.
bool Dx8Graphics::ResetDevice(int w, int h, bool fullscreen) {
    windowed = !fullscreen;
    BuildPresentParameters(w, h, fullscreen);
    if (!device)
        return false;
    if (sleep)
        sleep(100);
    Result r = device->Reset(presentParams);
    // A reset that works at once ends a loss too; otherwise a lost device could never come back.
    if (Succeeded(r))
        deviceLost = false;
    if (Failed(r)) {
        ELOG(MSG_WARNING) << "Unable to reset 3D Device.. try with delay [" << DxErrorText(r) << "]";
        deviceLost = true;
        // At most 20 rounds of 50 ms, so together with the first wait a call can hold up its
        // caller for about 1.1 seconds, not counting driver time.
        for (int i = 0; i < 20 && deviceLost; ++i) {
            if (sleep)
                sleep(50);
            // The driver answers "not reset" once a lost device can be recovered, and only then is
            // a reset attempted.
            if (device->TestCooperativeLevel() == kErrDeviceNotReset) {
                ELOG(MSG_WARNING) << "Trying to re-initialize driver";
                if (Succeeded(device->Reset(presentParams))) {
                    deviceLost = false;
                    ELOG(MSG_WARNING) << "\t\tDriver successfully initalized!";
                } else {
                    ELOG(MSG_WARNING) << "\t\tFailed to reinialize driver!";
                }
            } else {
                ELOG(MSG_WARNING) << "\t\tDevice reset!";
                deviceLost = false;
            }
        }
    }
    if (!deviceLost) {
        RefreshScreenSize();
        SetUpWindow(w, h, fullscreen, false);
        SetScreenSize(int(windowState.designWidth), int(windowState.designHeight));
    }
    return !deviceLost;
}

// The device goes before the driver object that made it. Init is needed before anything can be
// created again.
bool Dx8Graphics::Shutdown() {
    ReleaseDevice();
    d3d.reset();
    return true;
}

// Keeps the driver object, so CreateDevice can be called again without Init.
bool Dx8Graphics::ReleaseDevice() {
    FreeBufferPools();
    device.reset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Frame

bool Dx8Graphics::BeginScene() {
    // Opens a frame and starts its counters at zero. On false no scene is open, so the caller must
    // skip drawing and the device's EndScene, as CreateDevice does.
    primitivesDrawn = 0;
    drawCalls = 0;
    if (deviceLost) {
        // The frame is given up even if the reset works; the next call finds the flag cleared and
        // draws.
        ResetDevice(width, height, !windowed);
        return false;
    }
    if (!device)
        return false;
    const Result r = device->TestCooperativeLevel();
    if (Succeeded(r)) {
        int32_t ox = 0, oy = 0;
        // Only fullscreen has an offset, the margin between the picture and the edge of the
        // display.
        if (!windowed)
            GetScreenOffset(ox, oy);
        screen::values.offsetX = ox;
        screen::values.offsetY = oy;
        // The viewport covers the picture and the margin on both sides: a width of 800 with an
        // offset of 112 gives 1024. DrawScreenBorders runs at the end of the scene with this
        // larger area.
        SetViewport({0, 0, uint32_t(width + 2 * ox), uint32_t(height + 2 * oy), 0.0f, 1.0f});
        if (Failed(device->BeginScene())) {
            ELOG(MSG_WARNING) << "Failed D3D device BeginScene!";
            // Makes the next frame go through ResetDevice.
            deviceLost = true;
            return false;
        }
        return true;
    }
    // While suspended a device that does not answer is expected, so the log is not filled with
    // warnings every frame.
    if (windowState.suspended)
        return false;
    ELOG(MSG_WARNING) << "Failed D3D device TestCooperativeLevel!";
    if (r == kErrDriverInternal)
        ELOG(MSG_WARNING) << "Driver Internal Error!";
    else if (r == kErrDeviceLost)
        ELOG(MSG_WARNING) << "Device Lost!";
    else if (r == kErrDeviceNotReset)
        ELOG(MSG_WARNING) << "Device not Reset!";
    else
        ELOG(MSG_WARNING) << "Unknown!";
    return false;
}

// The order matters: borders are drawn while the scene is open, and the screenshot is taken after
// it closes but before Present, while the back buffer still holds the finished picture.
void Dx8Graphics::EndScene() {
    DrawScreenBorders();
    if (device)
        device->EndScene();
    TakeScreenshot();
}

// Depth and stencil are cleared only if such a buffer exists, because Direct3D rejects a clear
// that names a missing one, and the colour target would then not be cleared either.
void Dx8Graphics::Clear(uint32_t color, float depth, uint32_t stencil, bool target, bool clearDepth,
                        bool clearStencil) {
    uint32_t flags = 0;
    if (target)
        flags |= kClearTarget;
    if (clearDepth && hasDepthBuffer)
        flags |= kClearZBuffer;
    if (clearStencil && hasStencilBuffer)
        flags |= kClearStencil;
    if (flags == 0 || !device)
        return;
    const Result r = device->Clear(flags, color, depth, stencil);
    if (Failed(r))
        ELOG(MSG_ERROR) << "Error in clearing target! : " << DxErrorText(r);
}

bool Dx8Graphics::Present() {
    // The result is true in every case, so it tells the caller nothing about a loss; BeginScene
    // detects that in the next frame through TestCooperativeLevel.
    if (!device)
        return true;
    if (device->Present() == kErrDeviceLost) {
        if (sleep)
            sleep(100);
        device->Reset(presentParams);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Render states and texture stages

void Dx8Graphics::SetRenderState(uint32_t id, uint32_t value) {
    // Ids beyond the table name no state: nothing is cached or sent.
    if (id >= gfx::kRenderStateIds)
        return;
    // Skips values already in force. The cache is written even without a device, so a state set
    // before the device exists is not sent later by itself; SetDefaultRenderStates marks the cache
    // unset so that the next calls go through.
    if (renderStateCache[id] == value)
        return;
    renderStateCache[id] = value;
    if (!device)
        return;
    switch (id) {
    case gfx::kRsAlphaBlend:
        device->SetRenderState(kRsAlphaBlendEnable, value);
        break;
    case gfx::kRsAlphaTest:
        device->SetRenderState(kRsAlphaTestEnable, value);
        break;
    case gfx::kRsAlphaRef:
        device->SetRenderState(kRsAlphaRef, value);
        break;
    case gfx::kRsLighting:
        device->SetRenderState(kRsLighting, value);
        break;
    case gfx::kRsDepthWrite:
        device->SetRenderState(kRsZWriteEnable, value);
        break;
    case gfx::kRsDepthTest:
        device->SetRenderState(kRsZEnable, value);
        break;
    case gfx::kRsSrcBlend:
        device->SetRenderState(kRsSrcBlend, BlendOf(value));
        break;
    case gfx::kRsDestBlend:
        device->SetRenderState(kRsDestBlend, BlendOf(value));
        break;
    case gfx::kRsCull:
        // 0 culls clockwise faces, 2 culls none, and anything else culls counter-clockwise ones.
        device->SetRenderState(kRsCullMode, value == 0 ? kCullCW : value == 2 ? kCullNone : kCullCCW);
        break;
    case gfx::kRsAlphaFunc:
        // Passed on untranslated, so callers give the device's own comparison code here, unlike in
        // EnableStencil, where CompareOf maps an engine code.
        device->SetRenderState(kRsAlphaFunc, value);
        break;
    case gfx::kRsColorWrite:
        // Only the four low bits, one for each colour channel and alpha, have a meaning to the
        // device.
        device->SetRenderState(kRsColorWriteEnable, value & 0xF);
        break;
    // Ids in range that have no device state are cached and nothing more.
    default:
        break;
    }
}

// Copies the states of every device stage together with the engine's caches. Both are needed:
// restoring the device alone would leave the caches claiming other values, and later calls would
// be skipped wrongly. Bound textures and transforms are not included.
void Dx8Graphics::SaveStates(SavedStates& out) const {
    if (device) {
        for (uint32_t state = 0; state < gfxdev::kRenderStateCount; ++state)
            out.render[state] = device->GetRenderState(state);
        for (uint32_t stage = 0; stage < uint32_t(gfxdev::kMaxStages); ++stage)
            for (uint32_t state = 0; state < gfxdev::kStageStateCount; ++state)
                out.stages[stage][state] = device->GetTextureStageState(stage, state);
    }
    std::copy(std::begin(renderStateCache), std::end(renderStateCache), std::begin(out.renderCache));
    for (int stage = 0; stage < 2; ++stage)
        std::copy(std::begin(stageCache[stage]), std::end(stageCache[stage]),
                  std::begin(out.stageCache[stage]));
}

// Counterpart of SaveStates. It sends only values that differ, which keeps the number of device
// calls low, and writes raw device codes past the translation in SetRenderState. The states should
// have been saved while a device existed, since without one the device part is not filled in.
void Dx8Graphics::RestoreStates(const SavedStates& saved) {
    if (device) {
        for (uint32_t state = 0; state < gfxdev::kRenderStateCount; ++state)
            if (device->GetRenderState(state) != saved.render[state])
                device->SetRenderState(state, saved.render[state]);
        for (uint32_t stage = 0; stage < uint32_t(gfxdev::kMaxStages); ++stage)
            for (uint32_t state = 0; state < gfxdev::kStageStateCount; ++state)
                if (device->GetTextureStageState(stage, state) != saved.stages[stage][state])
                    device->SetTextureStageState(stage, state, saved.stages[stage][state]);
    }
    std::copy(std::begin(saved.renderCache), std::end(saved.renderCache), std::begin(renderStateCache));
    for (int stage = 0; stage < 2; ++stage)
        std::copy(std::begin(saved.stageCache[stage]), std::end(saved.stageCache[stage]),
                  std::begin(stageCache[stage]));
}

void Dx8Graphics::SetDefaultRenderStates() {
    if (device) {
        // These go straight to the device, past the cache, which is marked unset below. With alpha
        // reference 2 and the "greater" test, pixels with alpha 0 to 2 are dropped and 3 is drawn.
        static const std::pair<uint32_t, uint32_t> kStates[] = {
            {kRsWrap0, 0},
            {kRsWrap1, 0},
            {kRsWrap2, 0},
            {kRsWrap3, 0},
            {kRsLighting, 0},
            {kRsAlphaBlendEnable, 1},
            {kRsSrcBlend, kBlendSrcAlpha},
            {kRsDestBlend, kBlendInvSrcAlpha},
            {kRsAlphaTestEnable, 1},
            {kRsAlphaRef, 2},
            {kRsAlphaFunc, kCmpGreater},
            {kRsFillMode, 3},
            {kRsCullMode, kCullNone},
            {kRsZEnable, 0},
            {kRsZVisible, 0},
            {kRsZWriteEnable, 0},
            {kRsStencilEnable, 0},
            {kRsClipping, 0},
            {kRsClipPlaneEnable, 0},
            {kRsVertexBlend, 0},
            {kRsIndexedVertexBlendEnable, 0},
            {kRsFogEnable, 0},
        };
        for (const auto& [state, value] : kStates)
            device->SetRenderState(state, value);
        // Stage 0 multiplies the texture by the vertex colour, for colour and alpha alike; stage 1
        // is off until DrawIndexedTwoTex needs it.
        device->SetTextureStageState(0, kTssColorOp, kTopModulate);
        device->SetTextureStageState(0, kTssColorArg1, kTaTexture);
        device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
        device->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
        device->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
        device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
        device->SetTextureStageState(0, kTssTexCoordIndex, 0);
        device->SetTextureStageState(0, kTssTextureTransformFlags, 0);
        device->SetTextureStageState(1, kTssColorOp, kTopDisable);
        device->SetTextureStageState(1, kTssAlphaOp, kTopDisable);
        device->SetTexture(0, nullptr);
        device->SetTexture(1, nullptr);
    }
    boundImages[0] = boundImages[1] = nullptr;
    // The device was changed behind the caches' back, so every entry is forgotten and the next
    // call for each state is sent.
    std::fill(std::begin(renderStateCache), std::end(renderStateCache), 0xFFFFFFFFu);
    for (auto& stage : stageCache)
        std::fill(std::begin(stage), std::end(stage), 12u);
    // SetLinearFiltering ignores a value it already has. Switching off and then on ensures that
    // linear filters reach the device whatever the flag held before, for instance on a new device.
    SetLinearFiltering(false);
    SetLinearFiltering(true);
    if (device)
        device->SetVertexShader(kFvfScreenTex1);
}

// A lighter reset than SetDefaultRenderStates: it turns stage 1 off and puts modulation back on
// stage 0, but leaves render states, textures, filters and the caches alone.
void Dx8Graphics::SetDefaultStageStates() {
    if (!device)
        return;
    device->SetTextureStageState(0, kTssColorOp, kTopModulate);
    device->SetTextureStageState(0, kTssColorArg1, kTaTexture);
    device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
    device->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
    device->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
    device->SetTextureStageState(1, kTssColorOp, kTopDisable);
    device->SetTextureStageState(1, kTssAlphaOp, kTopDisable);
}

// Translates an engine setting and value and sends them unless the cache shows them in force. Only
// stages 0 and 1 are cached; for higher stages each call goes to the device.
void Dx8Graphics::SetStageOp(uint32_t stage, uint32_t setting, uint32_t value) {
    // Unknown settings mean the colour operation; mapped before the cache so the cache stays in range.
    if (setting >= gfx::kStageSettings)
        setting = gfx::kColorOp;
    if (stage < 2) {
        if (stageCache[stage][setting] == value)
            return;
        stageCache[stage][setting] = value;
    }
    static const uint32_t kStates[gfx::kStageSettings] = {
        kTssColorArg1, kTssColorArg2, kTssAlphaArg1, kTssAlphaArg2, kTssColorOp, kTssAlphaOp, kTssMipFilter};
    if (!device)
        return;
    const Result r = device->SetTextureStageState(stage, kStates[setting], StageValueOf(value));
    if (Failed(r))
        ELOG(MSG_WARNING) << "Unable to set texture stage because " << DxErrorText(r);
}

bool Dx8Graphics::SetTexture(uint32_t stage, Image* image) {
    bool result = true;
    if (image)
        result = image->Bind(int(stage));
    else if (device)
        device->SetTexture(stage, nullptr);
    // Records what was asked for, even if binding failed. The pointer is only a note of the image,
    // which this class does not own through it.
    if (stage < 2)
        boundImages[stage] = image;
    return result;
}

void Dx8Graphics::SetTransform(uint32_t kind, const math::Matrix4& matrix) {
    // A kind that is not world, projection or one of the eight texture matrices is taken as the
    // view. Texture kinds keep their offset: kTexture0 + 3 becomes kTsTexture0 + 3.
    uint32_t state = kTsView;
    if (kind == gfx::kWorld)
        state = kTsWorld;
    else if (kind == gfx::kProjection)
        state = kTsProjection;
    else if (kind >= gfx::kTexture0 && kind <= gfx::kTexture0 + 7)
        state = kTsTexture0 + (kind - gfx::kTexture0);
    if (device)
        device->SetTransform(state, matrix.Data());
}

bool Dx8Graphics::SetViewport(const GraphicsViewport& vp) {
    // A lost device takes no viewport; false tells the caller that the old one still stands.
    if (deviceLost || !device)
        return false;
    device->SetViewport({vp.x, vp.y, vp.width, vp.height, vp.minDepth, vp.maxDepth});
    return true;
}

// Sets the whole stencil test in one go, directly on the device and not through the state cache.
// Mind the argument order: the operation for a pass comes before the one for a failed depth test.
void Dx8Graphics::EnableStencil(uint32_t compare, uint32_t reference, uint32_t writeMask, uint32_t failOp,
                                uint32_t passOp, uint32_t depthFailOp) {
    if (!device)
        return;
    device->SetRenderState(kRsStencilEnable, 1);
    device->SetRenderState(kRsStencilWriteMask, writeMask);
    device->SetRenderState(kRsStencilRef, reference);
    device->SetRenderState(kRsStencilFunc, CompareOf(compare));
    device->SetRenderState(kRsStencilMask, 0xFF);
    device->SetRenderState(kRsStencilFail, StencilOpOf(failOp));
    device->SetRenderState(kRsStencilZFail, StencilOpOf(depthFailOp));
    device->SetRenderState(kRsStencilPass, StencilOpOf(passOp));
}

void Dx8Graphics::DisableStencil() {
    if (!device)
        return;
    device->SetRenderState(kRsStencilEnable, 0);
    // The zero mask stops stencil writes as well; EnableStencil sets the mask anew on each call,
    // so this does not carry over.
    device->SetRenderState(kRsStencilWriteMask, 0);
}

// Affects stage 0 only. The flag is updated even without a device, which is why
// SetDefaultRenderStates toggles it to bring the device into line.
void Dx8Graphics::SetLinearFiltering(bool on) {
    if (on == linearFiltering)
        return;
    linearFiltering = on;
    if (!device)
        return;
    device->SetTextureStageState(0, kTssMagFilter, on ? kTexfLinear : kTexfPoint);
    device->SetTextureStageState(0, kTssMinFilter, on ? kTexfLinear : kTexfPoint);
}

// ---------------------------------------------------------------------------------------------
// Buffer pools and draws

void Dx8Graphics::MakeVertexBufferSets() {
    // Many small buffers and few large ones, listed by rising capacity. The largest holds 65536
    // vertices, all that a 16-bit index can address. The 28 is the vertex size in bytes and has to
    // match the stride given in the draw calls.
    for (const auto& [n, capacity] : {std::pair{30, 32u}, {10, 128u}, {5, 1024u}, {2, 65536u}})
        vertexBufferSets.push_back(std::make_unique<DX8VBSet>(device.get(), n, capacity, 28, kFvfScreenTex1,
                                                              softwareVertexProcessing));
}

// Builds the index sets on first use, and again after FreeBufferPools, so they always belong to
// the device in use at that moment.
GraphicsBuffer* Dx8Graphics::PickIndexBuffer(uint32_t count) {
    if (indexBufferSets.empty()) {
        for (const auto& [n, capacity] : {std::pair{30, 32u}, {5, 1024u}, {5, 65536u}})
            indexBufferSets.push_back(
                std::make_unique<DX8IBSet>(device.get(), n, capacity, softwareVertexProcessing));
    }
    return PickBuffer(indexBufferSets, count);
}

// Must run before the device is replaced, released or reset after a loss. Emptying the lists is
// enough, as the sets are owned by them.
void Dx8Graphics::FreeBufferPools() {
    vertexBufferSets.clear();
    indexBufferSets.clear();
}

void Dx8Graphics::DrawPrimitive(const gfx::Vertex* vertices, uint32_t count, uint32_t type) {
    if (count == 0)
        return;
    uint32_t deviceType = 0, primitives = 0;
    MapPrimitive(type, count, deviceType, primitives);
    if (!device || !vertices)
        return;
    // Can come back null, for instance if no buffer fits the count; the draw is then dropped.
    GraphicsBuffer* vb = PickVertexBuffer(count);
    if (!vb)
        return;
    // The device fills the buffer and draws from it (too few vertices for one primitive: nothing to
    // draw); one that gathers draws copies the vertices straight into its batch.
    const Result r =
        device->DrawPrimitiveThrough(vb->native.get(), vertices, count, 28, deviceType, primitives);
    if (Failed(r))
        ELOG(MSG_ERROR) << "Unable to draw array : DX Error: " << DxErrorText(r);
}

// Draws through pooled buffers: vertices and indices are uploaded first, then bound, then drawn.
// The buffers are bound even if the indices make no whole primitive.
void Dx8Graphics::DrawIndexedPrimitive(const gfx::Vertex* vertices, uint32_t vertexCount,
                                       const uint16_t* indices, uint32_t indexCount, uint32_t type) {
    uint32_t deviceType = 0, primitives = 0;
    MapPrimitive(type, indexCount, deviceType, primitives);
    if (!device)
        return;
    GraphicsBuffer* vb = PickVertexBuffer(vertexCount);
    GraphicsBuffer* ib = PickIndexBuffer(indexCount);
    if (!vb || !ib)
        return;
    vb->Upload(vertices, vertexCount);
    ib->Upload(indices, indexCount);
    device->SetStreamSource(0, vb->native.get(), 28);
    device->SetIndices(ib->native.get(), 0);
    if (primitives == 0 || vertexCount == 0 || !vertices || !indices)
        return;
    const Result r = device->DrawIndexedPrimitive(deviceType, 0, vertexCount, 0, primitives);
    if (Failed(r))
        ELOG(MSG_ERROR) << "Unable to draw array : DX Error: " << DxErrorText(r);
}

// Draws straight from the caller's arrays instead of pooled buffers, so it needs neither Upload
// nor a buffer of the right size. It selects the screen vertex format itself and does not depend
// on what an earlier draw left set.
void Dx8Graphics::DrawIndexedStream(const gfx::Vertex* vertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, uint32_t type) {
    if (vertexCount == 0 || indexCount == 0)
        return;
    uint32_t deviceType = 0, primitives = 0;
    MapPrimitive(type, indexCount, deviceType, primitives);
    if (!device || primitives == 0 || !vertices || !indices)
        return;
    device->SetVertexShader(kFvfScreenTex1);
    const Result r = device->DrawIndexedPrimitiveUP(deviceType, 0, vertexCount, primitives, indices,
                                                    kFmtIndex16, vertices, 28);
    if (Failed(r))
        ELOG(MSG_ERROR) << "Unable to draw array : DX Error: " << DxErrorText(r);
}

void Dx8Graphics::DrawIndexedTwoTex(const gfx::Vertex2* vertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, uint32_t type) {
    uint32_t deviceType = 0, primitives = 0;
    MapPrimitive(type, indexCount, deviceType, primitives);
    if (!device)
        return;
    // Stage 1 blends by the alpha left by stage 0: the first picture times alpha plus the second
    // times one minus alpha. An alpha of 0.25 shows a quarter of the first and three quarters of
    // the second. The resulting alpha comes from the second texture alone.
    device->SetTextureStageState(1, kTssColorOp, kTopBlendCurrentAlpha);
    device->SetTextureStageState(1, kTssColorArg1, kTaCurrent);
    device->SetTextureStageState(1, kTssColorArg2, kTaTexture);
    device->SetTextureStageState(1, kTssAlphaOp, kTopSelectArg2);
    device->SetTextureStageState(1, kTssAlphaArg1, kTaCurrent);
    device->SetTextureStageState(1, kTssAlphaArg2, kTaTexture);
    device->SetVertexShader(kFvfScreenTex2);
    if (primitives > 0 && vertexCount > 0 && vertices && indices) {
        const Result r = device->DrawIndexedPrimitiveUP(deviceType, 0, vertexCount, primitives, indices,
                                                        kFmtIndex16, vertices, 36);
        // A failed draw is only logged, so that the clean-up below still runs.
        if (Failed(r))
            ELOG(MSG_ERROR) << "Unable to draw array : DX Error: " << DxErrorText(r);
    }
    // Leaves the device ready for single-texture draws. The record in boundImages is cleared along
    // with the texture so that the two agree.
    device->SetTexture(0, nullptr);
    boundImages[0] = nullptr;
    device->SetTextureStageState(1, kTssColorOp, kTopDisable);
    device->SetTextureStageState(1, kTssAlphaOp, kTopDisable);
}

void Dx8Graphics::DrawPrimitive3D(const gfx::Vertex3D* vertices, uint32_t count, uint32_t type) {
    if (count == 0)
        return;
    uint32_t deviceType = 0, primitives = 0;
    MapPrimitive(type, count, deviceType, primitives);
    if (!device)
        return;
    // World-space vertices go through the transforms set by SetTransform, unlike the screen
    // formats. The format stays selected after the call, and 24 is the size of one such vertex in
    // bytes.
    device->SetVertexShader(kFvfWorldTex1);
    if (primitives == 0 || !vertices)
        return;
    const Result r = device->DrawPrimitiveUP(deviceType, primitives, vertices, 24);
    if (Failed(r))
        ELOG(MSG_ERROR) << "Unable to draw array : DX Error: " << DxErrorText(r);
}

// The indexed form of DrawPrimitive3D. Empty counts return before any device state is touched,
// while a list too short for one primitive still selects the format.
void Dx8Graphics::DrawIndexedPrimitive3D(const gfx::Vertex3D* vertices, uint32_t vertexCount,
                                         const uint16_t* indices, uint32_t indexCount, uint32_t type) {
    if (vertexCount == 0 || indexCount == 0)
        return;
    uint32_t deviceType = 0, primitives = 0;
    MapPrimitive(type, indexCount, deviceType, primitives);
    if (!device)
        return;
    device->SetVertexShader(kFvfWorldTex1);
    if (primitives == 0 || !vertices || !indices)
        return;
    const Result r = device->DrawIndexedPrimitiveUP(deviceType, 0, vertexCount, primitives, indices,
                                                    kFmtIndex16, vertices, 24);
    if (Failed(r))
        ELOG(MSG_ERROR) << "Unable to draw array : DX Error: " << DxErrorText(r);
}

// ---------------------------------------------------------------------------------------------
// Factories, videos, device loss, screenshots

void Dx8Graphics::RegisterImageTypes() {
    Dx8Surface::RegisterSurfaceTypes();
}

// Loads a picture or video by file name, preferring a .dds file of the same name. The caller owns
// the result and gets null for a bad name, an unknown type or a failed load.
Image* Dx8Graphics::LoadImage(const std::string& fileName) {
    if (fileName.empty()) {
        ELOG(MSG_WARNING) << "Trying to load texture, but no file-name given";
        return nullptr;
    }
    // The type must be three letters after a dot, so "a.tga" passes and "a.jpeg" is refused. The
    // length test keeps the index from wrapping below zero.
    if (fileName.size() < 4 || fileName[fileName.size() - 4] != '.') {
        ELOG(MSG_WARNING) << "Unable to find the file-type of image file " << fileName;
        return nullptr;
    }
    std::string name = fileName;
    std::string ext = util::ToLower(fileName.substr(fileName.size() - 3));
    if (ext != "dds") {
        // A picture loaded before keeps the file it was loaded from: set up again (a found item's flight,
        // a sprite made anew) it costs no look-up on disk.
        const res::ResMan& resources = res::ResMan::Instance();
        // For "bg.tga" this is "bg.dds". It is used if it is already loaded, or if "bg.tga" is not
        // loaded and the twin exists on disk. The rule covers videos too, so an .avi with a .dds
        // twin loads as a picture.
        const std::string twin = vfs::StripExtension(name) + ".dds";
        if (resources.FindResource(twin) ||
            (!resources.FindResource(name) && vfs::VFS::Instance().Exists(twin))) {
            name = twin;
            ext = "dds";
        }
    }
    static const char* kImageTypes[] = {"dds", "tga", "bmp", "jpg", "png", "ddc", "tex"};
    // Both the file's type and the list are in lower case, so "BG.TGA" is recognised.
    const bool isImage = std::find_if(std::begin(kImageTypes), std::end(kImageTypes),
                                      [&](const char* t) { return ext == t; }) != std::end(kImageTypes);
    if (ext == "avi") {
        // A video made here is not on the video list: the caller owns it.
        std::unique_ptr<Image> video(new Dx8AVI());
        if (!video->Load(name))
            return nullptr;
        return video.release();
    }
    if (!isImage)
        return nullptr;
    auto image = std::make_unique<Image>();
    // On failure the smart pointer frees the image; release hands it to the caller only after a
    // good load.
    if (!image->Load(name))
        return nullptr;
    return image.release();
}

Image* Dx8Graphics::CreateImageFromMemory(const void* data, uint32_t length) {
    return Dx8Surface::CreateImageFromMemory(data, length);
}

Image* Dx8Graphics::CreateDynamicImage(int w, int h, int bitsPerPixel) {
    auto* image = new Dx8DynamicImage(w, h, bitsPerPixel);
    image->Load(std::string());
    return image;
}

Font* Dx8Graphics::CreateFont(const std::string& name) {
    return new DX8Font(name);
}

// Returns the video whether or not the file could be opened. It also goes on the video list, so it
// has to be freed through ReleaseAVI: deleting it directly would leave a dangling entry.
Image* Dx8Graphics::CreateAVI(const std::string& fileName) {
    auto* video = new Dx8AVI();
    video->Open(fileName);
    videos.push_back(video);
    return video;
}

void Dx8Graphics::ReleaseAVI(Image* video) {
    if (!video)
        return;
    auto it = std::find(videos.begin(), videos.end(), video);
    // A video that is not on the list, such as one made by LoadImage, is left untouched and stays
    // with its owner.
    if (it == videos.end())
        return;
    videos.erase(it);
    delete video; // the video list owns its entries
}

// Lets go of what the device holds before a reset: Direct3D refuses to reset while resources in
// its default pool are alive. Textures are unbound first, so that the device keeps no reference to
// images about to be released.
void Dx8Graphics::OnDeviceLost() {
    if (device) {
        device->SetTexture(0, nullptr);
        device->SetTexture(1, nullptr);
    }
    Graphics::OnDeviceLost();
    Dx8DynamicImage::OnDeviceLostAll();
    Dx8AVI::ReleaseAllTextures();
    FreeBufferPools();
}

void Dx8Graphics::OnDeviceReset() {
    Graphics::OnDeviceReset();
}

void Dx8Graphics::TakeScreenshot() {
    // EndScene calls this every frame; it does nothing until a path is set. Without a device the
    // request stays pending.
    if (screenshotPath.empty() || !device)
        return;
    gfxdev::Surface* backBuffer = nullptr;
    const Result r = device->GetBackBuffer(backBuffer);
    // This return leaves the path set, so the next frame tries again.
    if (Failed(r)) {
        ELOG(MSG_WARNING) << "Unable to take screenshot";
        ELOG(MSG_WARNING) << "DX Error: " << DxErrorText(r);
        return;
    }
    const std::string file = screenshotPath + ".bmp";
    ELOG(MSG_COMMENT) << "Saving screenshot at " << file;
    Result saved = kOk;
    if (!screenshotHalf) {
        saved = SaveSurfaceToFile(file, kFileBmp, backBuffer);
    } else {
        // Halves both sides with a box filter: 1024 x 768 is saved as 512 x 384.
        const SurfaceDesc& d = backBuffer->GetDesc();
        std::unique_ptr<gfxdev::Surface> half;
        if (Succeeded(device->CreateImageSurface(d.width / 2, d.height / 2, d.format, half))) {
            // No colour key: white pixels of the picture stay white.
            LoadSurfaceFromSurface(half.get(), backBuffer, kFilterBox, 0);
            saved = SaveSurfaceToFile(file, kFileBmp, half.get());
        }
    }
    if (Failed(saved))
        ELOG(MSG_WARNING) << "Unable to take screenshot";
    // Ends the request even if saving failed; otherwise every following frame would write the file
    // again.
    screenshotPath.clear();
}

// Pictures from image files: surfaces made through the resource manager, their sizes, formats, hit
// masks, pixel copies and memory figures, unloading and reloading, bad files, images from memory and
// from the data archive, and dynamic images.
#include "graphics/dx8_dynamic_image.h"
#include "graphics/dx8_surface.h"

#include "archive_writer.h"
#include "foundation/resman.h"
#include "foundation/vfs.h"
#include "graphics_test_support.h"
#include "platform/image_test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace graphics_test;
using namespace imagetest;

namespace {

// A scratch folder that lives as long as the object. As a fixture member it outlasts the test body
// and TearDown, so files stay readable while surfaces still exist.
class TempDir {
public:
    TempDir() {
        // The process id keeps parallel test processes apart, and the counter keeps folders within
        // one process apart.
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("surfaces_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal, which would end the
        // program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Makes missing parent folders, replaces a file of the same name and returns the full path,
    // which the tests also use as the resource name.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string file = (path / name).string();
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test loads the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return file;
    }
    std::filesystem::path path;
};

// Pixels with every alpha from 0 upward and distinct colours.
std::vector<uint32_t> Ramp(uint32_t w, uint32_t h) {
    // Pixel 5 comes out as 0x05234110: alpha 5, red 35, green 65, blue 16. The different factors
    // make swapped channels show up. Alpha starts again at 0 after 255, so larger pictures repeat
    // it.
    std::vector<uint32_t> px(size_t(w) * h);
    for (uint32_t i = 0; i < px.size(); ++i)
        px[i] = (i & 0xFF) << 24 | ((i * 7) & 0xFF) << 16 | ((i * 13) & 0xFF) << 8 | ((i * 3 + 1) & 0xFF);
    return px;
}

// Fills a picture with copies of one compressed block. A block covers 4x4 texels and the counts
// round up, so 8x4 takes two blocks. The caller gives the block size: 8 bytes for DXT1, 16 for
// DXT3 and DXT5.
Bytes Dxt(uint32_t w, uint32_t h, const char* fourCC, const uint8_t* block, size_t blockBytes) {
    Bytes file = DdsHeader(w, h, 1, 0x4, FourCC(fourCC), 0, 0, 0, 0, 0);
    for (uint32_t i = 0; i < ((w + 3) / 4) * ((h + 3) / 4); ++i)
        file.insert(file.end(), block, block + blockBytes);
    return file;
}

// Tests call Start themselves instead of relying on SetUp, so that each can choose the OpenGL
// device. The managers are process-wide, so they are reset both before and after a test.
class SurfaceTest : public ::testing::Test {
protected:
    void Start(bool gl = false) {
        // Leftovers of an earlier test go before the new device is made, so that no old surface or
        // registration is found by this one.
        screen::ResetScreenValues();
        res::ResMan::ResetForTests();
        res::AutoReload::ResetForTests();
        vfs::VFS::ResetForTests();
        Dx8Surface::ResetForTests();
        StartGraphics(g, gl);
        // A fatal failure or skip inside StartGraphics leaves that function but not this one, so
        // it is checked before g is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        g->RegisterImageTypes();
        g->SetDefaultRenderStates();
    }
    void TearDown() override {
        res::AutoReload::ResetForTests();
        res::ResMan::ResetForTests(); // surfaces hold textures: they go before the device
        vfs::VFS::ResetForTests();
        Graphics::DestroyInstance();
        Dx8Surface::ResetForTests();
        screen::ResetScreenValues();
    }
    std::unique_ptr<Image> Load(const std::string& file) {
        return std::unique_ptr<Image>(g->LoadImage(file));
    }
    // Gives null for a missing image, an image without a surface, or a surface of another class.
    // The image keeps its hold on the surface, so the caller must not delete it.
    static Dx8Surface* SurfaceOf(Image* image) {
        return image ? dynamic_cast<Dx8Surface*>(image->GetSurface()) : nullptr;
    }

    Dx8Graphics* g = nullptr;
    TempDir dir;
};

} // namespace

TEST_F(SurfaceTest, RegistrationOnceForTheFiveExtensions) {
    Start();
    // Start has already registered the types. Both resets are needed to see a first registration
    // again.
    res::ResMan::ResetForTests();
    Dx8Surface::ResetForTests();
    {
        LogCapture log;
        g->RegisterImageTypes();
        int previous = -1;
        for (const char* ext : {"jpg", "tga", "bmp", "dds", "png"}) {
            // Each line has to come after the one before it, so the loop checks the order of
            // registration as well as its presence.
            const int at = log.IndexOf(std::string("Register extension ") + ext + " in resource manager");
            EXPECT_GT(at, previous) << ext;
            previous = at;
        }
        EXPECT_GT(log.IndexOf("File formats registered for surface"), previous);
    }
    LogCapture log;
    // Registering a second time adds no log lines, and the creators found below still stand.
    // "a.JPG" shows that the case of the extension does not matter.
    g->RegisterImageTypes();
    EXPECT_TRUE(Lines().empty());
    for (const char* name : {"a.png", "a.JPG", "a.tga", "a.bmp", "a.dds"})
        EXPECT_NE(res::ResMan::Instance().FindCreator(name), nullptr) << name;
    EXPECT_EQ(res::ResMan::Instance().FindCreator("a.gif"), nullptr);
}

TEST_F(SurfaceTest, PictureSizeFromTheFileAndTheNonPowerOfTwoWarning) {
    Start();
    // Neither side is a power of two, and both differ from the default size of 256, so the sizes
    // below can only come from the file.
    const std::string file = dir.Write("wide.png", PngArgb(300, 200, Ramp(300, 200)));
    LogCapture log;
    auto image = Load(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 300);
    EXPECT_EQ(image->GetHeight(), 200);
    Dx8Surface* s = SurfaceOf(image.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetState(), res::ResourceFile::kStateReady);
    EXPECT_EQ(s->GetFileData().GetSize(), 0u); // the bytes go once the texture exists
    EXPECT_TRUE(log.Contains("Texture " + file +
                             " is 300x200. Only pow2 textures will run correctly on some hardware."));
    ASSERT_NE(s->GetTexture(), nullptr);
    EXPECT_EQ(s->GetTexture()->Desc().width, 300u);
    // Direct3D keeps its own copy of a managed texture, which is why pictures need no reload after
    // a device reset.
    EXPECT_EQ(s->GetTexture()->Desc().pool, uint32_t(gfxdev::kPoolManaged));

    // Loaded once: a second image shares the surface.
    auto again = Load(file);
    EXPECT_EQ(again->GetSurface(), s);
    EXPECT_EQ(res::ResMan::Instance().Resources().Count(), 1);

    // Powers of two log nothing of the kind.
    LogCapture quiet;
    // The returned image is dropped at once; just the log of the load matters here.
    Load(dir.Write("square.png", PngArgb(64, 32, Ramp(64, 32))));
    EXPECT_FALSE(quiet.Contains("Only pow2"));
}

TEST_F(SurfaceTest, SquareOnlyDevicesGetTheClampedSquare) {
    Start();
    // Must be set before the loads, because the texture size is chosen while loading.
    g->squareTexturesOnly = true;
    // The side is the largest power of two strictly below the longer edge: 300 gives 256, but 64
    // gives 32 and 512 gives 256, since an exact power also steps down. 1x129 shows that the
    // height can decide as well.
    struct Case {
        uint32_t w, h;
        int side;
    } cases[] = {{300, 200, 256}, {64, 64, 32}, {65, 10, 64}, {512, 3, 256}, {513, 2, 512}, {1, 129, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string file = dir.Write("sq" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png",
                                           PngArgb(c.w, c.h, Ramp(c.w, c.h)));
        LogCapture log;
        auto image = Load(file);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(log.Contains("Clamping texture size for texture " + file));
        EXPECT_EQ(image->GetWidth(), c.side);
        EXPECT_EQ(image->GetHeight(), c.side);
        EXPECT_EQ(SurfaceOf(image.get())->GetTexture()->Desc().width, uint32_t(c.side));
        // The mask follows the clamped texture, not the file, so hit tests must use coordinates
        // within the new side.
        std::unique_ptr<HitMask> mask(SurfaceOf(image.get())->CreateHitMask());
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->width, c.side);
    }
}

TEST_F(SurfaceTest, ReportedFormatDecidesHitMasksAndPixelCopies) {
    Start();
    // DXT blocks: DXT1 red/blue with a transparent texel; DXT5 alpha 0 on the first texel, 255 elsewhere.
    const uint8_t dxt1[8] = {0x1F, 0x00, 0x00, 0xF8, 0xC0, 0, 0, 0};
    const uint8_t dxt5[16] = {255, 0, 1, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    const uint8_t dxt3[16] = {0x1F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // An uncompressed 16-bit picture, to cover a format that loads and draws but supports neither
    // masks nor pixel copies.
    Bytes r565 = DdsHeader(2, 1, 1, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0);
    Put16(r565, 0xF800);
    Put16(r565, 0x001F);
    std::vector<uint8_t> rgb(8 * 8 * 3, 200);
    // The format reported by the surface settles both answers. Masks exist for A8R8G8B8 and DXT5.
    // Pixel copies also work for X8R8G8B8 and DXT1, while DXT3 and R5G6B5 give neither, so callers
    // must accept a null mask and an empty copy.
    struct Case {
        const char* name;
        Bytes file;
        uint32_t format;
        bool mask;
        bool pixels;
    } cases[] = {
        {"rgba.png", PngArgb(4, 4, Ramp(4, 4)), gfxdev::kFmtA8R8G8B8, true, true},
        {"rgb.png", Png(2, 1, PNG_FORMAT_BGR, rgb.data()), gfxdev::kFmtX8R8G8B8, false, true},
        {"photo.jpg", Jpeg(8, 8, rgb), gfxdev::kFmtX8R8G8B8, false, true},
        {"alpha.tga", Tga32(4, 4, Ramp(4, 4)), gfxdev::kFmtA8R8G8B8, true, true},
        {"plain.bmp", Bmp24(2, 2, {1, 2, 3, 4}), gfxdev::kFmtX8R8G8B8, false, true},
        {"argb.dds", DdsArgb(4, 4, Ramp(4, 4)), gfxdev::kFmtA8R8G8B8, true, true},
        {"dxt1.dds", Dxt(8, 4, "DXT1", dxt1, 8), gfxdev::kFmtDxt1, false, true},
        {"dxt5.dds", Dxt(8, 4, "DXT5", dxt5, 16), gfxdev::kFmtDxt5, true, true},
        {"dxt3.dds", Dxt(4, 4, "DXT3", dxt3, 16), gfxdev::kFmtDxt3, false, false},
        {"r565.dds", r565, gfxdev::kFmtR5G6B5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Load(dir.Write(c.name, c.file));
        ASSERT_NE(image, nullptr);
        Dx8Surface* s = SurfaceOf(image.get());
        EXPECT_EQ(s->GetFormat(), c.format);
        std::unique_ptr<HitMask> mask(s->CreateHitMask());
        EXPECT_EQ(mask != nullptr, c.mask);
        const auto pixels = s->CopyPixels();
        EXPECT_EQ(!pixels.empty(), c.pixels);
        if (c.pixels) {
            EXPECT_EQ(pixels.size(), size_t(image->GetWidth()) * size_t(image->GetHeight()));
        }
        // Four floats per pixel. This also holds for refused formats, where both copies are empty.
        EXPECT_EQ(s->CopyPixelsFloat().size(), pixels.size() * 4);
    }

    // The alpha ramp: alpha 0 and 1 are empty, 2 and above solid; bit n = x + y * width, low bit first.
    auto image = Load(dir.Write("rgba.png", PngArgb(4, 4, Ramp(4, 4))));
    std::unique_ptr<HitMask> mask(SurfaceOf(image.get())->CreateHitMask());
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->Test(0, 0));
    EXPECT_FALSE(mask->Test(1, 0));
    EXPECT_TRUE(mask->Test(2, 0));
    EXPECT_TRUE(mask->Test(3, 3));
    // 4x4 texels need 16 bits, thus two bytes. Texels 0 and 1 are empty, which clears the two low
    // bits of the first byte and leaves 0xFC.
    EXPECT_EQ(mask->bits.size(), 2u);
    EXPECT_EQ(mask->bits[0], 0xFC);
    // Points outside read as empty and ignore writes. (4, 0) would work out as bit 4, which is
    // solid and belongs to (0, 1), so x has to be checked against the width. (0, 4) would be bit
    // 16, past the two bytes.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) {
        EXPECT_FALSE(mask->Test(x, y));
        mask->Set(x, y, true);
    }
    EXPECT_EQ(mask->bits[0], 0xFC);
    EXPECT_EQ(mask->bits[1], 0xFF);
    // After Free the mask object still answers, with every point tested here empty, instead of
    // reading released bits.
    mask->Free();
    EXPECT_FALSE(mask->Test(3, 3));

    // Pixel copies: the stored values top row first; the float copy in the order B, G, R, A.
    const auto ramp = Ramp(4, 4);
    EXPECT_EQ(SurfaceOf(image.get())->CopyPixels(), ramp);
    const auto floats = SurfaceOf(image.get())->CopyPixelsFloat();
    // Pixel 5 gives 16, 65, 35 and 5: the floats keep the range 0 to 255 and are not scaled to 1.
    EXPECT_EQ(floats[5 * 4 + 0], float(ramp[5] & 0xFF));
    EXPECT_EQ(floats[5 * 4 + 1], float((ramp[5] >> 8) & 0xFF));
    EXPECT_EQ(floats[5 * 4 + 2], float((ramp[5] >> 16) & 0xFF));
    EXPECT_EQ(floats[5 * 4 + 3], float(ramp[5] >> 24));

    // DXT5 decompressed: the first texel is transparent, its neighbour solid.
    auto d5 = Load(dir.Write("dxt5.dds", Dxt(8, 4, "DXT5", dxt5, 16)));
    std::unique_ptr<HitMask> m5(SurfaceOf(d5.get())->CreateHitMask());
    ASSERT_NE(m5, nullptr);
    EXPECT_FALSE(m5->Test(0, 0));
    EXPECT_TRUE(m5->Test(1, 0));
    // Texel 4 is the first one of the second block, a copy of the first block, so it is
    // transparent too.
    EXPECT_FALSE(m5->Test(4, 0));
    // The copy holds decompressed A8R8G8B8 values: the second texel is opaque red.
    EXPECT_EQ(SurfaceOf(d5.get())->CopyPixels()[1], 0xFFFF0000u);
}

TEST_F(SurfaceTest, MemoryFiguresAndCubeMaps) {
    Start();
    const uint8_t dxt1[8] = {0x1F, 0x00, 0x00, 0xF8, 0xC0, 0, 0, 0};
    const uint8_t dxt5[16] = {255, 0, 1, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // Compressed size counts blocks: 8x8 is four blocks, so 32 bytes for DXT1 and 64 for DXT5. The
    // plain picture takes four bytes a texel, 16 * 8 * 4 = 512.
    struct Case {
        const char* name;
        Bytes file;
        uint32_t compressed, uncompressed;
    } cases[] = {
        {"m.png", PngArgb(16, 8, Ramp(16, 8)), 0, 16 * 8 * 4},
        {"m1.dds", Dxt(8, 8, "DXT1", dxt1, 8), 32, 0},
        {"m5.dds", Dxt(8, 8, "DXT5", dxt5, 16), 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Load(dir.Write(c.name, c.file));
        ASSERT_NE(image, nullptr);
        // Starting at 9 exposes a figure that the method fails to write, which a start at 0 would
        // hide.
        uint32_t total = 9, compressed = 9, uncompressed = 9, other = 9;
        SurfaceOf(image.get())->GetMemoryUsage(total, compressed, uncompressed, other);
        EXPECT_EQ(compressed, c.compressed);
        EXPECT_EQ(uncompressed, c.uncompressed);
        EXPECT_EQ(other, 0u);
        EXPECT_EQ(total, c.compressed + c.uncompressed);
    }

    // A cube map keeps the default size, makes a cube texture and reports no memory.
    auto cube = Load(dir.Write("sky.dds", DdsArgb(4, 4, Ramp(4, 4), true)));
    ASSERT_NE(cube, nullptr);
    Dx8Surface* s = SurfaceOf(cube.get());
    EXPECT_TRUE(s->IsCube());
    EXPECT_NE(s->GetCubeTexture(), nullptr);
    // A cube surface has a null plain texture, so code that draws it must ask for the cube texture
    // instead.
    EXPECT_EQ(s->GetTexture(), nullptr);
    EXPECT_EQ(cube->GetWidth(), 256);
    EXPECT_EQ(cube->GetHeight(), 256);
    uint32_t total = 9, compressed = 9, uncompressed = 9, other = 9;
    s->GetMemoryUsage(total, compressed, uncompressed, other);
    EXPECT_EQ(total + compressed + uncompressed + other, 0u);
    EXPECT_EQ(s->CreateHitMask(), nullptr);
}

// A prepared .dds beside a picture wins over it. A picture loaded before keeps the file it was loaded
// from: a twin written after it is not looked for (clicks and effects that set the picture up again cost
// no look-up on disk).
TEST_F(SurfaceTest, APreparedDdsTwinWinsAndALoadedPictureIsNotLookedUpAgain) {
    Start();
    dir.Write("pic.png", PngArgb(8, 8, Ramp(8, 8)));
    dir.Write("pic.dds", DdsArgb(4, 4, Ramp(4, 4)));
    const std::string plain = dir.Write("plain.png", PngArgb(8, 8, Ramp(8, 8)));
    // The twin is found by swapping the extension, whatever its case. Where file names are
    // case-sensitive there is no pic.PNG on disk at all, and the load still succeeds.
    for (const char* name : {"pic.PNG", "pic.png"}) {
        auto twinned = Load((dir.path / name).string());
        ASSERT_NE(twinned, nullptr) << name;
        // The image takes the name of the file really used, so its name can differ from the one
        // asked for.
        EXPECT_EQ(twinned->GetName(), (dir.path / "pic.dds").string()) << name;
        EXPECT_EQ(twinned->GetWidth(), 4) << name;
    }
    // With the twin gone, a fresh look at the disk would give the 8-wide PNG. The width of 4 shows
    // that the surface is still held, although the images that used it are gone.
    std::filesystem::remove(dir.path / "pic.dds");
    auto kept = Load((dir.path / "pic.png").string());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetWidth(), 4);

    // This temporary image dies here, but its surface stays loaded, and that is what keeps the
    // twin written next from being picked up.
    EXPECT_EQ(Load(plain)->GetName(), plain);
    dir.Write("plain.dds", DdsArgb(4, 4, Ramp(4, 4)));
    auto again = Load(plain);
    EXPECT_EQ(again->GetName(), plain);
    EXPECT_EQ(again->GetWidth(), 8);
}

TEST_F(SurfaceTest, UnloadDropsTheTextureAndTheNextUseReadsTheFileAgain) {
    Start();
    const std::string a = dir.Write("a.png", PngArgb(4, 4, Ramp(4, 4)));
    const std::string b = dir.Write("b.png", PngArgb(4, 4, Ramp(4, 4)));
    auto imageA = Load(a);
    auto imageB = Load(b);
    Dx8Surface* sa = SurfaceOf(imageA.get());
    Dx8Surface* sb = SurfaceOf(imageB.get());
    // Pinning protects a surface from UnloadResource and, as the last part of this test says, from
    // the developer key.
    sb->SetPinned(true);

    res::ResMan::Instance().UnloadResource(a);
    res::ResMan::Instance().UnloadResource(b);
    EXPECT_EQ(sa->GetState(), res::ResourceFile::kStateUnloaded);
    EXPECT_EQ(sa->GetTexture(), nullptr);
    EXPECT_EQ(sb->GetState(), res::ResourceFile::kStateReady); // pinned: left alone
    EXPECT_NE(sb->GetTexture(), nullptr);
    // Unloading drops the texture but not the surface object. Images keep pointing at the same
    // surface, which is what lets a later use revive it.
    EXPECT_EQ(res::ResMan::Instance().FindResource(a), sa);

    // The next Bind reads the file again; so does a pixel copy or a mask.
    EXPECT_TRUE(imageA->Bind(0));
    EXPECT_EQ(sa->GetState(), res::ResourceFile::kStateReady);
    // The reload makes a new texture, so the stage is compared with the surface's current one and
    // not with a pointer saved earlier.
    EXPECT_EQ(g->device->GetTexture(0), sa->GetTexture());
    // Unloaded again before each use, so that the copy and the mask each have to trigger the
    // reload themselves.
    sa->Unload();
    EXPECT_EQ(sa->CopyPixels(), Ramp(4, 4));
    sa->Unload();
    std::unique_ptr<HitMask> mask(sa->CreateHitMask());
    EXPECT_NE(mask, nullptr);

    // Gone from disk: the reload fails, and Bind leaves the stage without a texture.
    sa->Unload();
    std::filesystem::remove(a);
    LogCapture log;
    // Bind reports success even though the reload fails. A caller who needs to know has to look at
    // the surface state.
    EXPECT_TRUE(imageA->Bind(0));
    EXPECT_EQ(sa->GetState(), res::ResourceFile::kStateFailed);
    EXPECT_TRUE(log.Contains("Unable to load surface " + a));
    // Clearing the stage keeps the texture bound earlier from being drawn in place of the lost
    // picture.
    EXPECT_EQ(g->device->GetTexture(0), nullptr);

    // Create on a surface neither unloaded nor loaded only warns.
    LogCapture warn;
    // The surface is in the failed state here, so Create does not try the disk again.
    sa->Create();
    EXPECT_TRUE(warn.Contains("Surface " + a + " not yet loaded!"));

    // The developer key (Ctrl+Alt+I) unloads every image but the pinned ones.
    sb->SetPinned(false);
    auto imageC = Load(dir.Write("c.png", PngArgb(2, 2, Ramp(2, 2))));
    res::AutoReload::ReloadResources(0);
    EXPECT_EQ(sb->GetState(), res::ResourceFile::kStateUnloaded);
    EXPECT_EQ(SurfaceOf(imageC.get())->GetState(), res::ResourceFile::kStateUnloaded);
}

TEST_F(SurfaceTest, BadFilesAreLoggedAndGiveNoImage) {
    Start();
    const Bytes png = PngArgb(8, 8, Ramp(8, 8));
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    Bytes jpeg = Jpeg(16, 16, rgb);
    Bytes corruptJpeg = jpeg;
    // The first 20 bytes stay intact, so the data still starts like a JPEG and the decoder has to
    // meet the damage further in.
    for (size_t i = 20; i < 60 && i < corruptJpeg.size(); ++i)
        corruptJpeg[i] = 0xFF;
    Bytes hugeTga = Tga32(2, 2, Ramp(2, 2));
    // These four bytes are the width and height in a TGA header. Both become 65535, while the file
    // holds four pixels.
    hugeTga[12] = hugeTga[13] = hugeTga[14] = hugeTga[15] = 0xFF;
    // A 2x2 picture has two mip levels, 2x2 and 1x1, but the header claims nine.
    Bytes badMips = DdsHeader(2, 2, 9, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // The padding leaves room for nine levels (16 bytes and eight times 4), so the file is not
    // refused merely for being short.
    badMips.resize(badMips.size() + 64);
    // 65536 * 65536 is 2 to the 32nd, which wraps to 0 in 32-bit arithmetic. A size check done
    // that way would let the header pass.
    Bytes hugeDds = DdsHeader(65536, 65536, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    Bytes zeroDds = DdsHeader(0, 4, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"cut.png", Bytes(png.begin(), png.begin() + long(png.size() / 2))},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))},
        {"corrupt.jpg", corruptJpeg},
        {"huge.tga", hugeTga},
        {"cut.bmp", Bytes(40, 'B')},
        {"mips.dds", badMips},
        {"huge.dds", hugeDds},
        {"zero.dds", zeroDds},
        {"text.png", Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    // Every bad file has to end the same way: no image, three log lines and no entry in the
    // manager. The first of those lines does not name the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Write(c.name, c.file);
        LogCapture log;
        EXPECT_EQ(Load(file), nullptr);
        EXPECT_TRUE(log.Contains("Unable to decode image file"));
        // The wording of the log line is matched exactly, odd grammar included.
        EXPECT_TRUE(log.Contains("Failed to loaded texture " + file));
        EXPECT_TRUE(log.Contains("Error loading resource " + file));
        // The failed surface must not stay registered, or later loads of that name would find it.
        EXPECT_EQ(res::ResMan::Instance().FindResource(file), nullptr);
    }
    EXPECT_TRUE(g->device->LiveDefaultObjects().size() <= 2u); // only the reserved render targets

    // No loader for the extension: the image keeps its name and its default size.
    Image image;
    LogCapture log;
    // The content is a good PNG, so the extension alone stops the load.
    EXPECT_FALSE(image.Load(dir.Write("anim.gif", png)));
    EXPECT_TRUE(log.Contains("Unable to find loader function for resource "));
    EXPECT_EQ(image.GetName(), (dir.path / "anim.gif").string());
    EXPECT_EQ(image.GetWidth(), 256);
    EXPECT_EQ(image.GetSurface(), nullptr);
    // An image without a surface can still be bound, so drawing code does not have to check for
    // one first.
    EXPECT_TRUE(image.Bind(0));
}

TEST_F(SurfaceTest, ImagesFromTheDataArchiveAndFromMemory) {
    Start();
    std::string error;
    const std::string archive = (dir.path / "data.arc").string();
    ASSERT_TRUE(arcpack::WriteArchive(archive, {{"ui_img/packed.png", PngArgb(3, 5, Ramp(3, 5))}},
                                      arcpack::Packing::kAuto, error))
        << error;
    // Mounting has to come before the load, because the name is then looked up inside the archive.
    ASSERT_NE(vfs::VFS::Instance().Mount(archive), nullptr);
    auto packed = Load("ui_img/packed.png"); // nowhere on disk
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetWidth(), 3);
    EXPECT_EQ(packed->GetHeight(), 5);
    EXPECT_EQ(SurfaceOf(packed.get())->CopyPixels(), Ramp(3, 5));

    // From memory: the image owns its surface and reports the picture's size.
    const Bytes bytes = PngArgb(6, 2, Ramp(6, 2));
    std::unique_ptr<Image> fromMemory(g->CreateImageFromMemory(bytes.data(), uint32_t(bytes.size())));
    ASSERT_NE(fromMemory, nullptr);
    Dx8Surface* s = SurfaceOf(fromMemory.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetName(), "FROM_MEMORY");
    EXPECT_EQ(s->GetState(), res::ResourceFile::kStateReady);
    EXPECT_EQ(fromMemory->GetWidth(), 6);
    EXPECT_EQ(fromMemory->GetHeight(), 2);
    EXPECT_EQ(s->CopyPixels(), Ramp(6, 2));
    // The fixed name is not registered with the manager. Otherwise pictures made from memory would
    // all share one entry.
    EXPECT_EQ(res::ResMan::Instance().FindResource("FROM_MEMORY"), nullptr);

    // Ten bytes of value 7, which no decoder recognises.
    const Bytes junk(10, 7);
    std::unique_ptr<Image> bad(g->CreateImageFromMemory(junk.data(), uint32_t(junk.size())));
    // Unlike LoadImage, which gives null for a bad file, this call still returns an image. The
    // failure shows in the surface state and in the default width of 256.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(SurfaceOf(bad.get())->GetState(), res::ResourceFile::kStateFailed);
    EXPECT_EQ(bad->GetWidth(), 256);
}

TEST_F(SurfaceTest, DynamicImagesUploadAndComeBackAfterAReset) {
    Start();
    LogCapture log;
    std::unique_ptr<Image> image(g->CreateDynamicImage(3, 2, 32));
    auto* dyn = dynamic_cast<Dx8DynamicImage*>(image.get());
    ASSERT_NE(dyn, nullptr);
    EXPECT_FALSE(log.Contains("Unable to find loader function"));
    // The tag packs four letters with the first in the top byte, giving 0x64796E78.
    EXPECT_EQ(dyn->GetTypeTag(), uint32_t('d') << 24 | uint32_t('y') << 16 | uint32_t('n') << 8 | 'x');
    EXPECT_EQ(dyn->GetSurface(), nullptr);
    // Update returns false on this image, yet the texture exists straight after it, so the result
    // does not tell whether there is a texture.
    EXPECT_FALSE(dyn->Update());
    ASSERT_NE(dyn->GetTexture(), nullptr);
    // Default-pool textures do not survive a Direct3D reset and must be released before it, unlike
    // the managed ones used for files.
    EXPECT_EQ(dyn->GetTexture()->Desc().pool, uint32_t(gfxdev::kPoolDefault));
    const std::vector<uint32_t> pixels = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(dyn->Upload(pixels.data()));

    // The reset path drops the texture; the reset is accepted; the next Bind makes it again with the
    // pixels last uploaded.
    g->device->SimulateDeviceLoss(1);
    // The simulated loss shows up here: no scene can begin until the device has been reset.
    EXPECT_FALSE(g->BeginScene());
    g->OnDeviceLost();
    EXPECT_EQ(dyn->GetTexture(), nullptr);
    // Reset is refused while default-pool objects are alive, so OnDeviceLost has to empty this
    // list before ResetDevice is called.
    EXPECT_TRUE(g->device->LiveDefaultObjects().empty());
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));
    EXPECT_TRUE(dyn->Bind(0));
    ASSERT_NE(dyn->GetTexture(), nullptr);
    EXPECT_EQ(g->device->GetTexture(0), dyn->GetTexture());
    gfxdev::LockedRect locked;
    ASSERT_EQ(dyn->GetTexture()->LockRect(0, locked, nullptr, gfxdev::kLockReadOnly), gfxdev::kOk);
    uint32_t p[3];
    // Adding the pitch moves to the second row, since a row may be longer than its 12 bytes of
    // pixels. That row holds 4, 5 and 6, so the upload kept its rows apart.
    std::memcpy(p, static_cast<uint8_t*>(locked.bits) + locked.pitch, 12);
    dyn->GetTexture()->UnlockRect(0);
    EXPECT_EQ(p[0], 4u);
    EXPECT_EQ(p[2], 6u);

    // A texture the device refuses is logged with the video's words.
    LogCapture refused;
    // A width of 0 is refused by the device. The image object still comes back, and binding it
    // without a texture is allowed.
    std::unique_ptr<Image> none(g->CreateDynamicImage(0, 4, 16));
    EXPECT_TRUE(refused.Contains("Unable to create a 0 x 4 texture surface for the AVI file"));
    EXPECT_TRUE(none->Bind(0));
}

TEST_F(SurfaceTest, PicturesDrawWholeOnOpenGl) {
    Start(true);
    const auto ramp = Ramp(300, 200);
    // With full alpha the drawn colours equal the source whether or not blending is on, so they
    // can be compared exactly.
    std::vector<uint32_t> opaque(ramp);
    for (auto& p : opaque)
        p |= 0xFF000000u;
    auto image = Load(dir.Write("wide.png", PngArgb(300, 200, opaque)));
    ASSERT_NE(image, nullptr);
    // A global setting; TearDown puts it back through ResetScreenValues.
    screen::values.pixelSnap = true;
    ASSERT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, false, false);
    gfx::Vertex v[6];
    // Positions are fractions of the 1024x768 screen: the quad starts at pixel (10, 20) and is
    // 300x200 large, so one texel lands on one pixel. Six vertices make its two triangles.
    gfx::BuildQuad({10.0f / 1024, 20.0f / 768}, {300.0f / 1024, 200.0f / 768}, {0, 0}, {1, 1}, 0xFFFFFFFF, v);
    g->SetTexture(0, image.get());
    g->DrawPrimitive(v, 6, gfx::kTriangleList);
    g->EndScene();
    gfxdev::Surface* bb = nullptr;
    g->device->GetBackBuffer(bb);
    std::vector<uint32_t> px;
    bb->ReadPixels(px);
    // The four corners and the centre reveal a flip, a shift by one pixel or a scaled picture.
    // Corner (299, 199) is read at row 219, column 309.
    for (auto [x, y] : {std::pair{0u, 0u}, {299u, 0u}, {0u, 199u}, {299u, 199u}, {150u, 100u}})
        EXPECT_EQ(px[(20 + y) * 1024 + 10 + x], opaque[y * 300 + x]) << x << "," << y;
    EXPECT_EQ(SurfaceOf(image.get())->CopyPixels(), opaque);

    // Managed textures live through a device reset untouched.
    g->device->SimulateDeviceLoss(1);
    EXPECT_FALSE(g->BeginScene());
    // The same steps as for the dynamic image, but here the surface must stay ready and keep its
    // pixels without another load or bind.
    g->OnDeviceLost();
    ASSERT_TRUE(g->ResetDevice(1024, 768, false));
    EXPECT_EQ(SurfaceOf(image.get())->GetState(), res::ResourceFile::kStateReady);
    EXPECT_EQ(SurfaceOf(image.get())->CopyPixels(), opaque);
}

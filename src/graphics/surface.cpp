/*
 * Packs hit masks into bits, turns loaded picture files into textures, and connects image handles
 * to their surfaces. Surface::Create passes the file bytes to InitTexture and then frees them. An
 * Image either borrows a surface from the resource manager through Load or owns one given to
 * AdoptSurface.
 */
#include "graphics/surface.h"

#include <typeinfo>

#include "foundation/log.h"
#include "foundation/resman.h"
#include "graphics/image.h"

void HitMask::Resize(int w, int h) {
    Free();
    // Negative sizes count as 0. A 10 x 3 mask needs (30 + 7) / 8 = 4 bytes.
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    bits.assign((size_t(width) * size_t(height) + 7) / 8, 0);
}

void HitMask::Set(int x, int y, bool on) {
    if (bits.empty() || x < 0 || y < 0 || x >= width || y >= height)
        return;
    // Rows follow each other without padding: at width 10, point (3, 2) is bit 23, so byte 2, bit
    // 7.
    const size_t n = size_t(x) + size_t(y) * size_t(width);
    if (on)
        bits[n / 8] = uint8_t(bits[n / 8] | (1u << (n % 8)));
    else
        bits[n / 8] = uint8_t(bits[n / 8] & ~(1u << (n % 8)));
}

// width and height keep their values; it is the empty bits that make Set and Test refuse every
// point.
void HitMask::Free() {
    bits.clear();
    bits.shrink_to_fit();
}

void Surface::Create() {
    if (state == kStateUnloaded) {
        Load(); // reads the file and comes back here loaded
        return;
    }
    if (state != kStateLoaded) {
        ELOG(MSG_WARNING) << "Surface " << name << " not yet loaded!";
        return;
    }
    // An earlier Create has freed the bytes, so they are read again.
    if (fileData.GetSize() == 0)
        Load();
    if (fileData.GetSize() > 0) {
        InitTexture();
        fileData.FreeData(); // the texture is all that stays
    }
}

void Surface::Unload() {
    if (pinned)
        return;
    fileData.FreeData();
    state = kStateUnloaded;
}

// ---------------------------------------------------------------------------------------------
// The image handle's loading lives with the surfaces it loads.

Image::Image() = default;
Image::~Image() = default;

void Image::AdoptSurface(std::unique_ptr<Surface> made) {
    // The raw pointer is taken first because made is null after the move.
    SetSurface(made.get());
    ownedSurface = std::move(made);
    if (surface && surface->GetState() == res::ResourceFile::kStateReady) {
        width = surface->GetWidth();
        height = surface->GetHeight();
    }
}

bool Image::Load(const std::string& fileName) {
    name = fileName;
    res::ResMan& man = res::ResMan::Instance();
    res::ResourceFile* resource = man.FindResource(fileName);
    if (!resource)
        resource = man.LoadResource(fileName);
    // A resource of another kind gives null here, and the load fails with name already changed.
    surface = dynamic_cast<Surface*>(resource);
    if (!surface)
        return false;
    width = surface->GetWidth();
    height = surface->GetHeight();
    return true;
}

bool Image::IsShareable() const {
    // The exact type is compared, so an object of a derived class is not shareable.
    return typeid(*this) == typeid(Image) && !ownedSurface && surface;
}

bool Image::Bind(int stage) {
    if (surface)
        surface->Bind(stage);
    return true;
}

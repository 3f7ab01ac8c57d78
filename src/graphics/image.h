#pragma once
// The handle of every drawable picture. The picture kinds (surfaces from files, dynamic images,
// videos) extend it; the graphics object only binds images and tells videos about device loss.
#include <memory>
#include <string>

class Surface;

class Image {
public:
    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Looks the name up in the resource manager, loading it when absent (surface.cpp).
    virtual bool Load(const std::string& fileName);
    // A picture of the resource manager that holds nothing of its own (not a video, a dynamic image or an
    // owned surface), which sprites showing the same file may share.
    bool IsShareable() const;
    virtual void SetSurface(Surface* s) { surface = s; }
    virtual bool Update() { return true; }
    virtual Surface* GetSurface() { return surface; }
    // Binds the picture's texture to a stage (defined with the surfaces).
    virtual bool Bind(int stage);
    // Videos drop and remake their device objects around a reset.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}

    // An image built around a surface made from memory owns that surface (no resource manager keeps
    // it) and takes its picture's size.
    void AdoptSurface(std::unique_ptr<Surface> made);

    const std::string& GetName() const { return name; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

protected:
    std::string name;
    int width = 256;
    int height = 256;
    Surface* surface = nullptr;
    std::unique_ptr<Surface> ownedSurface;
};

/*
 * Wraps device vertex and index buffers that are refilled by discarding their old contents, and
 * groups equal ones into sets for PickBuffer to rotate through. A failed creation is not reported:
 * native stays null and Upload then does nothing. Index buffers reuse the vertex buffer's Upload,
 * with a stride of 2.
 */
#include "graphics/dx8_buffers.h"

#include "platform/gpu/gfxdev.h"

#include <cstring>
#include <string>

// Defined here because deleting native needs the complete gfxdev::Buffer, which the header only
// forward-declares.
GraphicsBuffer::~GraphicsBuffer() = default;

namespace {
uint32_t Usage(bool softwareProcessing) {
    return gfxdev::kUsageWriteOnly | gfxdev::kUsageDynamic |
           (softwareProcessing ? gfxdev::kUsageSoftwareProcessing : 0);
}
} // namespace

DX8VertexBuffer::DX8VertexBuffer(gfxdev::Device* device, uint32_t capacity_, uint32_t stride_,
                                 uint32_t format, bool softwareProcessing) {
    capacity = capacity_;
    stride = stride_;
    vertexFormat = format;
    // The sizes are set even when creation fails, so only native tells whether the buffer can be
    // used.
    byteSize = capacity * stride;
    std::unique_ptr<gfxdev::Buffer> made;
    if (device && gfxdev::Succeeded(device->CreateVertexBuffer(byteSize, Usage(softwareProcessing), format,
                                                               gfxdev::kPoolDefault, made))) {
        made->SetLabel("DX8VertexBuffer " + std::to_string(capacity) + " x " + std::to_string(stride));
        native = std::move(made);
    }
}

void DX8VertexBuffer::Upload(const void* data, uint32_t count) {
    if (!native || !data)
        return;
    // Computed in 64 bits so a huge count cannot wrap past the check: 0x80000001 indices of 2
    // bytes would come to 2 in 32 bits. An upload that is too large is dropped whole, not cut
    // short.
    const uint64_t bytes = uint64_t(count) * stride;
    if (bytes > byteSize)
        return;
    void* dst = nullptr;
    if (gfxdev::Failed(native->Lock(0, uint32_t(bytes), dst, gfxdev::kLockDiscard)))
        return;
    // A quad's six vertices, the usual upload, are copied inline.
    if (bytes == 6 * 28)
        std::memcpy(dst, data, 6 * 28);
    else
        std::memcpy(dst, data, size_t(bytes));
    native->Unlock();
}

DX8IndexBuffer::DX8IndexBuffer(gfxdev::Device* device, uint32_t capacity_, bool softwareProcessing) {
    capacity = capacity_;
    // One 16-bit index, matching kFmtIndex16 below.
    stride = 2;
    byteSize = capacity * stride;
    std::unique_ptr<gfxdev::Buffer> made;
    if (device &&
        gfxdev::Succeeded(device->CreateIndexBuffer(byteSize, Usage(softwareProcessing), gfxdev::kFmtIndex16,
                                                    gfxdev::kPoolDefault, made))) {
        made->SetLabel("DX8IndexBuffer " + std::to_string(capacity));
        native = std::move(made);
    }
}

GraphicsBufferSet::~GraphicsBufferSet() = default;

DX8VBSet::DX8VBSet(gfxdev::Device* device, int count, uint32_t capacity_, uint32_t stride, uint32_t format,
                   bool softwareProcessing) {
    capacity = capacity_;
    // Buffers that failed to create stay in the rotation, and draws that pick them upload nothing.
    // As PickBuffer wants a capacity greater than the count, a set of 100 serves at most 99
    // vertices.
    for (int i = 0; i < count; ++i)
        buffers.push_back(
            std::make_unique<DX8VertexBuffer>(device, capacity, stride, format, softwareProcessing));
}

DX8IBSet::DX8IBSet(gfxdev::Device* device, int count, uint32_t capacity_, bool softwareProcessing) {
    capacity = capacity_;
    for (int i = 0; i < count; ++i)
        buffers.push_back(std::make_unique<DX8IndexBuffer>(device, capacity, softwareProcessing));
}

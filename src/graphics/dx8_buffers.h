#pragma once
// Dynamic vertex and index buffers taken in rotation from size classes: all 2D geometry reaches the
// device through them.
#include <cstdint>
#include <memory>
#include <vector>

namespace gfxdev {
class Buffer;
class Device;
} // namespace gfxdev

class GraphicsBuffer {
public:
    virtual ~GraphicsBuffer();
    // Copies count elements into the buffer (discarding what it held); too many are dropped.
    virtual void Upload(const void* data, uint32_t count) = 0;

    uint32_t byteSize = 0;
    uint32_t capacity = 0;
    uint32_t stride = 0;
    uint32_t vertexFormat = 0;
    std::unique_ptr<gfxdev::Buffer> native; // null when its creation failed
};

class DX8VertexBuffer : public GraphicsBuffer {
public:
    DX8VertexBuffer(gfxdev::Device* device, uint32_t capacity, uint32_t stride, uint32_t vertexFormat,
                    bool softwareProcessing);
    void Upload(const void* data, uint32_t count) override;

protected:
    DX8VertexBuffer() = default;
};

class DX8IndexBuffer : public DX8VertexBuffer {
public:
    DX8IndexBuffer(gfxdev::Device* device, uint32_t capacity, bool softwareProcessing);
};

class GraphicsBufferSet {
public:
    virtual ~GraphicsBufferSet();
    std::vector<std::unique_ptr<GraphicsBuffer>> buffers;
    uint32_t next = 0;
    uint32_t slot = 0; // next % buffers.size(), kept in step: a division per draw shows in small draws
    uint32_t capacity = 0;
};

// The first class whose capacity is greater than count gives its next buffer in rotation; null when no
// class is large enough or the class has no buffers.
inline GraphicsBuffer* PickBuffer(std::vector<std::unique_ptr<GraphicsBufferSet>>& sets, uint32_t count) {
    for (auto& set : sets) {
        if (set->capacity > count) {
            const auto buffers = uint32_t(set->buffers.size());
            if (buffers == 0)
                return nullptr;
            const uint32_t at = set->slot < buffers ? set->slot : set->next % buffers;
            ++set->next;
            set->slot = set->next == 0 || at + 1 == buffers ? 0 : at + 1;
            return set->buffers[at].get();
        }
    }
    return nullptr;
}

class DX8VBSet : public GraphicsBufferSet {
public:
    DX8VBSet(gfxdev::Device* device, int count, uint32_t capacity, uint32_t stride, uint32_t vertexFormat,
             bool softwareProcessing);
};

class DX8IBSet : public GraphicsBufferSet {
public:
    DX8IBSet(gfxdev::Device* device, int count, uint32_t capacity, bool softwareProcessing);
};

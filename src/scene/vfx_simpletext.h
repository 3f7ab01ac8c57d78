#pragma once
// Floating texts: a fixed pool of short texts that appear at a point, rise and fade, and go when their
// timer runs out.
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "scene/vfx_sfxset.h"

class Font;

namespace vfx {

class SimpleTextSFX : public SFXSet {
public:
    struct Entry {
        std::wstring text;
        math::Vec2 position;
        math::Vec2 size;
        math::Counter timer;
        bool active = false;
        uint32_t color = 0xFFFFFFFFu;
    };

    SimpleTextSFX(uint32_t tag, const std::string& fontName, float duration, int capacity, bool rise);
    ~SimpleTextSFX() override;

    void Render(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;

    void AddText(const std::string& textId, const math::Vec2& position, uint32_t color);
    void AddTextW(const std::wstring& text, const math::Vec2& position, uint32_t color);

    int GetActiveCount() const { return activeCount; }
    const Entry* GetEntry(int index) const;

    int capacity = 0;
    int activeCount = 0;
    int cursor = 0;
    std::unique_ptr<Entry[]> entries;
    Font* font = nullptr;
    float riseDistance = 0.1f;
    bool rise = false;
    bool fade = true;
    bool centred = true;

private:
    Entry* NextFree();
};

} // namespace vfx

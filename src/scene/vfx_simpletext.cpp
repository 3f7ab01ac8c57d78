/*
 * Shows short texts from a fixed array of slots that are reused and never reallocated. AddText
 * looks up the wording and hands it to AddTextW, which takes a slot from NextFree and starts its
 * timer; Tick frees the slot when the time is up, and Render draws the active ones. activeCount
 * has to match the number of active flags, since all three rely on it to stop early.
 */
#include "scene/vfx_simpletext.h"

#include <algorithm>

#include "foundation/string_util.h"
#include "graphics/font.h"
#include "graphics/font_manager.h"
#include "graphics/strman.h"

namespace vfx {

// A negative capacity becomes 0 before it is converted to an unsigned size, where it would turn
// into a huge number. The duration is stored in each slot's timer and reused for every text placed
// there.
SimpleTextSFX::SimpleTextSFX(uint32_t tag_, const std::string& fontName, float duration, int capacity_,
                             bool rise_)
    : SFXSet(tag_), capacity(std::max(capacity_, 0)), rise(rise_) {
    font = FontManager::Instance().Find(fontName);
    entries = std::make_unique<Entry[]>(size_t(capacity));
    for (int i = 0; i < capacity; ++i)
        entries[size_t(i)].timer = math::Counter(duration, duration);
}

SimpleTextSFX::~SimpleTextSFX() = default;

const SimpleTextSFX::Entry* SimpleTextSFX::GetEntry(int index) const {
    return index >= 0 && index < capacity ? &entries[size_t(index)] : nullptr;
}

// Searches round the array from the slot after the last one given out: with 4 slots and the cursor
// at 3, slot 0 comes next. The slot is not marked here; the caller must set it active and count
// it.
SimpleTextSFX::Entry* SimpleTextSFX::NextFree() {
    if (activeCount >= capacity || capacity == 0)
        return nullptr;
    for (int i = 0; i < capacity; ++i) {
        cursor = (cursor + 1) % capacity;
        if (!entries[size_t(cursor)].active)
            return &entries[size_t(cursor)];
    }
    return nullptr;
}

void SimpleTextSFX::AddText(const std::string& textId, const math::Vec2& position, uint32_t color) {
    if (textId.empty())
        return;
    std::wstring text = lang::StrMan::Instance().GetText(textId);
    // An id with no wording in the table is shown as it stands.
    if (text.empty())
        text = util::ToWide(textId);
    AddTextW(text, position, color);
}

void SimpleTextSFX::AddTextW(const std::wstring& text, const math::Vec2& position, uint32_t color) {
    if (text.empty() || !font)
        return;
    Entry* e = NextFree();
    // When the pool is full the new text is dropped; those on show are not cut short.
    if (!e)
        return;
    e->active = true;
    e->color = color;
    e->text = text;
    e->position = position;
    e->timer.remaining = e->timer.duration;
    math::Vec2 origin = position;
    // Measured once at unscaled size, so that Render can centre the text without measuring it each
    // frame.
    font->MeasureTextW(text, {1.0f, 1.0f}, origin, e->size, 64);
    ++activeCount;
}

void SimpleTextSFX::Tick(float dt) {
    if (activeCount == 0)
        return;
    for (int i = 0; i < capacity; ++i) {
        Entry& e = entries[size_t(i)];
        if (!e.active)
            continue;
        e.timer.Advance(dt);
        if (e.timer.remaining < 0.0f) {
            e.active = false;
            --activeCount;
        }
    }
}

void SimpleTextSFX::Render(const math::Vec2& offset, float scale) {
    if (!font || activeCount == 0)
        return;
    for (int i = 0; i < capacity; ++i) {
        const Entry& e = entries[size_t(i)];
        if (!e.active)
            continue;
        const float p = std::clamp(e.timer.GetProgress(), 0.0f, 1.0f);
        math::Vec2 pos = e.position;
        if (rise)
            pos.y -= p * riseDistance * scale;
        if (centred) {
            pos.x -= scale * e.size.x * 0.5f;
            pos.y -= scale * e.size.y * 0.5f;
        }
        uint32_t color = e.color;
        // The top byte is replaced, so a fading text ignores the alpha of its own colour. At a
        // quarter of its time, 0.75 * 255 gives 191.
        if (fade)
            color = (color & 0x00FFFFFFu) | (uint32_t(int((1.0f - p) * 255.0f)) & 0xFFu) << 24;
        font->DrawTextW(e.text, (pos - offset) * scale, {1.0f, 1.0f}, 0, color);
    }
}

} // namespace vfx

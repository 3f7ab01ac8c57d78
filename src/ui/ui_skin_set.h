#pragma once
// Skins: resizable frames a widget draws in place of its state sprites. The skin set is the single
// registry of skin data read from a skin file (table Skin); a widget owns a skin element bound to
// the data of one name.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

namespace ui {

// One skin: three states (normal, hover, pressed), each nine pieces or one whole image.
class UISkinData {
public:
    struct State {
        // 0..8 the pieces TL, TC, TR, CL, CC, CR, BL, BC, BR (row x 3 + column); 9 the whole image.
        UISprite sprites[10];
        bool wholeImage = false;
    };

    std::string name;
    State states[3];
    bool clampSize = true;
};

class UISkinSet {
public:
    static UISkinSet& Instance();
    // Tests: deletes the set; the next Instance makes a fresh one.
    static void ResetForTests();

    UISkinSet();
    ~UISkinSet();
    UISkinSet(const UISkinSet&) = delete;
    UISkinSet& operator=(const UISkinSet&) = delete;

    // Replaces every skin with those of the file.
    void Load(const std::string& file);
    UISkinData* Find(const std::string& name) const { return skins.Find(name); }
    int GetCount() const { return skins.Count(); }
    // Counts the loads; an element made before the last load looks its data up again.
    uint32_t GetGeneration() const { return generation; }
    std::unique_ptr<class UISkinElement> CreateElement(const std::string& name);

private:
    num::NamedSet<UISkinData> skins{true, true};
    uint32_t generation = 0;
};

class UISkinElement {
public:
    explicit UISkinElement(const std::string& name);

    void Render(int state, const math::Vec2& pos, const math::Vec2& size, uint32_t color);
    math::Vec2 ClampSize(const math::Vec2& size);

    const std::string& GetName() const { return name; }
    UISkinData* GetData();

private:
    std::string name;
    UISkinData* data = nullptr;
    uint32_t generation = 0;
};

} // namespace ui

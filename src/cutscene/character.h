#pragma once
// Characters: the actor kind "character", drawn as stacked sprite layers or by a biped, playing the
// named animations of its character file ("character/<name>.lua"), chaining them, falling back to idle
// animations and telling listeners when an animation ends or the character is clicked.
#include <memory>
#include <string>
#include <vector>

#include "cutscene/actor.h"
#include "foundation/callback_list.h"
#include "foundation/named_set.h"
#include "foundation/vec2.h"
#include "ui/ui_sprite.h"

struct lua_State;

namespace cutscene {

struct CharacterFrame {
    std::string Anim;
    float Duration = -1.0f;
    std::string Event;
    std::string SFX;
};

// A layer's playback state lives here, with the data: characters of one file share it.
struct CharacterLayer {
    int frameCount = 0;
    std::unique_ptr<CharacterFrame[]> frames;
    int currentFrame = 0;
    math::Vec2 Offset;
    float Sort = 0.0f;
    bool WrapAnim = true;
    bool done = false;
    ui::UISprite sprite;
};

struct CharacterAnim {
    std::string name;
    math::Vec2 BasePos;
    std::vector<std::unique_ptr<CharacterLayer>> layers;
    std::string NextAnim;
    std::string TriggerEvent;
    std::string OnClick;
    std::string OnClickAnim;
    std::vector<std::string> BipedAnim;
};

struct CharacterData {
    std::string name;
    math::Vec2 Pos;
    float FadeIn = -1.0f;
    float FadeOut = -1.0f;
    float XFade = -1.0f;
    std::string ShouldShow;
    std::string ShouldHide;
    std::string Timeout;
    num::NamedSet<CharacterAnim> animations{true, true};
    std::vector<std::string> Idle;
    bool IsBiped = false;
};

// Every character file, read once at the first use.
class CharacterDatabase {
public:
    static CharacterDatabase& Instance();
    // Tests only: the next Instance() reads the files again.
    static void ResetForTests();

    CharacterDatabase() = default;
    CharacterDatabase(const CharacterDatabase&) = delete;
    CharacterDatabase& operator=(const CharacterDatabase&) = delete;

    // The archives' character files when they list any, else those on disk.
    void Load();
    // One file; skipped when it is "sprites.lua" or its character is already known.
    void LoadFile(const std::string& path);
    // The character of the global table Character in the state, or null when there is none.
    static std::unique_ptr<CharacterData> ReadCharacter(lua_State* state, const std::string& name);

    CharacterData* Find(const std::string& name) const { return characters.Find(name); }
    int Count() const { return characters.Count(); }

private:
    num::NamedSet<CharacterData> characters{true, true};
};

class Character : public Actor {
public:
    using Callbacks = num::CallbackList<const CharacterAnim*>;
    static constexpr int kAnimationEnded = 0;
    static constexpr int kClicked = 1;

    explicit Character(Cutscene* owner = nullptr);
    ~Character() override;

    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float zoom) override;
    bool SetSource(const std::string& name) override;
    bool HitTest(const math::Vec2& point) override;
    void SetAnimation(const std::string& name) override;
    void OnAnimationEnd() override;
    // The holder calls this after its own hit test.
    virtual void OnClick(const math::Vec2& point);

    // 0: an animation ended, 1: the character was clicked; any other index gives the first.
    Callbacks& GetEventCallbacks(int index);

    const CharacterData* GetData() const { return data; }
    const CharacterAnim* GetAnimation() const { return current; }
    bones::Biped* GetBiped() const { return biped.get(); }

private:
    void TickLayers(float dt);
    void RenderBiped(const math::Vec2& offset, float zoom);
    void RenderLayers(const math::Vec2& offset, float zoom);

    CharacterData* data = nullptr;
    CharacterAnim* current = nullptr;
    std::unique_ptr<bones::Biped> biped;
    Callbacks callbacks[2];
};

} // namespace cutscene

/*
 * Reads characters from Lua files into a process-wide database and plays them as cut-scene actors.
 * SetSource looks a character up by name, and SetAnimation then picks one of its animations, shown
 * either by a biped or by a stack of sprite layers. Tick advances the animation; at its end the
 * callbacks fire and it gives way to its NextAnim or to a random idle one. The current frame, done
 * flag and sprite of a layer are kept in the animation data and not in the actor. Hit tests on
 * layers use the boxes that the last render left in the sprites.
 */
#include "cutscene/character.h"

#include <algorithm>
#include <utility>

#include "app/game_application.h"
#include "foundation/directory_list.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/screen_values.h"
#include "foundation/scripthelper.h"
#include "foundation/string_util.h"
#include "foundation/vfs.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "scene/biped.h"

namespace cutscene {

namespace {

std::unique_ptr<CharacterDatabase>& DatabaseSlot() {
    static std::unique_ptr<CharacterDatabase> database;
    return database;
}

math::Vec2 MaxOf(const math::Vec2& a, const math::Vec2& b) {
    // Each axis is taken on its own, so (3, 1) and (2, 5) give (3, 5).
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Files give pixels; the actors work in fractions of the screen current when the file is read.
void GetPixelVec2(math::Vec2& out, const script::LuaObject& table, const char* key) {
    // A missing key gives (0, 0). On a screen 800 pixels wide, an x of 400 becomes 0.5.
    script::GetVec2(out, table, key, math::Vec2());
    out = {out.x * screen::values.inverseWidth, out.y * screen::values.inverseHeight};
}

// Every string element of an array, in order; nothing for anything else.
void ReadStrings(std::vector<std::string>& out, const script::LuaObject& array) {
    if (!array.IsTable())
        return;
    const int count = array.GetCount();
    for (int i = 1; i <= count; ++i) {
        script::LuaObject element = array.GetByIndex(i);
        if (element.IsString())
            out.push_back(element.GetString());
    }
}

void ReadFrame(CharacterFrame& frame, const script::LuaObject& element) {
    // A bare string is short for a table that has only Anim; the other fields then keep their
    // defaults. An element of any other type leaves the frame untouched.
    if (element.IsString()) {
        frame.Anim = element.GetString();
    } else if (element.IsTable()) {
        script::GetString(frame.Anim, element, "Anim", "");
        frame.Duration = script::GetFloat(element, "Duration", -1.0f);
        script::GetString(frame.Event, element, "Event", "");
        script::GetString(frame.SFX, element, "SFX", "");
    }
}

std::unique_ptr<CharacterLayer> ReadLayer(const script::LuaObject& table, const std::string& animName) {
    auto layer = std::make_unique<CharacterLayer>();
    layer->Sort = script::GetFloat(table, "Sort", 0.0f);
    GetPixelVec2(layer->Offset, table, "Offset");
    layer->WrapAnim = script::GetBool(table, "WrapAnim", true);
    script::LuaObject frames;
    script::GetField(frames, table, "Frames");
    // Frames may be one string or a non-empty array. Anything else is logged, yet the layer is
    // still returned without frames, which is why users of the layer test frameCount before
    // reading a frame.
    if (frames.IsString()) {
        layer->frameCount = 1;
        layer->frames = std::make_unique<CharacterFrame[]>(1);
        ReadFrame(layer->frames[0], frames);
    } else if (frames.IsTable() && frames.GetCount() > 0) {
        const int count = frames.GetCount();
        layer->frameCount = count;
        layer->frames = std::make_unique<CharacterFrame[]>(size_t(count));
        // Lua arrays start at 1 and the frame array at 0, hence the i + 1.
        for (int i = 0; i < count; ++i)
            ReadFrame(layer->frames[size_t(i)], frames.GetByIndex(i + 1));
    } else {
        ELOG(MSG_ERROR) << "No valid animation frames in animation " << animName;
    }
    return layer;
}

std::unique_ptr<CharacterAnim> ReadAnimation(lua_State* state, const std::string& name) {
    script::LuaObject table;
    // An animation is a global table of the character's own script. A name without such a table
    // gives null, and ReadCharacter leaves it out.
    script::GetGlobal(table, state, name);
    if (!table.IsTable())
        return nullptr;
    auto anim = std::make_unique<CharacterAnim>();
    anim->name = name;
    script::GetString(anim->NextAnim, table, "NextAnim", "");
    script::GetString(anim->OnClick, table, "OnClick", "");
    script::GetString(anim->OnClickAnim, table, "OnClickAnim", "");
    script::GetString(anim->TriggerEvent, table, "TriggerEvent", "");
    GetPixelVec2(anim->BasePos, table, "BasePos");
    script::LuaObject bipedAnims;
    script::GetField(bipedAnims, table, "BipedAnim");
    // One name or a list of names is accepted; SetAnimation picks from the result at random.
    if (bipedAnims.IsString())
        anim->BipedAnim.push_back(bipedAnims.GetString());
    else
        ReadStrings(anim->BipedAnim, bipedAnims);
    script::LuaObject layers;
    script::GetField(layers, table, "Layers");
    if (layers.IsTable()) {
        const int count = layers.GetCount();
        for (int i = 1; i <= count; ++i) {
            script::LuaObject element = layers.GetByIndex(i);
            if (element.IsTable())
                anim->layers.push_back(ReadLayer(element, name));
        }
    }
    return anim;
}

// Undoes the mirroring that a flipped render leaves in the sprite's texture coordinates.
void OrderTextureX(ui::UISprite& sprite) {
    if (sprite.uv1.x > sprite.uv2.x)
        std::swap(sprite.uv1.x, sprite.uv2.x);
}

int RandomIndex(size_t count) {
    // The count must not be 0, since a remainder by zero is undefined; callers test for an empty
    // list first. A random value of 17 with 5 entries gives index 2.
    return int(size_t(util::Rand()) % count);
}

} // namespace

// --- database ---

CharacterDatabase& CharacterDatabase::Instance() {
    if (!DatabaseSlot()) {
        // The slot is filled before Load runs, so a call to Instance during loading gets this
        // object and does not start a second load.
        DatabaseSlot() = std::make_unique<CharacterDatabase>();
        DatabaseSlot()->Load();
    }
    return *DatabaseSlot();
}

void CharacterDatabase::ResetForTests() {
    DatabaseSlot().reset();
}

void CharacterDatabase::Load() {
    characters.Clear();
    std::vector<std::string> names;
    // The folder on disk is scanned only when the virtual file system lists no characters, so one
    // load never mixes the two sources.
    if (vfs::VFS::Instance().ListFiles(names, "character", "lua") > 0) {
        for (const std::string& name : names)
            LoadFile(name);
        return;
    }
    util::DirectoryList list;
    list.Scan("character/*.lua");
    for (int i = 0; i < list.GetCount(); ++i)
        LoadFile(list.GetPath(i));
}

void CharacterDatabase::LoadFile(const std::string& path) {
    // The folder's sprite set sits beside the characters.
    if (util::ToLower(util::GetFileTitle(path, true)) == "sprites.lua")
        return;
    const std::string name = util::GetFileTitle(path, false);
    // The first file of a name wins, and later ones are not even opened.
    if (characters.Find(name))
        return;
    // Each file runs in a Lua state of its own, so the global "Character" and the animation tables
    // of different files cannot overwrite each other. The state has to be closed on the failure
    // path as well.
    lua_State* state = script::NewState(false);
    if (!state || !script::DoFile(state, path)) {
        ELOG(MSG_ERROR) << "Unable to load character data " << path << "!";
        if (state)
            script::CloseState(state);
        return;
    }
    // The name comes from the file and not from the script: character/guard.lua is registered as
    // "guard".
    std::unique_ptr<CharacterData> data = ReadCharacter(state, name);
    if (data && !data->name.empty())
        characters.Add(data->name, data);
    // Closed only after ReadCharacter has returned, because the table objects inside it read from
    // this state.
    script::CloseState(state);
}

std::unique_ptr<CharacterData> CharacterDatabase::ReadCharacter(lua_State* state, const std::string& name) {
    script::LuaObject table;
    script::GetGlobal(table, state, "Character");
    if (!table.IsTable())
        return nullptr;
    auto data = std::make_unique<CharacterData>();
    data->name = name;
    data->IsBiped = script::GetBool(table, "IsBiped", false);
    script::GetString(data->ShouldShow, table, "ShouldShow", "");
    script::GetString(data->ShouldHide, table, "ShouldHide", "");
    script::GetString(data->Timeout, table, "Timeout", "");
    // The default of -1 keeps a missing time distinct from an explicit 0.
    data->FadeIn = script::GetFloat(table, "FadeIn", -1.0f);
    data->FadeOut = script::GetFloat(table, "FadeOut", -1.0f);
    data->XFade = script::GetFloat(table, "XFade", -1.0f);
    GetPixelVec2(data->Pos, table, "Pos");
    script::LuaObject idle;
    script::GetField(idle, table, "Idle");
    ReadStrings(data->Idle, idle);
    script::LuaObject animList;
    script::GetField(animList, table, "Animations");
    std::vector<std::string> animNames;
    ReadStrings(animNames, animList);
    // The Animations array gives only names; the animations themselves are separate globals,
    // looked up here one at a time.
    for (const std::string& animName : animNames) {
        std::unique_ptr<CharacterAnim> anim = ReadAnimation(state, animName);
        if (anim)
            data->animations.Add(animName, anim);
    }
    return data;
}

// --- character ---

Character::Character(Cutscene* actorOwner) : Actor(actorOwner) {}

Character::~Character() = default;

Character::Callbacks& Character::GetEventCallbacks(int index) {
    // Any index other than kClicked selects the animation-end list, so a wrong value cannot reach
    // outside the array.
    return callbacks[index == kClicked ? kClicked : kAnimationEnded];
}

bool Character::SetSource(const std::string& name) {
    // The old biped and animation belong to the previous character, so both are dropped before the
    // lookup. Afterwards nothing is shown until SetAnimation is called or Tick picks an idle
    // animation.
    biped.reset();
    current = nullptr;
    data = CharacterDatabase::Instance().Find(name);
    if (data && data->IsBiped)
        biped = std::make_unique<bones::Biped>();
    return data != nullptr;
}

void Character::SetAnimation(const std::string& name) {
    if (!data)
        return;
    // An unknown name leaves current null, which stops the old animation and lets the next Tick
    // choose an idle one.
    current = data->animations.Find(name);
    if (!current)
        return;
    if (biped && !current->BipedAnim.empty()) {
        biped->Clear();
        biped->SetAnimation(current->BipedAnim[size_t(RandomIndex(current->BipedAnim.size()))], false);
        biped->LoadImages();
        // Looping is off so that the biped's Tick can report an end, which Character::Tick waits
        // for.
        biped->looping = false;
        return;
    }
    for (auto& layer : current->layers) {
        // A restart must reset both values: done flags left over from the last run would make
        // TickLayers end the animation on its first tick.
        layer->currentFrame = 0;
        layer->done = false;
        if (layer->frameCount > 0)
            layer->sprite.Setup(layer->frames[0].Anim, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
}

void Character::Tick(float dt) {
    if (!data)
        return;
    if (current && biped) {
        if (biped->Tick(dt)) {
            // animationFrame serves as a flag here: 1 while the animation runs and 0 once it has
            // ended.
            animationFrame = 1;
        } else {
            animationFrame = 0;
            OnAnimationEnd();
        }
    } else if (current) {
        TickLayers(dt);
    }
    // current is tested again because OnAnimationEnd may have changed it. An idle animation is
    // chosen only when no other has taken over.
    if (current || data->Idle.empty())
        return;
    // Picked in the same tick that ended the last animation, so a character is never seen without one.
    SetAnimation(data->Idle[size_t(RandomIndex(data->Idle.size()))]);
}

void Character::TickLayers(float dt) {
    extent = math::Vec2();
    size_t doneLayers = 0;
    for (auto& layerPtr : current->layers) {
        CharacterLayer& layer = *layerPtr;
        extent = MaxOf(extent, layer.Offset + layer.sprite.size);
        // A false result means the sprite's present animation has run out, and only then does the
        // layer step to its next frame.
        if (!layer.sprite.Update(dt * speed)) {
            const int previous = layer.currentFrame;
            int next = previous + 1;
            // With three frames, the step after frame 2 gives 3: the layer is marked done and
            // returns to 0 if WrapAnim is set, or stays on 2 if not. The max keeps the index at 0
            // for a layer without frames, where the count less one would be -1.
            if (next >= layer.frameCount) {
                layer.done = true;
                next = layer.WrapAnim ? 0 : std::max(0, layer.frameCount - 1);
            }
            layer.currentFrame = next;
            if (layer.frameCount > 0) {
                const std::string& anim = layer.frames[size_t(next)].Anim;
                // A plain picture that stays the same needs no new set-up (nor a new hit mask).
                const bool same = next == previous && !layer.sprite.GetEntry() && layer.sprite.HasImage() &&
                                  layer.sprite.GetName() == anim;
                if (!same)
                    layer.sprite.Setup(anim, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            }
        }
        // done is not cleared here, so a wrapping layer goes on cycling while it counts as
        // finished. The animation therefore ends when its slowest layer has completed one pass.
        if (layer.done)
            ++doneLayers;
    }
    // An animation without layers ends on its first tick, since 0 equals 0.
    if (doneLayers == current->layers.size()) {
        animationFrame = 0;
        // Layers stay done until the animation starts again: without NextAnim or an idle pick this
        // runs on every tick.
        OnAnimationEnd();
    } else {
        animationFrame = 1;
    }
}

void Character::OnAnimationEnd() {
    const CharacterAnim* ended = current;
    // The callbacks fire while the ended animation is still current, before NextAnim or null
    // replaces it.
    callbacks[kAnimationEnded].Fire(ended);
    // The new animation starts in the same tick. Without a NextAnim, the null left in current is
    // what tells Tick to pick an idle one.
    if (current && !current->NextAnim.empty())
        SetAnimation(current->NextAnim);
    else
        current = nullptr;
}

void Character::OnClick(const math::Vec2&) {
    // This fires even when no animation is set, so a listener has to accept a null animation.
    callbacks[kClicked].Fire(current);
    if (current && !current->OnClickAnim.empty())
        SetAnimation(current->OnClickAnim);
}

void Character::Render(const math::Vec2& offset, float zoom) {
    if (!data || !current)
        return;
    if (biped)
        RenderBiped(offset, zoom);
    else
        RenderLayers(offset, zoom);
}

void Character::RenderBiped(const math::Vec2& offset, float zoom) {
    // Flip and scale are not applied to a biped character.
    biped->trackBounds = true;
    // BasePos moves the whole biped for this one animation, on top of the actor's position.
    biped->position = (position + current->BasePos - offset) * zoom;
    biped->scale = zoom;
    biped->color = gfx::PackColor(1.0f, 1.0f, 1.0f, alpha);
    biped->Render(math::Vec2());
    math::Vec2 low, high;
    // Read after Render so that the bounds belong to the pose just drawn; without bounds, extent
    // keeps its earlier value.
    if (biped->GetAnimationBounds(low, high))
        extent = high - low;
}

void Character::RenderLayers(const math::Vec2& offset, float zoom) {
    // extent is rebuilt on each render, and layers without an image do not count towards it.
    extent = math::Vec2();
    for (auto& layerPtr : current->layers) {
        CharacterLayer& layer = *layerPtr;
        ui::UISprite& sprite = layer.sprite;
        if (!sprite.HasImage())
            continue;
        // A plain picture's natural size follows its texture coordinates: measured in order.
        OrderTextureX(sprite);
        math::Vec2 size;
        sprite.GetSize(size, 1.0f);
        size = size * (zoom * scale);
        // With position 0.4, Pos 0.1, no layer offset, a view offset of 0.2 and zoom 2, x becomes
        // (0.4 + 0.1 - 0.2) * 2 = 0.6.
        math::Vec2 at = (position + data->Pos + layer.Offset - offset) * zoom;
        extent = MaxOf(extent, size + layer.Offset);
        if (flipped) {
            // Mirrored within the widest layer drawn so far, this one included.
            std::swap(sprite.uv1.x, sprite.uv2.x);
            // At zoom 1, a layer 0.1 wide with Offset 0.05 in an extent of 0.3 starts 0.3 - 0.1 -
            // 0.05 = 0.15 from the left edge. The gap of 0.05 that it had on the left is now on
            // the right.
            at.x = (data->Pos.x + position.x + extent.x - (size.x + offset.x + layer.Offset.x)) * zoom;
        }
        // HitTest reads this stored box, so a point is tested against what was drawn last.
        sprite.pos = at;
        sprite.size = size;
        sprite.Render();
    }
}

bool Character::HitTest(const math::Vec2& point) {
    if (biped)
        return biped->HitTest(point, 0.0f) != nullptr;
    if (!current)
        return false;
    for (auto& layerPtr : current->layers) {
        ui::UISprite& sprite = layerPtr->sprite;
        // The bounds test comes first, so a point outside the box never costs a mask.
        if (!sprite.HasImage() || !sprite.HitTestBounds(point, false))
            continue;
        // Masks are built on the first test that falls inside the bounds.
        if (!sprite.HasHitMask())
            sprite.BuildHitMask();
        math::Vec2 tested = point;
        bool hit = false;
        // In a box that starts at 0.2 and is 0.4 wide, a point at 0.3 is tested at 0.2 + 0.4 - 0.1
        // = 0.5.
        if (flipped) {
            // A flipped layer shows its picture mirrored inside its box; the mask is not.
            tested.x = sprite.pos.x + sprite.size.x - (point.x - sprite.pos.x);
            // The mask test needs the coordinates in order, so the mirrored pair is saved here and
            // put back afterwards, leaving the sprite as it was drawn.
            const float uv1 = sprite.uv1.x, uv2 = sprite.uv2.x;
            OrderTextureX(sprite);
            hit = sprite.HitTest(tested, false, 0.0f);
            sprite.uv1.x = uv1;
            sprite.uv2.x = uv2;
        } else {
            hit = sprite.HitTest(tested, false, 0.0f);
        }
        if (hit) {
            // The outline of the layer hit is a developer's aid; a player never sees it.
            GameApp* app = GameApp::Instance();
            if (app && app->IsCheatMode())
                dd::DebugDraw::Instance().AddBox2D(sprite.pos, sprite.pos + sprite.size, 0xFFFF0000u, false);
            return true;
        }
    }
    return false;
}

} // namespace cutscene

/*
 * Reads critter records from a table and drives room items from them. Init looks up the record
 * named by the extra text and builds either a biped or a sprite, and the other methods choose
 * their branch by whether the biped exists. Update animates the critter and, when it is moving,
 * sets its position on the line from pathStart to pathEnd. The owner must fill in both path ends
 * before movement begins.
 */
#include "hom/rooms/kinds/hom_critter_item.h"

#include <algorithm>
#include <utility>

#include "foundation/color.h"
#include "hom/data/hom_item_data.h"
#include "hom/rooms/hom_game_state.h"
#include "hom/rooms/hom_room.h"
#include "scene/biped.h"

CritterData& CritterData::Instance() {
    return hom::TableInstance<CritterData>();
}

void CritterData::ResetForTests() {
    hom::TableSlot<CritterData>().reset();
}

CritterData::CritterData() : HOMDataTable("infos/critter.lua", "Critter") {}

void CritterData::ReadRow(const hom::DataRow& row) {
    auto critter = std::make_unique<CritterInfo>();
    row.Text("Name", critter->Name);
    row.Flag("IsBiped", critter->IsBiped);
    row.Flag("MoveIdle", critter->MoveIdle);
    row.Flag("AlignPath", critter->AlignPath);
    row.Float("MoveTime", critter->MoveTime);
    row.Int("StartPoint", critter->StartPoint);
    row.Text("IdleAnim", critter->IdleAnim);
    row.Text("MoveAnim", critter->MoveAnim);
    row.Text("Movement", critter->Movement);
    row.Text("OnClick", critter->OnClick);
    // The key is a copy, so it stays valid whatever Store does with the record.
    const std::string name = critter->Name;
    Store(name, critter, row, "Name");
}

void CritterData::Dump(const CritterInfo& record, hom::RecordDump& dump) const {
    dump.Text("Name", record.Name);
    dump.Flag("IsBiped", record.IsBiped);
    dump.Text("IdleAnim", record.IdleAnim);
    dump.Number("MoveTime", record.MoveTime);
    dump.Flag("MoveIdle", record.MoveIdle);
    dump.Flag("AlignPath", record.AlignPath);
}

namespace hom {

HOMCritterItem::HOMCritterItem(HOMRoom* itemRoom) : HOMItem(itemRoom) {
    heading.Init(0.0f, 180.0f);
}

HOMCritterItem::~HOMCritterItem() = default;

void HOMCritterItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                          int height, int itemDepth, const std::string& itemExtra) {
    // The base runs first so that the size measured from the biped or sprite below is the one that
    // stays.
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (itemExtra.empty())
        return;
    info = CritterData::Instance().Find(itemExtra);
    // Without a record info stays null: Update then does only the base work, RenderImage draws
    // nothing and StartMoving refuses.
    if (!info) {
        LogWarning("Critter " + itemName + ": no record " + itemExtra + " in infos/critter.lua");
        return;
    }
    if (info->IsBiped) {
        biped = std::make_unique<bones::Biped>();
        biped->SetAnimation(info->IdleAnim, false);
        biped->LoadImages();
        math::Vec2 low;
        math::Vec2 high;
        if (biped->GetBounds(low, high))
            size = high - low;
        if (data && data->IsActive)
            biped->SetPixelHitTest(true, false);
    } else {
        sprite.Setup(itemExtra, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        // If the image is missing, the size from the base Init stays and no hit mask is built.
        if (sprite.HasImage()) {
            sprite.GetSize(size, 1.0f);
            // Without a mask a sprite critter could never be clicked.
            if (data)
                sprite.BuildHitMask();
        }
    }
    // A travel of no time would divide by zero: it is over at once.
    const float seconds = info->MoveTime > 0.0f ? info->MoveTime : 0.0f;
    travel = math::Counter(seconds);
}

void HOMCritterItem::Update(float dt) {
    HOMItem::Update(dt);
    if (!info)
        return;
    if (biped)
        biped->Tick(dt);
    else
        sprite.Update(dt);
    // Either StartMoving or the record's MoveIdle lets the travel clock run; otherwise the critter
    // animates where it stands.
    if (!moving && !info->MoveIdle)
        return;
    travel.Advance(dt);
    // Elapsed share of the travel: with duration 2 and 0.5 remaining, t is 0.75, so a path from
    // (0, 0) to (200, 40) gives (150, 30). Once time runs out t stays at 1 and the critter is held
    // at pathEnd on each update.
    const float t =
        travel.duration > 0.0f ? std::clamp(1.0f - travel.remaining / travel.duration, 0.0f, 1.0f) : 1.0f;
    position = pathStart + (pathEnd - pathStart) * t;
    if (info->AlignPath) {
        // The target is the direction of the whole path, and the tracker supplies the current
        // angle, so rotation follows heading.current and not the target itself.
        heading.SetTarget(math::AngleTo(pathStart, pathEnd));
        heading.Update(dt);
        rotation = heading.current;
    }
}

void HOMCritterItem::RenderImage(const math::Vec2& pos, const math::Vec2& offset, float zoom) {
    if (!info)
        return;
    if (biped) {
        // The biped is anchored at the middle of the box's top edge and uses the item's own
        // position, not the pos argument.
        biped->position = (position + math::Vec2(size.x * 0.5f, 0.0f) - offset) * zoom;
        biped->scale = zoom;
        biped->Render(math::Vec2(0.0f, 0.0f));
        return;
    }
    // Position and colour are put back after drawing, so the view offset and the item's tint do
    // not stay on the sprite. Size and rotation are written afresh on each draw.
    const math::Vec2 oldPos = sprite.pos;
    const uint32_t oldColour = sprite.color;
    sprite.size = size * zoom;
    sprite.rotation = rotation;
    sprite.color = math::PackColor(color.r, color.g, color.b, alpha * color.a);
    sprite.pos = (pos - offset) + sprite.size * 0.5f;
    sprite.RenderRotated();
    sprite.pos = oldPos;
    sprite.color = oldColour;
}

bool HOMCritterItem::HitTest(const math::Vec2& point) {
    if (!HOMItem::HitTest(point))
        return false;
    // A biped is tested with zero tolerance, while a sprite below gets the item's click tolerance.
    if (biped)
        return biped->HitTest(point, 0.0f) != nullptr;
    if (!room)
        return false;
    // The sprite is placed only while it draws: test it where the item is.
    const math::Vec2 p = HOMGameState::ToViewPosition(point, room->offset, room->zoom);
    // Hit tests can come between draws, so the position and size borrowed for the test are
    // restored before returning.
    const math::Vec2 oldPos = sprite.pos;
    const math::Vec2 oldSize = sprite.size;
    sprite.pos = position;
    sprite.size = size;
    const bool hit = sprite.HitTest(p, false, GetClickTolerance());
    sprite.pos = oldPos;
    sprite.size = oldSize;
    return hit;
}

bool HOMCritterItem::StartMoving() {
    if (!info)
        return false;
    // The first call starts the critter yet returns false; a second call returns true. The travel
    // clock is not rewound.
    return std::exchange(moving, true);
}

} // namespace hom

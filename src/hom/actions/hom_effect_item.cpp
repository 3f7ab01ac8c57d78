/*
 * Runs one effect inside a room item: Init or SetImage creates and starts it, Update ticks it, and
 * the two render methods place and draw it. The item can also watch another item of the room; when
 * that one disappears, is hidden or, while listening is on, is clicked, the effect is told to end.
 * The item marks itself removed only once the effect reports that it has finished.
 */
#include "hom/actions/hom_effect_item.h"

#include "foundation/log.h"
#include "hom/actions/hom_item_registry.h"
#include "hom/rooms/hom_room.h"

namespace hom {

HOMEffectItem::HOMEffectItem(HOMRoom* itemRoom, void* owner) : HOMItem(itemRoom), effectOwner(owner) {}

// The click event holds a raw pointer to this item, so the registration must go before the item
// does.
HOMEffectItem::~HOMEffectItem() {
    StopListening();
    effect.reset();
}

void HOMEffectItem::Init(const std::string& itemName, const std::string& imageName, int x, int y, int width,
                         int height, int itemDepth, const std::string& itemExtra) {
    HOMItem::Init(itemName, imageName, x, y, width, height, itemDepth, itemExtra);
    if (!extra.empty())
        SetImage(extra);
    else if (!image.empty())
        SetImage(image);
    else
        SetImage(name);
}

void HOMEffectItem::SetImage(const std::string& spec) {
    effect.reset();
    HOMEffect* made =
        HOMEffectManager::Instance().CreateEffect(spec, GetPos(false), size, false, depth, effectOwner);
    if (!made) {
        ELOG(MSG_WARNING) << "Unable to create item effect " << spec << " !!!";
        return;
    }
    effect.reset(made);
    effect->layer = depth;
    effect->Start();
}

void HOMEffectItem::Watch(HOMItem* item, bool follow) {
    watched = item;
    follows = item != nullptr && follow;
    released = false;
}

void HOMEffectItem::EndEffect() {
    if (effect)
        effect->End();
}

void HOMEffectItem::SetFinishCallback(FinishCallback callback, void* user) {
    finishCallback = callback;
    finishUser = user;
}

// The value is the listening item itself. Only a flag is set here; the next Update acts on it.
void HOMEffectItem::OnClicked(HOMItem* item, int64_t, intptr_t value) {
    auto* self = reinterpret_cast<HOMEffectItem*>(value);
    if (self && item && item == self->watched)
        self->released = true;
}

void HOMEffectItem::SetListening(bool on) {
    if (on == listening)
        return;
    if (!on) {
        StopListening();
        return;
    }
    HOMItemRegistry::Instance().OnItemClicked.Add(HOMItemRegistry::Event::KeyOf(this), &OnClicked,
                                                  reinterpret_cast<intptr_t>(this));
    listening = true;
}

void HOMEffectItem::StopListening() {
    if (!listening)
        return;
    HOMItemRegistry::Instance().OnItemClicked.Remove(HOMItemRegistry::Event::KeyOf(this));
    listening = false;
}

void HOMEffectItem::Update(float dt) {
    HOMItem::Update(dt);
    if (effect) {
        effect->Tick(dt);
        if (effect->IsFinished()) {
            StopListening();
            // The callback runs while the effect still exists and must not delete the item, whose
            // members are used right after.
            if (finishCallback)
                finishCallback(this, finishUser);
            effect->Stop();
            effect.reset();
            removed = true;
            StoreRecord();
            return;
        }
    }
    if (!watched || !room)
        return;
    HOMItem* found = nullptr;
    const auto& list = room->items;
    // The watched pointer is only compared until it turns up in the room's list, because the item
    // may have been deleted since.
    for (int i = list.Count(); i-- > 0;) {
        if (list[i] == watched) {
            found = watched;
            break;
        }
    }
    if (found && found->IsVisible() && !found->removed && !released) {
        if (follows) {
            position = found->position;
            size = found->size;
        }
        return;
    }
    StopListening();
    if (effect)
        effect->End();
    // Cleared so that this branch runs once for each watched item; the effect keeps ticking until
    // it finishes.
    watched = nullptr;
}

void HOMEffectItem::PrepareRender(const math::Vec2&, float) {
    if (!effect)
        return;
    effect->pos = GetPos(false);
    effect->size = size;
}

void HOMEffectItem::RenderImage(const math::Vec2& at, const math::Vec2& offset, float zoom) {
    if (!effect)
        return;
    // The effect's own position is put back afterwards, so that drawing it elsewhere does not move
    // it.
    const math::Vec2 kept = effect->pos;
    effect->pos = at;
    effect->Render(offset, zoom);
    effect->pos = kept;
}

} // namespace hom

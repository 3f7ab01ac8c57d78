#pragma once
// The critter item ("critter"): a small creature drawn as a biped or a sprite from a record of
// "infos/critter.lua". It animates in place, takes clicks as any item and, once its path is set and it is
// started (or its record moves it when idle), travels the path in a fixed time facing its way.
#include <memory>
#include <string>

#include "foundation/angles.h"
#include "foundation/counter.h"
#include "hom/data/hom_data_table.h"
#include "hom/rooms/hom_item.h"
#include "ui/ui_sprite.h"

namespace bones {
class Biped;
}

struct CritterInfo {
    std::string Name;
    bool IsBiped = false;
    std::string IdleAnim;
    std::string MoveAnim;
    float MoveTime = 1.0f;
    std::string Movement;
    int StartPoint = -1;
    std::string OnClick;
    bool MoveIdle = false;
    bool AlignPath = false;
};

class CritterData : public hom::HOMDataTable<CritterInfo> {
public:
    static CritterData& Instance();
    static void ResetForTests();

    CritterData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const CritterInfo& record, hom::RecordDump& dump) const override;
};

namespace hom {

class HOMCritterItem : public HOMItem {
public:
    explicit HOMCritterItem(HOMRoom* room);
    ~HOMCritterItem() override;

    void Init(const std::string& name, const std::string& image, int x, int y, int width, int height,
              int depth, const std::string& extra) override;
    void Update(float dt) override;
    void RenderImage(const math::Vec2& position, const math::Vec2& offset, float zoom) override;
    bool HitTest(const math::Vec2& point) override;
    // The framework's kind table knows critters by "critter"; the item itself reports no kind.
    std::string GetKindName() const override { return std::string(); }
    // The previous value of the moving flag; false for a critter without record.
    bool StartMoving();

    const CritterInfo* GetInfo() const { return info; }
    bones::Biped* GetBiped() const { return biped.get(); }
    bool IsMoving() const { return moving; }

    math::Vec2 pathStart;
    math::Vec2 pathEnd;

private:
    const CritterInfo* info = nullptr;
    std::unique_ptr<bones::Biped> biped;
    ui::UISprite sprite;
    bool moving = false;
    math::Counter travel;
    math::AngleTracker heading;
};

} // namespace hom

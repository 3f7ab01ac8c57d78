#pragma once
// Shared by the effect tests: the rooms fixture with an effects table and particle files the test
// writes, sprite entries without files, and a probe kind that notes its life and draws.
#include <memory>
#include <string>
#include <vector>

#include "cutscene/video_cache.h"
#include "foundation/random.h"
#include "hom/actions/hom_effect_kinds.h"
#include "hom/actions/hom_effects.h"
#include "hom/data/hom_scene_data.h"
#include "hom_rooms/rooms_test_support.h"
#include "scene/part2d.h"
#include "scene/part2d_cache.h"
#include "ui/sprite_set.h"
#include "ui/ui_test_support.h"

namespace effects_test {

// Notes "start:<arguments>", "stop:<arguments>", "render:<arguments>" and "delete:<arguments>".
class ProbeEffect : public hom::HOMEffect {
public:
    using HOMEffect::HOMEffect;
    ~ProbeEffect() override { Lines().push_back("delete:" + arguments); }
    void Start() override { Lines().push_back("start:" + arguments); }
    void Stop() override { Lines().push_back("stop:" + arguments); }
    void Render(const math::Vec2&, float) override { Lines().push_back("render:" + arguments); }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static hom::HOMEffect* Make(const EffectInfo* record) { return new ProbeEffect(record); }
};

class EffectsFixture : public rooms_test::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        ProbeEffect::Lines().clear();
        hom::HOMEffectManager::Factory().Register("probe", &ProbeEffect::Make, false);
        ui::SpriteSet::Instance().deferredLoading = true;
        for (const char* name : {"dot", "pic_f", "pic_a", "pic_b"})
            ui_test::AddEntry(name, 8, 8);
        util::Random::Instance().Seed(1234);
    }
    void TearDown() override {
        // Effects hand their systems and videos back before the caches go.
        hom::HOMEffectManager::ResetForTests();
        part2d::Part2DCache::ResetForTests();
        cutscene::VideoCache::ResetForTests();
        ui::SpriteSet::ResetForTests();
        EffectData::ResetForTests();
        RoomsFixture::TearDown();
    }
    // The effects table: the rows inside "Effects = { ... }".
    static void WriteEffects(const std::string& rows) {
        Write("infos/effects.lua", "Effects = {\n" + rows + "\n}\n");
        EffectData::ResetForTests();
    }
    static hom::HOMEffectManager& Manager() { return hom::HOMEffectManager::Instance(); }
};

} // namespace effects_test

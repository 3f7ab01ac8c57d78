#pragma once
// Room water: the named water styles of "infos/water.lua" and the controller that owns one rippling mesh
// for a room, draws the scene behind the water through it and makes waves.
#include <memory>
#include <string>

#include "foundation/counter.h"
#include "foundation/vec2.h"
#include "hom/data/hom_data_table.h"

namespace vfx {
class VFXWater;
}

struct WaterInfo {
    std::string Name;
    std::string Surface;
    int Width = 60;
    int Height = 60;
    // 0..255
    float Red = 127.5f;
    float Green = 127.5f;
    float Blue = 127.5f;
    float WaveTime = 0.25f;
    float WavePowerPressed = 100.0f;
    float WavePowerIdle = 10.0f;
    float IntervalMin = -1.0f;
    float IntervalMax = -1.0f;
    bool RandomWave = false;
};

class WaterData : public hom::HOMDataTable<WaterInfo> {
public:
    static constexpr const char* kFallback = "old_style";

    static WaterData& Instance();
    static void ResetForTests();

    WaterData();

protected:
    void ReadRow(const hom::DataRow& row) override;
    void Dump(const WaterInfo& record, hom::RecordDump& dump) const override;
};

namespace hom {

class HOMRoom;

class HOMWaterController {
public:
    // Cells along each side of the wave grid at most.
    static constexpr int kMaxGridSide = 256;

    // The style of that name, else "old_style"; with neither there is no water and nothing happens.
    HOMWaterController(HOMRoom* room, const std::string& name);
    virtual ~HOMWaterController();
    HOMWaterController(const HOMWaterController&) = delete;
    HOMWaterController& operator=(const HOMWaterController&) = delete;

    // True when the water's background began; the owner then draws the scene behind the water.
    virtual bool BeginCapture();
    virtual void EndCapture();
    virtual void Render(const math::Vec2& offset, float zoom);
    virtual void Update(float dt);
    // A wave at the point, unless (when asked) an item in front of the water covers it.
    void Splash(bool pressed, const math::Vec2& point, bool checkItems);
    // Seconds between two pointer splashes.
    float GetWaveTime() const;

    HOMRoom* room = nullptr;
    std::unique_ptr<vfx::VFXWater> water;
    const WaterInfo* info = nullptr;
    // Items of smaller depth lie in front of the water.
    int depth = 0;
    std::string name;
    math::Counter waveTimer{0.0f, 0.0f};
};

} // namespace hom

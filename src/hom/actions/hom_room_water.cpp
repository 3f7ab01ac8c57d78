/*
 * Reads the water styles into a table and runs one rippling mesh per controller from the style it
 * finds there. The controller looks its style up once, on construction, and keeps a pointer into
 * the table. The owner calls Update to move the mesh and start random waves, brackets the scene
 * behind the water with BeginCapture and EndCapture, then calls Render. Without a style there is
 * no mesh, and these calls do nothing.
 */
#include "hom/actions/hom_room_water.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/random.h"
#include "hom/rooms/hom_item.h"
#include "hom/rooms/hom_room.h"
#include "scene/vfx_water.h"

WaterData& WaterData::Instance() {
    return hom::TableInstance<WaterData>();
}

// Controllers keep the record pointer they got from Find, so none should still be in use when the
// table is dropped.
void WaterData::ResetForTests() {
    hom::TableSlot<WaterData>().reset();
}

WaterData::WaterData() : HOMDataTable("infos/water.lua", "Water") {}

namespace {
// Scales 0..1 to 0..255 and cuts off the rest: 0.5 gives 127.5, 1.2 gives 255 and -0.1 gives 0.
float ColourValue(float value) {
    return std::clamp(value * 255.0f, 0.0f, 255.0f);
}
} // namespace

void WaterData::ReadRow(const hom::DataRow& row) {
    auto water = std::make_unique<WaterInfo>();
    row.Text("Name", water->Name);
    row.Text("Surface", water->Surface);
    float red = 0.5f, green = 0.5f, blue = 0.5f;
    row.Float("ColorR", red);
    row.Float("ColorG", green);
    row.Float("ColorB", blue);
    water->Red = ColourValue(red);
    water->Green = ColourValue(green);
    water->Blue = ColourValue(blue);
    row.Float("WaveTime", water->WaveTime);
    row.Float("WavePowerPressed", water->WavePowerPressed);
    row.Float("WavePowerIdle", water->WavePowerIdle);
    row.Int("Width", water->Width);
    row.Int("Height", water->Height);
    row.Float("IntervalMin", water->IntervalMin);
    row.Float("IntervalMax", water->IntervalMax);
    row.Flag("RandomWave", water->RandomWave);
    // Only a negative minimum with a still smaller maximum switches random waves off: -1 with -2
    // does, the default pair of -1 and -1 does not.
    if (water->IntervalMin < 0.0f && water->IntervalMax < water->IntervalMin)
        water->RandomWave = false;
    // The key is a separate copy, so it stays valid even if Store takes the record over.
    const std::string name = water->Name;
    Store(name, water, row, "Name");
}

// RandomWave is shown as ReadRow left it, after the interval test, and so can differ from the
// table's text.
void WaterData::Dump(const WaterInfo& record, hom::RecordDump& dump) const {
    dump.Text("Name", record.Name);
    dump.Text("Surface", record.Surface);
    dump.Number("Width", record.Width);
    dump.Number("Height", record.Height);
    dump.Number("WaveTime", record.WaveTime);
    dump.Number("RandomWave", record.RandomWave ? 1 : 0);
}

namespace hom {

HOMWaterController::HOMWaterController(HOMRoom* waterRoom, const std::string& waterName)
    : room(waterRoom), name(waterName) {
    WaterData& table = WaterData::Instance();
    info = table.Find(name);
    if (!info)
        info = table.Find(WaterData::kFallback);
    if (!info)
        return;
    water = std::make_unique<vfx::VFXWater>(math::Vec2(0.0f, 0.0f), math::Vec2(1.1f, 1.1f));
    // The mesh indexes its vertices in 16 bits, and a huge grid would only exhaust memory.
    const int columns = std::min(info->Width, kMaxGridSide);
    // Each side is cut on its own, so 300 x 60 becomes 256 x 60.
    const int rows = std::min(info->Height, kMaxGridSide);
    if (columns != info->Width || rows != info->Height)
        ELOG(MSG_WARNING) << "Water " << info->Name << ": a grid of " << info->Width << " x " << info->Height
                          << " cells is cut to " << columns << " x " << rows;
    water->Create(columns, rows, info->Surface);
    water->baseRed = info->Red;
    water->baseGreen = info->Green;
    water->baseBlue = info->Blue;
    // The first random wave also waits for a drawn interval, so it does not come with the room's
    // first tick.
    if (info->RandomWave)
        waveTimer.duration = waveTimer.remaining =
            util::Random::Instance().Float(info->IntervalMin, info->IntervalMax);
}

HOMWaterController::~HOMWaterController() = default;

bool HOMWaterController::BeginCapture() {
    return water && water->UpdateCache(math::Vec2(0.0f, 0.0f));
}

void HOMWaterController::EndCapture() {
    if (water)
        water->EndCache();
}

void HOMWaterController::Render(const math::Vec2& offset, float zoom) {
    if (water)
        water->Render(offset, zoom);
}

// The mesh moves on every call, but random waves also need a room to supply the bounds. The timer
// is drawn anew even when an item in front swallows the splash.
void HOMWaterController::Update(float dt) {
    if (!water)
        return;
    water->Tick(dt, math::Vec2(0.0f, 0.0f));
    if (!info || !info->RandomWave || !room)
        return;
    waveTimer.Advance(dt);
    if (waveTimer.remaining >= 0.0f)
        return;
    math::Vec2 low;
    math::Vec2 high;
    room->GetBounds(low, high);
    Splash(false, util::Random::Instance().Vec2InBox(low, high), true);
    waveTimer.duration = waveTimer.remaining =
        util::Random::Instance().Float(info->IntervalMin, info->IntervalMax);
}

void HOMWaterController::Splash(bool pressed, const math::Vec2& point, bool checkItems) {
    if (!water || !info)
        return;
    // Only the first item hit is compared. With the water at depth 5, an item at 4 blocks the wave
    // and one at 5 does not.
    if (room && checkItems)
        if (const HOMItem* front = room->items.FindFirstHit(point, -1))
            if (front->depth < depth)
                return;
    const float power = pressed ? info->WavePowerPressed : info->WavePowerIdle;
    // An infinite or NaN value is stopped here, before it can enter the wave grid and spread from
    // there.
    if (!std::isfinite(power) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    water->Disturb(point, power);
}

// Without a style the result equals the default WaveTime in WaterInfo.
float HOMWaterController::GetWaveTime() const {
    return info ? info->WaveTime : 0.25f;
}

} // namespace hom

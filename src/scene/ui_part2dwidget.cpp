/*
 * Runs a particle system that follows the widget and spawns inside its rectangle. Tick moves the
 * system, spawns what each group owes and then advances the simulation. The system is drawn by
 * either Render or RenderOverlay, chosen by forceOnTop, and both passes use DrawSystem. Without a
 * loaded system the widget still ticks and draws its children.
 */
#include "scene/ui_part2dwidget.h"

#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/scripthelper.h"
#include "foundation/write_lua.h"
#include "scene/part2d.h"
#include "ui/ui_manager.h"

namespace ui {

UI_WIDGET_KIND("part2d", UIPart2DWidget);

UIPart2DWidget::UIPart2DWidget(UIWidget* owner, const std::string& widgetName) : UIWidget(owner, widgetName) {
    type = kTypePart2D;
}

UIPart2DWidget::~UIPart2DWidget() = default;

// Naming the file already loaded keeps the running system and its particles. Another name destroys
// the old system first, and an empty one leaves the widget without any.
void UIPart2DWidget::SetParticleSystem(const std::string& file) {
    if (system && system->GetName() == file) {
        ELOG(MSG_WARNING) << "Trying to re-set the file. Reset instead?";
        return;
    }
    system.reset();
    if (file.empty())
        return;
    system = std::make_unique<part2d::ParticleSystem>();
    system->Load(file);
}

bool UIPart2DWidget::Load(const script::LuaObject& table) {
    UIWidget::Load(table);
    std::string file;
    script::GetString(file, table, "Partsys", "");
    SetParticleSystem(file);
    forceOnTop = script::GetBool(table, "ForceOnTop", false);
    return true;
}

bool UIPart2DWidget::SaveExtra(script::WriteLua& w) {
    if (!system)
        return true;
    w.WriteString("Partsys", system->GetName());
    w.WriteInt("ForceOnTop", forceOnTop ? 1 : 0);
    return true;
}

// The base result is ignored, so particles keep moving whatever it returns.
bool UIPart2DWidget::Tick(float dt) {
    UIWidget::Tick(dt);
    if (!system)
        return true;
    system->position = pos;
    util::Random& random = util::Random::Instance();
    for (int i = 0; i < system->GetGroupCount(); ++i) {
        part2d::ParticleGroup* group = system->GetGroup(i);
        int spawned = 0;
        // The elapsed time is handed over once; the further calls pass 0 and only collect
        // emissions still due from it. Passing dt again would count the same time repeatedly.
        for (bool due = group->ConsumeEmission(dt); due && spawned < kMaxSpawnsPerTick;
             due = group->ConsumeEmission(0.0f), ++spawned)
            group->Spawn(random.Vec2InBox(pos, pos + size));
    }
    // Updating after spawning means that new particles are advanced in the same tick.
    system->Update(dt);
    return true;
}

void UIPart2DWidget::DrawSystem() {
    if (system && manager->camera)
        system->Render(math::Vec2(0.0f, 0.0f), 1.0f, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

// Replaces the base drawing, so it checks visibility and counts the widget itself. The system is
// drawn before the children, which then appear over it.
bool UIPart2DWidget::Render(bool) {
    if (!visible || !enabled)
        return false;
    if (!forceOnTop)
        DrawSystem();
    ++manager->widgetsDrawn;
    for (const auto& e : Entries())
        e.item->Render(false);
    return true;
}

void UIPart2DWidget::RenderOverlay() {
    if (forceOnTop && visible && enabled)
        DrawSystem();
    UIWidget::RenderOverlay();
}

std::unique_ptr<UIWidget> UIPart2DWidget::Clone() {
    auto copy = std::make_unique<UIPart2DWidget>(parent, NextCloneName());
    CopyInto(*copy);
    return copy;
}

} // namespace ui

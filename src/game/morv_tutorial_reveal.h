#pragma once
// The play screen's parts that the tutorial brings in step by step: the inventory bar at level 1. Until
// its level is reached the bar is greyed out and takes no clicks; everything else, the hint button
// included, is there from the start.
namespace ui {
class UIWidget;
}

constexpr int kRevealInventoryBar = 1;

// Makes the reveal list the play screen's parts (none without a screen); a list made for an earlier
// screen is dropped first.
void RegisterTutorialReveal(ui::UIWidget* gameScreen);

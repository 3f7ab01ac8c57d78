-- Transitions between two rooms, found under the name of the room left followed by the room entered.
Transitions = {
    { RoomFrom = "rm001", RoomTo = "rm002", CustomTransitionName = "slide_left", Sound = "door_open",
      Duration = 0.8, SpeedUp = 1.5 },
    { RoomFrom = "rm002", RoomTo = "rm001", CustomTransitionName = "slide_right", IntermediateSprite = "ui_blur" },
}

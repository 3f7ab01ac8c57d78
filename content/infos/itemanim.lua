-- Speeds of the mini-game item animations.
ItemAnim = {
    { Name = "ho_fly", RandomMoveSpeed = 0.2, MoveToFoundSlotSpeed = 1.5, RotationSpeed = 180 },
}

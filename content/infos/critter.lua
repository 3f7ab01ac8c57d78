-- Small creatures of the rooms: a sprite or a biped, its animations and how it travels.
Critter = {
    { Name = "mouse", IsBiped = false, MoveTime = 3.0, Movement = "rails", StartPoint = 1, AlignPath = false },
}

-- lp32, the tangram: a board of four by three cells in the middle of the desk and four L-shaped pieces of
-- three cells, each where it belongs (the game scatters and turns them on the layout's waypoints).
Tangram = {
   Grid = "tangram/lp32_grid.lua",
   Layout = {
      Pos = { 0.5, 0.5 },
      Elements = {
         { Pos = { -0.09375, -0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.03125, -0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, -0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.09375, -0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.09375, 0 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.03125, 0 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, 0 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.09375, 0 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.09375, 0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.03125, 0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, 0.0833333 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.09375, 0.0833333 }, Rotation = 0, Idx = 0 },
      },
   },
   Pieces = {
      { Pos = { 0.4375, 0.4583333 }, Elements = {
         { Pos = { -0.03125, -0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, -0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.03125, 0.0416667 }, Rotation = 0, Idx = 0 },
      } },
      { Pos = { 0.4375, 0.5416667 }, Elements = {
         { Pos = { 0.03125, -0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.03125, 0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, 0.0416667 }, Rotation = 0, Idx = 0 },
      } },
      { Pos = { 0.5625, 0.4583333 }, Elements = {
         { Pos = { -0.03125, -0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, -0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, 0.0416667 }, Rotation = 0, Idx = 0 },
      } },
      { Pos = { 0.5625, 0.5416667 }, Elements = {
         { Pos = { -0.03125, -0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { -0.03125, 0.0416667 }, Rotation = 0, Idx = 0 },
         { Pos = { 0.03125, 0.0416667 }, Rotation = 0, Idx = 0 },
      } },
   },
}

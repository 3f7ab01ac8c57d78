-- The grid of lp32: one square cell of 64 pixels, repeated every cell across and down; the pieces turn in
-- quarter turns and a square looks the same after each.
TangramGrid = {
   RotationCount = 4,
   ElementBases = {
      { Image = "tangram/cell.png", RotationCount = 1 },
   },
   Elements = {
      { ElementBase = 0, Rotation = 0, Pos = { 0.40625, 0.4166667 },
        Displacements = { { x = 0.0625, y = 0 }, { x = 0, y = 0.0833333 } } },
   },
}

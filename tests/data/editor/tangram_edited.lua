Tangram = 
{ 
   Grid = "tangram/lp32_grid.lua",
   Layout = 
   { 
      Image = "",
      Pos = { 0.437500, 0.458333 },
      SpriteOffset = { 0.062500, 0.041667 },
      Elements = 
      { 
         { 
            Pos = { -0.031250, -0.041667 },
            Rotation = 0,
            Idx = 0,
         }, 
         { 
            Pos = { 0.031250, -0.041667 },
            Rotation = 0,
            Idx = 0,
         }, 
         { 
            Pos = { -0.031250, 0.041667 },
            Rotation = 0,
            Idx = 0,
         }, 
      }, 
   }, 
   Pieces = 
   { 
      { 
         Image = "",
         Pos = { 0.437500, 0.416667 },
         SpriteOffset = { 0.000000, 0.000000 },
         Elements = 
         { 
            { 
               Pos = { -0.031250, 0.000000 },
               Rotation = 0,
               Idx = 0,
            }, 
            { 
               Pos = { 0.031250, 0.000000 },
               Rotation = 0,
               Idx = 0,
            }, 
         }, 
      }, 
      { 
         Image = "",
         Pos = { 0.406250, 0.500000 },
         SpriteOffset = { 0.000000, 0.000000 },
         Elements = 
         { 
            { 
               Pos = { 0.000000, 0.000000 },
               Rotation = 0,
               Idx = 0,
            }, 
         }, 
      }, 
   }, 
}


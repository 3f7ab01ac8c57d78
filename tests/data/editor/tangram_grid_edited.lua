TangramGrid = 
{ 
   RotationCount = 4,
   ElementBases = 
   { 
      { 
         Image = "tangram/cell.png",
         RotationCount = 2,
      }, 
   }, 
   Elements = 
   { 
      { 
         ElementBase = 0,
         Rotation = 0,
         Pos = { 0.406250, 0.416667 },
         Displacements = 
         { 
            { 
               x = 0.062500,
               y = 0.000000,
            }, 
            { 
               x = 0.000000,
               y = 0.083333,
            }, 
            { 
               x = 0.187500,
               y = 0.000000,
            }, 
         }, 
      }, 
   }, 
}


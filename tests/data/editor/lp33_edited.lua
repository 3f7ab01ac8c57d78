TableTop = 
{ 
   Width = 27,
   Height = 15,
   Background = "",
   Layers = 
   { 
      { 
         LayerID = 0,
         Tiles = 
         { 
            { 
               X = 6,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 8,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 10,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 12,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 14,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 16,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 18,
               Y = 7,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 22,
               Y = 7,
               Name = "card",
               Value = 1,
            }, 
         }, 
      }, 
      { 
         LayerID = 1,
         Tiles = 
         { 
            { 
               X = 7,
               Y = 6,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 9,
               Y = 6,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 15,
               Y = 6,
               Name = "card",
               Value = 0,
            }, 
            { 
               X = 17,
               Y = 6,
               Name = "card",
               Value = 0,
            }, 
         }, 
      }, 
      { 
         LayerID = 2,
         Tiles = 
         { 
            { 
               X = 8,
               Y = 5,
               Name = "card",
               Value = 0,
            }, 
         }, 
      }, 
      { 
         LayerID = 3,
         Tiles = 
         { 
            { 
               X = 8,
               Y = 4,
               Name = "card",
               Value = 1,
            }, 
         }, 
      }, 
   }, 
}


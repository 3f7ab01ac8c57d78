-- lp33's card table: two small peaks on three layers. Half-cells are 36 x 48 pixels (cards 72 x 96);
-- a card of the layer above, one half-cell up and to the side, covers the cards under it.
TableTop = {
   Width = 27,
   Height = 15,
   Background = "",
   Layers = {
      {
         LayerID = 0,
         Tiles = {
            { X = 6, Y = 7, Name = "card", Value = 0 },
            { X = 8, Y = 7, Name = "card", Value = 0 },
            { X = 10, Y = 7, Name = "card", Value = 0 },
            { X = 12, Y = 7, Name = "card", Value = 0 },
            { X = 14, Y = 7, Name = "card", Value = 0 },
            { X = 16, Y = 7, Name = "card", Value = 0 },
            { X = 18, Y = 7, Name = "card", Value = 0 },
         },
      },
      {
         LayerID = 1,
         Tiles = {
            { X = 7, Y = 6, Name = "card", Value = 0 },
            { X = 9, Y = 6, Name = "card", Value = 0 },
            { X = 15, Y = 6, Name = "card", Value = 0 },
            { X = 17, Y = 6, Name = "card", Value = 0 },
         },
      },
      {
         LayerID = 2,
         Tiles = {
            { X = 8, Y = 5, Name = "card", Value = 0 },
            { X = 16, Y = 5, Name = "card", Value = 0 },
         },
      },
   },
}

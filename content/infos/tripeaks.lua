-- The card tables: a layout (board file under levels/), its card pictures and where the piles and the
-- deck lie (columns and rows in half-cells, counted as each key says). The piles and the deck stay
-- above the bottom bar of the game screen, which takes the clicks under it.
Tripeaks = {
    { Name = "lp33", Round = 1, File = "levels/lp33.lua", BGScene = "lp33/felt.png", Layer = 10, DeckC = 1,
      PileC = 2, CardBack = "card_back", CardFace = "card_face_",
      CardShadow = "card_shadow", CardSelection = "card_select", ShadowX = 4,
      ShadowY = 4, DeckOffsetX = 4, DeckOffsetY = 5, PileOffsetX = 9, PileOffsetY = 5, PileSpacing = 1 },
}

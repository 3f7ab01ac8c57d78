Items = {
  { Name = "Key", Pos = { 0.1, 0.2 }, Color = { 1, 1, 1, 1 } },
}

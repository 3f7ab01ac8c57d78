-- Recipes: up to five ingredients (Item1 .. Item5; "lens[1-3]" stands for lens001 .. lens003), the result
-- and the actions of success and undo.
Recipe = {
    { Name = "lamp_ready", Item1 = "lens[1-3]", Item2 = "oiled_wick", Result = "lamp_lit",
      ResultAction = "lamp_light", ResultTarget = "rm003_lamp", UndoAction = "lamp_unlight",
      UndoTarget = "rm003_lamp" },
    { Name = "teapot", Item1 = "kettle", Item2 = "caddy", Item3 = "milkjug", Item4 = "sugar", Result = "flask" },
    { Name = "teapot", Item1 = "kettle", Item2 = "caddy", Result = "weak_tea" },
}

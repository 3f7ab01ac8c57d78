-- The pages of the in-game help, shown in file order and found by their Title.
Help = {
    { Title = "HELP_MOVING", Text = "HELP_MOVING_TXT", Image = "help_moving" },
    { Title = "HELP_ITEMS", Text = "HELP_ITEMS_TXT", Image = "help_items" },
    { Title = "HELP_HINTS", Text = "HELP_HINTS_TXT", Image = "help_hints" },
}

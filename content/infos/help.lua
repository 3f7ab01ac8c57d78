-- The pages of the in-game help, shown in file order and found by their Title.
Help = {
    { Title = "HELP_MOVING", Text = "HELP_MOVING_TXT", Image = "help/help_moving.png" },
    { Title = "HELP_ITEMS", Text = "HELP_ITEMS_TXT", Image = "help/help_items.png" },
    { Title = "HELP_HINTS", Text = "HELP_HINTS_TXT", Image = "help/help_hints.png" },
}

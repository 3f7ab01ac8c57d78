-- The inventory's sprite set: the bar's slot frame and arrows, and each item's small (bar) and large
-- (cursor) icon, "icon_" + item + "_sm" and "_lg".
Sprites = {
    { Name = "inv_slot_bg", ImageFile = "icons/inv_slot_bg.png", SpriteC = 1 },
    { Name = "inv_arrow_left", ImageFile = "icons/inv_arrow_left.png", SpriteC = 1 },
    { Name = "inv_arrow_right", ImageFile = "icons/inv_arrow_right.png", SpriteC = 1 },
    { Name = "icon_gear_sm", ImageFile = "icons/icon_gear_sm.png", SpriteC = 1 },
    { Name = "icon_gear_lg", ImageFile = "icons/icon_gear_lg.png", SpriteC = 1 },
    { Name = "icon_wrench_sm", ImageFile = "icons/icon_wrench_sm.png", SpriteC = 1 },
    { Name = "icon_wrench_lg", ImageFile = "icons/icon_wrench_lg.png", SpriteC = 1 },
    { Name = "icon_brasskey_sm", ImageFile = "icons/icon_brasskey_sm.png", SpriteC = 1 },
    { Name = "icon_brasskey_lg", ImageFile = "icons/icon_brasskey_lg.png", SpriteC = 1 },
    { Name = "icon_fuse_sm", ImageFile = "icons/icon_fuse_sm.png", SpriteC = 1 },
    { Name = "icon_fuse_lg", ImageFile = "icons/icon_fuse_lg.png", SpriteC = 1 },
    -- The drawer's picture row (ho001b).
    { Name = "icon_ho001b_whistle_sm", ImageFile = "icons/icon_ho001b_whistle_sm.png", SpriteC = 1 },
    { Name = "icon_ho001b_watch_sm", ImageFile = "icons/icon_ho001b_watch_sm.png", SpriteC = 1 },
    { Name = "icon_ho001b_button_sm", ImageFile = "icons/icon_ho001b_button_sm.png", SpriteC = 1 },
    { Name = "icon_ho001b_pennib_sm", ImageFile = "icons/icon_ho001b_pennib_sm.png", SpriteC = 1 },
    { Name = "icon_ho001b_thimble_sm", ImageFile = "icons/icon_ho001b_thimble_sm.png", SpriteC = 1 },
    -- The swap puzzles' rotate button: off, mouse over, pressed.
    { Name = "icon_rotate_off", ImageFile = "icons/icon_rotate_off.png", SpriteC = 1 },
    { Name = "icon_rotate_over", ImageFile = "icons/icon_rotate_over.png", SpriteC = 1 },
    { Name = "icon_rotate_click", ImageFile = "icons/icon_rotate_click.png", SpriteC = 1 },
}

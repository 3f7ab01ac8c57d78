-- The sample game's sound bank. Entries with one Name are takes of one sound; a play picks one.
-- SoundBias is the take's volume (0.1 to 1); PitchRandMin/Max give a random rate factor.
SoundBank = {
    { Name = "click", Filename = "sounds/click1.wav", SoundBias = 0.8, PitchRandMin = 0.95, PitchRandMax = 1.05 },
    { Name = "click", Filename = "sounds/click2.wav", SoundBias = 0.8, PitchRandMin = 0.95, PitchRandMax = 1.05 },
    { Name = "pickup", Filename = "sounds/pickup.wav" },
    { Name = "found", Filename = "sounds/found.wav" },
    { Name = "wrong", Filename = "sounds/wrong.wav", SoundBias = 0.6 },
    { Name = "wind", Filename = "sounds/wind.wav", SoundBias = 0.5 },
    -- The engine's own interface sounds: leaving a screen, moving between and pressing popup buttons.
    { Name = "screen_transition", Filename = "sounds/transition.wav", SoundBias = 0.7 },
    { Name = "button_rollover", Filename = "sounds/click2.wav", SoundBias = 0.4 },
    { Name = "button_press", Filename = "sounds/click1.wav" },
    -- Widgets: the hover sound and the text box's typing sound.
    { Name = "button_over", Filename = "sounds/click2.wav", SoundBias = 0.3 },
    { Name = "textbox_new_text", Filename = "sounds/click1.wav", SoundBias = 0.3 },
    -- The first rooms' ambience: random one-shots, footsteps and the loops.
    { Name = "thunder_far", Filename = "sounds/thunder_far.wav", SoundBias = 0.7 },
    { Name = "cat_meow", Filename = "sounds/cat_meow.wav", SoundBias = 0.8 },
    { Name = "owl", Filename = "sounds/owl.wav", SoundBias = 0.5, PitchRandMin = 0.9, PitchRandMax = 1.1 },
    { Name = "step_platform", Filename = "sounds/step_platform.wav", PitchRandMin = 0.9, PitchRandMax = 1.1 },
    { Name = "step_wood", Filename = "sounds/step_wood.wav", PitchRandMin = 0.9, PitchRandMax = 1.1 },
    { Name = "creak", Filename = "sounds/creak.wav", SoundBias = 0.6 },
    { Name = "rain_loop", Filename = "sounds/rain_loop.wav", SoundBias = 0.5 },
    { Name = "clock_tick", Filename = "sounds/clock_tick.wav", SoundBias = 0.5 },
    -- Item and room event sounds (infos/sounds.lua) and the loops items hold while shown.
    { Name = "pickup_cloth", Filename = "sounds/pickup_cloth.wav" },
    { Name = "umbrella_swing", Filename = "sounds/umbrella_swing.wav", SoundBias = 0.7 },
    { Name = "drop_soft", Filename = "sounds/drop_soft.wav" },
    { Name = "tick_soft", Filename = "sounds/click2.wav", SoundBias = 0.25 },
    { Name = "gear_clank", Filename = "sounds/gear_clank.wav", PitchRandMin = 0.95, PitchRandMax = 1.05 },
    { Name = "switch_click", Filename = "sounds/click1.wav" },
    { Name = "glass_clink", Filename = "sounds/glass_clink.wav" },
    { Name = "door_open", Filename = "sounds/door.wav", SoundBias = 0.7 },
    { Name = "door_close", Filename = "sounds/door.wav", SoundBias = 0.7, PitchRandMin = 0.8, PitchRandMax = 0.85 },
    { Name = "bell_plate", Filename = "sounds/glass_clink.wav", PitchRandMin = 0.7, PitchRandMax = 1.3 },
    { Name = "glint", Filename = "sounds/glass_clink.wav", SoundBias = 0.4 },
    { Name = "hint_appear", Filename = "sounds/glass_clink.wav", SoundBias = 0.6 },
    -- The hint button's meter is full again.
    { Name = "hint_available", Filename = "sounds/hint_available.wav", SoundBias = 0.7 },
    -- A journal page turns.
    { Name = "journal_page_flip", Filename = "sounds/page_flip.wav", SoundBias = 0.6 },
    { Name = "ho_penalty", Filename = "sounds/error.wav" },
    { Name = "hum_loop", Filename = "sounds/hum_loop.wav", SoundBias = 0.4 },
}

-- The music manager's names: music tracks and stings (played from music/<Name>.ogg) and which of the
-- sound bank's sounds are loops. Set names the sound sets a track or sting belongs to (",/;|" between).
SoundMap = {
    { Name = "theme_main", Type = "music", Set = "menu" },
    { Name = "theme_night", Type = "music", Set = "platform; signalbox" },
    { Name = "theme", Type = "music", Set = "signalbox" },
    { Name = "sting_chapter_change", Type = "sting", Set = "menu" },
    { Name = "sting_minigame_win", Type = "sting" },
    { Name = "sting_hint", Type = "sting", Set = "signalbox" },
    { Name = "sting", Type = "sting" },
    -- The rooms' ambient loops and the loops items hold while they are shown.
    { Name = "rain_loop", Type = "loop" },
    { Name = "clock_tick", Type = "loop" },
    { Name = "wind", Type = "loop" },
    { Name = "hum_loop", Type = "loop" },
}

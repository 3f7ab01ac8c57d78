SoundBank = { { Name = "click" }, { Name = "rain_loop" }, { Name = "rain_loop" }, { Name = "hum" } }
--8<--
SoundMap = {
    { Name = "theme_main", Type = "music", Set = "menu" },
    { Name = "theme_night", Type = "music", Set = "platform; signalbox|menu" },
    { Name = "sting_hint", Type = "sting", Set = "signalbox" },
    { Name = "rain_loop", Type = "loop" },
    { Name = "fog", Type = "loop" },
    { Name = "odd", Type = "jingle" },
}

-- Named visual effects: the effect kind (Type) with its file, the items it acts on and its timing.
Effects = {
    { Name = "vfx_glint", Type = "part", File = "effects/vfx_glint.p2d", Duration = 1.0 },
    { Name = "vfx_hint_circle", Type = "hint", File = "effects/vfx_hint_circle.p2d", Duration = 3.0, OffsetY = -0.02 },
    -- The platform mirror shatters: a burst of glass sparks over it.
    { Name = "ifx_mirror_break", Type = "part_trigger", File = "effects/sparks.p2d",
      Items = "rm001_it006_mirror; rm001_codecard", Duration = 0.8, OffsetX = 0.01 },
    -- The hint button's ring over the hinted item.
    { Name = "vfx_hint", Type = "hint", File = "effects/vfx_hint_circle.p2d", Duration = 3.0 },
    -- One of each other kind.
    { Name = "vfx_sparks", Type = "part_trigger", File = "effects/sparks.p2d" },
    { Name = "vfx_twinkle", Type = "part_point", File = "effects/sparkle.p2d", Duration = 2.0 },
    { Name = "vfx_spinner", Type = "sprite", File = "spinner_tall", Items = "loading_spinner", Duration = 0 },
    { Name = "vfx_clip", Type = "video", File = "effects/vfx_clip.avi" },
    { Name = "vfx_rim_burst", Type = "edge_trigger", File = "effects/edge_rim.p2d" },
    { Name = "vfx_rim", Type = "edge_part", File = "effects/edge_rim.p2d", Duration = 2.0 },
    { Name = "vfx_found_text", Type = "text", File = "text", Duration = 1.5, OffsetY = -20 },
}

-- Named visual effects: the effect kind (Type) with its file, the items it acts on and its timing.
Effects = {
    { Name = "vfx_glint", Type = "particle", File = "effects/vfx_glint.p2d", Duration = 1.0 },
    { Name = "vfx_hint_circle", Type = "particle", File = "effects/vfx_hint_circle.p2d", OffsetY = -0.02 },
    { Name = "ifx_mirror_break", Type = "item_break", Items = "rm001_it006_mirror; rm001_codecard",
      Duration = 0.8, OffsetX = 0.01 },
}

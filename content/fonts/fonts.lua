-- The fonts of every language. A language entry lists its fonts in order, or maps to another
-- language with MapTo. A font is a bitmap font (Bitmap = its font file) or a TrueType face (Face,
-- Height, Width, Weight, Border, HasDropShadow, Color, LinePreOffset); Highlight is the colour of
-- text between two highlight markers.
FONTS = {
    english = {
        { Name = "title", Face = "DejaVu Sans", Height = 30, Weight = 700, Border = true, HasDropShadow = true },
        { Name = "button", Face = "DejaVu Sans", Height = 20, Weight = 600, Color = { 1, 0.95, 0.85, 1 } },
        { Name = "text", Face = "Liberation Serif", Height = 18, Highlight = { 1, 0.8, 0.2, 1 } },
        { Name = "console", Face = "DejaVu Sans Mono", Height = 14 },
        { Name = "story", Bitmap = "fonts/storytext.lua", Highlight = { 1, 0.8, 0.2, 1 } },
    },
    french = { MapTo = "english" },
    default = { MapTo = "english" },
}

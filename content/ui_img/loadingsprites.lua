-- Sprites of the loading screen.
Sprites = {}

-- The game loads this sprite set at start-up; its pictures come with the content that uses them.
Sprites = {
}

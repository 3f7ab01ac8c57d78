-- LÖVE's settings for the particle comparison: a 1024 x 1024 window without vsync and without sound.
function love.conf(t)
    t.window.title = "particles (LOVE)"
    t.window.width = 1024
    t.window.height = 1024
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end

-- The LÖVE side of the particle comparison (bench_particles runs it, with the same figures): COUNT live
-- particles of a 32 x 32 soft dot growing from 6 to 24 pixels over a life of 2 to 4 seconds, born over a
-- 960 x 704 area at 10 to 90 pixels a second in any direction, a gravity of 40 pixels a second squared,
-- colours ramping to transparent, additive, updated with a fixed step of 1/60 s and drawn every frame.
-- Births fill the pool within the shortest life. After the warm-up it prints the process CPU time, the
-- drawing thread's CPU time and the wall-clock time per frame.
-- With "turned" each dot is turned along its motion, as the engine's are.
-- Only the last DRAWN frames of the warm-up are drawn, as on the engine's side.
--   love bench/love_particles COUNT [WARMUP MEASURED DRAWN [turned]]
local count, warmup, measured, drawn = 20000, 270, 120, 20
local system

-- The calling thread's CPU seconds (the software renderer rasterises on threads of its own).
local ffi = require("ffi")
ffi.cdef([[
typedef struct { long tv_sec; long tv_nsec; } bench_timespec;
int clock_gettime(int clock, bench_timespec* ts);
]])
local threadClock = ffi.new("bench_timespec")
local function threadSeconds()
    ffi.C.clock_gettime(3, threadClock) -- CLOCK_THREAD_CPUTIME_ID
    return tonumber(threadClock.tv_sec) + tonumber(threadClock.tv_nsec) * 1e-9
end

local function dotImage()
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y)
        local dx, dy = (x + 0.5 - 16) / 16, (y + 0.5 - 16) / 16
        local edge = math.max(0, 1 - math.sqrt(dx * dx + dy * dy))
        return 1, 1, 1, edge * edge
    end)
    return love.graphics.newImage(data)
end

function love.load(args)
    count = tonumber(args[1]) or count
    warmup = tonumber(args[2]) or warmup
    measured = tonumber(args[3]) or measured
    drawn = tonumber(args[4]) or drawn
    system = love.graphics.newParticleSystem(dotImage(), count)
    system:setParticleLifetime(2, 4)
    system:setEmissionRate(count / 2)
    system:setEmitterLifetime(-1)
    system:setEmissionArea("uniform", 480, 352)
    system:setPosition(512, 512)
    system:setSpeed(10, 90)
    system:setDirection(0)
    system:setSpread(2 * math.pi)
    system:setLinearAcceleration(0, 40, 0, 40)
    system:setSizes(6 / 32, 24 / 32)
    -- The engine's ramp of three colours spends a third of the life between each two and the last third on
    -- the last.
    system:setColors(1, 0.9, 0.7, 1, 1, 0.55, 0.2, 0.7, 0.8, 0.2, 0.1, 0, 0.8, 0.2, 0.1, 0)
    system:setRelativeRotation(args[5] == "turned")
end

function love.run()
    love.load(love.arg.parseGameArguments(arg), arg)
    local frames, started, threadStarted, wallStarted = 0, 0, 0, 0
    local dt = 1 / 60
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then
                return 0
            end
        end
        system:update(dt)
        love.graphics.origin()
        love.graphics.clear(0.1, 0.1, 0.1)
        love.graphics.setBlendMode("add")
        if frames >= warmup - drawn then
            love.graphics.draw(system)
        end
        love.graphics.present()
        frames = frames + 1
        if frames == warmup then
            started, threadStarted, wallStarted = os.clock(), threadSeconds(), love.timer.getTime()
        elseif frames == warmup + measured then
            print(string.format("cpu_ms_per_frame %.4f thread_ms_per_frame %.4f wall_ms_per_frame %.4f live %d",
                (os.clock() - started) * 1000 / measured, (threadSeconds() - threadStarted) * 1000 / measured,
                (love.timer.getTime() - wallStarted) * 1000 / measured, system:getCount()))
            return 0
        end
    end
end

-- The LÖVE side of the particle comparison (bench_particles runs it): COUNT live particles of a 64 x 64
-- radial dot drawn at 8 pixels, two seconds of life, additive, updated with a fixed step of 1/60 s and
-- drawn every frame. After the warm-up it prints the process CPU time, the drawing thread's CPU time and
-- the wall-clock time per frame.
-- With "turned" each dot is turned along its motion, as the engine's are.
--   love bench/love_particles COUNT [WARMUP MEASURED [turned]]
local count, warmup, measured = 20000, 150, 300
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
    local data = love.image.newImageData(64, 64)
    data:mapPixel(function(x, y)
        local dx, dy = (x + 0.5 - 32) / 32, (y + 0.5 - 32) / 32
        local a = math.max(0, 1 - math.sqrt(dx * dx + dy * dy))
        return 1, 1, 1, a
    end)
    return love.graphics.newImage(data)
end

function love.load(args)
    count = tonumber(args[1]) or count
    warmup = tonumber(args[2]) or warmup
    measured = tonumber(args[3]) or measured
    system = love.graphics.newParticleSystem(dotImage(), count)
    system:setParticleLifetime(2, 2)
    system:setEmissionRate(count / 2)
    system:setEmitterLifetime(-1)
    system:setEmissionArea("uniform", 400, 300)
    system:setPosition(512, 512)
    system:setSpeed(10, 30)
    system:setSpread(2 * math.pi)
    system:setSizes(8 / 64)
    system:setColors(1, 1, 1, 1, 1, 1, 1, 0)
    system:setRelativeRotation(args[4] == "turned")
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
        love.graphics.draw(system)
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

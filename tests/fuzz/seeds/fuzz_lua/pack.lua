local s = string.pack('<bBhHi3I5fdzs2xc4j', -1, 255, -300, 65000, -70000, 2^39, 0.5, 1.25, 'zt', 'sz', 'abc', -2^60)
local a, b, c = string.unpack('>I2 i8 c2', s, -12)
r = string.unpack('z', s, 20)

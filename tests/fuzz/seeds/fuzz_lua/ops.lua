x = 1 & 2 | 3 ^^ 4 << 1 >> 2
for i = 1, 3 do if i == 2 then continue end end

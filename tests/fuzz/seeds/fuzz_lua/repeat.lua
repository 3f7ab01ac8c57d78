local i = 0
repeat
  i = i + 1
  local d = i > 3
  if i == 1 then continue end
until d

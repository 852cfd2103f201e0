-- Compiled to a binary chunk at build time: a loaded chunk sees the engine's
-- Vector and Matrix values like a source chunk does.
local v = Vector(1, 2, 3) * 2
local m = Matrix.Translation(10, 0, 0)
return v:dot3(Vector(1, 1, 1)) + (m * Vector(0, 0, 0, 2)).x

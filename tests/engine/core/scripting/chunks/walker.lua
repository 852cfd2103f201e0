-- Compiled at build time and published by a test cluster as a module: it
-- defines the global named after its file and counts its runs.
walkerRuns = (walkerRuns or 0) + 1
walker = { speed = 3 }
function walker.step(n) return n + walker.speed end

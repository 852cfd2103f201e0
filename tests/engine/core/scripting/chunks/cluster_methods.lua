-- Compiled at build time and carried by a test cluster: the functions that
-- the cluster's script methods run, and one that stays local.
function twice(object, value) return value * 2 end
function Greet(object) return 'hello' end
function area(object) return object and 7 or 0 end
local function hidden() end

// The program's start-up table: the engine modules linked in their fixed
// order, and the start-up steps of the areas above the engine core.
#pragma once

namespace Korvane {

// Links the engine modules that exist, in the order of the module list's
// registration (the last linked starts first). Safe to call again.
void linkEngineModules();
// Installs the asset-reference, core-class and rendering-class steps of
// engine start-up.
void installEngineStartupSteps();

}  // namespace Korvane

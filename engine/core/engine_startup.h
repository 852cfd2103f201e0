// Engine start-up and shutdown: the core classes, the module list, the clock,
// the shared worker pool and the type system, started by one call and stopped
// by another; and the media directory under which engine file names are found.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

// The start-up steps that belong to the areas above the core. The program's
// start-up table (startup/) fills them in before the engine starts; a step
// left null is skipped, and without a table the core classes are the object
// model's own.
struct PEngineStartupSteps {
    // The asset-reference registry, started before the classes are set up and
    // stopped after the type system is torn down; the start's result is not used.
    PResult (*m_startAssetReferences)() = nullptr;
    PResult (*m_stopAssetReferences)() = nullptr;
    // The set-up of the core reflected classes, in their fixed order.
    void (*m_initializeCoreClasses)() = nullptr;
    // The Direct3D 11 classes of the renderer and the geometry layer, after
    // the modules have started; a non-zero result ends start-up.
    PResult (*m_registerRenderingClasses)() = nullptr;
};

// Installs the steps (null removes them); the table must outlive the engine.
void setEngineStartupSteps(const PEngineStartupSteps* steps);

// 0 at once when the engine runs already. Otherwise starts the asset
// references and the profiler, sets up the core classes, initialises every
// module in list order, registers the rendering classes, starts the clock,
// configures and starts the default worker pool and finishes the type
// system; the first failure is returned and leaves the engine stopped (the
// steps done stay done).
PResult initializeEngineUtilities();
// Nothing when the engine is not running. Otherwise terminates the modules
// in list order, stops the clock and the worker pool, tears down the global
// namespace and stops the asset references and the profiler.
void terminateEngineUtilities();
bool isEngineInitialized();

// Worker pool settings of engine start-up.
constexpr std::uint32_t kEngineWorkerScratchSize = 0x40000;
constexpr std::uint32_t kEngineWorkerStackSize = 0x8000;
constexpr std::uint32_t kEngineJobCapacity = 2048;

// Room for a directory name and its terminator.
constexpr std::uint32_t kMediaDirectoryCapacity = 260;
// Copies the text; null clears the directory. A text that does not fit with
// its terminator is refused with a log line and 5, the directory unchanged.
PResult setMediaDirectory(const char* directory);
// The media directory, or null when none is set.
const char* getMediaDirectory();

}  // namespace Zizuz

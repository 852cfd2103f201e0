// Start-up of the particle fuzz target and its seeds: the engine's modules
// as the program starts them, so every class a particle cluster names (the
// effect's animation objects, world matrices, meshes) is there to load.
#include "fuzz/particle_fuzz_setup.h"

#include "engine/core/engine_startup.h"
#include "engine/core/worker_pool.h"
#include "startup/engine_modules.h"

namespace ZizuzFuzz {

void startParticles() {
    static const bool started = [] {
        Korvane::linkEngineModules();
        Korvane::installEngineStartupSteps();
        if (Zizuz::initializeEngineUtilities() != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        Zizuz::PThreadPool::setWorkerCount(1);
        return Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

}  // namespace ZizuzFuzz

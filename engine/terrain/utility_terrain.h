// The terrain module: at engine start-up it sets up the terrain classes and
// starts the page request queue with its streaming thread; at shut-down it
// stops them.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PTerrain {

class PUtilityTerrain : public PUtility {
public:
    PUtilityTerrain() : PUtility("Terrain", 255) {}

    // The classes, then the queue's start: its failure is returned.
    PResult initialize() override;
    // The queue's stop: the thread's exit code or the join's failure.
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityTerrain& getUtilityTerrain();
// The terrain classes alone, for libraries that read terrain objects
// without running the terrain.
void registerTerrainClasses();

}  // namespace PTerrain
}  // namespace Zizuz

// Instanced map objects, plants and point-light instances: their data blocks
// are made at the scene's set-up and freed at its exit, the plants are read
// with each map and released with it. Until instanced drawing comes the
// field holds no blocks and reads no plants.
#include "game/field/field_map.h"

int FieldMap::createInstanceBlocks() {
    noteStep("createInstanceBlocks");
    return 0;
}

int FieldMap::createLightBlocks() {
    noteStep("createLightBlocks");
    return 0;
}

void FieldMap::freeInstanceBlocks() { noteStep("freeInstanceBlocks"); }

void FieldMap::freeLightBlocks() { noteStep("freeLightBlocks"); }

bool FieldMap::loadPlantFile() {
    noteStep("loadPlantFile");
    return false;
}

void FieldMap::createPlantObjects() { noteStep("createPlantObjects"); }

void FieldMap::releasePlants() { noteStep("releasePlants"); }

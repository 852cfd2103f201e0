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

// The frame's part of the instance groups: until instanced drawing comes no
// group takes an object, so every map object is gathered as a model and the
// groups, plants and point lights draw nothing.
void FieldMap::clearInstanceGroups() { noteStep("clearInstanceGroups"); }

bool FieldMap::addInstanceObject(ObjectWork*) { return false; }

void FieldMap::collectInstanceMeshes() { noteStep("collectInstanceMeshes"); }

void FieldMap::fillInstanceGroups(const Zizuz::PCamera&, bool, std::uint32_t passKind) {
    noteStep(passKind == 0 ? "fillInstanceGroups" : (passKind == 1 ? "fillInstanceGroups:shadow" : "fillInstanceGroups:reflection"));
}

int FieldMap::drawInstanceGroups(std::uint32_t background) {
    noteStep(background != 0 ? "drawInstanceGroups:background" : "drawInstanceGroups");
    return 0;
}

int FieldMap::drawPlants(std::uint32_t) {
    noteStep("drawPlants");
    return 0;
}

void FieldMap::collectPointLights() { noteStep("collectPointLights"); }

int FieldMap::drawPointLights() {
    noteStep("drawPointLights");
    return 0;
}

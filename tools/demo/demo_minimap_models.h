// The walkable maps' main models: each map's package ("M_DEMO01",
// "M_DEMO02") holds the ground the map stands on and, as "<model>_MI", the
// map's minimap model, a "minimap_" root whose areas are flat slabs of the
// ground's parts, drawn with the minimap material. The map's main object
// carries the package's name, so the field finds the minimap model among
// the assets the map loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/minimap_model.h"
#include "tools/demo/demo_data.h"

namespace DemoTool {

struct DemoMinimapMap {
    const char* map;    // the map's name
    const char* model;  // its main object's asset and name
    std::vector<ZizuzTools::MinimapArea> areas;
    // The area the map's "Init" locks (never revealed), or null.
    const char* locked;
};

// "demo01": the meadow's back half (the entry), its front half and the
// houses' strip behind the front wall, which the map locks; "demo02": the
// orchard's two halves.
const std::vector<DemoMinimapMap>& demoMinimapMaps();
// The map's entry, or null.
const DemoMinimapMap* findDemoMinimapMap(const std::string& map);

// The cluster of a minimap model of the areas; empty on failure.
Bytes minimapModelCluster(const std::vector<ZizuzTools::MinimapArea>& areas);

// Each map's package: the ground cluster under the model's name and the
// minimap model under the model's name with "_MI"; false with the problem.
bool buildDemoMapModels(std::vector<DemoFile>& files, const Bytes& ground, std::string* problem);

}  // namespace DemoTool

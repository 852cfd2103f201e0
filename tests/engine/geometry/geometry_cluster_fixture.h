// A cluster of geometry objects for the tests and the fuzz seeds: a mesh
// with a skinned segment, face topology, and the morph-then-skin network
// with its packet; and the start-up of the modules that read it.
#pragma once

#include "engine/core/cluster.h"

namespace GeometryTest {

// The rendering, geometry and dynamic-geometry modules, before the
// reflection and the serialization module start.
void startGeometryForClusters();
// False when an object could not be made.
bool buildGeometryCluster(Zizuz::PCluster& cluster);

}  // namespace GeometryTest

// The render node's grid: the mesh every terrain node is drawn with, of
// (N + 1) x (N + 1) vertices holding their own grid coordinates (two
// floats, 0 to N) and two triangles per cell.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PGeometry {
class PMesh;
}
namespace PTerrain {

class PTerrainDynamicMesh;

// Gives the terrain's mesh the grid of its render-node size, bound on the
// device, unless the mesh already has segments; its segment description
// tells the grid's vertex and index counts. 5 without a mesh or for a size
// of 0 or above 4096, 13 without memory, or the binding's failure.
PResult buildTerrainGrid(PTerrainDynamicMesh& terrain);

}  // namespace PTerrain
}  // namespace Zizuz

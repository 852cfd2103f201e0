// A map's simplified minimap model: a "Root" node holding "minimap_", under
// which every area is a node of its own showing a cube mesh of its own
// whose box is the area's (in the model's space, as the reveal search reads
// it; a test that draws it binds the box's geometry to the mesh). An area may
// sit under another area by naming it.
#pragma once

#include <cstdint>

#include "tools/cluster/draw_fixture.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMesh;
}
}

namespace ZizuzTools {

struct MinimapArea {
    const char* m_name = "";
    float m_min[3] = {};
    float m_size[3] = {1.0f, 1.0f, 1.0f};
    // Another area's name, or null for "minimap_" itself.
    const char* m_parent = nullptr;
};

// The cubes draw with the fixture's material; a fixture without an effect
// gets the drawing fixture's own. False when an object cannot be made.
// Needs the rendering classes registered. meshes, when given, receives each
// area's mesh (count entries), for a writer that gives them geometry.
bool buildMinimapModel(Zizuz::PCluster& cluster, DrawFixture& fixture, const MinimapArea* areas, std::uint32_t count,
                       Zizuz::PGeometry::PMesh** meshes = nullptr);

}  // namespace ZizuzTools

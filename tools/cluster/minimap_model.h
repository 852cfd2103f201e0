// A map's simplified minimap model: a "Root" node holding "minimap_", under
// which every area is a node of its own showing a cube whose box is the
// area's (in the model's space, as the reveal search reads it). An area may
// sit under another area by naming it.
#pragma once

#include <cstdint>

#include "tools/cluster/draw_fixture.h"

namespace Zizuz {
class PCluster;
}

namespace ZizuzTools {

struct MinimapArea {
    const char* m_name = "";
    float m_min[3] = {};
    float m_size[3] = {1.0f, 1.0f, 1.0f};
    // Another area's name, or null for "minimap_" itself.
    const char* m_parent = nullptr;
};

// False when an object cannot be made. Needs the rendering classes registered.
bool buildMinimapModel(Zizuz::PCluster& cluster, DrawFixture& fixture, const MinimapArea* areas, std::uint32_t count);

}  // namespace ZizuzTools

/*
 * Builds a scene tree of areas under two fixed nodes, giving each area a node, a cube mesh and a
 * mesh instance whose bounds are the area's box. The draw effect in the fixture is built only if
 * it has no variant yet, so several models can share it.
 */
#include "tools/cluster/minimap_model.h"

#include <cstring>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/scene_nodes.h"

namespace ZizuzTools {

using Zizuz::PCluster;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

bool buildMinimapModel(PCluster& cluster, DrawFixture& fixture, const MinimapArea* areas, std::uint32_t count,
                       Zizuz::PGeometry::PMesh** meshes) {
    if (fixture.m_variant == nullptr && !buildDrawEffect(cluster, fixture)) {
        return false;
    }
    PNode* root = makeSceneNode(cluster, "Root", nullptr);
    PNode* top = makeSceneNode(cluster, "minimap_", root);
    if (root == nullptr || top == nullptr) {
        return false;
    }
    // Keeps the nodes by area index for the parent lookup; areas past the 64th are not built.
    PNode* made[64] = {};
    for (std::uint32_t n = 0; n < count && n < 64; ++n) {
        const MinimapArea& area = areas[n];
        PNode* parent = top;
        // Searches only earlier areas, so a parent must be listed before its children; otherwise
        // the area hangs under top. Among equal names the latest earlier one wins.
        for (std::uint32_t k = 0; k < n && area.m_parent != nullptr; ++k) {
            if (std::strcmp(areas[k].m_name, area.m_parent) == 0) {
                parent = made[k];
            }
        }
        made[n] = makeSceneNode(cluster, area.m_name, parent);
        // A mesh of its own: a device may give each area its box's geometry.
        Zizuz::PGeometry::PMesh* cube = buildCubeMesh(cluster, fixture);
        PMeshInstance* instance = cube != nullptr ? buildInstance(cluster, cube) : nullptr;
        if (made[n] == nullptr || instance == nullptr || !attachCubeBounds(cluster, *instance)) {
            return false;
        }
        made[n]->m_worldMatrix = instance->m_localToWorldMatrix;
        if (meshes != nullptr) {
            meshes[n] = cube;
        }
        // Replaces the bounds' values, so attachCubeBounds has to come first.
        for (int axis = 0; axis < 3; ++axis) {
            instance->m_bounds->m_min[axis] = area.m_min[axis];
            instance->m_bounds->m_size[axis] = area.m_size[axis];
        }
    }
    return true;
}

}  // namespace ZizuzTools

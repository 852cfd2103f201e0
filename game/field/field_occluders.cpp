// The occlusion boxes' occluders: each box an instance of one unit box shape
// that all share, placed by the box's transform words.
#include "engine/core/cluster.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/particles/cloning/mesh_instance_cloning.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"

using Zizuz::POccluderGeometry::POccluderGeometryInstance;

// Returns 0 and sets box.occluder on success, 9 when the shared cube can't be made, and 13 when
// the instance or its matrix can't. On failure box.occluder keeps its old value. The instance and
// matrix are created in the caller's cluster, the cube in m_occluderShapes.
int FieldMap::createOccluder(OcclusionBox& box, Zizuz::PCluster& cluster) {
    if (m_occluderCube == nullptr) {
        if (m_occluderShapes == nullptr) {
            m_occluderShapes = new Zizuz::PCluster();
        }
        if (m_occluderShapes == nullptr ||
            Zizuz::POccluderGeometry::createOccluderCube(*m_occluderShapes, m_occluderCube) != Zizuz::ZE_RESULT_NO_ERROR) {
            // A null cube makes the next call try again, reusing the shapes cluster if that was
            // made.
            m_occluderCube = nullptr;
            return 9;
        }
    }
    POccluderGeometryInstance* instance = Zizuz::PCloning::createOccluderInstance(&cluster, m_occluderCube);
    auto* placement = Zizuz::PCloning::objectAt<Zizuz::PWorldMatrix>(
        cluster.create(1, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0));
    if (instance == nullptr || placement == nullptr) {
        return 13;
    }
    const float* m = box.transform.m;
    // Four consecutive words make one column, so column(3) takes m[12] to m[15].
    const auto column = [m](int c) { return Zizuz::Math::Vector4(m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]); };
    placement->setMatrix(Zizuz::Math::Matrix4(column(0), column(1), column(2), column(3)));
    instance->m_localToWorldMatrix = placement;
    box.occluder = instance;
    return 0;
}

Zizuz::PCluster* FieldMap::getMapOccluderCluster() {
    if (m_mapOccluders == nullptr) {
        m_mapOccluders = new Zizuz::PCluster();
    }
    return m_mapOccluders;
}

void FieldMap::releaseOccluders(bool shapesToo) {
    if (m_mapOccluders != nullptr) {
        m_mapOccluders->releaseContents();
    }
    // Without shapesToo the emptied map cluster and the shared cube stay for the next boxes.
    if (shapesToo) {
        delete m_mapOccluders;
        m_mapOccluders = nullptr;
        if (m_occluderShapes != nullptr) {
            m_occluderShapes->releaseContents();
        }
        delete m_occluderShapes;
        m_occluderShapes = nullptr;
        // The cube lived in the deleted cluster; left set, createOccluder would skip rebuilding it
        // and use a dangling pointer.
        m_occluderCube = nullptr;
    }
}

/*
 * Each entry keeps one procedural mesh under a key made of node type, two parameters and eight
 * corner values. Building copies that key from the node before calling the mesh builder for the
 * type, and matching compares another node with the stored copy, so an equal node can use the mesh
 * already made. Releasing returns the entry to the free state, on destruction as well as after a
 * failed build. The free functions sort node types into built and shared ones and choose the
 * instance to draw; their type lists are separate from the switch that builds and have to be kept
 * in step with it.
 */
#include "game/camera_effects/effect_mesh_entry.h"

#include <cstring>

#include "game/camera_effects/effect_data.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"

EffectMeshEntry::~EffectMeshEntry() { release(); }

// The corners are compared as floats, so 0.0 equals -0.0, and a NaN corner matches nothing, not
// even the node the entry was built from.
bool EffectMeshEntry::matches(const EffectNode& node) const {
    if (kind != node.nodeType || param1 != node.meshParam1 || param0 != node.meshParam0) {
        return false;
    }
    for (std::uint32_t n = 0; n < 8; ++n) {
        // Exact: a shape is shared only when it is the same shape.
        if (shape[n] != node.quadCorners[n]) {
            return false;
        }
    }
    return true;
}

void EffectMeshEntry::release() {
    kind = kFree;
    param1 = 0;
    param0 = 0;
    information = CustomMeshBounds();
    // Destroyed before the pointers are cleared, as they are the only handles kept here. Releasing
    // twice, for example by the destructor after a failed build, passes two null pointers.
    destroySpriteMesh(mesh, instance);
    mesh = nullptr;
    instance = nullptr;
}

bool EffectMeshEntry::build(const EffectNode& node) {
    kind = node.nodeType;
    std::memcpy(shape, node.quadCorners, sizeof shape);
    param1 = node.meshParam1;
    param0 = node.meshParam0;
    // The old pointers are overwritten without being destroyed, so the entry must be free before
    // it is built.
    mesh = nullptr;
    instance = nullptr;
    information = CustomMeshBounds();
    const float* q = shape;
    const std::uint32_t b1 = param1;
    const std::uint32_t b0 = param0;
    bool built = false;
    switch (node.nodeType) {
    case 1:
    case 8:
        built = CustomMesh::CreateMesh_Cylinder(&mesh, &instance, &information, node.nodeType == 8, b1, q[0], q[4], q[1],
                                                q[5], 0.0f, 0.0f, 1.0f, 1.0f, q[3], q[7], nullptr);
        break;
    case 2:
    case 17:
    case 18:
        // Type 2 passes false for the first flag, 17 and 18 pass true, and 18 alone also sets the
        // later one.
        built = CustomMesh::CreateMesh_Cylinder2(&mesh, &instance, &information, node.nodeType != 2, b1, b0, q[0], q[4],
                                                 q[1], q[5], 0.0f, 0.0f, 1.0f, 1.0f, q[3], q[7], q[2], q[6],
                                                 node.nodeType == 18, 0);
        break;
    case 3:
        built = CustomMesh::CreateMesh_Square(&mesh, &instance, &information, b1, b0, q[0], q[4], q[1], q[5], 0.0f, 0.0f,
                                              1.0f, 1.0f, q[3], q[7]);
        break;
    case 4:
    case 6:
        built = CustomMesh::CreateMesh_Sphere(&mesh, &instance, &information, node.nodeType == 6, b1, b0, q[0], q[1], 0.0f,
                                              q[4], q[5], 0.0f, 0.0f, 1.0f, 1.0f, q[3], q[7]);
        break;
    case 5:
        // This builder, like those for types 14 and 41, is given no bounds to fill, so information
        // keeps its default value.
        built = CustomMesh::CreateMesh_Cross(&mesh, &instance, b1, b0, 0, q[1], q[5], 0.0f, 0.0f, 1.0f, 1.0f, q[3], q[7],
                                             0.0f, 0.0f);
        break;
    case 10:
        built = CustomMesh::CreateMesh_ScreenUVQuad(&mesh, &instance, &information);
        break;
    case 11:
        built = CustomMesh::CreateMesh_StealthCircle(&mesh, &instance, &information);
        break;
    case 14:
        built = CustomMesh::CreateMesh_Pillar(&mesh, &instance, b1, b0, q[0], q[1], q[2], q[4], q[5], q[6], 0.0f, 0.0f,
                                              1.0f, 1.0f, nullptr);
        break;
    case 16: {
        const float first[3] = {q[0], q[1], q[2]};
        const float second[3] = {q[4], q[5], q[6]};
        built = CustomMesh::CreateMesh_Box(&mesh, &instance, &information, first, second, 0.0f, 0.0f, 1.0f, 1.0f, false);
        break;
    }
    case 22:
        built = CustomMesh::CreateMesh_Torus(&mesh, &instance, &information, false, b1, b0, q[0], q[1], 0.0f, 0.0f, 1.0f,
                                             1.0f, q[3], q[7], false, 1);
        break;
    case 41: {
        // The free quad is a fixed shape whatever the node says.
        const float corners[8] = {-0.2f, -0.3f, 0.7f, -0.5f, -0.6f, 0.5f, 0.3f, 0.5f};
        built = CustomMesh::CreateMesh_Quad(&mesh, &instance, corners);
        break;
    }
    default:
        break;
    }
    // A type without a case also arrives here, so a failed entry does not keep the key of a mesh
    // it lacks.
    if (!built) {
        release();
    }
    return built;
}

namespace EffectMesh {

// Has to list exactly the cases of build: a type named only here would fail to build.
bool hasBuilder(std::uint8_t nodeType) {
    switch (nodeType) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 11:
    case 14: case 16: case 17: case 18: case 22: case 41:
        return true;
    default:
        return false;
    }
}

bool usesSharedMesh(std::uint8_t nodeType) {
    return nodeType == 0 || nodeType == 12 || nodeType == 13 || nodeType == 25 || nodeType == 26 || nodeType == 28;
}

Zizuz::PRendering::PMeshInstance* meshOfNode(const EffectNode& node,
                                             Zizuz::PRendering::PMeshInstance* sharedCylinder) {
    switch (node.nodeType) {
    case 0:
        return getSpriteBuiltInInstance(SpriteBuiltInMesh::kCentredQuad);
    case 12:
        return getSpriteBuiltInInstance(SpriteBuiltInMesh::kStar);
    case 13:
        return getSpriteBuiltInInstance(SpriteBuiltInMesh::kSplitStar);
    case 25:
    case 26:
        return getSpriteBuiltInInstance(SpriteBuiltInMesh::kBox);
    case 28:
        return sharedCylinder;
    default:
        return node.meshEntry != nullptr ? node.meshEntry->instance : nullptr;
    }
}

}  // namespace EffectMesh

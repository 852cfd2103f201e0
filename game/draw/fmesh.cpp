// The owned primitive mesh and instance.
#include "game/draw/fmesh.h"

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/app/primitive_util.h"

namespace {

// Blocks the owner may refill later (updateDynamicPrimitive), as the
// procedural meshes take.
constexpr std::uint32_t kUpdatableBuffers = 1;

}  // namespace

FMesh::~FMesh() { release(); }

// Both pointers are nulled after deletion, so a second call, such as the destructor's after an
// explicit release, deletes null and does nothing.
void FMesh::release() {
    delete m_instance;
    m_instance = nullptr;
    delete m_mesh;
    m_mesh = nullptr;
}

bool FMesh::create(FMesh* mesh, std::uint32_t layoutFlags, const void* vertices, std::uint32_t vertexCount,
                   const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t primitiveType, bool dynamic) {
    if (mesh == nullptr) {
        return false;
    }
    // This comes before the argument checks, so a call refused for having no vertices still leaves
    // the object empty instead of holding its old mesh.
    mesh->release();
    if (vertices == nullptr || vertexCount == 0 || (indexCount != 0 && indices == nullptr)) {
        return false;
    }
    Zizuz::PGeometry::PMesh* made = nullptr;
    Zizuz::PRendering::PMeshInstance* instance = nullptr;
    // The results go into locals first. When only one of the two was made, the failure branch
    // deletes it and the members stay null.
    if (!createPrimitiveBuffers(nullptr, &made, &instance, layoutFlags, vertexCount, vertices, indexCount, indices,
                                primitiveType, kUpdatableBuffers, dynamic)) {
        delete instance;
        delete made;
        return false;
    }
    mesh->m_mesh = made;
    mesh->m_instance = instance;
    return true;
}

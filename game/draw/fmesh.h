// A primitive mesh with its instance, owned together: made from vertex and
// index data in one call, and both gone with the object.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
}
}  // namespace Zizuz

class FMesh : public Zizuz::PMemoryBase {
public:
    FMesh() = default;
    FMesh(const FMesh&) = delete;
    FMesh& operator=(const FMesh&) = delete;
    // The instance first, then the mesh it draws.
    virtual ~FMesh();

    // The mesh of the layout flags with the vertices and (when indexCount
    // is above 0) 16-bit indices, and its instance. A mesh made before is
    // released first. False, with nothing kept, when either cannot be made
    // or there are no vertices.
    static bool create(FMesh* mesh, std::uint32_t layoutFlags, const void* vertices, std::uint32_t vertexCount,
                       const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t primitiveType,
                       bool dynamic);
    void release();

    Zizuz::PRendering::PMeshInstance* getInstance() const { return m_instance; }
    Zizuz::PGeometry::PMesh* getMesh() const { return m_mesh; }

private:
    Zizuz::PRendering::PMeshInstance* m_instance = nullptr;
    Zizuz::PGeometry::PMesh* m_mesh = nullptr;
};

// The procedural meshes of effect nodes: one entry per shape, shared by every
// loaded node with the same type, parameters and corner values, and the
// choice of the mesh a node draws with (its entry or a shared mesh).
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/draw/custom_mesh.h"

class EffectNode;

namespace Zizuz {
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
}
}  // namespace Zizuz

struct EffectMeshEntry : Zizuz::PMemoryBase {
    static constexpr std::int32_t kFree = -1;

    EffectMeshEntry() = default;
    ~EffectMeshEntry();
    EffectMeshEntry(const EffectMeshEntry&) = delete;
    EffectMeshEntry& operator=(const EffectMeshEntry&) = delete;

    bool isFree() const { return kind == kFree && mesh == nullptr; }
    // Same type, both parameters and all eight corner values exactly.
    bool matches(const EffectNode& node) const;
    // Takes the node's shape and builds it with the type's builder; false,
    // the entry released, when the builder fails.
    bool build(const EffectNode& node);
    // Back to free; the use count is left as it is.
    void release();

    std::int32_t useCount = 0;
    std::int32_t kind = kFree;
    std::uint8_t param1 = 0;
    std::uint8_t param0 = 0;
    float shape[8] = {};
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* instance = nullptr;
    CustomMeshBounds information;
};

namespace EffectMesh {

// Node types built into an entry of their own.
bool hasBuilder(std::uint8_t nodeType);
// Node types drawn with a mesh shared by all effects (0, 12, 13, 25, 26, 28).
bool usesSharedMesh(std::uint8_t nodeType);
// The mesh a node draws with: the shared mesh of its type, else its entry's
// instance, else null. The shared cylinder is the manager's.
Zizuz::PRendering::PMeshInstance* meshOfNode(const EffectNode& node,
                                             Zizuz::PRendering::PMeshInstance* sharedCylinder);

}  // namespace EffectMesh

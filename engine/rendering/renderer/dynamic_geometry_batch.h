// The render thread's dynamic geometry batches: the geometry of up to 32
// dynamic-geometry jobs is produced ahead of the draw commands that use it,
// and a record whose geometry was not produced is not drawn.
#pragma once

#include <cstdint>

#include "engine/rendering/renderer/render_command.h"

namespace Zizuz {
namespace PGeometry {
class PDataBlockD3D11;
class PDynamicMesh;
}  // namespace PGeometry
namespace PRendering {

class PRenderInterface;
struct PRenderBindingState;

// Stream groups one dynamic segment may have; more are cluster damage and
// are not drawn.
constexpr std::uint32_t kMaxDynamicStreamStates = 16;

struct PDynamicGeometryBatch {
    static constexpr std::uint32_t kCapacity = 32;

    struct PEntry {
        PGeometry::PDynamicMesh* m_object;
        void* m_job;
    };

    // Which of the render interface's two dynamic geometry copies it fills.
    std::uint8_t m_number = 0;
    // Set once processing has begun on the render interface.
    std::uint8_t m_begun = 0;
    PEntry m_entries[kCapacity] = {};
    std::uint32_t m_count = 0;
};

// The record's stream states as the dynamic mesh takes them: block i when it
// holds data, else null. Returns their number (0 when there are more than
// the capacity).
std::uint32_t streamStateBlocks(const PRenderCommand& command, const PGeometry::PDynamicMesh& object,
                                PGeometry::PDataBlockD3D11** blocks);
// Whether the record's geometry still waits for its job: a stream state with
// data that is not yet placed, or an index block still to be filled.
bool needsDynamicGeometry(const PRenderCommand& command, const PGeometry::PDynamicMesh& object);
// Starts the jobs of the render-instance records from first on until the end
// or a full batch; returns the first record not covered.
PRenderCommand* processDynamicGeometry(PDynamicGeometryBatch& batch, PRenderInterface& renderInterface,
                                       PRenderBindingState& state, PRenderCommand* first, PRenderCommand* end);
// Waits for the batch's jobs, uploads what they wrote and empties the batch.
void finishDynamicGeometry(PDynamicGeometryBatch& batch, PRenderInterface& renderInterface);
// Before a record's counters are lowered (its list may go with them):
// notes the places that its dynamic geometry took in the dynamic geometry
// buffers. Every pass of a segment shares its stream states.
void noteDynamicGeometry(PRenderBindingState& state, const PRenderCommand& command);
// At the end of the list: gives the noted places back. The stream states
// live in the window's data area, which outlasts the list.
void releaseDynamicGeometry(PRenderBindingState& state);

}  // namespace PRendering
}  // namespace Zizuz

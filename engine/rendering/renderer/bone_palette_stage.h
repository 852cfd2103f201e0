// Bone palettes a render job has made but not yet written to their buffers:
// each segment's matrices with the buffer and the copy they go to. The job
// hands them to the render thread with its list, and the render thread
// writes them before it runs the list: it holds the device context for a
// whole list, so a worker that took it for its palettes would wait for a
// list each time, and the render thread for that worker's list in turn.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
struct PPreprocessRingBufferBlock;

namespace PRendering {

class PStructuredBuffer;

class PBonePaletteStage {
public:
    PBonePaletteStage() = default;
    ~PBonePaletteStage();
    PBonePaletteStage(const PBonePaletteStage&) = delete;
    PBonePaletteStage& operator=(const PBonePaletteStage&) = delete;

    // Keeps a copy of count matrices for the buffer's copy; 13 when memory
    // runs short (nothing is kept then).
    PResult add(PStructuredBuffer* buffer, std::uint32_t copy, const Math::Matrix4* matrices, std::uint32_t count);
    // Maps, fills and unmaps every kept copy in the order added, holding the
    // device context once, and empties the stage; the first failing map or
    // unmap is the result (the copies after it are still written).
    PResult commit();
    // Moves every kept copy into one block of the preprocess ring, for
    // writePaletteUploads, and empties the stage; null (the stage keeps
    // them) when there are none or the ring has no room without waiting.
    PPreprocessRingBufferBlock* handOver();
    std::uint32_t count() const { return m_entryCount; }

private:
    struct PEntry {
        PStructuredBuffer* m_buffer;
        std::uint32_t m_copy;
        std::uint32_t m_first;
        std::uint32_t m_count;
    };
    bool reserve(std::uint32_t entries, std::uint32_t matrices);

    PEntry* m_entries = nullptr;
    std::uint32_t m_entryCount = 0;
    std::uint32_t m_entryCapacity = 0;
    Math::Matrix4* m_matrices = nullptr;
    std::uint32_t m_matrixCount = 0;
    std::uint32_t m_matrixCapacity = 0;
};

// Maps, fills and unmaps the copies of a block from handOver, in the order
// they were added, holding the device context once, and gives the block
// back; as commit, the first failing map or unmap is the result.
PResult writePaletteUploads(PPreprocessRingBufferBlock* block);
// Gives the block back without writing (a list that never runs).
void dropPaletteUploads(PPreprocessRingBufferBlock* block);

}  // namespace PRendering
}  // namespace Zizuz

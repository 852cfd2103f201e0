// Many draws of one sprite mesh with one texture and texture rectangle,
// gathered over a frame into up to 20 batches of 100 and drawn with one
// call each; each batch's instances go to the device in a data block of
// three buffers (three column vectors of the world matrix and the packed
// colour and specular, 64 bytes an instance).
//
// A frame runs reset, add..., upload, flush; adds after the flush fail
// until the next reset.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PGeometry {
class PMeshSegment;
class PDataBlockD3D11;
}  // namespace PGeometry
namespace PRendering {
class PMeshInstance;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// One instance; the mesh instance, texture and rectangle are the batch key.
struct InstanceDrawRecord {
    float world[16];  // row vectors, translation in the last row
    float colour[4];
    float specular[4];
    Zizuz::PRendering::PMeshInstance* meshInstance;
    Zizuz::PRendering::PTexture2D* texture;
    float rect[4];  // u0, v0, u1, v1, top-down in the image
};

class InstanceDrawMeshMgr {
public:
    static constexpr std::uint32_t kBatchCount = 20;
    static constexpr std::uint32_t kBatchCapacity = 100;
    static constexpr std::uint32_t kElementBytes = 64;
    static constexpr std::uint32_t kBufferCount = 3;
    // PositionNormalTextureColor3DMT_________.
    static constexpr std::int32_t kTechnique = 17;

    struct Batch {
        InstanceDrawRecord records[kBatchCapacity];
        std::uint32_t count = 0;
        std::uint32_t writeIndex = 0;
        std::uint8_t drawn = 0;
        std::uint8_t uploaded = 0;
        // Carries the data block, as the renderer takes instance streams
        // from a segment.
        Zizuz::PGeometry::PMeshSegment* instanceData = nullptr;

        Zizuz::PGeometry::PDataBlockD3D11* dataBlock() const;
        void clearBatch();
    };

    InstanceDrawMeshMgr() = default;
    ~InstanceDrawMeshMgr() { terminate(); }
    InstanceDrawMeshMgr(const InstanceDrawMeshMgr&) = delete;
    InstanceDrawMeshMgr& operator=(const InstanceDrawMeshMgr&) = delete;

    // Unlocks and gives every batch a fresh data block.
    void init();
    // False when locked or not enabled (with a log line) or when no batch
    // takes the record (counted as dropped). The first record of a batch
    // hands out the batch's records.
    bool add(const InstanceDrawRecord& record, InstanceDrawRecord** batchRecords);
    // Writes the batches of more than one instance into their data blocks.
    void upload();
    // Draws the batches not drawn yet this frame (all of them with force),
    // then locks the manager.
    void flush(bool force);
    void reset();
    void terminate();

    void setEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool isEnabled() const { return m_enabled != 0; }
    bool isLocked() const { return m_locked != 0; }
    std::uint32_t getDroppedCount() const { return m_dropped; }
    std::uint32_t getUploadedCount() const { return m_uploadedBatches; }
    const Batch& getBatch(std::uint32_t n) const { return m_batches[n < kBatchCount ? n : 0]; }

    // The 64 bytes of an instance as the device reads them.
    static void packElement(const InstanceDrawRecord& record, float* out);

private:
    std::uint32_t m_dropped = 0;
    std::uint8_t m_locked = 0;
    std::uint8_t m_enabled = 0;
    std::uint32_t m_uploadedBatches = 0;
    Batch m_batches[kBatchCount];
};

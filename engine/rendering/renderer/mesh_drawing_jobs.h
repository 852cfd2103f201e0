// The job path of mesh-array drawing: batches of up to 64 instances (and 64
// prepared segments) sized to one command window and one data window, each
// recorded by a render job on the worker pool into command and data blocks
// and a ring slot reserved for it in array order.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/scene/ring_buffered_job.h"

namespace Zizuz {
class PSemaphore;
namespace PRendering {

class PMaterial;
class PMaterialSelectorBase;
class PMeshInstance;
class PRendererBase;
class PRendererForJobs;
class PSceneWideParameterBuffer;
class PShader;
struct PRenderThreadSlot;

constexpr std::uint32_t kJobBatchInstances = 64;
constexpr std::uint32_t kJobBatchSegments = 64;

struct PJobBatchEntry {
    PMeshInstance* m_instance;
    std::uint32_t m_firstSegment;
    std::uint32_t m_endSegment;
    // The first of the entry's prepared records, and how many it has.
    std::uint32_t m_firstRecord;
    std::uint32_t m_recordCount;
    // The entry goes on with an instance begun in an earlier batch.
    bool m_continuation;
    // The entry ends the instance, so it stores the previous matrices.
    bool m_endsInstance;
    // For an instance split over batches: its previous world matrix as it
    // was before any of its jobs ran.
    bool m_split;
    PMatrix4 m_prevWorld;
};

struct PPreparedSegment {
    PMaterial* m_material;
    PShader* m_passData;
    std::uint32_t m_segmentIndex;
};

struct PJobBatch {
    PJobBatchEntry m_entries[kJobBatchInstances];
    std::uint32_t m_entryCount = 0;
    PPreparedSegment m_records[kJobBatchSegments];
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_commandCount = 0;
    std::uint32_t m_dataBytes = 0;
    std::uint32_t m_commandBudget = 0;
    std::uint32_t m_dataBudget = 0;
};

namespace PInternal {

class PRendererThreadPoolJob : public PRingBufferedThreadPoolJob {
public:
    PRendererThreadPoolJob(PPreprocessRingBufferBlock* ringBlock) : PRingBufferedThreadPoolJob("PRendererThreadPoolJob", ringBlock) {}
    ~PRendererThreadPoolJob() override = default;
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;

    PRendererForJobs* m_jobRenderers = nullptr;
    // The batch copy lives in the job's own ring block, behind the job.
    PJobBatch* m_batch = nullptr;
    PRenderThreadSlot* m_slot = nullptr;
    PRenderCommand* m_commands = nullptr;
    std::uint32_t m_commandBytes = 0;
    void* m_data = nullptr;
    std::uint32_t m_dataBytes = 0;
    PSemaphore* m_completion = nullptr;
    PSceneWideParameterBuffer* m_sceneConstants = nullptr;
    std::uint32_t m_rendererFlags = 0;
    std::uint32_t m_viewCount = 1;
    std::uint32_t m_stamp = 0;
    // The job's place in its call, for the test hook.
    std::uint32_t m_sequence = 0;
};

}  // namespace PInternal

// The job side of one batch entry.
PResult renderPreparedMeshInstance(PRendererForJobs& renderer, const PJobBatchEntry& entry, const PPreparedSegment* records,
                                   std::uint32_t stamp, void* scratch, std::uint32_t scratchSize);

// The job path of renderMeshInstances (array order reversed or not).
PResult renderMeshInstancesWithJobs(PRendererBase& renderer, PMeshInstance* const* first, std::uint32_t count, bool reversed,
                                    PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector);

// Tests only: called with the job's sequence number as each render job starts.
using PRenderJobHook = void (*)(std::uint32_t sequence);
void setRenderJobTestHook(PRenderJobHook hook);

}  // namespace PRendering
}  // namespace Zizuz

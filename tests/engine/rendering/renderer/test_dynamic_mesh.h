// A dynamic mesh for renderer tests: one segment of one vertex stream whose
// fills run as jobs that finish only when waited for, and a journal of what
// the render thread asked of it, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/render_data_type.h"

namespace ZizuzTest {

class TestDynamicMesh : public Zizuz::PGeometry::PDynamicMesh {
public:
    // elementCount vertices of 16 bytes; indexCount as the segment entry
    // holds it (negative: 16-bit).
    TestDynamicMesh(std::uint32_t elementCount, std::int32_t indexCount) {
        (void)m_dynamicStreams.resize(1);
        m_dynamicStreams[0].m_offset = 0;
        m_dynamicStreams[0].m_renderDataType = &Zizuz::PGeometry::g_renderDataTypeVertex;
        m_dynamicStreams[0].m_type = 3;  // four floats
        (void)m_segments.resize(1);
        m_segments[0].m_startStreamIndex = 0;
        m_segments[0].m_streamCount = 1;
        m_segments[0].m_elementCount = elementCount;
        m_segments[0].m_indexCount = indexCount;
    }

    Zizuz::PRendering::PDynamicMeshInstance* createInstance(Zizuz::PCluster*,
                                                           Zizuz::PRendering::PDynamicMeshInstance* existing) override {
        return existing;
    }
    Zizuz::PResult prepareSegment(Zizuz::PRendering::PRenderInterface* renderInterface, void** fillResult,
                                  std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                                  Zizuz::PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                  Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock) override {
        if (m_refusal != Zizuz::ZE_RESULT_NO_ERROR) {
            note("refused", userData);
            *fillResult = nullptr;
            return m_refusal;
        }
        const Zizuz::PResult result = PDynamicMesh::prepareSegment(renderInterface, fillResult, instanceCount, segment,
                                                                   userData, blocks, blockCount, indexBlock);
        if (result == Zizuz::ZE_RESULT_NO_ERROR && m_reportedInstances != 0) {
            *instanceCount = m_reportedInstances;
        }
        return result;
    }
    void* fillSegment(std::uint32_t, void* userData, Zizuz::PGeometry::PDataBlockD3D11* const*, std::uint32_t,
                      Zizuz::PGeometry::PIndexDataBlockD3D11*) override {
        note("fill", userData);
        // The job: the user data names the draw.
        return m_jobs ? userData : nullptr;
    }
    void fillSegmentDeferred(std::uint32_t segment, void* userData, Zizuz::PGeometry::PDataBlockD3D11* const* blocks,
                             std::uint32_t blockCount, Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock,
                             const Zizuz::PGeometry::PFillCompletion& completion) override {
        (void)fillSegment(segment, userData, blocks, blockCount, indexBlock);
        *completion.m_word = completion.m_value;
    }
    void waitForFill(void* pending) override { note("wait", pending); }
    bool drawSegment(Zizuz::PRendering::PRenderInterface* renderInterface, void* state, void* instance,
                     Zizuz::PGeometry::PMeshSegment* meshSegment, Zizuz::PGeometry::PDataBlockD3D11* const* blocks,
                     std::uint32_t blockCount, Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock,
                     std::uint32_t copy) override {
        note("draw", instance);
        return PDynamicMesh::drawSegment(renderInterface, state, instance, meshSegment, blocks, blockCount, indexBlock,
                                         copy);
    }

    // Entries "fill 3", "wait 3", "draw 3": the step and the draw's number,
    // which tests pass as user data and dynamic mesh instance.
    void note(const char* step, void* draw) {
        m_journal.push_back(std::string(step) + " " + std::to_string(reinterpret_cast<std::uintptr_t>(draw)));
    }

    std::vector<std::string> m_journal;
    bool m_jobs = true;
    Zizuz::PResult m_refusal = Zizuz::ZE_RESULT_NO_ERROR;
    std::uint32_t m_reportedInstances = 0;
};

}  // namespace ZizuzTest

// Modifier-network dynamic meshes: dynamic meshes whose vertex streams the
// segments' networks produce each frame, straight into the placed memory of
// the segment's transient blocks.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/render_stream.h"
#include "engine/geometry/dynamic_mesh.h"

namespace Zizuz {

namespace PRendering {
class PMaterial;
}

namespace PDynamicGeometry {

class PModifierNetworkDynamicMeshSegment : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PModifierNetwork* m_modifierNetwork = nullptr;
    // Where the segment's network inputs and output mappings start.
    std::uint32_t m_segmentInputGroupStart = 0;
    std::uint32_t m_segmentOutputGroupStart = 0;
    // Carried, not read.
    std::uint32_t m_modifierOutputsAreConsumed = 0;
    // Set: the segment's setup data is the instance's morph weights.
    PRendering::PMaterial* m_material = nullptr;
};

class PModifierNetworkDynamicMesh : public PGeometry::PDynamicMesh {
    ZIZUZ_REFLECTED_CLASS();

    PModifierNetworkDynamicMesh() = default;
    ~PModifierNetworkDynamicMesh() override;

    PRendering::PDynamicMeshInstance* createInstance(PCluster* cluster,
                                                     PRendering::PDynamicMeshInstance* source) override;
    PResult prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                           std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                           PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                           PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    // Runs the segment's network on the context block (userData) into the
    // blocks' memory; the context, or null without a network.
    void* fillSegment(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                      std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    void fillSegmentDeferred(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                             std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock,
                             const PGeometry::PFillCompletion& completion) override;
    // Polls the context's completion in 1 ms steps, then clears its pending word.
    void waitForFill(void* pending) override;

    std::uint32_t getSegmentSetupSize(std::uint32_t segment, PModifierSetupContext* setup) const;
    void writeSegmentSetup(std::uint32_t segment, void* block, PModifierSetupContext* setup) const;

    // The arrays the networks rely on, checked once after load; with the
    // cluster, also the segments' networks and that every raw input lies
    // with all its elements inside the cluster's storage.
    PResult checkLoadedMesh(PCluster* cluster = nullptr);
    static PResult checkLoaded(PInstanceList* list);

    PArray<std::uint8_t*> m_modifierNetworkInputs;
    PArray<PRenderStream> m_modifierNetworkInputRenderStreams;
    PArray<std::int32_t> m_modifierNetworkOutputs;
    PArray<PModifierNetworkDynamicMeshSegment> m_segmentInputs;

private:
    void* run(std::uint32_t segment, void* block, PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
              std::uint32_t* completionWord, std::uint32_t completionValue, bool ownWord);
};

}  // namespace PDynamicGeometry
}  // namespace Zizuz

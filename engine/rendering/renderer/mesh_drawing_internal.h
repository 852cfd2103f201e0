// The steps that the direct and the job paths of mesh drawing share.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/renderer/transform_parameters.h"

namespace Zizuz {
namespace PGeometry {
class PMesh;
class PMeshSegment;
}  // namespace PGeometry
namespace PRendering {

class PMaterial;
class PMeshInstance;
class PRendererBase;
class PShader;

// Blocks of draw data start on 16 bytes.
constexpr std::uint32_t round16(std::uint32_t bytes) {
    return (bytes + 15) & ~15u;
}

// A matrix palette in scratch memory: the caller's scratch area when it
// fits (16-byte aligned), else the stack up to 128 entries, else a block of
// the preprocess ring (given back with the palette). Null entries when
// none could be had.
class PScratchPalette {
public:
    PScratchPalette(std::uint32_t count, void* scratch, std::uint32_t scratchBytes);
    ~PScratchPalette();
    PScratchPalette(const PScratchPalette&) = delete;
    PScratchPalette& operator=(const PScratchPalette&) = delete;

    Math::Matrix4* entries() const { return m_entries; }
    std::uint32_t count() const { return m_count; }
    bool isInRing() const { return m_block != nullptr; }

private:
    std::uint32_t m_count;
    Math::Matrix4* m_entries = nullptr;
    PPreprocessRingBufferBlock* m_block = nullptr;
    // Left unset: the palette is filled before it is read, and setting 128
    // matrices up for every draw cost more than the draw's own products.
    alignas(16) unsigned char m_stack[kStackPaletteEntries * sizeof(Math::Matrix4)];
};

const char* meshNameOf(const PGeometry::PMesh* mesh);
void logMissingMaterial(const PMeshInstance& instance);
bool isSkippedByGameMaterial(const PMeshInstance& instance, const PMaterial* material);
// The pass data for the renderer's pass, cached in the segment context.
bool findSegmentPassData(PRendererBase& renderer, PMeshInstance& instance, std::uint32_t segmentIndex, PMaterial* material,
                         PRenderContext& context, PShader** passData);
std::uint32_t drawFlagsOf(const PShader& passData, const PMeshInstance& instance);
// The cached scene constants, taken from the pool when there are none.
PResult takeSceneConstants(PRendererBase& renderer);
// Fills the palette and the instance's part of the draw context.
PResult beginInstanceDraw(PRendererBase& renderer, PMeshInstance& instance, PGeometry::PMeshSegment* instanceSegment,
                          PScratchPalette& palette, PRenderContext& context);
void setSegmentMatrices(PRenderContext& context, const PMeshInstance& instance, const PGeometry::PMeshSegment& segment);
// The draw's sizes and, in totalBytes, all it takes of the data area;
// fills the segment's part of the context.
struct PDrawDataSizes;
PDrawDataSizes measureSegment(PRenderContext& context, PMeshInstance& instance, std::uint32_t segmentIndex, PMaterial* material,
                              PShader* passData, std::uint32_t* totalBytes);
// Blocks and records of one segment; with testSpace the renderer makes
// room first (kicking once) and takes its scene constants.
PResult drawSegment(PRendererBase& renderer, PRenderContext& context, PMeshInstance& instance, std::uint32_t segmentIndex,
                    PMaterial* material, PShader* passData, bool testSpace);
void storePreviousMatrices(PMeshInstance& instance, const Math::Matrix4* palette, std::uint32_t count);

}  // namespace PRendering
}  // namespace Zizuz

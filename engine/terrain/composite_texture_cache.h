// The composite texture cache: the terrain's surface colour, composited on
// demand from the splat map and the palette into the pages of a
// partially-resident texture. A page's commit runs a compute pass that blends
// the palette layers by the streamed mask page's weights into 4 x 4 blocks of
// a block texture, then a render-thread copy moves the blocks into the
// block-compressed page.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/context_switch.h"
#include "engine/terrain/pr_texture.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PRendererBase;
class PTexture2DArray;
}  // namespace PRendering

namespace PTerrain {

class PSplatmapBase;
class PTerrainDynamicMesh;
class PTerrainDynamicMeshInstance;

// What a cache is set up with: its pages, their padding, the physical and
// upload pages and the page format.
struct PCompositeCacheDescription {
    std::uint32_t m_pageSize = 0;
    std::uint32_t m_padding = 0;
    std::uint32_t m_pagesAcross = 0;
    std::uint32_t m_pagesDown = 0;
    std::uint32_t m_uploadPagesAcross = 0;
    std::uint32_t m_uploadPagesDown = 0;
    std::uint32_t m_uploadBuffers = 0;
    const char* m_format = nullptr;
};

// The mask page region a page is composited from, in the mask's physical texels.
struct PCompositeSource {
    PRendering::PTexture2D* m_texture = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_size = 0.0f;
};

// Where the composited blocks go, in the page texture's texels.
struct PCompositeDestination {
    PRendering::PTexture2D* m_texture = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

class PCompositeTextureCacheBase : public PInternal::PPRTexture2D {
    ZIZUZ_REFLECTED_CLASS();

    // The splat map composited; set once initialised.
    const PSplatmapBase* m_splatmap = nullptr;
};

class PCompositeTextureCacheD3D11 : public PCompositeTextureCacheBase {
    ZIZUZ_REFLECTED_CLASS();

    // The names of the composite pass and its parameters.
    static constexpr const char* kPassName = "TerrainCompositeTextureCache";

    PCompositeTextureCacheD3D11() = default;
    ~PCompositeTextureCacheD3D11() override;

    // 5 without a splat map or upload pages, 23 for a format other than
    // "DXT5", 22 when already set up, 13 without memory for the copy ring,
    // 7 for an unknown block format, or the block texture's creation result.
    PResult initializeCache(const PTerrainDynamicMesh& mesh, const PCompositeCacheDescription& description);
    // Composites one padded page of one palette array: a dispatch of the
    // composite pass of effect into the block texture, then a render-thread
    // copy of the blocks into the destination. Waits, handing the recorded
    // commands over, while every ring record waits for its copy.
    PResult renderRegion(PRendering::PRendererBase& renderer, std::uint32_t x, std::uint32_t y, std::uint32_t level,
                         PRendering::PTexture2DArray* palette, const PCompositeSource& source,
                         const PCompositeDestination& destination);

    std::uint64_t getVideoMemorySize() const override;

    // The two parameter blocks the dispatches take in turn, made on the
    // first dispatch from the effect of the terrain's material.
    PResult useEffect(PCluster* cluster, PRendering::PEffectVariant* effect);

    PRendering::PTexture2D m_blockTexture;
    struct CopyRecord {
        PRendering::PTexture2D* m_destination;
        float m_x;
        float m_y;
        float m_width;
        float m_height;
    };
    PArray<CopyRecord> m_copyRing;
    // The main thread moves the write index, the render thread's copies the
    // read index; the ring is full when both are equal. The read index
    // lives with the copies still queued, so a cache released before they
    // play leaves it to them.
    struct RingState {
        std::atomic<std::int32_t> m_references{1};
        std::atomic<std::uint32_t> m_readIndex{0};
        void release() {
            if (m_references.fetch_sub(1) == 1) {
                delete this;
            }
        }
    };
    std::uint32_t m_writeIndex = 0;
    RingState* m_ring = nullptr;
    std::uint32_t getReadIndex() const { return m_ring != nullptr ? m_ring->m_readIndex.load() : 0; }
    PRendering::PEffectVariant* m_effect = nullptr;
    PRendering::PMaterial* m_parameterBlocks[2] = {};
    std::uint32_t m_nextParameterBlock = 0;
};

class PCompositeTextureCache : public PCompositeTextureCacheD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// The cache's commit: each requested page rendered from the mask page the
// splat map streams and the palette's arrays (m_array1 into the instance's
// companion texture). A page whose mask page is not resident at the level it
// needs fails and is asked for again.
PResult compositePages(PRendering::PRendererBase& renderer, PInternal::PPRCommitRecord* records, std::uint32_t count,
                       void* instance);

// Makes and sets up the cache of a terrain instance in cluster; null (with
// the line) when either fails.
PCompositeTextureCache* createCompositeTextureCache(PCluster* cluster, PTerrainDynamicMeshInstance& instance,
                                                    const PCompositeCacheDescription& description);

namespace PInternal {

// "TEXTURING_ENABLED": false only for a terrain draw whose mesh has no
// palette array or no splat map.
class PContextSwitchTexturingEnabled : public PRendering::PContextSwitch {
public:
    PContextSwitchTexturingEnabled() : PContextSwitch("TEXTURING_ENABLED", 1, true) {}
    PResult appendKey(PRendering::PEffect* effect, const PRendering::PMeshInstance* instance,
                      const PRendering::PRendererSettings* settings, std::uint32_t** cursor,
                      PRendering::PMeshSegmentContext* lights, const PRendering::PRenderContext* context) override;
};

PContextSwitchTexturingEnabled& getTexturingEnabledSwitch();
// "MIP_DEBUGGING" and "SPLATMAP_DEBUGGING", both off.
PRendering::PContextSwitch& getMipDebuggingSwitch();
PRendering::PContextSwitch& getSplatmapDebuggingSwitch();

}  // namespace PInternal

}  // namespace PTerrain
}  // namespace Zizuz

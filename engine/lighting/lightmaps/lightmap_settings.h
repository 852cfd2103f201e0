// What a scene records about its lightmaps: per-scene settings, one segment
// per lightmapped mesh-instance segment, and the named way a segment's
// lightmap size is chosen ("Fixed" or "TexelsPerUnit"). Data only: nothing
// in the program computes sizes or builds lightmaps from it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {
namespace PRendering {
class PMeshInstance;
}

namespace PLightmaps {

class PLightmapResolutionCalculator : public PNamedSemantic<PLightmapResolutionCalculator> {
public:
    explicit PLightmapResolutionCalculator(const char* name) : PNamedSemantic(name) {}
    virtual ~PLightmapResolutionCalculator() = default;
};

// The two values: the size is m_width x m_height, or follows from
// m_texelsPerUnit. Static objects, listed by the lightmaps module.
PLightmapResolutionCalculator* getFixedResolution();
PLightmapResolutionCalculator* getTexelsPerUnitResolution();
// The descriptor "PLightmapResolutionCalculator".
PNamedSemanticDescriptor* getLightmapResolutionCalculatorDescriptor();

class PLightmapSegment : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PLightmapSegment();
    // Written out so that arrays construct their new segments with the
    // defaults above instead of leaving raw bytes.
    PLightmapSegment(const PLightmapSegment& other);
    PLightmapSegment& operator=(const PLightmapSegment& other);

    // Not owned.
    PLightmapResolutionCalculator* m_lightmapResolutionCalculator;
    void* m_reserved = nullptr;
    // Not owned: the mesh instance whose segment this is.
    PRendering::PMeshInstance* m_meshInstance = nullptr;
    std::uint32_t m_segmentIndex = 0;
    std::uint32_t m_width = 16;
    std::uint32_t m_height = 16;
    float m_texelsPerUnit = 16.0f;
};

class PLightmapSettings : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    bool m_useForLightmapping = true;
    bool m_automaticallyUpdateLightmaps = false;
    PArray<PLightmapSegment> m_segments;
};

}  // namespace PLightmaps
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PLightmaps::PLightmapResolutionCalculator, PLightmaps::getLightmapResolutionCalculatorDescriptor)

// The two named semantics of level-of-detail groups: how the level metric is
// measured ("PLODMetricType") and how levels cross-fade ("PLODBlendType").
#pragma once

#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {
namespace PLOD {

class PLODMetricType : public PNamedSemantic<PLODMetricType> {
public:
    explicit PLODMetricType(const char* name) : PNamedSemantic(name) {}
    virtual ~PLODMetricType() = default;
};

class PLODBlendType : public PNamedSemantic<PLODBlendType> {
public:
    explicit PLODBlendType(const char* name) : PNamedSemantic(name) {}
    virtual ~PLODBlendType() = default;
};

// The values, built and listed on first use in the order "DistanceToBoundBox",
// "DistanceToNode", "ScreenSize" and "Distance", "Time".
PLODMetricType* getDistanceToBoundBoxMetric();
PLODMetricType* getDistanceToNodeMetric();
PLODMetricType* getScreenSizeMetric();
PLODBlendType* getDistanceBlend();
PLODBlendType* getTimeBlend();

// The static-set descriptors "PLODMetricType" and "PLODBlendType".
PNamedSemanticDescriptor* getLODMetricTypeDescriptor();
PNamedSemanticDescriptor* getLODBlendTypeDescriptor();
// Lists the values and puts both descriptors into the type tree (the LOD
// module's start-up); running it again changes nothing.
void initializeLODSemantics();

}  // namespace PLOD
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PLOD::PLODMetricType, PLOD::getLODMetricTypeDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PLOD::PLODBlendType, PLOD::getLODBlendTypeDescriptor)

// The level-of-detail metric and blend values and their descriptors.
#include "engine/scene/level_of_detail_semantic.h"

#include <initializer_list>

namespace Zizuz {
namespace PLOD {
namespace {

// Registered in this order, so the lists run from the last to the first.
struct PMetricValues {
    // Members are initialized before the constructor body runs, so the values exist by the time
    // they are registered, although they are declared below.
    PMetricValues() {
        for (PLODMetricType* value : {&m_boundBox, &m_node, &m_screenSize}) {
            PLODMetricType::registerValue(value);
        }
    }
    PLODMetricType m_boundBox{"DistanceToBoundBox"};
    PLODMetricType m_node{"DistanceToNode"};
    PLODMetricType m_screenSize{"ScreenSize"};
};

struct PBlendValues {
    PBlendValues() {
        for (PLODBlendType* value : {&m_distance, &m_time}) {
            PLODBlendType::registerValue(value);
        }
    }
    PLODBlendType m_distance{"Distance"};
    PLODBlendType m_time{"Time"};
};

// Built and registered on the first call, which makes the values usable during static
// initialization elsewhere. They stay at one address until the program ends, so they can be
// compared by pointer.
PMetricValues& metricValues() {
    static PMetricValues values;
    return values;
}

PBlendValues& blendValues() {
    static PBlendValues values;
    return values;
}

}  // namespace

PLODMetricType* getDistanceToBoundBoxMetric() {
    return &metricValues().m_boundBox;
}

PLODMetricType* getDistanceToNodeMetric() {
    return &metricValues().m_node;
}

PLODMetricType* getScreenSizeMetric() {
    return &metricValues().m_screenSize;
}

PLODBlendType* getDistanceBlend() {
    return &blendValues().m_distance;
}

PLODBlendType* getTimeBlend() {
    return &blendValues().m_time;
}

PNamedSemanticDescriptor* getLODMetricTypeDescriptor() {
    // Called for its side effect: the values are registered before the descriptor is built or
    // handed out.
    metricValues();
    static PNamedSemanticDescriptorForType<PLODMetricType> descriptor("PLODMetricType");
    return &descriptor;
}

PNamedSemanticDescriptor* getLODBlendTypeDescriptor() {
    // Registers the blend values first, for the same reason as with the metric descriptor.
    blendValues();
    static PNamedSemanticDescriptorForType<PLODBlendType> descriptor("PLODBlendType");
    return &descriptor;
}

void initializeLODSemantics() {
    for (PNamedSemanticDescriptor* descriptor : {getLODMetricTypeDescriptor(), getLODBlendTypeDescriptor()}) {
        // The test lets this function run more than once without inserting a descriptor twice.
        if (!descriptor->isInTypeTree()) {
            PType::insertIntoTypeTree(descriptor);
        }
    }
}

}  // namespace PLOD
}  // namespace Zizuz

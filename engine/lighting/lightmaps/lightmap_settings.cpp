// The lightmap classes and the two resolution calculators.
#include "engine/lighting/lightmaps/lightmap_settings.h"

#include "engine/core/data_member_registration.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {
namespace PLightmaps {

PLightmapResolutionCalculator* getFixedResolution() {
    static PLightmapResolutionCalculator value("Fixed");
    return &value;
}

PLightmapResolutionCalculator* getTexelsPerUnitResolution() {
    static PLightmapResolutionCalculator value("TexelsPerUnit");
    return &value;
}

PNamedSemanticDescriptor* getLightmapResolutionCalculatorDescriptor() {
    static PNamedSemanticDescriptorForType<PLightmapResolutionCalculator> descriptor("PLightmapResolutionCalculator");
    return &descriptor;
}

PLightmapSegment::PLightmapSegment() : m_lightmapResolutionCalculator(getTexelsPerUnitResolution()) {}

PLightmapSegment::PLightmapSegment(const PLightmapSegment& other)
    : PBase(other),
      m_lightmapResolutionCalculator(other.m_lightmapResolutionCalculator),
      m_reserved(other.m_reserved),
      m_meshInstance(other.m_meshInstance),
      m_segmentIndex(other.m_segmentIndex),
      m_width(other.m_width),
      m_height(other.m_height),
      m_texelsPerUnit(other.m_texelsPerUnit) {}

PLightmapSegment& PLightmapSegment::operator=(const PLightmapSegment& other) {
    m_lightmapResolutionCalculator = other.m_lightmapResolutionCalculator;
    m_reserved = other.m_reserved;
    m_meshInstance = other.m_meshInstance;
    m_segmentIndex = other.m_segmentIndex;
    m_width = other.m_width;
    m_height = other.m_height;
    m_texelsPerUnit = other.m_texelsPerUnit;
    return *this;
}

ZIZUZ_DEFINE_CLASS(PLightmapSegment, PClassDescriptorConcrete, PBase, "PLightmapSegment")
void PLightmapSegment::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PLightmapSegment, m_lightmapResolutionCalculator, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSegment, m_meshInstance, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSegment, m_segmentIndex, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSegment, m_width, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSegment, m_height, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSegment, m_texelsPerUnit, 0);
}

ZIZUZ_DEFINE_CLASS(PLightmapSettings, PClassDescriptorConcrete, PBase, "PLightmapSettings")
void PLightmapSettings::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PLightmapSettings, m_useForLightmapping, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSettings, m_automaticallyUpdateLightmaps, 0);
    ZIZUZ_DATA_MEMBER(PLightmapSettings, m_segments, 0);
}

}  // namespace PLightmaps
}  // namespace Zizuz

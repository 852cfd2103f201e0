// Descriptors of the cluster header classes and the instance-list header.
#include "engine/serialization/cluster_format.h"

#include <cstddef>

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PSerialization {
namespace PBinary {

static_assert(sizeof(PClusterHeader) == kHeaderSize, "the header image is the file's first 84 bytes");
static_assert(ZIZUZ_OFFSET_OF(PClusterHeader, m_physicsEngineID) == 68, "header fields lie at their file offsets");
static_assert(ZIZUZ_OFFSET_OF(PClusterHeader, m_maxTextureBufferSize) == 80, "header fields lie at their file offsets");
static_assert(sizeof(PInternal::PInstanceListHeader) == kInstanceListHeaderSize,
              "an instance-list header image is its 36 file bytes");

ZIZUZ_DEFINE_CLASS(PClusterHeaderBase, PClassDescriptorConcrete, PBase, "PClusterHeaderBase")
void PClusterHeaderBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_zizuzMarker, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_size, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_instanceListCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_packedNamespaceSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_arrayFixupSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_arrayFixupCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_pointerFixupSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_pointerFixupCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_pointerArrayFixupSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_pointerArrayFixupCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_pointersInArraysCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_userFixupCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_userFixupDataSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_totalDataSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_headerClassInstanceCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_headerClassChildCount, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_platformID, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderBase, m_physicsEngineID, 0);
}

ZIZUZ_DEFINE_CLASS(PClusterHeaderD3D11, PClassDescriptorConcrete, PClusterHeaderBase, "PClusterHeaderD3D11")
void PClusterHeaderD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClusterHeaderD3D11, m_indexBufferSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderD3D11, m_vertexBufferSize, 0);
    ZIZUZ_DATA_MEMBER(PClusterHeaderD3D11, m_maxTextureBufferSize, 0);
}

ZIZUZ_DEFINE_CLASS(PClusterHeader, PClassDescriptorConcrete, PClusterHeaderD3D11, "PClusterHeader")
void PClusterHeader::describeClass(PClassDescriptor*) {}

namespace PInternal {

ZIZUZ_DEFINE_CLASS(PInstanceListHeader, PClassDescriptorConcrete, PBase, "PInstanceListHeader")
void PInstanceListHeader::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_classID, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_count, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_size, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_objectsSize, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_arraysSize, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_pointersInArraysCount, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_arrayFixupCount, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_pointerFixupCount, 0);
    ZIZUZ_DATA_MEMBER(PInstanceListHeader, m_pointerArrayFixupCount, 0);
}

}  // namespace PInternal

void registerClusterFormatClasses() {
    PClassDescriptor* classes[] = {
        PClusterHeaderBase::getStaticClassDescriptor(),
        PClusterHeaderD3D11::getStaticClassDescriptor(),
        PClusterHeader::getStaticClassDescriptor(),
        PInternal::PInstanceListHeader::getStaticClassDescriptor(),
    };
    for (PClassDescriptor* descriptor : classes) {
        if (!descriptor->hasFlag(PClassDescriptor::kFlagRegistered)) {
            descriptor->initializeClass();
        }
    }
}

}  // namespace PBinary
}  // namespace PSerialization
}  // namespace Zizuz

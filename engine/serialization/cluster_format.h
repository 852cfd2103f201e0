// The byte layout of cluster files: the reflected header classes, the record
// sizes and field positions of the packed namespace, and the fixed values a
// file carries.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PSerialization {
namespace PBinary {

constexpr std::uint32_t kZizuzMarker = 0x5A495A55;
constexpr std::uint32_t kSwappedZizuzMarker = 0x555A495A;
constexpr std::uint32_t kPhysicsEngineID = 0x424C4C54;
constexpr std::uint32_t kHeaderSize = 84;
constexpr std::uint32_t kPackedNamespaceMagic = 0x01020304;
constexpr std::uint32_t kPackedNamespaceHeadSize = 32;
constexpr std::uint32_t kTypeRecordSize = 4;
constexpr std::uint32_t kClassRecordSize = 36;
constexpr std::uint32_t kMemberRecordSize = 24;
constexpr std::uint32_t kInstanceListHeaderSize = 36;
constexpr std::uint32_t kUserFixupRecordSize = 12;
constexpr std::uint32_t kHeaderChildRecordSize = 16;
// Bits 0-27 of a class record's size field hold the size.
constexpr std::uint32_t kClassSizeMask = 0x0FFFFFFF;
// Stored member flags the reader tests.
constexpr std::uint32_t kStoredMemberPointer = 0x2;
constexpr std::uint32_t kStoredMemberInPlace = 0x40;
// Header-class child record flag: leave the child as stored.
constexpr std::uint32_t kChildLeftAlone = 0x2;
// The member field of a decoded fix-up: bit 31 set means a byte offset.
constexpr std::uint32_t kMemberByOffset = 0x80000000u;
// The user fix-up field of a fix-up that targets an object.
constexpr std::uint32_t kNoUserFixup = 0xFFFFFFFFu;

// Positions of the packed-namespace head's u32 fields.
enum PNamespaceHeadField : std::uint32_t {
    kHeadMagic,
    kHeadSize,
    kHeadTypeCount,
    kHeadClassCount,
    kHeadMemberCount,
    kHeadStringSize,
    kHeadReserved,
    kHeadDefaultsSize,
};

// A class record's nine u32 fields.
enum PClassRecordField : std::uint32_t {
    kClassParent,
    kClassSize,
    kClassName,
    kClassMemberCount,
    kClassOffsetFromParent,
    kClassOffsetToBase,
    kClassOffsetToBaseInAllocatedBlock,
    kClassFlags,
    kClassDefaults,
};

// A member record's six u32 fields.
enum PMemberRecordField : std::uint32_t {
    kMemberName,
    kMemberType,
    kMemberOffset,
    kMemberElementSize,
    kMemberFlags,
    kMemberElementCount,
};

// The header as the reflection sees it; its members lie at their file
// offsets, so an 84-byte file image is an instance.
class PClusterHeaderBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_zizuzMarker = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_packedNamespaceSize = 0;
    std::uint32_t m_platformID = 0;
    std::uint32_t m_instanceListCount = 0;
    std::uint32_t m_arrayFixupSize = 0;
    std::uint32_t m_arrayFixupCount = 0;
    std::uint32_t m_pointerFixupSize = 0;
    std::uint32_t m_pointerFixupCount = 0;
    std::uint32_t m_pointerArrayFixupSize = 0;
    std::uint32_t m_pointerArrayFixupCount = 0;
    std::uint32_t m_pointersInArraysCount = 0;
    std::uint32_t m_userFixupCount = 0;
    std::uint32_t m_userFixupDataSize = 0;
    std::uint32_t m_totalDataSize = 0;
    std::uint32_t m_headerClassInstanceCount = 0;
    std::uint32_t m_headerClassChildCount = 0;
    std::uint32_t m_physicsEngineID = 0;
};

class PClusterHeaderD3D11 : public PClusterHeaderBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_indexBufferSize = 0;
    std::uint32_t m_vertexBufferSize = 0;
    std::uint32_t m_maxTextureBufferSize = 0;
};

class PClusterHeader : public PClusterHeaderD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

namespace PInternal {

class PInstanceListHeader : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_classID = 0;
    std::uint32_t m_count = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_objectsSize = 0;
    std::uint32_t m_arraysSize = 0;
    std::uint32_t m_pointersInArraysCount = 0;
    std::uint32_t m_arrayFixupCount = 0;
    std::uint32_t m_pointerFixupCount = 0;
    std::uint32_t m_pointerArrayFixupCount = 0;
};

}  // namespace PInternal

// Completes the header classes: members, type tree and namespace.
void registerClusterFormatClasses();

}  // namespace PBinary
}  // namespace PSerialization
}  // namespace Zizuz

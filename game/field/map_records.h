// The records the map description creates, each owned by the field map's
// list of its kind and freed when the map is released.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "engine/core/memory_base.h"

class EffectPlayWork;
class FieldMap;
class KX3EffectData;
class KX3EffectMgr;

// A 4x4 float matrix, column by column.
struct BoxMatrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct EntryBox : Zizuz::PMemoryBase {
    enum Kind : std::int32_t { kPlain = 0, kEvent = 1, kOneShot = 2, kAv = 3, kMinimap = 4 };
    static constexpr std::uint32_t kEnabled = 0x1;
    static constexpr std::uint32_t kFaceCameraDir = 0x4;
    static constexpr std::uint32_t kCylinder = 0x8;
    static constexpr std::uint32_t kPlayerInside = 0x80;

    char name[32] = {};
    char next[32] = {};
    char entry[32] = {};
    std::int32_t kind = kPlain;
    std::int32_t entryType = 0;
    std::int32_t placeId = 0;
    std::int32_t nextPlaceId = 0;
    std::uint32_t flags = 0;
    float distance = 2.0f;
    float cameraDir = -1.0f;
    BoxMatrix worldToBox;
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {2.0f, 2.0f, 2.0f};
    float markPos[3] = {};
    std::uint8_t onMinimap = 1;

    // Strictly inside: a point on a face is outside.
    bool contains(const Zizuz::Math::Vector3& point) const;
};

struct OcclusionBox : Zizuz::PMemoryBase {
    std::uint32_t flags = 0;
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {2.0f, 2.0f, 2.0f};
    // The occluder inside the placed box: an offset and a size applied
    // before the placement. The description sets neither: the unit box.
    float innerOffset[3] = {};
    float innerSize[3] = {1.0f, 1.0f, 1.0f};
    // The transform words the occluder instance reads.
    BoxMatrix transform;
    void* occluder = nullptr;
};

struct LookPoint : Zizuz::PMemoryBase {
    char name[32] = {};
    char objName[32] = {};
    float position[3] = {};
    float markPos[3] = {0.0f, 1.0f, 0.0f};
    float lookPos[3] = {};
    float markScale = 1.0f;
    float rotY = 0.0f;
    float radius = 1.5f;
    std::uint16_t flags = 1;
    std::uint16_t type = 0;
    std::uint16_t chrId = 0xFFFF;
    float cameraAlignment = 0.0f;
    void* object = nullptr;

    // Flag bit 2: the mark and look vectors are places of their own, not
    // offsets turned by rotY (degrees) about the vertical.
    static constexpr std::uint16_t kAbsoluteVectors = 0x4;
    static constexpr std::uint16_t kPlaceKind = 7;
    // Where the point's target stands: its linked character when that
    // exists, else the mark vector (absolute or turned from the position).
    Zizuz::Math::Vector3 getTargetPosition(const FieldMap& field) const;
    // Where the action happens: the look vector the same way, the target
    // when that vector is zero.
    Zizuz::Math::Vector3 getActionPosition(const FieldMap& field) const;
    // Where the minimap shows it: kind 7 at its own position.
    Zizuz::Math::Vector3 getMapPosition(const FieldMap& field) const;

private:
    Zizuz::Math::Vector3 placed(const float vector[3]) const;
};
// The field's event points are the map's look points.
using MapEventPoint = LookPoint;

struct GroupBox : Zizuz::PMemoryBase {
    char name[32] = {};
    std::uint32_t flags = 0;
    BoxMatrix worldToBox;
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {2.0f, 2.0f, 2.0f};
};

struct SoundPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct SoundObject : Zizuz::PMemoryBase {
    char seName[16] = {};
    std::int32_t seType = 0;  // 0 point, 1 line, 2 box, 3 other
    float seVolume = 1.0f;
    float seRange = 10.0f;
    std::int32_t seGroupId = 0;
    float seScale[3] = {1.0f, 1.0f, 1.0f};
    float seRotation = 0.0f;
    Zizuz::PArray<SoundPoint> positions;
};

struct EffectObject : Zizuz::PMemoryBase {
    char name[32] = {};
    char fileName[32] = {};
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float skyboxFactor = 0.0f;
    float mapColorFactor = 0.0f;
    float clipFarDistance = 0.0f;
    std::uint32_t flags = 0;
    // The effect file's slot of the effect manager and the playing effect
    // (null until started; the effect clears it when it ends).
    KX3EffectData* file = nullptr;
    EffectPlayWork* playing = nullptr;

    // Plays the loaded file at the record's place in its colours; false when
    // nothing started.
    bool start(KX3EffectMgr& manager);
    // Rotation by x, then y, then z (radians).
    static Zizuz::Math::Matrix4 rotationOf(const float rotation[3]);
};

// The field's light record: the map's lights, the main light and the
// player's own light.
struct MapLight : Zizuz::PMemoryBase {
    enum Kind : std::int32_t { kPointLight = 0, kDirectionalLight = 1, kSpotLight = 2 };

    float color[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float coneAngle = 0.3926991f;
    float scales[2] = {1.0f, 1.0f};
    float innerRange = 0.0f;
    float outerRange = 5.0f;
    char name[32] = {};
    std::uint16_t type = 0;
    std::uint16_t flags = 0;
    float position[3] = {};
    float direction[3] = {0.0f, 0.0f, 1.0f};
    float colorPower = 1.0f;
    std::int32_t kind = kPointLight;
    std::uint8_t flagBytes[2] = {1, 1};
    float easedColor[4] = {};
    float value = -1.0f;
};

struct LightGroup : Zizuz::PMemoryBase {
    char name[16] = {};
    Zizuz::PArray<MapLight*> lights;
};

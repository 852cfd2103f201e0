// A map's look for one time of day: fog, lights, ambient colours, post-effect
// strengths and the node flags that show or hide named variants; the time
// types and the suffix table that names variants by time of day.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

namespace TimeType {
constexpr std::int32_t kCount = 14;
constexpr std::int32_t kPresetFirst = 102;
constexpr std::int32_t kPresetLast = 104;
constexpr std::int32_t kKeep = 255;
}  // namespace TimeType

// The name of a time type (0-13) in one shared buffer, or null.
const char* getTimeTypeName(std::int32_t timeType);
// The time type of a "Type" element's word, without case; 0 for "default"
// and any word not in the table.
std::int32_t parseTimeTypeWord(const char* word);

struct TimeSuffixEntry {
    const char* suffix;
    std::uint8_t shownAt[16];
};
// Entry index of the 17-entry table by value; an index above 16 gives entry 0.
TimeSuffixEntry getTimeSuffixEntry(std::uint32_t index);

struct NodeFlagEntry {
    char name[48];
    std::int32_t value;
};

// The set's plain values, copied as they are.
struct MapColorValues {
    std::int32_t timeType;
    float fogRate;
    float fogNear;
    float fogFar;
    float fogInvRange;
    float fogHeightNear;
    float fogHeightFar;
    float fogHeightDepthBias;
    float fogHeightCamRate;
    float fogImageSpeedX;
    float fogImageSpeedZ;
    float fogImageScale;
    float fogImageRatio;
    float fogColor[3];
    float shadowDensity;
    float ssaoIntensity;
    float ssaoRadius;
    float ssaoDist;
    float bloomThreshold;
    float bloomGamma;
    float godrayPosition[3];
    float godrayColor[3];
    float godrayIntensity;
    float godraySkyboxFactor;
    float playerLightRadius;
    float playerLightColor[3];
    float lightDirection[3];
    float chrLightDirection[3];
    float lightRotation[3];  // degrees
    float chrLightRotation[3];  // degrees
    float hsAmbientAxis[3];
    float hsAmbientSky[4];
    float hsAmbientGnd[4];
    float filterColor[4];
    float ambient[4];
    float lightColor[4];
};

struct MapColorSet : MapColorValues {
    MapColorSet() { reset(); }
    MapColorSet(const MapColorSet& other) { *this = other; }
    // A copy owns its own node flags (none when they cannot be copied).
    MapColorSet& operator=(const MapColorSet& other);

    void reset();
    // One child element of a MapColor block.
    void readElement(const char* element, const char** attributes);
    // The direction, then the rotation derived from it; and the other way.
    static void setDirection(float direction[3], float rotation[3], const float value[3]);
    static void setRotation(float direction[3], float rotation[3], const float degrees[3]);
    // The characters' light turned to the angles (degrees), its direction
    // kept at its length; the default light's direction from its rotation.
    void setChrLightRotation(const float degrees[3]) { setRotation(chrLightDirection, chrLightRotation, degrees); }
    void updateDefaultLightDirection() {
        const float degrees[3] = {lightRotation[0], lightRotation[1], lightRotation[2]};
        setRotation(lightDirection, lightRotation, degrees);
    }
    // The characters' light: the set's own once it is turned, else the
    // map's light direction.
    const float* getCharaLightDirection() const;

    Zizuz::PArray<NodeFlagEntry> nodeFlags;
};

// Whether a name ending in a time suffix, or named by the set's node flags,
// is shown at the time type.
bool isNameShownAtTime(const char* name, std::int32_t timeType, const MapColorSet& active);

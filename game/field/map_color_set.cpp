/*
 * Holds the colour, fog and light settings of a map for a time of day and decides which named
 * nodes that time shows. A set is given defaults by reset, then readElement is called per settings
 * element and overwrites just the values its attributes name. Light directions and their angles
 * are kept in step: whichever form is given, the other is derived from it. Visibility comes from
 * name endings, first through the fixed suffix table and then through the node flags read into the
 * active set, which have the last word.
 */
#include "game/field/map_color_set.h"

#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/ops_values.h"

namespace {

// The index is the time type, so the order must agree with kTimeTypeNames and with the flag
// columns of kSuffixes. The two word lists differ just at index 0, "default" here and "daylight"
// there.
constexpr const char* kTimeTypeWords[TimeType::kCount] = {"default", "dawn", "morning", "cloud", "bevening",
                                                          "evening", "night",   "rain",  "fog1",  "fog2",
                                                          "odd",     "etc1",    "etc2",  "etc3"};
constexpr const char* kTimeTypeNames[TimeType::kCount] = {"daylight", "dawn", "morning", "cloud", "bevening",
                                                          "evening",  "night", "rain",   "fog1",  "fog2",
                                                          "odd",      "etc1",  "etc2",   "etc3"};

// Flag byte t is 1 when the suffix is shown under time type t.
constexpr TimeSuffixEntry kSuffixes[17] = {
    {"_daylight", {1}},
    {"_dawn", {0, 1}},
    {"_morning", {0, 0, 1}},
    {"_cloud", {0, 0, 0, 1}},
    {"_bevening", {0, 0, 0, 0, 1}},
    {"_evening", {0, 0, 0, 0, 0, 1}},
    {"_night", {0, 0, 0, 0, 0, 0, 1}},
    {"_rain", {0, 0, 0, 0, 0, 0, 0, 1}},
    {"_fog1", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"_fog2", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"_odd", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"_etc1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"_etc2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"_etc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"_early", {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
    {"_late", {0, 0, 0, 0, 0, 1, 1}},
    {"", {}},
};

constexpr float kRadiansToDegrees = 57.295776f;

void set3(float* out, float x, float y, float z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
void set4(float* out, float x, float y, float z, float w) {
    set3(out, x, y, z);
    out[3] = w;
}

// The name and the suffix are equal from their last characters back to the
// start of the shorter.
bool tailMatches(const char* name, const char* suffix) {
    // Comparison stops when either string runs out, so an empty name or suffix matches anything.
    // The underscore matters: "x_bevening" does not match "_evening", because 'b' meets '_' at the
    // eighth character from the end.
    std::size_t a = std::strlen(name);
    std::size_t b = std::strlen(suffix);
    while (a > 0 && b > 0) {
        if (name[--a] != suffix[--b]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The result points into one buffer shared by all calls, so the next valid call overwrites it;
// copy the text to keep it. A type out of range gives null and leaves the buffer alone.
const char* getTimeTypeName(std::int32_t timeType) {
    static char shared[13];
    if (timeType < 0 || timeType >= TimeType::kCount) {
        return nullptr;
    }
    // Copies at most 12 characters; the thirteenth byte is never written and stays zero from
    // static initialisation, which keeps the text terminated.
    std::strncpy(shared, kTimeTypeNames[timeType], sizeof shared - 1);
    return shared;
}

// A null or unknown word gives 0, the same as "default", so a caller cannot tell a misspelling
// from the default type.
std::int32_t parseTimeTypeWord(const char* word) {
    if (word == nullptr) {
        return 0;
    }
    for (std::int32_t n = 0; n < TimeType::kCount; ++n) {
        if (OpsValue::is(word, kTimeTypeWords[n])) {
            return n;
        }
    }
    return 0;
}

// An index above 16 yields entry 0 rather than an end marker, so a loop over the table must stop
// by itself at the empty suffix.
TimeSuffixEntry getTimeSuffixEntry(std::uint32_t index) { return kSuffixes[index > 16 ? 0 : index]; }

MapColorSet& MapColorSet::operator=(const MapColorSet& other) {
    if (&other == this) {
        return *this;
    }
    // The plain values are copied as one base object; the flag list is assigned separately because
    // that step can fail.
    static_cast<MapColorValues&>(*this) = other;
    // If the list cannot be copied the set ends with no flags at all, never with its former ones
    // beside the new values.
    if (nodeFlags.assign(other.nodeFlags) != Zizuz::ZE_RESULT_NO_ERROR) {
        nodeFlags.reset();
    }
    return *this;
}

void MapColorSet::reset() {
    // No time type yet: isNameShownAtTime hides nothing by suffix for a negative type.
    timeType = -1;
    fogRate = 0.0f;
    fogNear = 0.0f;
    fogFar = 1000.0f;
    // 1 / (1000 - 0), the inverse of the near to far range set just above.
    fogInvRange = 0.001f;
    fogHeightNear = 0.0f;
    fogHeightFar = 0.0f;
    fogHeightDepthBias = 1.0f;
    fogHeightCamRate = 1.0f;
    fogImageSpeedX = 0.05f;
    fogImageSpeedZ = 0.05f;
    fogImageScale = 0.05f;
    fogImageRatio = 0.0f;
    set3(fogColor, 0, 0, 0);
    shadowDensity = 1.0f;
    ssaoIntensity = 0.0f;
    ssaoRadius = 1.5f;
    ssaoDist = 30.0f;
    bloomThreshold = 0.6f;
    bloomGamma = 1.0f;
    set3(godrayPosition, 0, 0, 0);
    set3(godrayColor, 1, 1, 1);
    godrayIntensity = 0.0f;
    godraySkyboxFactor = 0.0f;
    playerLightRadius = 0.0f;
    set3(playerLightColor, 0, 0, 0);
    set3(chrLightDirection, 0, 0, 0);
    set3(chrLightRotation, 0, 0, 0);
    set3(hsAmbientAxis, 0, 10.0f, 0);
    set4(hsAmbientSky, 0.55f, 0.55f, 0.55f, 1.0f);
    set4(hsAmbientGnd, 0.55f, 0.55f, 0.55f, 1.0f);
    set4(filterColor, 0, 0, 0, 0);
    set4(ambient, 0.55f, 0.55f, 0.55f, 1.0f);
    set4(lightColor, 0.55f, 0.55f, 0.55f, 1.0f);
    // Must come before setRotation, which keeps the length it finds here: the default direction is
    // turned to the angles below and stays 10 long.
    set3(lightDirection, 0, 10.0f, 0);
    const float rotation[3] = {-45.0f, 45.0f, 0.0f};
    setRotation(lightDirection, lightRotation, rotation);
    nodeFlags.reset();
}

// Stores the vector unchanged, length included, and derives pitch and yaw in degrees from its
// reverse; roll becomes 0. For (10, 10, 0) the reversed unit vector is about (-0.707, -0.707, 0),
// giving pitch -45 and yaw -90 + 180 = 90.
void MapColorSet::setDirection(float direction[3], float rotation[3], const float value[3]) {
    set3(direction, value[0], value[1], value[2]);
    float v[3] = {-value[0], -value[1], -value[2]};
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector skips the division, which would otherwise put NaN into the angles.
    if (length != 0.0f) {
        for (float& c : v) {
            c /= length;
        }
    }
    // Rounding in the division can leave a component slightly beyond 1, where asin returns NaN,
    // hence the clamp.
    const float pitch = std::asin(v[1] < -1.0f ? -1.0f : (v[1] > 1.0f ? 1.0f : v[1]));
    float yaw = std::atan2(v[0], v[2]);
    if (yaw != 0.0f) {
        yaw += 3.14159265f;
    }
    set3(rotation, pitch * kRadiansToDegrees, yaw * kRadiansToDegrees, 0.0f);
}

void MapColorSet::setRotation(float direction[3], float rotation[3], const float degrees[3]) {
    set3(rotation, degrees[0], degrees[1], degrees[2]);
    // Measured before the direction is overwritten below, since the old length is carried over to
    // the new direction.
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // The third axis of the pitch and yaw rotation, at the old length (a
    // light's roll does not turn its direction).
    Zizuz::Math::Matrix4 turn;
    eulerToMatrix4(turn, degrees[0] * OpsValue::kDegreesToRadians, degrees[1] * OpsValue::kDegreesToRadians, 0.0f);
    const Zizuz::Math::Vector4& axis = turn.getCol(2);
    // A direction still at zero, as the character light is after reset, has no length to keep and
    // becomes a unit vector.
    const float scale = length != 0.0f ? length : 1.0f;
    set3(direction, axis[0] * scale, axis[1] * scale, axis[2] * scale);
}

// The choice rests on the character light's angles, not its direction: three angles of exactly 0
// count as not set, and the map's light is used. The pointer refers to this set's own array and
// lives no longer than the set.
const float* MapColorSet::getCharaLightDirection() const {
    const bool unturned = chrLightRotation[0] == 0.0f && chrLightRotation[1] == 0.0f && chrLightRotation[2] == 0.0f;
    return unturned ? lightDirection : chrLightDirection;
}

// Attributes are name and value pointers in turn, ended by a null. Values not named keep what they
// had, so reset must run first where defaults are wanted. Unknown attribute names are ignored,
// except under NodeFlag, where each name is data.
void MapColorSet::readElement(const char* element, const char** attributes) {
    using namespace OpsValue;
    if (element == nullptr || attributes == nullptr) {
        return;
    }
    for (const char** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2) {
        const char* name = a[0];
        const char* value = a[1];
        if (is(element, "Type")) {
            if (is(name, "type")) {
                timeType = parseTimeTypeWord(value);
            }
        } else if (is(element, "Fog")) {
            struct Field {
                const char* name;
                float* place;
            };
            // Built anew for each attribute because the entries point at this object's members.
            // The colour is handled apart, being three floats.
            const Field fields[] = {{"near", &fogNear},
                                    {"far", &fogFar},
                                    {"rate", &fogRate},
                                    {"heightNear", &fogHeightNear},
                                    {"heightFar", &fogHeightFar},
                                    {"heightDepthBias", &fogHeightDepthBias},
                                    {"heightCamRate", &fogHeightCamRate},
                                    {"imageSpeedX", &fogImageSpeedX},
                                    {"imageSpeedZ", &fogImageSpeedZ},
                                    {"imageScale", &fogImageScale},
                                    {"imageRatio", &fogImageRatio}};
            for (const Field& f : fields) {
                if (is(name, f.name)) {
                    *f.place = number(value);
                }
            }
            if (is(name, "color")) {
                vector(fogColor, 3, value);
            }
        } else if (is(element, "DefaultLight") || is(element, "ChrLight")) {
            const bool character = is(element, "ChrLight");
            float* direction = character ? chrLightDirection : lightDirection;
            float* rotation = character ? chrLightRotation : lightRotation;
            float v[3] = {};
            if (is(name, "position")) {
                // Starts from the current vector, so a component that the parse leaves unwritten
                // keeps its value. Working on a copy also keeps the input apart from the arrays
                // that setDirection and setRotation write.
                std::memcpy(v, direction, sizeof v);
                vector(v, 3, value);
                setDirection(direction, rotation, v);
            } else if (is(name, "rotation")) {
                std::memcpy(v, rotation, sizeof v);
                vector(v, 3, value);
                // Position and rotation each rewrite both arrays, so the later attribute wins. A
                // rotation after a position still keeps that position's length.
                setRotation(direction, rotation, v);
            } else if (!character) {
                if (is(name, "ambient")) {
                    vector(ambient, 4, value);
                } else if (is(name, "color")) {
                    vector(lightColor, 4, value);
                } else if (is(name, "hsAmbientSky")) {
                    vector(hsAmbientSky, 4, value);
                } else if (is(name, "hsAmbientGnd")) {
                    vector(hsAmbientGnd, 4, value);
                } else if (is(name, "hsAmbientAxis")) {
                    vector(hsAmbientAxis, 3, value);
                }
            }
        } else if (is(element, "Filter")) {
            if (is(name, "color")) {
                vector(filterColor, 4, value);
            }
        } else if (is(element, "Shadow")) {
            if (is(name, "density")) {
                shadowDensity = number(value);
            }
        } else if (is(element, "SSAO")) {
            if (is(name, "intensity")) {
                ssaoIntensity = number(value);
            } else if (is(name, "radius")) {
                ssaoRadius = number(value);
            } else if (is(name, "dist")) {
                ssaoDist = number(value);
            }
        } else if (is(element, "Bloom")) {
            if (is(name, "threshold")) {
                bloomThreshold = number(value);
            } else if (is(name, "gamma")) {
                bloomGamma = number(value);
            }
        } else if (is(element, "Godray")) {
            if (is(name, "position")) {
                vector(godrayPosition, 3, value);
            } else if (is(name, "color")) {
                vector(godrayColor, 3, value);
            } else if (is(name, "intensity")) {
                godrayIntensity = number(value);
            } else if (is(name, "skyboxFactor")) {
                godraySkyboxFactor = number(value);
            }
        } else if (is(element, "PlayerOwnLight")) {
            if (is(name, "radius")) {
                playerLightRadius = number(value);
            } else if (is(name, "color")) {
                vector(playerLightColor, 3, value);
            }
        } else if (is(element, "NodeFlag")) {
            // The attribute's name is itself the name ending to match, and its value is the
            // switch. Repeated names are all kept, in reading order, which decides the winner in
            // isNameShownAtTime.
            NodeFlagEntry entry{};
            rawText(entry.name, sizeof entry.name, name);
            entry.value = integer(value);
            if (nodeFlags.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
                frameworkLog(1, "MapColorSet: no room for the node flag %s\n", entry.name);
            }
        } else {
            // The element is the same for every pair, so once it is unknown no later attribute can
            // matter.
            return;
        }
    }
}

// A name is hidden when it ends in a suffix not shown at this time. "tree_early" is hidden at type
// 6 (night), while at type 5 (evening) both "_early" and "_late" names are shown. A null name
// counts as shown.
bool isNameShownAtTime(const char* name, std::int32_t timeType, const MapColorSet& active) {
    if (name == nullptr) {
        return true;
    }
    bool shown = true;
    for (std::uint32_t n = 0; n < 100; ++n) {
        const TimeSuffixEntry entry = getTimeSuffixEntry(n);
        // This stop must precede the match, since an empty suffix would match every name and hide
        // it.
        if (entry.suffix[0] == '\0') {
            break;
        }
        // The range tests come first to guard the array index. With a type out of range each
        // suffix is skipped, leaving the flags alone to hide names.
        if (timeType >= 14 || timeType < 0 || entry.shownAt[timeType] == 1) {
            continue;
        }
        if (tailMatches(name, entry.suffix)) {
            shown = false;
            break;
        }
    }
    // There is no early exit, so the last matching flag of value 0 or 1 wins, even over the suffix
    // result; other values change nothing. With "_late" = 0 followed by "lamp_late" = 1,
    // "lamp_late" is shown and "tree_late" is hidden, whatever the time type.
    for (const NodeFlagEntry& flag : active.nodeFlags) {
        if (tailMatches(name, flag.name)) {
            if (flag.value == 0) {
                shown = false;
            } else if (flag.value == 1) {
                shown = true;
            }
        }
    }
    return shown;
}

// The map's settings block: what the map description sets (most values both
// as the map's value and as the current one that scripts change), the two
// default camera sets, the time type and the colour sets.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camera_effects/camera_param.h"
#include "game/field/map_color_set.h"

// The map flag word's bits, set by the description's enable attributes.
namespace MapFlag {
constexpr std::uint32_t kReflection = 0x1;
constexpr std::uint32_t kUnderWater = 0x2;
constexpr std::uint32_t kFilterDepth = 0x4;
constexpr std::uint32_t kFilterAngle = 0x8;
constexpr std::uint32_t kUnderWaterDrawChr = 0x10;
constexpr std::uint32_t kDof = 0x20;
constexpr std::uint32_t kAlongSlope = 0x40;
constexpr std::uint32_t kWaterPreDraw = 0x80;
}  // namespace MapFlag

// A setting the map gives and scripts may change for a while.
struct MapValue {
    float map = 0.0f;
    float current = 0.0f;
    void set(float value) { map = current = value; }
};

struct FieldEnvironment {
    // Defaults before a document is read; the colour sets are emptied.
    void reset();
    // The set of the time type (a preset for 102-104, else the first set of
    // that type, else the first set) into the active set; defaults with no
    // sets.
    void selectColorSet(std::int32_t type);

    float nearClip = 0.4f;
    float farClip = 1000.0f;
    MapValue shadowHorizontal;
    MapValue shadowVertical;
    MapValue shadowUpstair;
    float shadowResolution = 1.0f;
    std::uint8_t reflection = 0;
    MapValue reflectionHeight;
    float filterDepthValue = 0.5f;
    float dofRange = 50.0f;
    float dofRatio = 1.0f;
    float minimapHeights[2] = {3.0f, 8.0f};
    float minimapRenderScale = 1.0f;
    float minimapNorthDir = -1.0f;
    MapValue windDir;
    MapValue windPower;
    std::uint32_t mapFlags = 0;
    CameraParam defaultCamera;
    CameraParam defaultCameraSmall;
    std::int32_t timeType = 0;

    Zizuz::PArray<MapColorSet> colorSets;
    MapColorSet activeColorSet;
    MapColorSet presets[3];
    MapColorSet savedColorSet;

    // Working copies refreshed on reset.
    float workingNearClip = 0.4f;
    float workingFarClip = 1000.0f;
    float workingDofRange = 50.0f;
    float workingDofRatio = 1.0f;
};

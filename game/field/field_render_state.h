// What the field frame keeps from one frame to the next: the recorders'
// persistent flags, the frame's mesh lists, the VR recorder's caches for the
// second eye and the background pass's clear colour; and the visible list a
// cull hands back, whose scratch block its user releases within the frame.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"

namespace Zizuz {
struct PPreprocessRingBufferBlock;
namespace PRendering {
class PLight;
class PMeshInstance;
class PMeshInstanceBounds;
}
}  // namespace Zizuz

struct FieldVisibleList {
    Zizuz::PPreprocessRingBufferBlock* block = nullptr;
    Zizuz::PRendering::PMeshInstance** begin = nullptr;
    Zizuz::PRendering::PMeshInstance** end = nullptr;
    std::uint32_t count = 0;
    // Which of the field's scene passes each entry draws in, and which the
    // list as a whole passes (findPassMasks); null for a list without them
    // (the VR caches), which each pass then walks in full.
    const std::uint16_t* masks = nullptr;
    std::uint32_t listMasks = 0;
    // Gives the scratch block back to the ring (the list is empty after).
    void release();
};

struct FieldRenderState {
    static constexpr std::uint32_t kGatherModelLimit = 5000;
    static constexpr std::uint32_t kOccluderListLimit = 100;
    static constexpr std::uint32_t kVrCacheSize = 500;
    static constexpr float kBackgroundFarClip = 20000.0f;
    // The scene's depth test for draws whose pass leaves it to the renderer
    // (3D sprites, the characters' blobs): less or equal, so that what lies
    // on a surface or before it shows.
    static constexpr std::uint32_t kDepthLessEqual = 2;

    using MeshList = Zizuz::PArray<Zizuz::PRendering::PMeshInstance*>;
    MeshList meshList;
    MeshList backgroundList;
    MeshList shadowCasters;
    MeshList reflectionCasters;
    // The visible list when the ring cannot hold it.
    MeshList visibleFallback;
    MeshList backgroundVisibleFallback;

    // Flat recorder.
    std::uint8_t refractionCaptureValid = 0;
    std::uint8_t glowSourceValid = 0;
    std::uint8_t reflectionTargetsUsed = 0;
    std::uint8_t stealthCaptureValid = 0;
    std::uint8_t afterimageCaptureValid = 0;
    // VR recorder.
    std::uint8_t vrGlowSourceValid = 0;
    MeshList vrMeshList;
    MeshList vrBackgroundList;
    Zizuz::PRendering::PMeshInstance* vrVisibleCache[kVrCacheSize] = {};
    std::uint32_t vrVisibleCount = 0;
    Zizuz::PRendering::PMeshInstance* vrBackgroundCache[kVrCacheSize] = {};
    std::uint32_t vrBackgroundCount = 0;

    // The scene light direction of the frame (row 2 of the recorder).
    float sceneLightDirection[3] = {0.0f, -1.0f, 0.0f};
    // The lights the renderer settings hand every draw: the shadow map's sun.
    Zizuz::PRendering::PLight* sceneLights[1] = {};
    float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The field's hide-scene byte (full-screen screens such as the map jump).
    std::uint8_t hideScene = 0;
    // The shadow pass switch of the field.
    std::uint8_t shadowSwitch = 1;
    // The shadow pass: the casters' bounds as the pass takes them, and the
    // field's shadow values (two fixed, one set by the map lighting) the
    // shadow constants are made of.
    Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*> shadowBounds;
    float shadowValues[3] = {2.0f, 0.2f, 0.0f};
    // Scene-script render options: 0x2 no reflection pass, 0x4 no characters
    // in the reflection.
    std::uint32_t renderOptions = 0;
    // VR view mode (the scene's VR byte is the mode): whether the
    // application may switch into it, the comfort fade's distance limit and
    // its darkness.
    std::uint8_t vrAllowed = 0;
    float vrFadeLimit = 1.0f;
    LerpedValue<float> vrFade;
    // The application's two prompt sources: while either is set the prompt
    // bar shows during events too.
    std::uint8_t promptSources[2] = {};
    // Set by the first draw of the screen particles in a frame.
    std::uint8_t particles2Drawn = 0;
    // The minimap shows its full-screen map (its mode 2).
    std::uint8_t minimapFullScreen = 0;
    // The field's no-depth-of-field byte.
    std::uint8_t noDepthOfField = 0;
};

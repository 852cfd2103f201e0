// The render targets of the post-process chain and the members that go with
// them, in their creation order.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PRenderTarget;
}
}  // namespace Zizuz

struct PostProcessTargets {
    using Target = Zizuz::PRendering::PRenderTarget;

    Target* sceneColour = nullptr;
    Target* sceneAuxiliary[3] = {};
    std::int32_t auxiliaryIndex = 0;
    std::uint8_t ssaoSwitch = 0;
    // SSAO history pair, then the raw SSAO.
    Target* half[3] = {};
    std::int32_t ssaoIndex = 0;
    float renderScale = 1.0f;
    Target* sceneDepth = nullptr;
    Target* depthCopy = nullptr;
    // Only with a multisampled scene depth.
    Target* resolvedDepth = nullptr;
    // Only with post-process anti-aliasing.
    Target* antiAlias = nullptr;
    Target* frame = nullptr;
    Target* glow = nullptr;
    Target* godRay = nullptr;
    Target* depthOfField = nullptr;
    Target* blurSquares[3] = {};
    Target* viewColour[3] = {};
    Target* viewDepth[2] = {};
    Target* capture[2] = {};
    Target* offscreen[2] = {};
    Target* offscreenDepth = nullptr;
    Target* squareOffscreen[3] = {};
    Target* squareOffscreenDepth = nullptr;
    Target* blurSource[2] = {};
    Target* smallColour = nullptr;
    Target* smallDepth = nullptr;
    Target* smallOptioned[3] = {};
    Target* wide = nullptr;
    Target* large[13] = {};
    Target* largeDepth = nullptr;
    Target* thumbnail = nullptr;
    // The depth target of the application's shadow map.
    Target* shadowMap = nullptr;
    // The sun test's two small depth snapshots (32-bit float texels), made
    // on their first use.
    Target* sunSnapshot[2] = {};
};

// Samples per pixel of the scene targets for the anti-aliasing setting:
// 3, 4, 5 give 2, 4, 8; anything else 0.
std::uint8_t getSceneSampleCount(std::uint32_t antiAliasing);

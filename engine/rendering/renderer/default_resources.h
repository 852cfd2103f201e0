// The engine's default resources: checkerboard textures of the three kinds
// and a default sampler state, bound wherever a texture or sampler
// parameter has nothing assigned, so a missing texture shows as magenta and
// green squares.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PRenderInterface;
class PSamplerState;
class PTexture2D;
class PTexture3D;
class PTextureCubeMap;

// 4 x 4 texels, 4 x 4 x 4 and 8 x 8 per face, all "RGBA8".
PTexture2D* getDefaultTexture2D();
PTexture3D* getDefaultTexture3D();
PTextureCubeMap* getDefaultCubeMap();
PSamplerState* getDefaultSamplerState();

// Creates what is not created yet and fills the textures; nothing without a
// device. Failures leave a texture without device resources. Always 0.
PResult createDefaultResources(PRenderInterface& renderInterface);
// Releases the device resources of the sampler state and the three
// textures, in that order; the 2D texture's result.
PResult releaseDefaultResources();

}  // namespace PRendering
}  // namespace Zizuz

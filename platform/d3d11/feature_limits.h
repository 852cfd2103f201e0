// What each feature level allows: the largest textures and which shader stages
// and view kinds exist. Every device answers these the same way.
#pragma once

#include "platform/d3d11/d3d11_types.h"

namespace Platform::D3D11 {

struct FeatureLimits {
    UINT texture2DSize;
    UINT textureArraySize;
    UINT texture3DSize;
    UINT textureCubeSize;
    bool cubeArrays;
    bool computeShaders;
    bool tessellation;
};
const FeatureLimits& featureLimits(D3D_FEATURE_LEVEL level);
bool isKnownFeatureLevel(D3D_FEATURE_LEVEL level);

}  // namespace Platform::D3D11

// The depth passes of the post-process effect: the scene depth copied into
// a single-sample depth target (the decal downsample and the resolve).
#include "postfx_common.hlsli"

float main(PixelIn input) : SV_Depth {
    return DepthBuffer.Sample(PointClampSamplerState, scaledUv(input.uv)).r;
}

// HDR remapping: each channel scaled and offset by the material's
// RemapScale and RemapBias, then clamped to the displayable range.
// Registers follow the effect's parameter order: ColorBuffer t0, RemapScale
// at byte 0, RemapBias at byte 16, PointClampSampler s0, LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer HdrConstants : register(b0) {
    float4 RemapScale;
    float4 RemapBias;
};

Texture2D ColorBuffer : register(t0);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

float4 main(PixelIn input) : SV_Target {
    const float4 colour = ColorBuffer.Sample(PointClampSampler, input.uv);
    return saturate(colour * RemapScale + RemapBias);
}

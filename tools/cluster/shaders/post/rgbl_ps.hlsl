// FXAA's pre-pass: the colour with its luma in alpha. Registers follow the
// effect's parameter order (post_effect_writer.cpp): ColorBuffer t0,
// InvColorBufferSize at byte 0, LinearClampSampler s0, PointClampSampler s1.
#include "post_common.hlsli"

cbuffer FxaaConstants : register(b0) {
    float4 InvColorBufferSize;
};

Texture2D ColorBuffer : register(t0);
SamplerState LinearClampSampler : register(s0);
SamplerState PointClampSampler : register(s1);

float4 main(PixelIn input) : SV_Target {
    const float3 colour = ColorBuffer.Sample(PointClampSampler, input.uv).rgb;
    return float4(colour, lumaOf(colour));
}

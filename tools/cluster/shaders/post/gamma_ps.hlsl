// Gamma correction: each channel raised to RecipGammaValue. Registers
// follow the effect's parameter order: ColorBuffer t0, RecipGammaValue at
// byte 0, PointClampSampler s0, LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer GammaConstants : register(b0) {
    float4 RecipGammaValue;
};

Texture2D ColorBuffer : register(t0);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

float4 main(PixelIn input) : SV_Target {
    const float4 colour = ColorBuffer.Sample(PointClampSampler, input.uv);
    return float4(pow(max(colour.rgb, 0.0), RecipGammaValue.x), colour.a);
}

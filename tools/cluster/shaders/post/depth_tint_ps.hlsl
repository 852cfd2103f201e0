// A material post effect program that reads the depth buffer: the colour
// mixed toward TintColor by the depth (0 near, 1 far). Registers follow the
// effect's parameter order: ColorBuffer t0, DepthBuffer t1, TintColor at
// byte 0, PointClampSampler s0, LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer TintConstants : register(b0) {
    float4 TintColor;
};

Texture2D ColorBuffer : register(t0);
Texture2D DepthBuffer : register(t1);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

float4 main(PixelIn input) : SV_Target {
    const float3 colour = ColorBuffer.Sample(PointClampSampler, input.uv).rgb;
    const float depth = saturate(DepthBuffer.Sample(PointClampSampler, input.uv).r);
    return float4(lerp(colour, TintColor.rgb, depth), 1.0);
}

// Glow's passes, one define each: BRIGHT keeps what is brighter than the
// threshold, scaled; BLUR_X and BLUR_Y blur GlowBuffer along one axis with
// nine Gaussian taps one texel of the target apart, times
// GaussianOutputScale; COMBINE adds the colour buffer under the blur.
// Registers follow the effect's parameter order: GlowBuffer t0, ColorBuffer
// t1, GaussianOutputScale at byte 0, GaussianBlurBufferSize 16, UvScaleBias
// 32, LuminanceThreshold 48, LuminanceScale 64, PointClampSampler s0,
// LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer GlowConstants : register(b0) {
    float4 GaussianOutputScale;
    float4 GaussianBlurBufferSize;
    float4 UvScaleBias;
    float4 LuminanceThreshold;
    float4 LuminanceScale;
};

Texture2D GlowBuffer : register(t0);
Texture2D ColorBuffer : register(t1);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

// A Gaussian of deviation 2 over -4 .. 4, normalised.
static const float kWeights[5] = {0.20416369, 0.18017382, 0.12383154, 0.06628225, 0.02763055};

float4 main(PixelIn input) : SV_Target {
    const float2 uv = input.uv * UvScaleBias.xy + UvScaleBias.zw;
#ifdef BRIGHT
    const float3 colour = GlowBuffer.Sample(LinearClampSampler, uv).rgb;
    const float amount = saturate((lumaOf(colour) - LuminanceThreshold.x) * LuminanceScale.x);
    return float4(colour * amount, 1.0);
#else
#ifdef BLUR_X
    const float2 step = float2(1.0 / max(GaussianBlurBufferSize.x, 1.0), 0.0);
#else
    const float2 step = float2(0.0, 1.0 / max(GaussianBlurBufferSize.y, 1.0));
#endif
    float3 sum = GlowBuffer.Sample(LinearClampSampler, uv).rgb * kWeights[0];
    for (int tap = 1; tap < 5; ++tap) {
        sum += GlowBuffer.Sample(LinearClampSampler, uv + step * tap).rgb * kWeights[tap];
        sum += GlowBuffer.Sample(LinearClampSampler, uv - step * tap).rgb * kWeights[tap];
    }
    float3 result = sum * GaussianOutputScale.rgb;
#ifdef COMBINE
    result += ColorBuffer.Sample(PointClampSampler, input.uv).rgb;
#endif
    return float4(result, GaussianOutputScale.a);
#endif
}

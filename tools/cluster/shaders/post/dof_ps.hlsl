// Depth of field's passes, one define each. The blur amount of a pixel is
// how far its linear depth lies beyond FocusRange of FocusPlaneDistance, in
// FocusBlurRange units, clamped to 1. HORIZONTAL writes the near layer (the
// colour with the amount in alpha) and the colour box-blurred over sixteen
// pixels along x; VERTICAL passes the near layer on and blurs the blurred
// layer along y; COMPOSITE mixes the sharp colour toward the blurred layer
// by the amount. Registers follow the effect's parameter order: ColorInput
// t0, DepthBuffer t1, NearProcessed t2, DoFCompositeNearInput t3,
// DoFCompositeBlurInput t4, DoFCompositeColorInput t5, FocusPlaneDistance at
// byte 0, FocusRange 16, FocusBlurRange 32, PointClampSampler s0,
// LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer FocusConstants : register(b0) {
    float4 FocusPlaneDistance;
    float4 FocusRange;
    float4 FocusBlurRange;
};

Texture2D ColorInput : register(t0);
Texture2D DepthBuffer : register(t1);
Texture2D NearProcessed : register(t2);
Texture2D DoFCompositeNearInput : register(t3);
Texture2D DoFCompositeBlurInput : register(t4);
Texture2D DoFCompositeColorInput : register(t5);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

static const int kTaps = 16;

struct Layers {
    float4 nearLayer : SV_Target0;
    float4 blurLayer : SV_Target1;
};

float3 boxBlur(float2 uv, float2 step) {
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int tap = -kTaps / 2; tap < kTaps / 2; ++tap) {
        sum += ColorInput.Sample(PointClampSampler, uv + step * tap).rgb;
    }
    return sum / kTaps;
}

#ifdef COMPOSITE
float4 main(PixelIn input) : SV_Target {
    const float amount = DoFCompositeNearInput.Sample(PointClampSampler, input.uv).a;
    const float3 sharp = DoFCompositeColorInput.Sample(PointClampSampler, input.uv).rgb;
    const float3 blurred = DoFCompositeBlurInput.Sample(PointClampSampler, input.uv).rgb;
    return float4(lerp(sharp, blurred, amount), 1.0);
}
#else
Layers main(PixelIn input) {
    float width = 0.0;
    float height = 0.0;
    ColorInput.GetDimensions(width, height);
    Layers layers;
#ifdef HORIZONTAL
    const float depth = DepthBuffer.Sample(PointClampSampler, input.uv).r;
    const float beyond = abs(depth - FocusPlaneDistance.x) - FocusRange.x;
    const float amount = saturate(beyond / max(FocusBlurRange.x, 1e-6));
    layers.nearLayer = float4(ColorInput.Sample(PointClampSampler, input.uv).rgb, amount);
    layers.blurLayer = float4(boxBlur(input.uv, float2(1.0 / width, 0.0)), 1.0);
#else
    layers.nearLayer = NearProcessed.Sample(PointClampSampler, input.uv);
    layers.blurLayer = float4(boxBlur(input.uv, float2(0.0, 1.0 / height)), 1.0);
#endif
    return layers;
}
#endif

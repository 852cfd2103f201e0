// Cel shading: the colour's luma, raised to Gamma, falls into a lit band at
// or above Threshold and a shaded band below it, each the colour tinted by
// CelColor (the shaded band at half strength); where the depth kept in the
// colour's alpha steps by more than a tenth of itself within LineThickness
// pixels, the pixel takes EdgeColor. InvProjXY scales the step test by the
// camera's view extent. Registers follow the effect's parameter order:
// ColorBuffer t0, LineThickness at byte 0, Threshold 16, Gamma 32,
// CelColor 48, EdgeColor 64, InvProjXY 80, PointClampSampler s0,
// LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer CelConstants : register(b0) {
    float4 LineThickness;
    float4 Threshold;
    float4 Gamma;
    float4 CelColor;
    float4 EdgeColor;
    float4 InvProjXY;
};

Texture2D ColorBuffer : register(t0);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

float4 main(PixelIn input) : SV_Target {
    float width = 0.0;
    float height = 0.0;
    ColorBuffer.GetDimensions(width, height);
    const float2 texel = LineThickness.x / float2(width, height);
    const float4 colour = ColorBuffer.Sample(PointClampSampler, input.uv);
    const float depth = colour.a;
    float largestStep = 0.0;
    const float2 offsets[4] = {float2(texel.x, 0.0), float2(-texel.x, 0.0), float2(0.0, texel.y), float2(0.0, -texel.y)};
    for (int i = 0; i < 4; ++i) {
        const float neighbour = ColorBuffer.Sample(PointClampSampler, input.uv + offsets[i]).a;
        largestStep = max(largestStep, abs(neighbour - depth));
    }
    const float extent = max(InvProjXY.x, InvProjXY.y);
    if (largestStep * extent > 0.1 * max(depth, 1.0 / 255.0) * extent) {
        return EdgeColor;
    }
    const float level = pow(saturate(lumaOf(colour.rgb)), Gamma.x);
    const float band = level >= Threshold.x ? 1.0 : 0.5;
    return float4(colour.rgb * CelColor.rgb * band, 1.0);
}

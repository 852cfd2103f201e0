// The FXAA filter. Where the luma of a pixel's four neighbours spans less
// than the local contrast limit the pixel is left as it is; across an edge
// the colour is averaged along the edge's direction, found from the diagonal
// neighbours, and the wider average is taken unless it leaves the local luma
// range. Luma is alpha (LUMA_FROM_ALPHA, after the pre-pass) or green.
#include "post_common.hlsli"

cbuffer FxaaConstants : register(b0) {
    float4 InvColorBufferSize;
};

Texture2D ColorBuffer : register(t0);
SamplerState LinearClampSampler : register(s0);
SamplerState PointClampSampler : register(s1);

static const float kEdgeThreshold = 0.125;
static const float kEdgeThresholdMin = 0.0312;
static const float kReduceMultiplier = 1.0 / 8.0;
static const float kReduceMinimum = 1.0 / 128.0;
static const float kSpanMaximum = 8.0;

float lumaAt(float4 texel) {
#ifdef LUMA_FROM_ALPHA
    return texel.a;
#else
    return texel.g;
#endif
}

// The same measure of a filtered colour.
float lumaOfColour(float3 colour) {
#ifdef LUMA_FROM_ALPHA
    return lumaOf(colour);
#else
    return colour.g;
#endif
}

float lumaOffset(float2 uv, float2 offset) {
    return lumaAt(ColorBuffer.Sample(PointClampSampler, uv + offset * InvColorBufferSize.xy));
}

float4 main(PixelIn input) : SV_Target {
    const float2 texel = InvColorBufferSize.xy;
    const float4 centre = ColorBuffer.Sample(PointClampSampler, input.uv);
    const float lumaM = lumaAt(centre);
    const float lumaN = lumaOffset(input.uv, float2(0.0, -1.0));
    const float lumaS = lumaOffset(input.uv, float2(0.0, 1.0));
    const float lumaW = lumaOffset(input.uv, float2(-1.0, 0.0));
    const float lumaE = lumaOffset(input.uv, float2(1.0, 0.0));
    const float lumaMin = min(lumaM, min(min(lumaN, lumaS), min(lumaW, lumaE)));
    const float lumaMax = max(lumaM, max(max(lumaN, lumaS), max(lumaW, lumaE)));
    if (lumaMax - lumaMin < max(kEdgeThresholdMin, lumaMax * kEdgeThreshold)) {
        return float4(centre.rgb, 1.0);
    }
    const float lumaNW = lumaOffset(input.uv, float2(-1.0, -1.0));
    const float lumaNE = lumaOffset(input.uv, float2(1.0, -1.0));
    const float lumaSW = lumaOffset(input.uv, float2(-1.0, 1.0));
    const float lumaSE = lumaOffset(input.uv, float2(1.0, 1.0));
    float2 direction = float2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    const float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * kReduceMultiplier, kReduceMinimum);
    const float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
    direction = clamp(direction * scale, -kSpanMaximum, kSpanMaximum) * texel;
    const float3 near = 0.5 * (ColorBuffer.Sample(LinearClampSampler, input.uv + direction * (1.0 / 3.0 - 0.5)).rgb +
                               ColorBuffer.Sample(LinearClampSampler, input.uv + direction * (2.0 / 3.0 - 0.5)).rgb);
    const float3 wide = near * 0.5 + 0.25 * (ColorBuffer.Sample(LinearClampSampler, input.uv - direction * 0.5).rgb +
                                             ColorBuffer.Sample(LinearClampSampler, input.uv + direction * 0.5).rgb);
    const float lumaWide = lumaOfColour(wide);
    return float4(lumaWide < lumaMin || lumaWide > lumaMax ? near : wide, 1.0);
}

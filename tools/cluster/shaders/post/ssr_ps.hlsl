// Screen-space reflection's passes, one define each: PREPASS copies the
// colour at half size, DOWNSAMPLE_DEPTH the depth; MARCH follows the view
// ray mirrored about the normal from the point under the pixel in steps of
// 0.15 x MarchStepFactor until it passes behind the half-size depth, and
// keeps the colour there with the reflectivity (the normal buffer's alpha)
// as alpha; COMPOSITE mixes the colour toward the result by that alpha.
// Depths are linear view depths; the normal buffer holds view-space normals
// as n / 2 + 1 / 2 (y up, z away from the camera). Registers follow the
// effect's parameter order: ColorBuffer t0, DepthBuffer t1,
// DownsampledDepthBuffer t2, NormalDepthBuffer t3, ResultBuffer t4,
// MarchStepFactor at byte 0, ProjectionScale 16 (P00, P11 of the camera,
// from the effect material), PointClampSampler s0, LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer ReflectionConstants : register(b0) {
    float4 MarchStepFactor;
    float4 ProjectionScale;
};

Texture2D ColorBuffer : register(t0);
Texture2D DepthBuffer : register(t1);
Texture2D DownsampledDepthBuffer : register(t2);
Texture2D NormalDepthBuffer : register(t3);
Texture2D ResultBuffer : register(t4);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

static const int kSteps = 64;
static const float kStep = 0.15;
static const float kThickness = 0.6;

float4 main(PixelIn input) : SV_Target {
#ifdef PREPASS
    return float4(ColorBuffer.Sample(LinearClampSampler, input.uv).rgb, 1.0);
#elif defined(DOWNSAMPLE_DEPTH)
    const float z = DepthBuffer.Sample(PointClampSampler, input.uv).r;
    return float4(z, z, z, 1.0);
#elif defined(MARCH)
    const float4 encoded = NormalDepthBuffer.Sample(PointClampSampler, input.uv);
    if (encoded.a <= 0.0) {
        return float4(0.0, 0.0, 0.0, 0.0);
    }
    const float3 normal = normalize(encoded.xyz * 2.0 - 1.0);
    const float z = DownsampledDepthBuffer.Sample(PointClampSampler, input.uv).r;
    const float2 device = float2(input.uv.x * 2.0 - 1.0, 1.0 - input.uv.y * 2.0);
    const float3 origin = float3(device.x * z / ProjectionScale.x, device.y * z / ProjectionScale.y, z);
    const float3 direction = reflect(normalize(origin), normal);
    for (int step = 1; step <= kSteps; ++step) {
        const float3 at = origin + direction * (step * kStep * MarchStepFactor.x);
        if (at.z <= 0.01) {
            break;
        }
        const float2 atDevice = float2(at.x * ProjectionScale.x / at.z, at.y * ProjectionScale.y / at.z);
        const float2 uv = float2(atDevice.x * 0.5 + 0.5, 0.5 - atDevice.y * 0.5);
        if (any(uv < 0.0) || any(uv > 1.0)) {
            break;
        }
        const float scene = DownsampledDepthBuffer.Sample(PointClampSampler, uv).r;
        if (at.z >= scene && at.z - scene < kThickness) {
            return float4(ColorBuffer.Sample(PointClampSampler, uv).rgb, encoded.a);
        }
    }
    return float4(0.0, 0.0, 0.0, 0.0);
#else
    const float3 colour = ColorBuffer.Sample(PointClampSampler, input.uv).rgb;
    const float4 reflection = ResultBuffer.Sample(PointClampSampler, input.uv);
    return float4(lerp(colour, reflection.rgb, reflection.a), 1.0);
#endif
}

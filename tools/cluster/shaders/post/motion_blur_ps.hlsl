// Camera motion blur: the point under the pixel, rebuilt from its linear
// depth z as (x z, y z, z, 1) of its device x and y, is carried into the
// previous frame's clip space by ViewToPreviousViewProjection; the colour is
// averaged over eight steps back along the screen-space motion, scaled by
// VelocityScale / 10. Registers follow the effect's parameter order:
// ColorBuffer t0, DepthBuffer t1, VelocityBuffer t2, GaussianBlurWeights at
// byte 0, GaussianBlurOffsets 16, VelocityScale 32,
// ViewToPreviousViewProjection 48, ObjectViewToPreviousViewProjection 112,
// PointClampSampler s0, LinearClampSampler s1.
#include "post_common.hlsli"

cbuffer MotionConstants : register(b0) {
    float4 GaussianBlurWeights;
    float4 GaussianBlurOffsets;
    float4 VelocityScale;
    float4x4 ViewToPreviousViewProjection;
    float4x4 ObjectViewToPreviousViewProjection;
};

Texture2D ColorBuffer : register(t0);
Texture2D DepthBuffer : register(t1);
Texture2D VelocityBuffer : register(t2);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

static const int kSteps = 8;

float4 main(PixelIn input) : SV_Target {
    const float z = DepthBuffer.Sample(PointClampSampler, input.uv).r;
    const float2 device = float2(input.uv.x * 2.0 - 1.0, 1.0 - input.uv.y * 2.0);
    const float4 previous = mul(float4(device * z, z, 1.0), ViewToPreviousViewProjection);
    const float2 previousDevice = previous.xy / previous.w;
    const float2 motion = (device - previousDevice) * float2(0.5, -0.5) * (VelocityScale.x * 0.1);
    float3 sum = float3(0.0, 0.0, 0.0);
    for (int step = 0; step < kSteps; ++step) {
        sum += ColorBuffer.Sample(LinearClampSampler, input.uv - motion * (step / float(kSteps - 1))).rgb;
    }
    return float4(sum / kSteps, 1.0);
}

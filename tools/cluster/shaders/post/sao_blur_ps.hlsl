// The occlusion blur along blurAxis: seven taps weighted by distance and by
// how close their depth lies to the centre's (edgeSharpness), so the term
// does not bleed across depth steps.
#include "post_common.hlsli"
#include "ssao_common.hlsli"

static const float kWeights[4] = {0.3, 0.2, 0.1, 0.05};

float4 main(PixelIn input) : SV_Target {
    float width = 0.0;
    float height = 0.0;
    BlurBuffer.GetDimensions(width, height);
    const float2 step = blurAxis.xy / float2(width, height);
    const float centreDepth = LinearDepthBuffer.Sample(PointClampSampler, input.uv).r;
    float sum = BlurBuffer.Sample(PointClampSampler, input.uv).r * kWeights[0];
    float total = kWeights[0];
    for (int tap = 1; tap < 4; ++tap) {
        for (int side = -1; side <= 1; side += 2) {
            const float2 uv = input.uv + step * (tap * side);
            const float depth = LinearDepthBuffer.Sample(PointClampSampler, uv).r;
            const float weight = kWeights[tap] * max(0.0, 1.0 - edgeSharpness.x * abs(depth - centreDepth) / max(centreDepth, 1e-4) * 8.0);
            sum += BlurBuffer.Sample(PointClampSampler, uv).r * weight;
            total += weight;
        }
    }
    const float ao = sum / total;
    return float4(ao, ao, ao, 1.0);
}

// The final occlusion pass: APPLY darkens the colour by the term, ONLY shows
// the term, COPY passes the colour through (when no term could be made).
#include "post_common.hlsli"
#include "ssao_common.hlsli"

float4 main(PixelIn input) : SV_Target {
    const float4 colour = ColorBuffer.Sample(PointClampSampler, input.uv);
#ifdef COPY
    return colour;
#else
    const float ao = SSAOBuffer.Sample(PointClampSampler, input.uv).r;
#ifdef ONLY
    return float4(ao, ao, ao, 1.0);
#else
    return float4(colour.rgb * ao, colour.a);
#endif
#endif
}

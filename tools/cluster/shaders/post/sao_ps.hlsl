// The occlusion term: the view-space point under the pixel, rebuilt from
// the linear depth, and sixteen points on a spiral within uRadius around it;
// each point above the surface (along the normal, beyond depthBias)
// occludes by how much it rises toward the normal, falling off with
// distance. A flat surface occludes nothing. The normal comes from the
// neighbouring depths (or the normal buffer with NORMALS).
#include "post_common.hlsli"
#include "ssao_common.hlsli"

static const int kSamples = 16;

float3 viewPoint(float2 uv) {
    const float z = LinearDepthBuffer.Sample(PointClampSampler, uv).r;
    return float3((uv.x * 2.0 - 1.0) * InvProjXY.x * z, (1.0 - uv.y * 2.0) * InvProjXY.y * z, z);
}

float4 main(PixelIn input) : SV_Target {
    float width = 0.0;
    float height = 0.0;
    LinearDepthBuffer.GetDimensions(width, height);
    const float2 texel = float2(1.0 / width, 1.0 / height);
    const float3 centre = viewPoint(input.uv);
#ifdef NORMALS
    float3 normal = normalize(NormalBuffer.Sample(PointClampSampler, input.uv).xyz * 2.0 - 1.0);
#else
    // The smaller step on each side keeps a crease from bending the normal.
    const float3 right = viewPoint(input.uv + float2(texel.x, 0.0)) - centre;
    const float3 left = centre - viewPoint(input.uv - float2(texel.x, 0.0));
    const float3 down = viewPoint(input.uv + float2(0.0, texel.y)) - centre;
    const float3 up = centre - viewPoint(input.uv - float2(0.0, texel.y));
    const float3 alongX = abs(right.z) < abs(left.z) ? right : left;
    const float3 alongY = abs(down.z) < abs(up.z) ? down : up;
    float3 normal = normalize(cross(alongX, alongY));
#endif
    // Toward the camera, which looks along +z.
    if (normal.z > 0.0) {
        normal = -normal;
    }
    const float radius = uRadius.x;
    const float radiusUv = radius * 0.5 / (max(centre.z, 1e-4) * InvProjXY.x);
    float occlusion = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        const float turn = (i + 0.5) / kSamples;
        const float angle = turn * 6.2831853 * 3.0;
        const float2 offset = float2(cos(angle), sin(angle)) * turn * radiusUv;
        const float3 toSample = viewPoint(input.uv + offset) - centre;
        const float distance2 = dot(toSample, toSample);
        const float rise = dot(toSample, normal) - depthBias.x * centre.z;
        const float falloff = max(0.0, 1.0 - distance2 / (radius * radius));
        occlusion += max(0.0, rise) * falloff / (sqrt(distance2) + 0.01);
    }
    const float ao = saturate(1.0 - 2.0 * occlusion / kSamples);
    return float4(ao, ao, ao, 1.0);
}

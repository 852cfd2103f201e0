// Light scattered toward the viewer along each pixel's ray, added to the
// target: every point and spot light (or with INSTANT every instant light)
// adds its colour times its scattering intensity, fading with the light's
// distance from the ray between the viewer and the surface, out to the
// light's range.
#include "deferred_common.hlsli"

struct InstantLight {
    float4 rows[10];
};

StructuredBuffer<InstantLight> DeferredInstantLights : register(t9);
StructuredBuffer<uint> DeferredLightCount : register(t10);

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

// The share of a light at position with that range seen along the ray to end.
float alongRay(float3 end, float3 position, float range) {
    const float length2 = max(dot(end, end), 1e-6);
    const float t = saturate(dot(position, end) / length2);
    const float distance = length(position - end * t);
    const float fade = saturate(1.0 - distance / max(range, 1e-4));
    return fade * fade;
}

float4 main(PixelIn input) : SV_Target {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    const Surface surface = readSurface(uint2(input.position.xy), uint2(width, height));
    float3 sum = float3(0.0, 0.0, 0.0);
#ifdef INSTANT
    const uint count = min(DeferredLightCount[0], 16384u);
    for (uint i = 0; i < count; ++i) {
        const InstantLight light = DeferredInstantLights[i];
        sum += light.rows[1].rgb * alongRay(surface.position, light.rows[0].xyz, light.rows[0].w);
    }
    sum *= DeferredInstantScatteringIntensity.x;
#else
    const uint points = min(asuint(NumDeferredPointLights.x), 64u);
    const uint spots = min(asuint(NumDeferredSpotLights.x), 64u);
    for (uint p = 0; p < points; ++p) {
        sum += PointEntries[p * 10 + 5].rgb * PointEntries[p * 10 + 7].w *
               alongRay(surface.position, PointEntries[p * 10 + 6].xyz, PointEntries[p * 10 + 8].w);
    }
    for (uint s = 0; s < spots; ++s) {
        sum += SpotEntries[s * 10 + 5].rgb * SpotEntries[s * 10 + 7].w *
               alongRay(surface.position, SpotEntries[s * 10 + 6].xyz, SpotEntries[s * 10 + 8].w);
    }
#endif
    return float4(sum, 0.0);
}

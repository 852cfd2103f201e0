// The instant lights the scene's draws appended during the capture, added
// to the tiled pass's light sums. An entry is ten rows: the view-space
// position with the range, then the colour; the rest is the scene's.
#include "deferred_common.hlsli"

struct InstantLight {
    float4 rows[10];
};

StructuredBuffer<InstantLight> DeferredInstantLights : register(t9);
StructuredBuffer<uint> DeferredLightCount : register(t10);
RWStructuredBuffer<uint2> RWLightingOutputBuffer : register(u1);

[numthreads(8, 8, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    if (id.x >= width || id.y >= height) {
        return;
    }
    const Surface surface = readSurface(id.xy, uint2(width, height));
    const uint count = min(DeferredLightCount[0], 16384u);
    float3 sum = float3(0.0, 0.0, 0.0);
    for (uint i = 0; i < count; ++i) {
        const InstantLight light = DeferredInstantLights[i];
        sum += localLight(surface, light.rows[0].xyz, float3(0.0, 0.0, 1.0), light.rows[1].rgb, float4(0.0, 0.0, 0.0, 0.0), 1.0,
                          1.0, 0.0, light.rows[0].w, false);
    }
    const uint at = id.y * width + id.x;
    const float4 before = unpackHalf4(RWLightingOutputBuffer[at]);
    RWLightingOutputBuffer[at] = packHalf4(float4(before.rgb + sum * DeferredInstantIntensity.x, before.a));
}

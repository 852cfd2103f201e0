// One light probe or radiance volume (VOLUME) over the whole picture, added
// to the tiled pass's diffuse and specular light.
#include "deferred_pbr_common.hlsli"
#include "deferred_pbr_probe.hlsli"

RWStructuredBuffer<uint2> RWLightingDiffuseOutputBuffer : register(u1);
RWStructuredBuffer<uint2> RWLightingSpecularOutputBuffer : register(u2);

[numthreads(8, 8, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    if (id.x >= width || id.y >= height) {
        return;
    }
    const Surface surface = readSurface(id.xy, uint2(width, height));
    const uint at = id.y * width + id.x;
#ifdef VOLUME
    const Lighting added = volumeLighting();
#else
    const Lighting added = probeLighting(surface);
#endif
    const float3 diffuse = unpackHalf4(RWLightingDiffuseOutputBuffer[at]).rgb + added.diffuse;
    const float3 specular = unpackHalf4(RWLightingSpecularOutputBuffer[at]).rgb + added.specular;
    RWLightingDiffuseOutputBuffer[at] = packHalf4(float4(diffuse, 1.0));
    RWLightingSpecularOutputBuffer[at] = packHalf4(float4(specular, 1.0));
}

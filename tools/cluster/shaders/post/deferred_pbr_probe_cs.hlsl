// One light probe or radiance volume over the whole picture, added to the
// tiled pass's diffuse and specular light: the diffuse map seen along the
// normal and the specular map along the reflected view ray, each scaled by
// the probe light's colour. A map that is not ready is bound empty and
// adds nothing. With VOLUME the volume's probe buffer gives one diffuse
// value for every pixel (its first element).
#include "deferred_pbr_common.hlsli"

RWStructuredBuffer<uint2> RWLightingDiffuseOutputBuffer : register(u1);
RWStructuredBuffer<uint2> RWLightingSpecularOutputBuffer : register(u2);
#ifdef VOLUME
StructuredBuffer<float4> DeferredDiffBuf : register(t9);
#else
TextureCube DeferredSpecIbl : register(t10);
TextureCube DeferredDiffIbl : register(t11);
#endif

[numthreads(8, 8, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    uint width = 0;
    uint height = 0;
    NormalDepthBuffer.GetDimensions(width, height);
    if (id.x >= width || id.y >= height) {
        return;
    }
    const Surface surface = readSurface(id.xy, uint2(width, height));
    const uint at = id.y * width + id.x;
    float3 diffuse = unpackHalf4(RWLightingDiffuseOutputBuffer[at]).rgb;
    float3 specular = unpackHalf4(RWLightingSpecularOutputBuffer[at]).rgb;
#ifdef VOLUME
    uint count = 0;
    uint stride = 0;
    DeferredDiffBuf.GetDimensions(count, stride);
    if (count > 0) {
        diffuse += DeferredDiffBuf[0].rgb * DeferredColor.rgb;
    }
#else
    const float3 reflected = reflect(normalize(surface.position), surface.normal);
    diffuse += DeferredDiffIbl.SampleLevel(PointClampSampler, surface.normal, 0.0).rgb * DeferredColor.rgb;
    specular += DeferredSpecIbl.SampleLevel(PointClampSampler, reflected, 0.0).rgb * DeferredColor.rgb * surface.reflectance;
#endif
    RWLightingDiffuseOutputBuffer[at] = packHalf4(float4(diffuse, 1.0));
    RWLightingSpecularOutputBuffer[at] = packHalf4(float4(specular, 1.0));
}

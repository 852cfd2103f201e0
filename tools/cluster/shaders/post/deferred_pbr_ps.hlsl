// The PBR lighter's pixel passes. COMPOSITE_TILED shades the G-buffer with
// the tiled pass's diffuse and specular light, COMPOSITE_CLASSIC with the
// two light targets the single lights added up; COMPOSITE_ADD shows the
// tiled pass's diffuse buffer as it is and COPY_ADD the light alone (the
// debug views). VOLUME is one light's diffuse and specular light into the
// two light targets, added up by the pass's blending (POINT, SPOT,
// DIRECTIONAL, AREA of kind AREA_KIND, PROBE or RADIANCE_VOLUME). EMISSION
// draws an area light's shape in its colour.
#include "deferred_pbr_common.hlsli"
#include "deferred_pbr_probe.hlsli"

Texture2D LightDiffuseBuffer : register(t5);
Texture2D LightSpecularBuffer : register(t6);
StructuredBuffer<uint2> LightingDiffuseOutputBuffer : register(t7);
StructuredBuffer<uint2> LightingSpecularOutputBuffer : register(t8);

struct VolumeIn {
    float4 position : SV_Position;
    nointerpolation float3 lightPosition : TEXCOORD0;
    nointerpolation float3 lightDirection : TEXCOORD1;
};

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

#if defined(EMISSION)
float4 main(VolumeIn input) : SV_Target {
    return float4(DeferredColor.rgb, 1.0);
}
#elif defined(VOLUME)
struct LightOut {
    float4 diffuse : SV_Target0;
    float4 specular : SV_Target1;
};

LightOut main(VolumeIn input) {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    const Surface surface = readSurface(uint2(input.position.xy), uint2(width, height));
    Lighting lighting;
    lighting.diffuse = float3(0.0, 0.0, 0.0);
    lighting.specular = float3(0.0, 0.0, 0.0);
#if defined(PROBE)
    lighting = probeLighting(surface);
#elif defined(RADIANCE_VOLUME)
    lighting = volumeLighting();
#elif defined(DIRECTIONAL)
    addLight(lighting, surface, normalize(DeferredDir.xyz), DeferredColor.rgb * shadowFactor(DeferredShadowMask, surface.shadow));
#elif defined(AREA)
    float4 rows[7];
    rows[0] = DeferredColor;
    rows[1] = float4(DeferredPos.xyz, DeferredRadius.x);
    rows[2] = float4(normalize(DeferredDir.xyz), 0.0);
    rows[3] = DeferredHalfWidth;
    rows[4] = DeferredHalfHeight;
    rows[5] = DeferredHalfDepth;
    rows[6] = float4(DeferredAttenParams.xy, 0.0, 0.0);
    addAreaEntry(lighting, surface, rows, AREA_KIND);
#else
#ifdef SPOT
    const float weight = coneWeight(surface.position - DeferredPos.xyz, normalize(DeferredDir.xyz), DeferredSpotAngles.z,
                                    DeferredSpotAngles.w);
#else
    const float weight = 1.0;
#endif
    addPointLight(lighting, surface, DeferredPos.xyz, DeferredColor.rgb, DeferredShadowMask, DeferredAttenParams.x,
                  DeferredAttenParams.y, weight);
#endif
    LightOut output;
    output.diffuse = float4(lighting.diffuse, 0.0);
    output.specular = float4(lighting.specular, 0.0);
    return output;
}
#else
float4 main(PixelIn input) : SV_Target {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    const uint2 pixel = uint2(input.position.xy);
    const uint at = pixel.y * width + pixel.x;
#if defined(COMPOSITE_ADD)
    return float4(unpackHalf4(LightingDiffuseOutputBuffer[at]).rgb, 1.0);
#elif defined(COPY_ADD)
    return float4(unpackHalf4(LightingDiffuseOutputBuffer[at]).rgb + unpackHalf4(LightingSpecularOutputBuffer[at]).rgb, 1.0);
#else
#ifdef COMPOSITE_CLASSIC
    return shadePixelPBR(pixel, uint2(width, height), LightDiffuseBuffer.Load(int3(pixel, 0)).rgb,
                         LightSpecularBuffer.Load(int3(pixel, 0)).rgb);
#else
    return shadePixelPBR(pixel, uint2(width, height), unpackHalf4(LightingDiffuseOutputBuffer[at]).rgb,
                         unpackHalf4(LightingSpecularOutputBuffer[at]).rgb);
#endif
#endif
}
#endif

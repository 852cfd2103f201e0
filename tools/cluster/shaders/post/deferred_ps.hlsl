// The deferred lighters' pixel passes. COMPOSITE_TILED shades the G-buffer
// with the tiled pass's light sums, COMPOSITE_CLASSIC with the light
// target the light volumes added up, COMPOSITE_ADD shows the tiled pass's
// buffer as it is (the debug views). VOLUME is one light volume's light,
// added up by the pass's blending.
#include "deferred_common.hlsli"

StructuredBuffer<uint2> LightingOutputBuffer : register(t8);

struct VolumeIn {
    float4 position : SV_Position;
    nointerpolation float3 lightPosition : TEXCOORD0;
    nointerpolation float3 lightDirection : TEXCOORD1;
};

#ifdef VOLUME
float4 main(VolumeIn input) : SV_Target {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    const Surface surface = readSurface(uint2(input.position.xy), uint2(width, height));
#ifdef DIRECTIONAL
    return float4(directionalLight(surface, input.lightDirection, DeferredColor.rgb, DeferredShadowMask), 0.0);
#else
#ifdef SPOT
    const bool spot = true;
#else
    const bool spot = false;
#endif
    return float4(localLight(surface, input.lightPosition, input.lightDirection, DeferredColor.rgb, DeferredShadowMask,
                             DeferredSpotAngles.z, DeferredSpotAngles.w, DeferredAttenParams.x, DeferredAttenParams.y, spot),
                  0.0);
#endif
}
#else
struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float4 main(PixelIn input) : SV_Target {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    const uint2 pixel = uint2(input.position.xy);
#ifdef COMPOSITE_ADD
    return float4(unpackHalf4(LightingOutputBuffer[pixel.y * width + pixel.x]).rgb, 1.0);
#else
#ifdef COMPOSITE_CLASSIC
    const float3 light = LightBuffer.Load(int3(pixel, 0)).rgb;
#else
    const float3 light = unpackHalf4(LightingOutputBuffer[pixel.y * width + pixel.x]).rgb;
#endif
    return shadePixel(pixel, uint2(width, height), light);
#endif
}
#endif

// The deferred lighters' programs: the effect's parameters in its order
// (values one 16-byte row each in b0; textures, buffers, read-write
// resources and samplers numbered by kind), the G-buffer encoding and the
// lighting both paths share.
//
// G-buffer: colour RGB albedo, alpha read against AlphaGlowThreshold;
// normal-depth R and G the view-space normal's x and y (z faces the
// viewer), B and A the view depth over kDepthRange in 16 bits, high byte
// first. Shadow mask: channel n holds the shadow term (1 lit) of the light
// owning channel n.
cbuffer DeferredConstants : register(b0) {
    float4 InvProjXY;
    float4 FogCoefficients;
    float4 FogColor;
    float4 AlphaGlowThreshold;
    float4 DeferredAmbientColor;
    float4 NumDeferredSpotLights;
    float4 NumDeferredPointLights;
    float4 NumDeferredDirectionalLights;
    float4 DeferredInstantIntensity;
    float4 DeferredInstantScatteringIntensity;
    float4x4 DeferredWorldTransform;
    float4 DeferredPos;
    float4 DeferredDir;
    float4 DeferredColor;
    float4 DeferredSpotAngles;
    float4 DeferredAttenParams;
    float4 DeferredShadowMask;
};

// 160-byte point and spot entries (ten rows) and 48-byte directional ones.
cbuffer DeferredPointLightConstantBuffer : register(b1) {
    float4 PointEntries[640];
};
cbuffer DeferredSpotLightConstantBuffer : register(b2) {
    float4 SpotEntries[640];
};
cbuffer DeferredDirectionalLightConstantBuffer : register(b3) {
    float4 DirectionalEntries[192];
};

#ifdef MULTISAMPLE
// A multisampled G-buffer (the "DEFERRED_MULTISAMPLE" variant): its
// samples are read one by one.
Texture2DMS<float4> ColorBufferMS : register(t5);
Texture2DMS<float4> NormalDepthBufferMS : register(t6);
#else
Texture2D ColorBuffer : register(t0);
Texture2D NormalDepthBuffer : register(t1);
#endif
Texture2D ShadowBuffer : register(t2);
Texture2D LightBuffer : register(t3);
SamplerState PointClampSampler : register(s0);

static const float kDepthRange = 256.0;
static const uint kMaxTileLights = 64;

struct Surface {
    float3 albedo;
    float glowAlpha;
    float3 normal;
    float3 position;
    float depth;
    float4 shadow;
};

float3 decodeNormal(float2 stored) {
    const float2 xy = stored * 2.0 - 1.0;
    return float3(xy, sqrt(saturate(1.0 - dot(xy, xy))));
}

float decodeDepth(float2 stored) {
    const float2 bytes = round(stored * 255.0);
    return (bytes.x * 256.0 + bytes.y) / 65535.0 * kDepthRange;
}

// The view-space point of a pixel (row 0 at the top) at that depth.
float3 viewPosition(uint2 pixel, uint2 size, float depth) {
    const float2 ndc = float2((pixel.x + 0.5) / size.x * 2.0 - 1.0, 1.0 - (pixel.y + 0.5) / size.y * 2.0);
    return float3(ndc * InvProjXY.xy * depth, -depth);
}

uint2 gbufferSize() {
    uint width = 0;
    uint height = 0;
#ifdef MULTISAMPLE
    uint samples = 0;
    NormalDepthBufferMS.GetDimensions(width, height, samples);
#else
    NormalDepthBuffer.GetDimensions(width, height);
#endif
    return uint2(width, height);
}

// 1 for a G-buffer without samples.
uint gbufferSamples() {
#ifdef MULTISAMPLE
    uint width = 0;
    uint height = 0;
    uint samples = 0;
    NormalDepthBufferMS.GetDimensions(width, height, samples);
    return max(samples, 1u);
#else
    return 1;
#endif
}

// The surface that sample of the pixel holds.
Surface readSurfaceSample(uint2 pixel, uint2 size, uint sampleIndex) {
    Surface surface;
#ifdef MULTISAMPLE
    const float4 colour = ColorBufferMS.Load(int2(pixel), sampleIndex);
    const float4 normalDepth = NormalDepthBufferMS.Load(int2(pixel), sampleIndex);
#else
    const float4 colour = ColorBuffer.Load(int3(pixel, 0));
    const float4 normalDepth = NormalDepthBuffer.Load(int3(pixel, 0));
#endif
    surface.albedo = colour.rgb;
    surface.glowAlpha = saturate((colour.a - AlphaGlowThreshold.x) * AlphaGlowThreshold.y);
    surface.normal = decodeNormal(normalDepth.rg);
    surface.depth = decodeDepth(normalDepth.ba);
    surface.position = viewPosition(pixel, size, surface.depth);
    surface.shadow = ShadowBuffer.Load(int3(pixel, 0));
    return surface;
}

// The pixel's first sample: what the lighting of a pixel reads.
Surface readSurface(uint2 pixel, uint2 size) {
    return readSurfaceSample(pixel, size, 0);
}

// The shadow factor of a light with that channel mask.
float shadowFactor(float4 mask, float4 shadow) {
    const float owned = dot(mask, float4(1.0, 1.0, 1.0, 1.0));
    return lerp(1.0, dot(mask, shadow), owned);
}

// A point or spot light at position (view space) shining along -direction.
float3 localLight(Surface surface, float3 position, float3 direction, float3 colour, float4 mask, float cosInner,
                  float cosOuter, float innerRange, float outerRange, bool spot) {
    const float3 toLight = position - surface.position;
    const float distance = length(toLight);
    if (distance >= outerRange) {
        return float3(0.0, 0.0, 0.0);
    }
    const float3 unit = distance > 0.0 ? toLight / distance : float3(0.0, 0.0, 1.0);
    float attenuation = outerRange > innerRange ? saturate((outerRange - distance) / (outerRange - innerRange)) : 1.0;
    if (spot) {
        const float cosAngle = dot(unit, direction);
        attenuation *= cosInner > cosOuter ? saturate((cosAngle - cosOuter) / (cosInner - cosOuter)) : step(cosOuter, cosAngle);
    }
    return colour * (saturate(dot(surface.normal, unit)) * attenuation * shadowFactor(mask, surface.shadow));
}

float3 directionalLight(Surface surface, float3 direction, float3 colour, float4 mask) {
    return colour * (saturate(dot(surface.normal, direction)) * shadowFactor(mask, surface.shadow));
}

float3 pointEntryLight(Surface surface, uint index, bool spot) {
    const uint row = index * 10;
    const float4 mask = spot ? SpotEntries[row + 4] : PointEntries[row + 4];
    const float4 colour = spot ? SpotEntries[row + 5] : PointEntries[row + 5];
    const float4 position = spot ? SpotEntries[row + 6] : PointEntries[row + 6];
    const float4 direction = spot ? SpotEntries[row + 7] : PointEntries[row + 7];
    const float4 cone = spot ? SpotEntries[row + 8] : PointEntries[row + 8];
    return localLight(surface, position.xyz, direction.xyz, colour.rgb, mask, cone.x, cone.y, cone.z, cone.w, spot);
}

float3 directionalEntryLight(Surface surface, uint index) {
    const uint row = index * 3;
    return directionalLight(surface, DirectionalEntries[row + 2].xyz, DirectionalEntries[row].rgb, DirectionalEntries[row + 1]);
}

// The lit colour with fog and the glow alpha.
float4 shade(Surface surface, float3 light) {
    const float fog = saturate((surface.depth - FogCoefficients.x) * FogCoefficients.z) * FogCoefficients.w;
    return float4(lerp(surface.albedo * light, FogColor.rgb, fog), surface.glowAlpha);
}

// The pixel lit with that light: every sample's surface shaded and the
// shades averaged, so edges of a multisampled G-buffer blend.
float4 shadePixel(uint2 pixel, uint2 size, float3 light) {
    const uint samples = gbufferSamples();
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
    for (uint index = 0; index < samples; ++index) {
        sum += shade(readSurfaceSample(pixel, size, index), light);
    }
    return sum / samples;
}

uint2 packHalf4(float4 value) {
    return uint2(f32tof16(value.x) | (f32tof16(value.y) << 16), f32tof16(value.z) | (f32tof16(value.w) << 16));
}

float4 unpackHalf4(uint2 value) {
    return float4(f16tof32(value.x & 0xFFFF), f16tof32(value.x >> 16), f16tof32(value.y & 0xFFFF), f16tof32(value.y >> 16));
}

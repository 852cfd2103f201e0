// The PBR lighter's programs: the effect's parameters in its order (values
// one 16-byte row each in b0; textures, buffers, read-write resources and
// samplers numbered by kind), the G-buffer, the light entries and the
// lighting both paths share.
//
// G-buffer: colour RGB albedo; normal-depth as the classic lighter keeps it
// (view-space normal x and y, depth over kDepthRange in 16 bits);
// specular-roughness RGB the reflectance at normal incidence, A the
// roughness. The lights are packed in world space and the G-buffer's
// points are taken in that space: the camera's view is the identity where
// these programs are used.
cbuffer DeferredPBRConstants : register(b0) {
    float4 InvProjXY;
    float4 FogCoefficients;
    float4 FogColor;
    float4 HaveBackgroundLight;
    float4 NumDeferredDirectionalLights;
    float4 NumDeferredSpotLights;
    float4 NumDeferredPointLights;
    float4 NumDeferredAreaRectangleLights;
    float4 NumDeferredAreaSphereLights;
    float4 NumDeferredAreaDiscLights;
    float4 NumDeferredAreaTubeLights;
    float4 NumDeferredLocalLightProbes;
    float4 NumDeferredGlobalLightProbes;
    float4 NumDeferredRadianceVolumes;
    float4 TargetEyeIndex;
    float4 ViewportOrigin;
    float4 OutputViewportOffset;
    float4x4 DeferredWorldTransform;
    float4 DeferredPos;
    float4 DeferredDir;
    float4 DeferredColor;
    float4 DeferredHalfWidth;
    float4 DeferredHalfHeight;
    float4 DeferredHalfDepth;
    float4 DeferredRadius;
    float4 DeferredSpotAngles;
    float4 DeferredAttenParams;
    float4 DeferredLog2ProbeRes;
    float4 DeferredShadowMask;
};

// 48-byte directional entries (three rows), 160-byte spot and point ones
// (ten) and 112-byte area ones (seven).
cbuffer DeferredDirectionalLightConstantBuffer : register(b1) {
    float4 DirectionalEntries[192];
};
cbuffer DeferredSpotLightConstantBuffer : register(b2) {
    float4 SpotEntries[640];
};
cbuffer DeferredPointLightConstantBuffer : register(b3) {
    float4 PointEntries[640];
};
cbuffer DeferredAreaRectangleLightConstantBuffer : register(b4) {
    float4 RectangleEntries[448];
};
cbuffer DeferredAreaSphereLightConstantBuffer : register(b5) {
    float4 SphereEntries[448];
};
cbuffer DeferredAreaDiscLightConstantBuffer : register(b6) {
    float4 DiscEntries[448];
};
cbuffer DeferredAreaTubeLightConstantBuffer : register(b7) {
    float4 TubeEntries[448];
};

#ifdef MULTISAMPLE
// A multisampled G-buffer (the "DEFERRED_MULTISAMPLE" variant): its
// samples are read one by one.
Texture2DMS<float4> ColorBufferMS : register(t12);
Texture2DMS<float4> NormalDepthBufferMS : register(t13);
Texture2DMS<float4> SpecularRoughBufferMS : register(t15);
#else
Texture2D ColorBuffer : register(t0);
Texture2D NormalDepthBuffer : register(t1);
Texture2D SpecularRoughBuffer : register(t3);
#endif
Texture2D ShadowBuffer : register(t2);
SamplerState PointClampSampler : register(s0);

static const float kDepthRange = 256.0;
static const float kPi = 3.14159265;
// Packed sums stay below the largest half.
static const float kLargestSum = 60000.0;

struct Surface {
    float3 albedo;
    float3 normal;
    float3 position;
    float depth;
    float4 shadow;
    float3 reflectance;
    float roughness;
};

float3 decodeNormal(float2 stored) {
    const float2 xy = stored * 2.0 - 1.0;
    return float3(xy, sqrt(saturate(1.0 - dot(xy, xy))));
}

float decodeDepth(float2 stored) {
    const float2 bytes = round(stored * 255.0);
    return (bytes.x * 256.0 + bytes.y) / 65535.0 * kDepthRange;
}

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
    const float4 specular = SpecularRoughBufferMS.Load(int2(pixel), sampleIndex);
#else
    const float4 colour = ColorBuffer.Load(int3(pixel, 0));
    const float4 normalDepth = NormalDepthBuffer.Load(int3(pixel, 0));
    const float4 specular = SpecularRoughBuffer.Load(int3(pixel, 0));
#endif
    surface.albedo = colour.rgb;
    surface.normal = decodeNormal(normalDepth.rg);
    surface.depth = decodeDepth(normalDepth.ba);
    surface.position = viewPosition(pixel, size, surface.depth);
    surface.shadow = ShadowBuffer.Load(int3(pixel, 0));
    surface.reflectance = specular.rgb;
    surface.roughness = specular.a;
    return surface;
}

// The pixel's first sample: what the lighting of a pixel reads.
Surface readSurface(uint2 pixel, uint2 size) {
    return readSurfaceSample(pixel, size, 0);
}

float shadowFactor(float4 mask, float4 shadow) {
    const float owned = dot(mask, float4(1.0, 1.0, 1.0, 1.0));
    return lerp(1.0, dot(mask, shadow), owned);
}

struct Lighting {
    float3 diffuse;
    float3 specular;
};

// Light arriving from the unit direction toLight with that radiance:
// Lambert's diffuse term, and a microfacet highlight (normal distribution
// of roughness squared, Schlick's reflectance, a quarter for visibility).
void addLight(inout Lighting lighting, Surface surface, float3 toLight, float3 radiance) {
    const float facing = saturate(dot(surface.normal, toLight));
    if (facing <= 0.0) {
        return;
    }
    const float3 toViewer = normalize(-surface.position);
    const float3 halfway = normalize(toLight + toViewer);
    const float nh = saturate(dot(surface.normal, halfway));
    const float vh = saturate(dot(toViewer, halfway));
    const float alpha = max(surface.roughness * surface.roughness, 0.002);
    const float alpha2 = alpha * alpha;
    const float spread = nh * nh * (alpha2 - 1.0) + 1.0;
    const float distribution = alpha2 / (kPi * spread * spread);
    const float3 fresnel = surface.reflectance + (1.0 - surface.reflectance) * pow(1.0 - vh, 5.0);
    lighting.diffuse += radiance * facing;
    lighting.specular += radiance * (facing * distribution * 0.25) * fresnel;
}

// A light at that point whose range falls from inner to outer.
void addPointLight(inout Lighting lighting, Surface surface, float3 position, float3 colour, float4 mask, float innerRange,
                   float outerRange, float coneWeight) {
    const float3 toLight = position - surface.position;
    const float distance = length(toLight);
    if (distance >= outerRange) {
        return;
    }
    const float3 unit = distance > 0.0 ? toLight / distance : surface.normal;
    const float attenuation = outerRange > innerRange ? saturate((outerRange - distance) / (outerRange - innerRange)) : 1.0;
    addLight(lighting, surface, unit, colour * (attenuation * coneWeight * shadowFactor(mask, surface.shadow)));
}

// How much of a spot's cone the direction to the surface lies in.
float coneWeight(float3 toSurface, float3 shineAxis, float cosInner, float cosOuter) {
    const float cosAngle = dot(normalize(toSurface), -shineAxis);
    return cosInner > cosOuter ? saturate((cosAngle - cosOuter) / (cosInner - cosOuter)) : step(cosOuter, cosAngle);
}

void addLocalEntry(inout Lighting lighting, Surface surface, float4 rows[10], bool spot) {
    const float3 position = rows[6].xyz;
    const float weight = spot ? coneWeight(surface.position - position, rows[7].xyz, rows[8].x, rows[8].y) : 1.0;
    addPointLight(lighting, surface, position, rows[5].rgb, rows[4], rows[8].z, rows[8].w, weight);
}

// The point of an area light nearest the surface stands for the light:
// on the rectangle, on the disc, on the tube's segment, the sphere's centre.
float3 nearestPoint(float4 rows[7], uint kind, float3 at) {
    const float3 centre = rows[1].xyz;
    const float3 offset = at - centre;
    if (kind == 5) {
        const float3 x = rows[3].xyz;
        const float3 y = rows[4].xyz;
        const float lx = dot(x, x);
        const float ly = dot(y, y);
        const float u = lx > 0.0 ? clamp(dot(offset, x) / lx, -1.0, 1.0) : 0.0;
        const float v = ly > 0.0 ? clamp(dot(offset, y) / ly, -1.0, 1.0) : 0.0;
        return centre + x * u + y * v;
    }
    if (kind == 3) {
        const float3 normal = rows[2].xyz;
        const float3 inPlane = offset - normal * dot(offset, normal);
        const float size = length(inPlane);
        const float radius = abs(rows[1].w);
        return centre + (size > radius && size > 0.0 ? inPlane * (radius / size) : inPlane);
    }
    if (kind == 6) {
        const float3 x = rows[3].xyz;
        const float lx = dot(x, x);
        return centre + x * (lx > 0.0 ? clamp(dot(offset, x) / lx, -1.0, 1.0) : 0.0);
    }
    return centre;
}

void addAreaEntry(inout Lighting lighting, Surface surface, float4 rows[7], uint kind) {
    addPointLight(lighting, surface, nearestPoint(rows, kind, surface.position), rows[0].rgb, float4(0.0, 0.0, 0.0, 0.0), rows[6].x,
                  rows[6].y, 1.0);
}

void addDirectionalEntry(inout Lighting lighting, Surface surface, uint index) {
    const uint row = index * 3;
    const float3 direction = DirectionalEntries[row + 2].xyz;
    addLight(lighting, surface, normalize(direction),
             DirectionalEntries[row].rgb * shadowFactor(DirectionalEntries[row + 1], surface.shadow));
}

// The lit colour and fog.
float4 shadePBR(Surface surface, float3 diffuse, float3 specular) {
    const float fog = saturate((surface.depth - FogCoefficients.x) * FogCoefficients.z) * FogCoefficients.w;
    return float4(lerp(surface.albedo * diffuse + specular, FogColor.rgb, fog), 1.0);
}

// The pixel with that light: every sample's surface shaded and the shades
// averaged, so edges of a multisampled G-buffer blend.
float4 shadePixelPBR(uint2 pixel, uint2 size, float3 diffuse, float3 specular) {
    const uint samples = gbufferSamples();
    float4 sum = float4(0.0, 0.0, 0.0, 0.0);
    for (uint index = 0; index < samples; ++index) {
        sum += shadePBR(readSurfaceSample(pixel, size, index), diffuse, specular);
    }
    return sum / samples;
}

uint2 packHalf4(float4 value) {
    value = min(value, kLargestSum);
    return uint2(f32tof16(value.x) | (f32tof16(value.y) << 16), f32tof16(value.z) | (f32tof16(value.w) << 16));
}

float4 unpackHalf4(uint2 value) {
    return float4(f16tof32(value.x & 0xFFFF), f16tof32(value.x >> 16), f16tof32(value.y & 0xFFFF), f16tof32(value.y >> 16));
}

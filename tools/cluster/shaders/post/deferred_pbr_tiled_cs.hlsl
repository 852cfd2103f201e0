// The PBR lighter's tiled pass: one group of 8 x 8 threads a tile. The
// group keeps the point and spot lights whose range reaches its tile's box,
// then every pixel sums those, the directional lights and the area lights
// into diffuse and specular light, kept in the two output buffers or, with
// DIRECT, shaded straight into the output texture. LIGHT_COUNT writes the
// tile's point and spot light count as grey into the diffuse buffer.
#include "deferred_pbr_common.hlsli"

RWStructuredBuffer<uint2> RWLightingDiffuseOutputBuffer : register(u1);
RWStructuredBuffer<uint2> RWLightingSpecularOutputBuffer : register(u2);
#ifdef DIRECT
RWTexture2D<float4> CompositeTarget : register(u0);
#endif

static const uint kMaxTileLights = 64;

groupshared uint tileNearest;
groupshared uint tileFarthest;
groupshared uint tileLightCount;
groupshared uint tileLights[kMaxTileLights * 2];

float boxDistance(float3 centre, float3 low, float3 high) {
    return length(max(max(low - centre, centre - high), float3(0.0, 0.0, 0.0)));
}

void localRows(uint entry, bool spot, out float4 rows[10]) {
    [unroll] for (uint row = 0; row < 10; ++row) {
        rows[row] = spot ? SpotEntries[entry * 10 + row] : PointEntries[entry * 10 + row];
    }
}

void areaRows(uint kind, uint entry, out float4 rows[7]) {
    [unroll] for (uint row = 0; row < 7; ++row) {
        const uint at = entry * 7 + row;
        rows[row] = kind == 3 ? DiscEntries[at] : kind == 4 ? SphereEntries[at] : kind == 5 ? RectangleEntries[at] : TubeEntries[at];
    }
}

[numthreads(8, 8, 1)]
void main(uint3 group : SV_GroupID, uint3 thread : SV_GroupThreadID, uint index : SV_GroupIndex) {
    const uint width = gbufferSize().x;
    const uint height = gbufferSize().y;
    const uint2 size = uint2(width, height);
    const uint2 pixel = group.xy * 8 + thread.xy;
    const bool inside = pixel.x < width && pixel.y < height;
    if (index == 0) {
        tileNearest = 0x7F7FFFFF;
        tileFarthest = 0;
        tileLightCount = 0;
    }
    GroupMemoryBarrierWithGroupSync();
    const Surface surface = readSurface(min(pixel, size - 1), size);
    if (inside) {
        InterlockedMin(tileNearest, asuint(surface.depth));
        InterlockedMax(tileFarthest, asuint(surface.depth));
    }
    GroupMemoryBarrierWithGroupSync();
    const float nearest = asfloat(tileNearest);
    const float farthest = asfloat(tileFarthest);
    const uint2 first = min(group.xy * 8, size - 1);
    const uint2 last = min(group.xy * 8 + 7, size - 1);
    float3 low = float3(1e30, 1e30, 1e30);
    float3 high = float3(-1e30, -1e30, -1e30);
    [unroll] for (uint corner = 0; corner < 4; ++corner) {
        const uint2 at = uint2((corner & 1) != 0 ? last.x : first.x, (corner & 2) != 0 ? last.y : first.y);
        const float3 a = viewPosition(at, size, nearest);
        const float3 b = viewPosition(at, size, farthest);
        low = min(low, min(a, b));
        high = max(high, max(a, b));
    }
    const float3 slack = float3(abs(InvProjXY.xy) * farthest * 2.0 / float2(size), 0.0);
    low -= slack;
    high += slack;
    const uint points = min(asuint(NumDeferredPointLights.x), 64u);
    const uint spots = min(asuint(NumDeferredSpotLights.x), 64u);
    for (uint light = index; light < points + spots; light += 64) {
        const bool spot = light >= points;
        const uint entry = spot ? light - points : light;
        const float4 position = spot ? SpotEntries[entry * 10 + 6] : PointEntries[entry * 10 + 6];
        const float range = spot ? SpotEntries[entry * 10 + 8].w : PointEntries[entry * 10 + 8].w;
        if (boxDistance(position.xyz, low, high) < range) {
            uint slot = 0;
            InterlockedAdd(tileLightCount, 1, slot);
            tileLights[slot] = light;
        }
    }
    GroupMemoryBarrierWithGroupSync();
    if (!inside) {
        return;
    }
    const uint at = pixel.y * width + pixel.x;
    const uint count = tileLightCount;
#ifdef LIGHT_COUNT
    const float grey = count / 8.0;
    RWLightingDiffuseOutputBuffer[at] = packHalf4(float4(grey, grey, grey, 1.0));
    RWLightingSpecularOutputBuffer[at] = packHalf4(float4(0.0, 0.0, 0.0, 0.0));
#else
    Lighting lighting;
    lighting.diffuse = float3(0.0, 0.0, 0.0);
    lighting.specular = float3(0.0, 0.0, 0.0);
    const uint directionals = min(asuint(NumDeferredDirectionalLights.x), 64u);
    for (uint d = 0; d < directionals; ++d) {
        addDirectionalEntry(lighting, surface, d);
    }
    for (uint i = 0; i < count; ++i) {
        const uint light = tileLights[i];
        float4 rows[10];
        localRows(light >= points ? light - points : light, light >= points, rows);
        addLocalEntry(lighting, surface, rows, light >= points);
    }
    const uint areaCounts[4] = {min(asuint(NumDeferredAreaDiscLights.x), 64u), min(asuint(NumDeferredAreaSphereLights.x), 64u),
                                min(asuint(NumDeferredAreaRectangleLights.x), 64u), min(asuint(NumDeferredAreaTubeLights.x), 64u)};
    for (uint kind = 3; kind <= 6; ++kind) {
        for (uint e = 0; e < areaCounts[kind - 3]; ++e) {
            float4 rows[7];
            areaRows(kind, e, rows);
            addAreaEntry(lighting, surface, rows, kind);
        }
    }
#ifdef DIRECT
    CompositeTarget[pixel] = shadePixelPBR(pixel, size, lighting.diffuse, lighting.specular);
#else
    RWLightingDiffuseOutputBuffer[at] = packHalf4(float4(lighting.diffuse, 1.0));
    RWLightingSpecularOutputBuffer[at] = packHalf4(float4(lighting.specular, 1.0));
#endif
#endif
}

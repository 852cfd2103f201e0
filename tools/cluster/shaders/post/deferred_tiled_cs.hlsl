// The tiled lighting pass: one group of 8 x 8 threads a tile. The group
// bounds its tile's view-space box from the pixels' depths, keeps the point
// and spot lights whose range reaches the box, then every pixel sums those
// and the directional lights. The light sum goes to the per-pixel output
// buffer, or with DIRECT the lit colour straight into the output texture.
// LIGHT_COUNT writes the tile's light count as grey, LIGHT_ONLY the light
// sum alone.
#include "deferred_common.hlsli"

RWStructuredBuffer<uint2> RWLightingOutputBuffer : register(u1);
#ifdef DIRECT
RWTexture2D<float4> CompositeTarget : register(u0);
#endif

groupshared uint tileNearest;
groupshared uint tileFarthest;
groupshared uint tileLightCount;
groupshared uint tileLights[kMaxTileLights * 2];

// Distance from the point to the box, 0 inside.
float boxDistance(float3 centre, float3 low, float3 high) {
    const float3 outside = max(max(low - centre, centre - high), float3(0.0, 0.0, 0.0));
    return length(outside);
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
    Surface surface = readSurface(min(pixel, size - 1), size);
    if (inside) {
        InterlockedMin(tileNearest, asuint(surface.depth));
        InterlockedMax(tileFarthest, asuint(surface.depth));
    }
    GroupMemoryBarrierWithGroupSync();
    const float nearest = asfloat(tileNearest);
    const float farthest = asfloat(tileFarthest);
    // The box through the tile's corner pixels at both depths.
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
    // Half a pixel of slack around the corner pixels' centres.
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
    const uint count = tileLightCount;
#ifdef LIGHT_COUNT
    const float grey = count / 8.0;
    RWLightingOutputBuffer[pixel.y * width + pixel.x] = packHalf4(float4(grey, grey, grey, 1.0));
#else
    float3 sum = DeferredAmbientColor.rgb;
    const uint directionals = min(asuint(NumDeferredDirectionalLights.x), 64u);
    for (uint d = 0; d < directionals; ++d) {
        sum += directionalEntryLight(surface, d);
    }
    for (uint i = 0; i < count; ++i) {
        const uint light = tileLights[i];
        sum += light >= points ? pointEntryLight(surface, light - points, true) : pointEntryLight(surface, light, false);
    }
#ifdef DIRECT
    CompositeTarget[pixel] = shadePixel(pixel, size, sum);
#else
    RWLightingOutputBuffer[pixel.y * width + pixel.x] = packHalf4(float4(sum, 1.0));
#endif
#endif
}

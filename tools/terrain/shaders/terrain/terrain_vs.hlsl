// The terrain's vertex program: a vertex of the render node's grid placed
// over the node's part of the map. Its grid coordinates are snapped to the
// texels of a coarser heightmap page (mismatch mask) and, on an edge that
// meets a coarser neighbour, to that neighbour's vertices (the edge's byte
// of the adjacency mask), then clipped to the drawn part of the map. The
// height (255 units over the texel range) and the normal come from the
// heightmap page through its placement.
#define TERRAIN_VERTEX 1
#include "terrain_draw.hlsli"

float heightAt(float2 physical) {
    const int2 texel = int2(floor(physical + 0.5));
    return MeshPRTextureSampler.Load(int3(texel, 0)).r * 255.0;
}

TerrainVertexOut main(float2 grid : POSITION) {
    const uint size = BlockSize.x;
    uint2 index = (uint2)grid;
    index &= BlockMismatchMask.x;
    const uint adjacency = BlockAdjacencyMask.x;
    if (index.y == 0) {
        index.x &= 0xFFFFFF00u | ((adjacency >> 24) & 0xFFu);
    }
    if (index.x == size) {
        index.y &= 0xFFFFFF00u | ((adjacency >> 16) & 0xFFu);
    }
    if (index.x == 0) {
        index.y &= 0xFFFFFF00u | ((adjacency >> 8) & 0xFFu);
    }
    if (index.y == size) {
        index.x &= 0xFFFFFF00u | (adjacency & 0xFFu);
    }
    index = clamp(index, BlockClip.xy, BlockClip.zw);

    const float2 local = float2(index);
    const float2 step = BlockPosition.zw / float(max(size, 1u));
    const float2 world = BlockPosition.xy + local * step;
    const float2 physical = MeshVirtualToPhysical.xy + local * MeshVirtualToPhysical.zw;
    const float height = heightAt(physical);
    // Neighbouring texels of the page, however coarse: the padding holds them.
    const float2 texelSpan = step / max(MeshVirtualToPhysical.zw, float2(1e-6, 1e-6));
    const float dx = (heightAt(physical + float2(1.0, 0.0)) - heightAt(physical - float2(1.0, 0.0))) / (2.0 * texelSpan.x);
    const float dz = (heightAt(physical + float2(0.0, 1.0)) - heightAt(physical - float2(0.0, 1.0))) / (2.0 * texelSpan.y);

    TerrainVertexOut output;
    output.position = mul(float4(world.x, height, world.y, 1.0), modelviewproj);
    output.local = local;
    output.normal = normalize(float3(-dx, 1.0, -dz));
    output.height = height;
    return output;
}

// The linear-depth pass: one thread a pixel in 8 x 8 groups. The groups
// cover whole tiles only, so the last group of a row or column also writes
// the pixels past the last whole tile.
#include "ssao_common.hlsli"

RWTexture2D<float> RWLinearDepthBuffer : register(u0);

void copyDepth(uint2 pixel, uint2 size) {
    if (pixel.x < size.x && pixel.y < size.y) {
        RWLinearDepthBuffer[pixel] = DepthBuffer.Load(int3(pixel, 0)).r;
    }
}

[numthreads(8, 8, 1)]
void main(uint3 group : SV_GroupID, uint3 thread : SV_GroupThreadID) {
    uint width = 0;
    uint height = 0;
    RWLinearDepthBuffer.GetDimensions(width, height);
    const uint2 size = uint2(width, height);
    const uint2 lastGroup = uint2(max(width >> 3, 1u) - 1u, max(height >> 3, 1u) - 1u);
    const uint2 pixel = group.xy * 8 + thread.xy;
    const bool lastColumn = group.x == lastGroup.x;
    const bool lastRow = group.y == lastGroup.y;
    copyDepth(pixel, size);
    if (lastColumn) {
        copyDepth(pixel + uint2(8, 0), size);
    }
    if (lastRow) {
        copyDepth(pixel + uint2(0, 8), size);
    }
    if (lastColumn && lastRow) {
        copyDepth(pixel + uint2(8, 8), size);
    }
}

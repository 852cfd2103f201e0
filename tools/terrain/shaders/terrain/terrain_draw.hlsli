// The terrain draw's constants: one 16-byte row per value parameter of the
// terrain effect, in its order (the composite pass's rows 0 to 6 first,
// the page flush's 36 to 38 last),
// each read from its first components. The vertex program has the
// model-view-projection matrix behind them, transposed as the engine
// passes it.
cbuffer TerrainConstants : register(b0) {
    float4 CompositeRows[7];
    float4 BlockPosition;              // 7: bounds min x, min z, size x, size z
    uint4 BlockSize;                   // 8
    uint4 BlockClip;                   // 9: left, top, right, bottom
    float4 BlockColor;                 // 10
    uint4 BlockAdjacencyMask;          // 11
    uint4 BlockMismatchMask;           // 12
    float4 DepthBias;                  // 13
    float4 MipLevelBias;               // 14
    float4 MipLevelFactor;             // 15
    uint4 HeightmapMipLevel;           // 16
    uint4 HeightmapPosition;           // 17
    float4 NearToFarMipBias;           // 18
    float4 MinMipLevel;                // 19
    uint4 MipLevelDelta;               // 20
    float4 NearMaterialDistanceThreshold;  // 21
    float4 NearMaterialUpsamplingFactor;   // 22: 0 for an untextured terrain
    float4 MaskVirtualToPhysical;      // 23
    float4 MaskPhysicalDesc;           // 24
    float4 ProcVirtualToPhysical[4];   // 25 to 28
    float4 ProcPhysicalDesc;           // 29
    float4 VirtualCoordinates;         // 30
    float4 VirtualDimensions;          // 31
    float4 VirtualTileCounts;          // 32
    float4 Shininess;                  // 33
    float4 MeshVirtualToPhysical;      // 34: x, y offset, x, y scale
    float4 MeshPhysicalDesc;           // 35: physical width, height, level
    float4 FlushRows[3];               // 36 to 38: the page flush's
#ifdef TERRAIN_VERTEX
    float4x4 modelviewproj;            // 39 to 42
#endif
};

// Textures by the effect's order: the composite pass's at t0 and t1.
Texture2D MaskPRTextureSampler : register(t2);
Texture2D ProcPRTextureSampler : register(t3);
Texture2D ProcTextureSampler : register(t4);
Texture2DArray PaletteTextureArray0 : register(t5);
Texture2DArray PaletteTextureArray1 : register(t6);
Texture2D MeshPRTextureSampler : register(t7);
SamplerState LinearClampSampler : register(s0);

struct TerrainVertexOut {
    float4 position : SV_Position;
    // The node's own texel coordinates (0 to the block size).
    float2 local : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float height : TEXCOORD2;
};

// The terrain's composite pass: one thread per 4 x 4 block of a padded
// cache page. Each texel blends the palette layers of its splat element (the
// mask page's RGBA8 texel: primary index and weight, secondary index and
// weight) and the block is encoded as one 128-bit BC3 block: alpha
// endpoints and 3-bit indices, then RGB565 endpoints (the block's two
// texels farthest apart) and 2-bit indices along them.
// Parameters in the effect's order: BlockTexture u0, BlockOffset at byte 0,
// MaskTexture t0, MaskOrigin 16, LastBlock 32, MaskScale 48, PaletteArray
// t1, PalettePosition 64 (x, y, mip level), VirtualSize 80, TileCounts 96.
cbuffer CompositeConstants : register(b0) {
    uint4 BlockOffset;
    float4 MaskOrigin;
    uint4 LastBlock;
    float4 MaskScale;
    float4 PalettePosition;
    float4 VirtualSize;
    float4 TileCounts;
};

RWTexture2D<uint4> BlockTexture : register(u0);
Texture2D MaskTexture : register(t0);
Texture2DArray PaletteArray : register(t1);

static const float kWeightScale = 2047.0;

// The palette colour of one layer at a virtual texel, wrapped per tile.
float4 paletteTexel(float2 virtualTexel, uint layer) {
    uint width = 0;
    uint height = 0;
    uint slices = 0;
    uint levels = 0;
    PaletteArray.GetDimensions(0, width, height, slices, levels);
    // The level asked for may be the array's level count: its last level.
    const uint mip = min((uint)PalettePosition.z, max(levels, 1u) - 1u);
    PaletteArray.GetDimensions(mip, width, height, slices, levels);
    const float2 tile = VirtualSize.xy / max(TileCounts.xy, float2(1.0, 1.0));
    const float2 uv = frac(virtualTexel / max(tile, float2(1.0, 1.0)));
    const int2 texel = min(int2(uv * float2(width, height)), int2(width, height) - 1);
    return PaletteArray.Load(int4(texel, min(layer, max(slices, 1u) - 1u), mip));
}

float4 compositeTexel(uint2 texel) {
    const float2 maskAt = MaskOrigin.xy + (float2(texel) + 0.5) / max(MaskScale.x, 1e-6);
    const uint4 element = (uint4)round(MaskTexture.Load(int3(int2(floor(maskAt)), 0)) * 255.0);
    const uint primary = element.x >> 3;
    const float primaryWeight = (float)(((element.x & 7u) << 8) | element.y) / kWeightScale;
    const uint secondary = element.z >> 3;
    const float secondaryWeight = (float)(((element.z & 7u) << 8) | element.w) / kWeightScale;
    const float step = exp2(PalettePosition.z);
    const float2 virtualTexel = PalettePosition.xy + (float2(texel) + 0.5) * step;
    const float total = primaryWeight + secondaryWeight;
    if (total <= 0.0) {
        return paletteTexel(virtualTexel, primary);
    }
    return (paletteTexel(virtualTexel, primary) * primaryWeight + paletteTexel(virtualTexel, secondary) * secondaryWeight) /
           total;
}

uint packRgb565(float3 colour) {
    const uint3 c = (uint3)round(saturate(colour) * float3(31.0, 63.0, 31.0));
    return (c.r << 11) | (c.g << 5) | c.b;
}

float3 unpackRgb565(uint packed) {
    return float3((packed >> 11) & 31u, (packed >> 5) & 63u, packed & 31u) / float3(31.0, 63.0, 31.0);
}

[numthreads(8, 8, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    if (id.x > LastBlock.x || id.y > LastBlock.y) {
        return;
    }
    float4 texels[16];
    float alphaLow = 1.0;
    float alphaHigh = 0.0;
    for (uint i = 0; i < 16; ++i) {
        const float4 colour = saturate(compositeTexel(id.xy * 4 + uint2(i & 3u, i >> 2)));
        texels[i] = colour;
        alphaLow = min(alphaLow, colour.a);
        alphaHigh = max(alphaHigh, colour.a);
    }

    // Alpha: endpoint 0 above endpoint 1 selects the eight-step ramp.
    uint alpha0 = (uint)round(alphaHigh * 255.0);
    uint alpha1 = (uint)round(alphaLow * 255.0);
    uint2 alphaBits = uint2(0, 0);
    if (alpha0 > alpha1) {
        for (uint i = 0; i < 16; ++i) {
            // Ramp position 0 is alpha0, 7 is alpha1; codes 0 and 1 are the
            // endpoints, 2..7 the six steps between them.
            const float t = (alpha0 - texels[i].a * 255.0) / (float)(alpha0 - alpha1);
            const uint step = (uint)round(saturate(t) * 7.0);
            const uint code = step == 0 ? 0u : (step == 7 ? 1u : step + 1u);
            const uint bit = i * 3;
            if (bit < 32) {
                alphaBits.x |= code << bit;
                if (bit > 29) {
                    alphaBits.y |= code >> (32 - bit);
                }
            } else {
                alphaBits.y |= code << (bit - 32);
            }
        }
    } else {
        alpha1 = alpha0;
    }

    // Colour endpoints: the two texels farthest apart, so that a block of
    // two colours keeps both (the corners of the channels' bounding box
    // need not lie on the colours' line: red and blue would meet at purple).
    float3 far0 = texels[0].rgb;
    float3 far1 = texels[0].rgb;
    float farthest = -1.0;
    for (uint a = 0; a < 16; ++a) {
        for (uint b = a + 1; b < 16; ++b) {
            const float3 gap = texels[a].rgb - texels[b].rgb;
            const float distance2 = dot(gap, gap);
            if (distance2 > farthest) {
                farthest = distance2;
                far0 = texels[a].rgb;
                far1 = texels[b].rgb;
            }
        }
    }
    // Endpoint 0 above endpoint 1 selects the four-colour mode.
    uint colour0 = packRgb565(far0);
    uint colour1 = packRgb565(far1);
    if (colour0 < colour1) {
        const uint swapped = colour0;
        colour0 = colour1;
        colour1 = swapped;
    }
    uint colourBits = 0;
    if (colour0 > colour1) {
        const float3 end0 = unpackRgb565(colour0);
        const float3 end1 = unpackRgb565(colour1);
        const float3 axis = end1 - end0;
        const float length2 = max(dot(axis, axis), 1e-8);
        for (uint i = 0; i < 16; ++i) {
            const float t = saturate(dot(texels[i].rgb - end0, axis) / length2);
            const uint step = (uint)round(t * 3.0);
            // Codes: 0 end0, 1 end1, 2 two thirds end0, 3 two thirds end1.
            const uint code = step == 0 ? 0u : (step == 3 ? 1u : (step == 1 ? 2u : 3u));
            colourBits |= code << (i * 2);
        }
    } else {
        // One colour for the whole block.
        colour1 = colour0;
    }

    BlockTexture[BlockOffset.xy + id.xy] =
        uint4(alpha0 | (alpha1 << 8) | ((alphaBits.x & 0xFFFFu) << 16), (alphaBits.x >> 16) | (alphaBits.y << 16),
              colour0 | (colour1 << 16), colourBits);
}

// The drawing fixture's cube segments: the position through the
// model-view-projection matrix of the transform block, the texture
// coordinate passed on. The constant buffer's packing is the pass's vertex
// table in draw_fixture.cpp.
// The engine's matrices act on row vectors (the translation in the last
// row) and arrive transposed, so the column-major matrix reads as the
// engine's own and the position multiplies it from the left.
// Compiled with BONES 1 or 2, the position first goes through that many of
// the segment's bone matrices (the engine uploads only a segment's own
// bones, so the count is the program's). The bone matrices already carry
// the instance's placement, so the fixture stands its skinned instance at
// the origin, where model-view-projection is the view-projection.
#ifndef BONES
#define BONES 0
#endif

cbuffer DrawConstants : register(b0) {
    float4x4 modelviewproj;      // bytes 0 to 63
#if BONES > 0
    float4x4 boneTransforms[8];  // bytes 64 to 575
#endif
};

struct VertexIn {
    float3 position : POSITION;
    float2 uv : TEXCOORD0;
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

VertexOut main(VertexIn input) {
    float4 position = float4(input.position, 1.0);
#if BONES > 0
    const float4 first = mul(position, boneTransforms[0]);
#if BONES > 1
    // The fixture's mesh has no weights: the second bone's weight rises
    // from the bottom of the cube (y = -1) to its top (y = 1).
    const float weight = saturate(input.position.y * 0.5 + 0.5);
    position = lerp(first, mul(position, boneTransforms[1]), weight);
#else
    position = first;
#endif
#endif
    VertexOut output;
    output.position = mul(position, modelviewproj);
    output.uv = input.uv;
    return output;
}

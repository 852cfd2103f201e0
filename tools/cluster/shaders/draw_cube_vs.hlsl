// The drawing fixture's cube: the position through the model-view-projection
// matrix of the transform block, the texture coordinate passed on. The
// constant buffer's packing is the pass's vertex table in draw_fixture.cpp.
// The engine's matrices act on row vectors (the translation in the last
// row) and arrive transposed, so the column-major matrix reads as the
// engine's own and the position multiplies it from the left.
cbuffer DrawConstants : register(b0) {
    float4x4 modelviewproj;  // bytes 0 to 63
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
    VertexOut output;
    output.position = mul(float4(input.position, 1.0), modelviewproj);
    output.uv = input.uv;
    return output;
}

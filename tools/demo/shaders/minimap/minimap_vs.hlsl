// The minimap models' vertex stage: the area meshes through the draw's
// model-view-projection, with their position in the minimap scene and their
// normal for the pixel stage's height shading. The engine's matrices act on
// row vectors and arrive transposed, so positions multiply from the left.
// The constant buffer's packing is the vertex table in
// demo_minimap_material.cpp.
cbuffer MinimapVertexConstants : register(b0) {
    float4x4 modelviewproj;  // bytes 0 to 63
    float4x4 model;          // bytes 64 to 127
};

struct VertexIn {
    float3 position : POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
};

struct VertexOut {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    const float4 position = float4(input.position, 1.0);
    output.position = mul(position, modelviewproj);
    output.world = mul(position, model).xyz;
    output.normal = mul(float4(input.normal, 0.0), model).xyz;
    return output;
}

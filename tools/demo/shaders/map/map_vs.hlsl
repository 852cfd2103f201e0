// The map material's vertex stage: the mesh through the draw's
// model-view-projection, its normal and world position through the model
// matrix, and the shadow map's coordinates through the sun's shadow
// transform (zero when the draw has no sun). The engine's matrices act on
// row vectors and arrive transposed, so positions multiply from the left.
// INSTANCED: each instance brings the first three rows of its transform
// relative to the group's first object ("InstanceTransform0-2") and its
// colour ("InstanceColor": the fade in x); the draw's matrices are those of
// that first object. The constant buffer's packing is the vertex table in
// demo_map_material.cpp.
cbuffer MapVertexConstants : register(b0) {
    float4x4 modelviewproj;    // bytes 0 to 63
    float4x4 model;            // bytes 64 to 127
    float4x4 shadowTransform;  // bytes 128 to 191
};

struct VertexIn {
    float3 position : POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
#ifdef INSTANCED
    float4 row0 : TEXCOORD1;
    float4 row1 : TEXCOORD2;
    float4 row2 : TEXCOORD3;
    float4 instanceColour : TEXCOORD4;
#endif
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float4 shadow : TEXCOORD2;
    float fade : TEXCOORD3;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    float4 position = float4(input.position, 1.0);
    float3 normal = input.normal;
    output.fade = 1.0;
#ifdef INSTANCED
    position = float4(dot(position, input.row0), dot(position, input.row1), dot(position, input.row2), 1.0);
    normal = float3(dot(normal, input.row0.xyz), dot(normal, input.row1.xyz), dot(normal, input.row2.xyz));
    output.fade = input.instanceColour.x;
#endif
    output.position = mul(position, modelviewproj);
    const float4 world = mul(position, model);
    output.normal = mul(float4(normal, 0.0), model).xyz;
    output.shadow = mul(world, shadowTransform);
    output.uv = input.uv;
    return output;
}

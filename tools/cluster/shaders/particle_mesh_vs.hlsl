// Particle meshes: each vertex of the mesh placed by its particle's
// instance transform, three rows of four floats whose last column is the
// particle's position (row-major, acting on column vectors), then brought
// through the model-view-projection matrix. One orange colour, so the
// particle fixture's pixel program serves.
cbuffer ParticleConstants : register(b0) {
    float4x4 modelviewproj;  // bytes 0 to 63
};

struct VertexIn {
    float3 position : POSITION;
    float4 row0 : TEXCOORD1;
    float4 row1 : TEXCOORD2;
    float4 row2 : TEXCOORD3;
};

struct VertexOut {
    float4 position : SV_Position;
    float4 colour : TEXCOORD0;
};

VertexOut main(VertexIn input) {
    const float4 local = float4(input.position, 1.0);
    const float3 world = float3(dot(input.row0, local), dot(input.row1, local), dot(input.row2, local));
    VertexOut output;
    output.position = mul(float4(world, 1.0), modelviewproj);
    output.colour = float4(1.0, 0.5, 0.0, 1.0);
    return output;
}

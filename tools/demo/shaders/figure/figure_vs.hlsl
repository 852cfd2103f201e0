// The figures' vertex stage: each vertex skinned by up to four of its
// segment's bone matrices (the joints' pose with the instance's placement,
// so the result is in the world), then carried back into the instance's
// space to take the draw's model-view-projection; the normal goes through
// the same bones into the world for the pixel stage's light. The engine's
// matrices act on row vectors and arrive transposed, so positions multiply
// from the left. The constant buffer's packing is the vertex table in
// demo_figure_material.cpp.
cbuffer FigureVertexConstants : register(b0) {
    float4x4 modelviewproj;   // bytes 0 to 63
    float4x4 worldToObject;   // bytes 64 to 127
    float4x4 bones[32];       // bytes 128 to 2175
};

struct VertexIn {
    float3 position : POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
    float4 indices : BLENDINDICES;
    float4 weights : BLENDWEIGHT;
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
};

VertexOut main(VertexIn input) {
    const float4 position = float4(input.position, 1.0);
    const float4 normal = float4(input.normal, 0.0);
    float4 world = float4(0.0, 0.0, 0.0, 0.0);
    float3 worldNormal = float3(0.0, 0.0, 0.0);
    [unroll] for (int n = 0; n < 4; ++n) {
        const float4x4 bone = bones[(uint)input.indices[n]];
        world += mul(position, bone) * input.weights[n];
        worldNormal += mul(normal, bone).xyz * input.weights[n];
    }
    world.w = 1.0;
    VertexOut output;
    output.position = mul(mul(world, worldToObject), modelviewproj);
    output.normal = worldNormal;
    output.uv = input.uv;
    return output;
}

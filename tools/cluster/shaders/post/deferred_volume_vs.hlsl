// A light volume: the unit sphere or cone placed by DeferredWorldTransform
// (identity for the full-screen triangle of directional lights, whose
// positions are clip positions already). The light's view-space position
// and +Z axis go to the pixel program.
cbuffer VolumeConstants : register(b0) {
    float4x4 view;
    float4x4 modelviewproj;
    float4x4 DeferredWorldTransform;
};

struct VertexIn {
    float3 position : POSITION;
};

struct VertexOut {
    float4 position : SV_Position;
    nointerpolation float3 lightPosition : TEXCOORD0;
    nointerpolation float3 lightDirection : TEXCOORD1;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    const float4 world = mul(float4(input.position, 1.0), DeferredWorldTransform);
#ifdef FULL_SCREEN
    output.position = float4(input.position.xy, 0.0, 1.0);
#else
    output.position = mul(world, modelviewproj);
#endif
    output.lightPosition = mul(mul(float4(0.0, 0.0, 0.0, 1.0), DeferredWorldTransform), view).xyz;
    const float3 axis = mul(mul(float4(0.0, 0.0, 1.0, 0.0), DeferredWorldTransform), view).xyz;
    output.lightDirection = length(axis) > 0.0 ? normalize(axis) : float3(0.0, 0.0, 1.0);
    return output;
}

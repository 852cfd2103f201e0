// Test geometry: a 2D position moved by Offset.xy at depth Offset.z, and a colour.
cbuffer Placement : register(b0) {
    float4 Offset;
};

struct VertexIn {
    float2 position : POSITION;
    float4 colour : COLOR0;
};

struct VertexOut {
    float4 position : SV_Position;
    float4 colour : COLOR0;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    output.position = float4(input.position + Offset.xy, Offset.z, 1.0);
    output.colour = input.colour;
    return output;
}

// Debug geometry straight from the CPU: position times the transform rows,
// the colour and texture coordinate passed on.
cbuffer DebugDrawConstants : register(b0) {
    row_major float4x4 Transform;
    float4 Color;
};

struct VertexIn {
    float4 position : POSITION;
    float4 colour : TEXCOORD0;
    float4 uv : TEXCOORD1;
};

struct VertexOut {
    float4 position : SV_Position;
    float4 colour : TEXCOORD0;
    float4 uv : TEXCOORD1;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    output.position = float4(dot(Transform[0], input.position), dot(Transform[1], input.position),
                             dot(Transform[2], input.position), dot(Transform[3], input.position));
    output.colour = input.colour;
    output.uv = input.uv;
    return output;
}

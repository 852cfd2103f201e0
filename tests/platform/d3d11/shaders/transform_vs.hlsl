// Test geometry moved by a matrix (its rows dotted with the position), its
// colour tinted and then lit: colour x Tint x Light + Ambient.
cbuffer Transform : register(b0) {
    float4 Rows[4];
    float4 Tint;
    float4 Light;
    float4 Ambient;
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
    const float4 position = float4(input.position, 0.0, 1.0);
    output.position = float4(dot(Rows[0], position), dot(Rows[1], position), dot(Rows[2], position), dot(Rows[3], position));
    output.colour = (input.colour * Tint) * Light + Ambient;
    return output;
}

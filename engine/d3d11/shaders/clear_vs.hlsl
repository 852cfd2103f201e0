// One triangle over the whole target at the clear depth, from the vertex
// index alone.
cbuffer ClearConstants : register(b0) {
    float4 Color;
    float4 DepthValue;
};

float4 main(uint index : SV_VertexID) : SV_Position {
    float x = float(index >> 1) * 4.0 - 1.0;
    float y = float(index & 1) * 4.0 - 1.0;
    return float4(x, y, DepthValue.x, 1.0);
}

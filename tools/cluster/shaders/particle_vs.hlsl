// Particles: the corners an emitter's geometry operations wrote, already in
// world space, brought through the model-view-projection matrix with the
// particle's colour. The constant buffer's packing is the pass's vertex
// table in particle_draw_fixture.cpp; the matrix arrives transposed, as for
// the cube.
cbuffer ParticleConstants : register(b0) {
    float4x4 modelviewproj;  // bytes 0 to 63
};

struct VertexIn {
    float3 position : POSITION;
    float4 colour : COLOR;
};

struct VertexOut {
    float4 position : SV_Position;
    float4 colour : TEXCOORD0;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    output.position = mul(float4(input.position, 1.0), modelviewproj);
    output.colour = input.colour;
    return output;
}

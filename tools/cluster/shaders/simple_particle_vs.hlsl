// Simple particles: the unit quad drawn once per instance record. The four
// instance streams of one particle:
//   TEXCOORD1 position x, y, z, blend (1 alpha, 0 additive)
//   TEXCOORD2 size x, size y, rotation (radians), y_only
//   TEXCOORD3 texel width, height, left, bottom (1 - top - height)
//   TEXCOORD4 red, green, blue, alpha
// World space turns the quad to the camera (about the vertical axis only
// with y_only) and brings it through the model-view-projection matrix;
// built with SP_SPRITE the position is already in the virtual screen's units
// (height 2, width 2 x 16 / 9) and only the aspect is taken out. The
// constant buffer's packing is the pass's vertex table in
// simple_particle_fixture.cpp; the matrices arrive transposed, as for the
// cube.
cbuffer SimpleParticleConstants : register(b0) {
    float4x4 modelviewproj;  // bytes 0 to 63
    float4x4 modelview;      // bytes 64 to 127
};

struct VertexIn {
    float3 corner : POSITION;
    float2 uv : TEXCOORD0;
    float4 placement : TEXCOORD1;
    float4 size : TEXCOORD2;
    float4 texel : TEXCOORD3;
    float4 colour : TEXCOORD4;
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 colour : TEXCOORD1;
    float blend : TEXCOORD2;
};

VertexOut main(VertexIn input) {
    const float sine = sin(input.size.z);
    const float cosine = cos(input.size.z);
    const float2 local = input.corner.xy * input.size.xy;
    const float2 turned = float2(local.x * cosine - local.y * sine, local.x * sine + local.y * cosine);
    VertexOut output;
#ifdef SP_SPRITE
    output.position = float4((input.placement.x + turned.x) * (9.0 / 16.0), input.placement.y + turned.y, 0.5, 1.0);
#else
    // The camera's axes in the world: the view's first two rows.
    float3 right = float3(modelview[0][0], modelview[1][0], modelview[2][0]);
    float3 up = float3(modelview[0][1], modelview[1][1], modelview[2][1]);
    if (input.size.w != 0.0) {
        right = normalize(float3(right.x, 0.0, right.z) + float3(1e-6, 0.0, 0.0));
        up = float3(0.0, 1.0, 0.0);
    }
    const float3 world = input.placement.xyz + right * turned.x + up * turned.y;
    output.position = mul(float4(world, 1.0), modelviewproj);
#endif
    // The texel rectangle counts v from the bottom; the texture's rows run
    // from the top.
    const float v = input.texel.w + input.uv.y * input.texel.y;
    output.uv = float2(input.texel.z + input.uv.x * input.texel.x, 1.0 - v);
    output.colour = input.colour;
    output.blend = input.placement.w;
    return output;
}

// Sprites: the unit quad's corner scaled by the sprite's size, turned by its
// rotation, moved to its centre at its depth and brought through the
// model-view-projection matrix; the texture rectangle spans the quad with
// v = 0 at its top (a negative extent mirrors). The four instance streams
// of one sprite:
//   TEXCOORD1 x, y, sine, cosine
//   TEXCOORD2 u origin, v origin, u extent, v extent
//   TEXCOORD3 width, height, depth, angle
//   TEXCOORD4 red, green, blue, alpha
// The constant buffer's packing is the pass's vertex table in
// sprite_fixture.cpp; the matrix arrives transposed, as for the cube.
cbuffer SpriteConstants : register(b0) {
    float4x4 modelviewproj;  // bytes 0 to 63
};

struct VertexIn {
    float2 corner : POSITION;
    float4 placement : TEXCOORD1;
    float4 rectangle : TEXCOORD2;
    float4 size : TEXCOORD3;
    float4 colour : TEXCOORD4;
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 colour : TEXCOORD1;
};

VertexOut main(VertexIn input) {
    const float2 local = input.corner * input.size.xy;
    const float sine = input.placement.z;
    const float cosine = input.placement.w;
    const float2 turned = float2(local.x * cosine - local.y * sine, local.x * sine + local.y * cosine);
    VertexOut output;
    output.position = mul(float4(input.placement.xy + turned, input.size.z, 1.0), modelviewproj);
    output.uv = input.rectangle.xy + float2(input.corner.x + 0.5, 0.5 - input.corner.y) * input.rectangle.zw;
    output.colour = input.colour;
    return output;
}

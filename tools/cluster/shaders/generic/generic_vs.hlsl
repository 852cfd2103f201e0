// The generic shader's vertex stage. 2D techniques take the sprite's world
// matrix into the 2D view space (y from -1 at the bottom to 1 at the top,
// x from -a to a, a the virtual screen's 16:9 ratio); 3D techniques take
// the model-view-projection of the camera. The engine's matrices act on row
// vectors and arrive transposed, so the position multiplies from the left.
// Defines: THREE_D, HAS_NORMAL, HAS_TEXCOORD (the colour stream is always
// there), INSTANCED (3D only: each instance brings the first three columns
// of its world matrix and its packed colour, whose whole part is the colour
// in units of 1/100000 and whose fraction is a tenth of the specular; the
// transform is then the camera's view-projection alone), INSTANCED_2D (2D
// with HAS_TEXCOORD over the unit quad, whose texture coordinate is the
// corner: each instance brings the corner's two axes and its origin in the
// view space, the scale and offset of its texture coordinate and its
// colour; the constants' transform and UV shift are then not read). The
// constant buffer's packing is the pass's vertex table in
// generic_shader_writer.cpp.
cbuffer GenericVertexConstants : register(b0) {
    float4x4 transform;      // bytes 0 to 63: model (2D) or modelviewproj (3D)
    float4 inputUVShift;     // bytes 64 to 79
    float4 inputUVtraspose;  // bytes 80 to 95 (x, y used)
    float4 inputDepth;       // bytes 96 to 111 (x used)
};

static const float kScreenRatio = 16.0 / 9.0;

struct VertexIn {
    float4 position : POSITION;
#ifdef HAS_NORMAL
    float4 normal : NORMAL;
#endif
#ifdef HAS_TEXCOORD
    float2 uv : TEXCOORD0;
#endif
    float4 colour : COLOR0;
#ifdef INSTANCED_2D
    // The view-space axes of the quad's u and v (x, y of each).
    float4 axes : TEXCOORD1;
    // The view-space origin (x, y), then the texture coordinate's scale.
    float4 originScale : TEXCOORD2;
    // The texture coordinate's offset (x, y used).
    float4 uvOffset : TEXCOORD3;
    float4 tint : TEXCOORD4;
#endif
#ifdef INSTANCED
    float4 world0 : TEXCOORD1;
    float4 world1 : TEXCOORD2;
    float4 world2 : TEXCOORD3;
    float4 packedColour : TEXCOORD4;
#endif
};

struct VertexOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 colour : COLOR0;
    float2 screen : TEXCOORD1;
    // Added after the texture: the instance's specular (zero without one).
    float4 specular : TEXCOORD2;
    // The clip-space position, for the soft technique's depth comparison.
    float4 clip : TEXCOORD3;
};

VertexOut main(VertexIn input) {
    VertexOut output;
    float4 position = float4(input.position.xyz, 1.0);
#ifdef INSTANCED
    position = float4(dot(position, input.world0), dot(position, input.world1), dot(position, input.world2), 1.0);
#endif
#if defined(INSTANCED_2D)
    // The unit quad's corner: its texture coordinate, the position's half
    // steps from its centre.
    const float2 corner = float2(input.position.x + 0.5, input.uv.y);
    const float2 view = input.originScale.xy + corner.x * input.axes.xy + corner.y * input.axes.zw;
    output.position = float4(view.x / kScreenRatio, view.y, inputDepth.x, 1.0);
#elif defined(THREE_D)
    output.position = mul(position, transform);
#else
    const float4 view = mul(position, transform);
    output.position = float4(view.x / kScreenRatio, view.y, inputDepth.x, 1.0);
#endif
#ifdef HAS_TEXCOORD
#ifdef INSTANCED_2D
    output.uv = corner * input.originScale.zw + input.uvOffset.xy;
#else
    // The UV rotation turns the mesh coordinate about the texture's centre
    // before the shift: (1, 0) leaves it as it is.
    float2 uv = input.uv;
    const float2 turn = inputUVtraspose.x == 0.0 && inputUVtraspose.y == 0.0 ? float2(1.0, 0.0) : inputUVtraspose.xy;
    const float2 centred = uv - 0.5;
    uv = float2(centred.x * turn.x - centred.y * turn.y, centred.x * turn.y + centred.y * turn.x) + 0.5;
    output.uv = uv * inputUVShift.xy + inputUVShift.zw;
#endif
#else
    output.uv = float2(0.0, 0.0);
#endif
    output.colour = input.colour;
#ifdef INSTANCED_2D
    output.colour *= input.tint;
#endif
    output.specular = float4(0.0, 0.0, 0.0, 0.0);
#ifdef INSTANCED
    const float4 whole = floor(input.packedColour);
    output.colour *= whole / 100000.0;
    output.specular = (input.packedColour - whole) * 10.0;
#endif
    output.screen = output.position.xy / output.position.w;
    output.clip = output.position;
    return output;
}

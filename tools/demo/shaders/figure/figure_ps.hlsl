// The figures' pixel stage: the palette texture's cell times DiffuseColour
// times the instance's colour (its alpha fades the figure over what lies
// behind), lit by a light from above and in front that every figure shares
// so that limbs and faces read as solids without the scene's lights.
// With DEPTH_ONLY it is the shadow pass's program: depth alone.
// The constant buffer's packing is the pixel table in demo_figure_material.cpp.
cbuffer FigurePixelConstants : register(b0) {
    float4 DiffuseColour;        // bytes 0 to 15
    float4 nodeMaterialDiffuse;  // bytes 16 to 31
};
Texture2D DiffuseTexture : register(t0);
SamplerState DiffuseSampler : register(s0);

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
};

static const float3 kLight = float3(0.38, 0.8, 0.46);
static const float kAmbient = 0.62;

#ifdef DEPTH_ONLY
void main(PixelIn input) {
}
#else
float4 main(PixelIn input) : SV_Target0 {
    const float3 normal = normalize(input.normal);
    const float lit = kAmbient + (1.0 - kAmbient) * saturate(dot(normal, normalize(kLight)));
    float4 colour = DiffuseTexture.Sample(DiffuseSampler, input.uv) * DiffuseColour * nodeMaterialDiffuse;
    colour.rgb *= lit;
    return colour;
}
#endif

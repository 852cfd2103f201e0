// The drawing fixture's cube: the material's texture through its sampler,
// tinted by the material colour and by the object block's colour: the
// ambient colour, or with NODE_COLOUR the instance's colour draw parameter
// (its alpha blends the cube over what lies behind). The constant buffer's
// packing is the pass's fragment table in draw_fixture.cpp. With DEPTH_ONLY
// it is the shadow pass's program: the depth is all a shadow map takes.
cbuffer DrawConstants : register(b0) {
    float4 DiffuseColour;  // bytes 0 to 15
#ifdef NODE_COLOUR
    float4 nodeMaterialDiffuse;  // bytes 16 to 31
#define OBJECT_COLOUR nodeMaterialDiffuse
#else
    float4 globalAmbientColor;  // bytes 16 to 31
#define OBJECT_COLOUR globalAmbientColor
#endif
};
Texture2D DiffuseTexture : register(t0);
SamplerState DiffuseSampler : register(s0);

#ifdef DEPTH_ONLY
void main(float4 position : SV_Position, float2 uv : TEXCOORD0) {
}
#else
float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target0 {
    return DiffuseTexture.Sample(DiffuseSampler, uv) * DiffuseColour * OBJECT_COLOUR;
}
#endif

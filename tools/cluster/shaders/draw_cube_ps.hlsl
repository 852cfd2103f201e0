// The drawing fixture's cube: the material's texture through its sampler,
// tinted by the material colour and lit by the object block's ambient
// colour. The constant buffer's packing is the pass's fragment table in
// draw_fixture.cpp.
cbuffer DrawConstants : register(b0) {
    float4 DiffuseColour;       // bytes 0 to 15
    float4 globalAmbientColor;  // bytes 16 to 31
};
Texture2D DiffuseTexture : register(t0);
SamplerState DiffuseSampler : register(s0);

float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target0 {
    return DiffuseTexture.Sample(DiffuseSampler, uv) * DiffuseColour * globalAmbientColor;
}

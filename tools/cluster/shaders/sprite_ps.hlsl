// Sprites: the collection's texture through its clamping sampler, tinted by
// the sprite's colour. The pass's fragment table in sprite_fixture.cpp puts
// "TextureSampler" at t0 and "LinearClampSampler" at s0.
Texture2D TextureSampler : register(t0);
SamplerState LinearClampSampler : register(s0);

float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0, float4 colour : TEXCOORD1) : SV_Target0 {
    return TextureSampler.Sample(LinearClampSampler, uv) * colour;
}

// Simple particles: the texture tinted by the particle's colour, written
// premultiplied for the draw's blending (source one, destination one minus
// source alpha): an additive particle leaves alpha 0, so the target keeps
// all of its colour. Texels below the alpha threshold are dropped. The
// pass's fragment table in simple_particle_fixture.cpp puts
// "TextureSampler" at t0 and its sampler at s0.
Texture2D TextureSampler : register(t0);
SamplerState TextureSamplerState : register(s0);

float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0, float4 colour : TEXCOORD1,
            float blend : TEXCOORD2) : SV_Target0 {
    const float4 tinted = TextureSampler.Sample(TextureSamplerState, uv) * colour;
    clip(tinted.a - 0.01);
    return float4(tinted.rgb * tinted.a, tinted.a * blend);
}

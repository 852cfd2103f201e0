// The texture at the coordinate through the bound sampler.
Texture2D Picture : register(t0);
SamplerState PictureSampler : register(s0);

float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target0 {
    return Picture.Sample(PictureSampler, uv);
}

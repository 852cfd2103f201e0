// The movie's picture: luma in t0 ("L8"), chroma in t1 ("RG8": U, V) at half
// size, studio-range BT.601 turned into colour and scaled by the brightness
// in VideoParam.x (1 playing, falling to 0 as a skipped movie darkens).
struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

cbuffer VideoConstants : register(b0) {
    float4 VideoParam;
};

Texture2D VideoScreenTexture : register(t0);
Texture2D VideoScreenTexture2 : register(t1);
SamplerState LinearClampSamplerState : register(s0);

float4 main(PixelIn input) : SV_Target {
    const float y = (VideoScreenTexture.Sample(LinearClampSamplerState, input.uv).r - 16.0 / 255.0) * 1.164;
    const float2 uv = VideoScreenTexture2.Sample(LinearClampSamplerState, input.uv).rg - 128.0 / 255.0;
    const float3 colour = float3(y + 1.596 * uv.y, y - 0.391 * uv.x - 0.813 * uv.y, y + 2.018 * uv.x);
    return float4(saturate(colour) * VideoParam.x, 1.0);
}

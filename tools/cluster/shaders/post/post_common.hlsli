// What the post effects' pixel programs share: the interpolants of the
// full-screen triangle and the luma weights.
struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

static const float3 kLumaWeights = float3(0.299, 0.587, 0.114);

float lumaOf(float3 colour) { return dot(colour, kLumaWeights); }

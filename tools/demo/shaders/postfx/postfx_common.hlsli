// The application's post-process effect: its value parameters fill the
// constant buffer one row each in the order the shader instance names them
// (row n is the composition's slot n), its textures take t0 ... t9 in that
// order, its four samplers s0 ... s3.
struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

cbuffer PostFxConstants : register(b0) {
    float4 CommonParams;
    float4 ToneFactor;
    float4 GlowIntensity;
    float4 GodrayParams;
    float4 GodrayParams2;
    float4 GodrayColor;
    float4 GammaParameters;
    float4 FilterColor;
    float4 MonotoneMul;
    float4 MonotoneAdd;
    float4 FadingColor;
    float4 UvScaleBias;
    float4 GaussianBlurParams;
    float4 DofParams;
    float4 DofParams2;
    float4 SSAOParams;
    float4 SSRParams;
    float4 WhirlPinchParams;
    float4 UVWarpParams;
    float4 MotionBlurParams;
};

Texture2D ColorBuffer : register(t0);
Texture2D DepthBuffer : register(t1);
Texture2D GlareBuffer : register(t2);
Texture2D FocusBuffer : register(t3);
Texture2D FadingTexture : register(t5);
SamplerState LinearClampSamplerState : register(s0);
SamplerState PointClampSamplerState : register(s1);

// The used part of a source: the scale and offset work on V running up from
// the image's bottom, the interpolant runs down from its top.
float2 scaledUv(float2 uv) {
    const float v = (1.0 - uv.y) * UvScaleBias.y + UvScaleBias.w;
    return float2(uv.x * UvScaleBias.x + UvScaleBias.z, 1.0 - v);
}

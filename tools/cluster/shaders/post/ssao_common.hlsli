// The ambient occlusion programs' shared declarations, in the effect's
// parameter order: ColorBuffer t0, DepthBuffer t1, NormalBuffer t2,
// SSAOBuffer t3, InvProjXY at byte 0, depthBias 16, uRadius 32, BlurBuffer
// t4, blurAxis 48, edgeSharpness 64, LinearDepthBuffer t5,
// RWLinearDepthBuffer u0, PointClampSampler s0, LinearClampSampler s1.
// The depth buffer holds linear view depth.
cbuffer OcclusionConstants : register(b0) {
    float4 InvProjXY;
    float4 depthBias;
    float4 uRadius;
    float4 blurAxis;
    float4 edgeSharpness;
};

Texture2D ColorBuffer : register(t0);
Texture2D DepthBuffer : register(t1);
Texture2D NormalBuffer : register(t2);
Texture2D SSAOBuffer : register(t3);
Texture2D BlurBuffer : register(t4);
Texture2D LinearDepthBuffer : register(t5);
SamplerState PointClampSampler : register(s0);
SamplerState LinearClampSampler : register(s1);

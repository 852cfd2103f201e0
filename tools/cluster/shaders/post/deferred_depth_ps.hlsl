// The G-buffer depth copied into the caller's depth target; with
// MULTISAMPLE ("DownsampleDepth" of a multisampled G-buffer) each pixel's
// first sample.
#ifdef MULTISAMPLE
// Where the effect's resources put it: DEPTH_MS_SLOT, else t7.
#ifndef DEPTH_MS_SLOT
#define DEPTH_MS_SLOT t7
#endif
Texture2DMS<float> DepthBufferMS : register(DEPTH_MS_SLOT);
#else
Texture2D DepthBuffer : register(t4);
#endif

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float main(PixelIn input) : SV_Depth {
#ifdef MULTISAMPLE
    return DepthBufferMS.Load(int2(input.position.xy), 0).r;
#else
    return DepthBuffer.Load(int3(int2(input.position.xy), 0)).r;
#endif
}

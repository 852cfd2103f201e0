// The G-buffer depth copied into the caller's depth target (sample 0 of
// each pixel when the G-buffer is multisampled, which the copy reads like
// a plain texture).
Texture2D DepthBuffer : register(t4);

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

float main(PixelIn input) : SV_Depth {
    return DepthBuffer.Load(int3(int2(input.position.xy), 0)).r;
}

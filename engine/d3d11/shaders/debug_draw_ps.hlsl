// Debug geometry in its colour times the constant colour, optionally times
// a texture of one of four kinds (DEBUG_TEXTURE 0 none, 1 2D, 2 2D array,
// 3 cube map, 4 cube-map array).
cbuffer DebugDrawConstants : register(b0) {
    row_major float4x4 Transform;
    float4 Color;
};

#if DEBUG_TEXTURE == 1
Texture2D DebugTexture : register(t0);
#elif DEBUG_TEXTURE == 2
Texture2DArray DebugTexture : register(t0);
#elif DEBUG_TEXTURE == 3
TextureCube DebugTexture : register(t0);
#elif DEBUG_TEXTURE == 4
TextureCubeArray DebugTexture : register(t0);
#endif
#if DEBUG_TEXTURE != 0
SamplerState DebugTextureSampler : register(s0);
#endif

float4 main(float4 position : SV_Position, float4 colour : TEXCOORD0, float4 uv : TEXCOORD1) : SV_Target0 {
    float4 result = Color * colour;
#if DEBUG_TEXTURE == 1
    result *= DebugTexture.Sample(DebugTextureSampler, uv.xy);
#elif DEBUG_TEXTURE == 2 || DEBUG_TEXTURE == 3
    result *= DebugTexture.Sample(DebugTextureSampler, uv.xyz);
#elif DEBUG_TEXTURE == 4
    result *= DebugTexture.Sample(DebugTextureSampler, uv);
#endif
    return result;
}

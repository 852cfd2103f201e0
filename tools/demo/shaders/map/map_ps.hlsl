// The map material's pixel stage: the texture (v = 0 at the image's top, as
// the meshes give it) times DiffuseColour; pixels whose alpha (times the instance's fade) is
// below the alpha threshold are dropped. Defines:
//   SHADOWED  the sun's shadow map darkens the pixel by the shadow density
//             where something nearer the sun covers it;
//   USE_MRT   the three scene targets: the colour, the normal packed into
//             0..1 with the light value in alpha, and the depth packed over
//             red, green and blue in 8-bit steps (the clear values' forms);
//   WATER     the reflection slot's picture at the pixel's place on the
//             screen, mixed in by the reflectivity;
//   DEPTH_ONLY  the shadow pass: nothing but the alpha test.
// The constant buffer's packing is the pixel table in demo_map_material.cpp.
cbuffer MapPixelConstants : register(b0) {
    float4 diffuseColour;  // bytes 0 to 15
    float4 parameters;     // bytes 16 to 31: alpha threshold, shadow density, reflectivity
    float4 viewport;       // bytes 32 to 47: the scene's width and height in pixels
};

Texture2D DiffuseTexture : register(t0);
Texture2D<float> ShadowMap : register(t1);
Texture2D ReflectionTexture : register(t2);
SamplerState DiffuseSampler : register(s0);

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float4 shadow : TEXCOORD2;
    float fade : TEXCOORD3;
};

// The light value slot 1 is cleared with.
static const float kLightValue = 0.4666667;
// Keeps a surface out of its own shadow.
static const float kShadowBias = 0.002;

float4 surfaceColour(PixelIn input) {
    float4 colour = DiffuseTexture.Sample(DiffuseSampler, input.uv) * diffuseColour;
    colour.a *= input.fade;
    if (colour.a < parameters.x) {
        discard;
    }
    return colour;
}

#ifdef SHADOWED
// 1 in the light, 0 in the shadow; outside the map everything is lit.
float sunlight(float4 shadow) {
    if (shadow.w <= 0.0) {
        return 1.0;
    }
    const float3 at = shadow.xyz / shadow.w;
    if (any(at.xy < 0.0) || any(at.xy >= 1.0) || at.z >= 1.0) {
        return 1.0;
    }
    uint width;
    uint height;
    ShadowMap.GetDimensions(width, height);
    const float nearest = ShadowMap.Load(int3(int(at.x * width), int(at.y * height), 0));
    return at.z - kShadowBias <= nearest ? 1.0 : 0.0;
}
#endif

#ifdef DEPTH_ONLY
void main(PixelIn input) {
    surfaceColour(input);
}
#else

struct PixelOut {
    float4 colour : SV_Target0;
#ifdef USE_MRT
    float4 normal : SV_Target1;
    float4 depth : SV_Target2;
#endif
};

PixelOut main(PixelIn input) {
    PixelOut output;
    float4 colour = surfaceColour(input);
#ifdef WATER
    const float2 screen = input.position.xy / viewport.xy;
    // The reflection camera stands upright below the plane: its picture is
    // the mirror image upside down.
    const float3 mirrored = ReflectionTexture.Sample(DiffuseSampler, float2(screen.x, 1.0 - screen.y)).rgb;
    colour.rgb = lerp(colour.rgb, mirrored, parameters.z);
#endif
#ifdef SHADOWED
    colour.rgb *= lerp(1.0 - parameters.y, 1.0, sunlight(input.shadow));
#endif
    output.colour = colour;
#ifdef USE_MRT
    const float3 normal = normalize(input.normal);
    output.normal = float4(normal * 0.5 + 0.5, kLightValue);
    const float v = input.position.z;
    const float red = floor(256.0 * v) / 256.0;
    const float green = floor(256.0 * frac(256.0 * v)) / 256.0;
    const float blue = frac(256.0 * frac(256.0 * v));
    output.depth = float4(red, green, blue, 1.0);
#endif
    return output;
}
#endif

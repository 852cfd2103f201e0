// The generic shader's pixel stage: the texture (in the engine's bottom-up
// V) times the vertex colour and inputColor, plus inputSpecular and the
// instance's specular. Defines
// choose the technique's extras:
//   NO_TEXTURE   colour only;
//   MONOTONE     the texel toned by inputMonotoneMul and inputMonotoneAdd:
//                its luma times mul.rgb plus add.rgb, mixed into the texel by
//                mul.a (a negative mul inverts);
//   MULTI_2D     the second texture multiplied in through inputUVShift1;
//   ZOOM_BLUR    eight samples towards the centre inputBlurParam.xy (2D view
//                units) with the strength inputBlurParam.z;
//   SOFT         the 3D soft techniques: the alpha rises from 0 where the
//                scene's depth meets the drawing to full at
//                inputSoftCheckDepthParam.x view units behind it, and is 0
//                where the scene stands in front of it;
//   LAYER1, LAYER2  combine codes of the second and third texture of the 3D
//                multi-texture techniques: 1 blend by the layer's alpha, 2 add,
//                3 subtract, 4 multiply, 5 alpha mask, 6 distortion of the base
//                coordinates, 7 screen.
// The constant buffer's packing is the pass's fragment table in
// generic_shader_writer.cpp.
#ifndef LAYER1
#define LAYER1 0
#endif
#ifndef LAYER2
#define LAYER2 0
#endif

cbuffer GenericPixelConstants : register(b0) {
    float4 inputColor;          // bytes 0 to 15
    float4 inputSpecular;       // bytes 16 to 31
    float4 inputAlphaThreshold; // bytes 32 to 47 (x used)
    float4 inputMonotoneMul;    // bytes 48 to 63
    float4 inputMonotoneAdd;    // bytes 64 to 79
    float4 inputUVShift1;       // bytes 80 to 95
    float4 inputUVShift2;       // bytes 96 to 111
    float4 inputBlurParam;      // bytes 112 to 127
    float4 inputDUDVParam1;     // bytes 128 to 143 (x, y used)
#ifdef SOFT
    float4 inputSoftCheckDepthParam; // bytes 144 to 159 (x used)
    float4x4 modelView;              // bytes 160 to 223
    float4x4 inverseModelViewProj;   // bytes 224 to 287
#endif
};

Texture2D TextureSampler : register(t0);
Texture2D Texture1Sampler : register(t1);
Texture2D Texture2Sampler : register(t2);
SamplerState VariableSamplerState : register(s0);
SamplerState VariableSamplerState1 : register(s1);
SamplerState VariableSamplerState2 : register(s2);
#ifdef SOFT
Texture2D DepthBuffer : register(t3);
#endif

struct PixelIn {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float4 colour : COLOR0;
    float2 screen : TEXCOORD1;
    float4 specular : TEXCOORD2;
#ifdef SOFT
    float4 clip : TEXCOORD3;
#endif
};

// The engine's V runs up from the bottom of the image.
float2 imageCoordinates(float2 uv) { return float2(uv.x, 1.0 - uv.y); }

float4 sampleBase(float2 uv) { return TextureSampler.Sample(VariableSamplerState, imageCoordinates(uv)); }

float3 combine(int code, float3 base, float4 layer, inout float alpha) {
    if (code == 1) {
        return lerp(base, layer.rgb, layer.a);
    }
    if (code == 2) {
        return base + layer.rgb * layer.a;
    }
    if (code == 3) {
        return base - layer.rgb * layer.a;
    }
    if (code == 4) {
        alpha *= layer.a;
        return base * layer.rgb;
    }
    if (code == 5) {
        alpha *= layer.r;
        return base;
    }
    if (code == 7) {
        return 1.0 - (1.0 - base) * (1.0 - layer.rgb * layer.a);
    }
    return base;
}

#ifdef SOFT
// The point of the view ray through ndc at the device depth, in view space.
float3 viewPoint(float2 ndc, float depth) {
    const float4 object = mul(float4(ndc, depth, 1.0), inverseModelViewProj);
    const float4 view = mul(object, modelView);
    return view.xyz / view.w;
}

// How much of the drawing shows in front of the scene at this pixel.
float softFactor(float4 clip) {
    const float2 ndc = clip.xy / clip.w;
    const float depth = clip.z / clip.w;
    uint width;
    uint height;
    DepthBuffer.GetDimensions(width, height);
    if (width == 0 || height == 0) {
        return 1.0;
    }
    const float2 uv = float2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    const int2 texel = clamp(int2(uv * float2(width, height)), int2(0, 0), int2(width - 1, height - 1));
    const float scene = DepthBuffer.Load(int3(texel, 0)).r;
    if (scene < depth) {
        return 0.0;
    }
    const float distance = length(viewPoint(ndc, scene) - viewPoint(ndc, depth));
    return inputSoftCheckDepthParam.x > 0.0 ? saturate(distance / inputSoftCheckDepthParam.x) : 1.0;
}
#endif

float4 main(PixelIn input) : SV_Target0 {
    float4 texel = float4(1.0, 1.0, 1.0, 1.0);
#ifndef NO_TEXTURE
#if defined(ZOOM_BLUR)
    const float2 toCentre = (inputBlurParam.xy - input.screen) * inputBlurParam.z;
    texel = float4(0.0, 0.0, 0.0, 0.0);
    [unroll] for (int step = 0; step < 8; ++step) {
        texel += sampleBase(input.uv + toCentre * (step / 8.0) * 0.1);
    }
    texel *= 0.125;
#else
    float2 baseUv = input.uv;
#if LAYER1 == 6 || LAYER2 == 6
    {
        const float2 layerUv = input.uv * inputUVShift1.xy + inputUVShift1.zw;
        const float4 dudv = Texture1Sampler.Sample(VariableSamplerState1, imageCoordinates(layerUv));
        baseUv += (dudv.rg * 2.0 - 1.0) * inputDUDVParam1.xy;
    }
#endif
    texel = sampleBase(baseUv);
#endif
#endif
#ifdef MONOTONE
    const float luma = dot(texel.rgb, float3(0.299, 0.587, 0.114));
    const float3 toned = luma * inputMonotoneMul.rgb + inputMonotoneAdd.rgb;
    texel = float4(lerp(texel.rgb, toned, inputMonotoneMul.a), texel.a);
#endif
#ifdef MULTI_2D
    const float2 secondUv = input.uv * inputUVShift1.xy + inputUVShift1.zw;
    texel *= Texture1Sampler.Sample(VariableSamplerState1, imageCoordinates(secondUv));
#endif
    float alpha = texel.a;
    float3 rgb = texel.rgb;
#if LAYER1 != 0 && LAYER1 != 6
    rgb = combine(LAYER1, rgb, Texture1Sampler.Sample(VariableSamplerState1,
                                                      imageCoordinates(input.uv * inputUVShift1.xy + inputUVShift1.zw)), alpha);
#endif
#if LAYER2 != 0 && LAYER2 != 6
    rgb = combine(LAYER2, rgb, Texture2Sampler.Sample(VariableSamplerState2,
                                                      imageCoordinates(input.uv * inputUVShift2.xy + inputUVShift2.zw)), alpha);
#endif
#ifdef SOFT
    alpha *= softFactor(input.clip);
#endif
    float4 colour = float4(rgb, alpha) * input.colour * inputColor;
    colour.rgb += inputSpecular.rgb + input.specular.rgb;
    if (colour.a <= inputAlphaThreshold.x && inputAlphaThreshold.x > 0.0) {
        discard;
    }
    return colour;
}

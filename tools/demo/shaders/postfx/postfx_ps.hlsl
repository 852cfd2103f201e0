// The copy, composition, blur and gamma techniques of the post-process
// effect, one build per technique (the define names it).
#include "postfx_common.hlsli"

static const float kBlurWeights[3] = {0.4026, 0.2442, 0.0545};

// Five taps along the step, weights summing to one.
float4 blur(float2 uv, float2 step) {
    float4 sum = ColorBuffer.Sample(LinearClampSamplerState, uv) * kBlurWeights[0];
    for (int n = 1; n < 3; ++n) {
        sum += ColorBuffer.Sample(LinearClampSamplerState, uv + step * n) * kBlurWeights[n];
        sum += ColorBuffer.Sample(LinearClampSamplerState, uv - step * n) * kBlurWeights[n];
    }
    return sum;
}

float4 main(PixelIn input) : SV_Target {
    const float2 uv = scaledUv(input.uv);
#if defined(GAMMA)
    const float4 colour = ColorBuffer.Sample(PointClampSamplerState, input.uv);
    return float4(pow(max(colour.rgb, 0.0), 1.0 / max(GammaParameters.x, 0.0001)) * GammaParameters.y, colour.a);
#elif defined(COMPOSE)
    float4 colour = ColorBuffer.Sample(PointClampSamplerState, uv);
#if defined(DEPTH_OF_FIELD)
    // The blurred scene in by the pixel's distance from the focus depth
    // over the depth span, scaled by the range (slot 13); without a focus
    // the scene stays sharp. The depth buffer's value is made linear over
    // the far plane by the near and far planes (slot 14), as the focus
    // depth is.
    const float stored = DepthBuffer.Sample(PointClampSamplerState, uv).r;
    const float depth = DofParams2.x / max(DofParams2.y - stored * (DofParams2.y - DofParams2.x), 0.000001);
    const float away = saturate(abs(depth - DofParams.x) * DofParams.y);
    colour.rgb = lerp(colour.rgb, FocusBuffer.Sample(LinearClampSamplerState, uv).rgb, saturate(away * DofParams.z));
#endif
#if defined(WITH_GLOW)
    colour.rgb += GlareBuffer.Sample(LinearClampSamplerState, uv).rgb * GlowIntensity.w;
#endif
#if defined(CROSS_FADE)
    // The captured picture over the scene by the fade's progress: it fills
    // the whole capture target, whatever part of the scene target is used.
    const float3 held = FadingTexture.Sample(LinearClampSamplerState, input.uv).rgb * FadingColor.rgb;
    colour.rgb = lerp(colour.rgb, held, saturate(FadingColor.w));
#endif
#if defined(COLOUR_MATRIX)
    // The scene's luma toned by row A and lifted by row B, mixed in by A's
    // fourth value: a negative row A inverts.
    const float luma = dot(colour.rgb, float3(0.299, 0.587, 0.114));
    colour.rgb = lerp(colour.rgb, luma * MonotoneMul.rgb + MonotoneAdd.rgb, MonotoneMul.a);
#endif
    return float4(colour.rgb, 1.0);
#elif defined(BLUR_X) || defined(BLUR_Y)
    const float2 texel = 1.0 / max(GaussianBlurParams.xy, 1.0);
#if defined(BLUR_X)
    float4 colour = blur(uv, float2(texel.x, 0.0));
#else
    float4 colour = blur(uv, float2(0.0, texel.y));
#endif
#if defined(MERGE) && defined(BLUR_X)
    // The god rays join the glow.
    colour += GlareBuffer.Sample(LinearClampSamplerState, uv);
#elif defined(MERGE)
    // The glow's wide and narrow levels, averaged so that it keeps the
    // strength the composition gives it.
    colour = (colour + GlareBuffer.Sample(LinearClampSamplerState, uv)) * 0.5;
#endif
    return colour;
#elif defined(BLUR_COPY)
    // The blur's square holds its work area at its top left, upright as the
    // other passes keep it; the copy's negative V scale only names the flip
    // from the bottom-up convention, so the area is read by the scale's size.
    const float2 area = abs(UvScaleBias.xy);
    const float2 areaUv = input.uv * area;
    const float2 offset = GaussianBlurParams.xy;
    float4 colour = ColorBuffer.Sample(LinearClampSamplerState, areaUv) * GaussianBlurParams.z;
    colour += ColorBuffer.Sample(LinearClampSamplerState, areaUv + float2(offset.x, offset.y)) * GaussianBlurParams.w;
    colour += ColorBuffer.Sample(LinearClampSamplerState, areaUv + float2(-offset.x, offset.y)) * GaussianBlurParams.w;
    colour += ColorBuffer.Sample(LinearClampSamplerState, areaUv + float2(offset.x, -offset.y)) * GaussianBlurParams.w;
    colour += ColorBuffer.Sample(LinearClampSamplerState, areaUv + float2(-offset.x, -offset.y)) * GaussianBlurParams.w;
    return colour;
#else
    float4 colour = ColorBuffer.Sample(PointClampSamplerState, uv);
#if defined(FILL_ALPHA_ONE)
    colour.a = 1.0;
#elif defined(EXTRACT_HIGH_PASS)
    // What is brighter than the threshold the field hands over glows.
    colour = float4(max(colour.rgb - GlowIntensity.x, 0.0), 1.0);
#endif
    return colour;
#endif
}

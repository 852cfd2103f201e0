// The final pass: the sky as seen from just above the ground, and the
// scene's colour fading into the horizon's sky with distance. The view of a
// pixel rises from the horizon at the bottom of the picture to the zenith
// at its top and turns 90 degrees across it. The depth buffer holds linear
// view depth; 10000 and beyond is open sky. TEXTURES draws the tables
// instead: transmittance, irradiance and the ground slice of the inscatter
// side by side.
#include "post_common.hlsli"
#include "atmosphere_common.hlsli"

Texture2D ColorBuffer : register(t0);
Texture2D DepthBuffer : register(t1);
Texture2D TransmittanceBuffer : register(t2);
Texture2D IrradianceBuffer : register(t3);
Texture3D InscatterBuffer : register(t4);
SamplerState LinearClampSampler : register(s0);
SamplerState PointClampSampler : register(s1);

static const float kOpenSky = 10000.0;
static const float kEyeHeight = 0.05;
static const float kExposure = 2.0;

float3 skyRadiance(float3 view) {
    const float r = innerRadius() + kEyeHeight;
    const float3 sun = normalize(SunDir.xyz);
    const float nu = dot(view, sun);
    float3 first, second;
    float weight;
    inscatterCoordinates(r, view.y, sun.y, nu, first, second, weight);
    const float4 scattered = lerp(InscatterBuffer.SampleLevel(LinearClampSampler, first, 0),
                                  InscatterBuffer.SampleLevel(LinearClampSampler, second, 0), weight);
    // Mie's colour follows from its red and the Rayleigh colour.
    const float3 mie = scattered.rgb * (scattered.a / max(scattered.r, 1e-6)) * (BetaR.x / BetaM.x) * (BetaM.xyz / BetaR.xyz);
    const float3 light = SunIntensity.x * (scattered.rgb * phaseRayleigh(nu) + mie * phaseMie(nu));
    return 1.0 - exp(-kExposure * light);
}

float4 main(PixelIn input) : SV_Target {
#ifdef TEXTURES
    const float third = 1.0 / 3.0;
    if (input.uv.x < third) {
        return float4(TransmittanceBuffer.SampleLevel(PointClampSampler, float2(input.uv.x * 3.0, input.uv.y), 0).rgb, 1.0);
    }
    if (input.uv.x < 2.0 * third) {
        return float4(IrradianceBuffer.SampleLevel(PointClampSampler, float2(input.uv.x * 3.0 - 1.0, input.uv.y), 0).rgb * 10.0, 1.0);
    }
    return float4(InscatterBuffer.SampleLevel(PointClampSampler, float3(input.uv.x * 3.0 - 2.0, input.uv.y, 0.0), 0).rgb * 10.0, 1.0);
#else
    const float elevation = (1.0 - input.uv.y) * 0.5 * kPi;
    const float azimuth = (input.uv.x - 0.5) * 0.5 * kPi;
    const float3 view = float3(sin(azimuth) * cos(elevation), sin(elevation), cos(azimuth) * cos(elevation));
    const float depth = DepthBuffer.SampleLevel(PointClampSampler, input.uv, 0).r;
    if (depth >= kOpenSky) {
        return float4(skyRadiance(view), 1.0);
    }
    const float4 colour = ColorBuffer.SampleLevel(PointClampSampler, input.uv, 0);
    const float fog = saturate((depth - FogParams.x) * FogParams.w);
    const float3 horizon = skyRadiance(normalize(float3(view.x, 0.02, view.z)));
    return float4(lerp(colour.rgb, horizon, fog), colour.a);
#endif
}

// The scattering stages, one build per stage. Each declares only the tables
// its technique names, numbered in that order; the stage's other bindings
// stay in the block for later stages. Volume stages run 4 x 4 x 4 threads a
// group, flat ones 4 x 4; the reset takes one texel per group.
#include "atmosphere_common.hlsli"

static const float kGroundAlbedo = 0.1;

#if defined(RESET)
RWTexture2D<float4> RWIrradianceCopy : register(u0);
RWTexture3D<float4> RWInscatterCopy : register(u1);
RWTexture2D<float4> RWIrradianceBuffer : register(u2);
RWTexture3D<float4> RWInscatterBuffer : register(u3);

[numthreads(1, 1, 1)]
void main(uint3 texel : SV_GroupID) {
    uint width, height, depth;
    RWIrradianceBuffer.GetDimensions(width, height);
    if (texel.z == 0 && texel.x < width && texel.y < height) {
        RWIrradianceBuffer[texel.xy] = 0.0;
        RWIrradianceCopy[texel.xy] = 0.0;
    }
    RWInscatterBuffer.GetDimensions(width, height, depth);
    if (texel.x < width && texel.y < height && texel.z < depth) {
        RWInscatterBuffer[texel] = 0.0;
        RWInscatterCopy[texel] = 0.0;
    }
}

#elif defined(TRANSMITTANCE)
RWTexture2D<float4> RWTransmittanceBuffer : register(u0);

[numthreads(4, 4, 1)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, mu;
    transmittanceCell(texel.xy, r, mu);
    bool ground;
    const float length = rayLength(r, mu, ground);
    float3 depth = 0.0;
    const int steps = 64;
    const float dt = length / steps;
    for (int i = 0; i < steps; ++i) {
        depth += extinctionAt(radiusAlong(r, mu, (i + 0.5) * dt)) * dt;
    }
    // The sun is not seen through the ground.
    RWTransmittanceBuffer[texel.xy] = float4(ground ? 0.0 : exp(-depth), 1.0);
}

#else
// Stages that read tables sample them through the linear-clamp sampler.
float3 transmittance(Texture2D table, SamplerState linearClamp, float r, float mu) {
    return table.SampleLevel(linearClamp, transmittanceUV(r, mu), 0).rgb;
}
float4 inscatter(Texture3D table, SamplerState linearClamp, float r, float mu, float muS, float nu) {
    float3 first, second;
    float weight;
    inscatterCoordinates(r, mu, muS, nu, first, second, weight);
    return lerp(table.SampleLevel(linearClamp, first, 0), table.SampleLevel(linearClamp, second, 0), weight);
}
float3 irradiance(Texture2D table, SamplerState linearClamp, float r, float muS) {
    return table.SampleLevel(linearClamp, irradianceUV(r, muS), 0).rgb;
}
// Light arriving from direction w: the single orders with their phases
// in the first iteration, the last order's delta after.
float3 incoming(Texture3D deltaSR, Texture3D deltaSM, SamplerState linearClamp, float r, float3 w, float3 sun) {
    const float nuW = dot(sun, w);
    const float muW = w.y;
    const float4 rayleigh = inscatter(deltaSR, linearClamp, r, muW, sun.y, nuW);
    if (FirstOrder.x > 0.5) {
        const float4 mie = inscatter(deltaSM, linearClamp, r, muW, sun.y, nuW);
        return rayleigh.rgb * phaseRayleigh(nuW) + mie.rgb * phaseMie(nuW);
    }
    return rayleigh.rgb;
}

#if defined(SINGLE_IRRADIANCE)
RWTexture2D<float4> RWDeltaIrradiance : register(u0);
Texture2D TransmittanceBuffer : register(t0);
SamplerState LinearClampSampler : register(s0);

[numthreads(4, 4, 1)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, muS;
    irradianceCell(texel.xy, r, muS);
    RWDeltaIrradiance[texel.xy] = float4(transmittance(TransmittanceBuffer, LinearClampSampler, r, muS) * max(muS, 0.0), 0.0);
}

#elif defined(SINGLE_SCATTERING)
RWTexture3D<float4> RWDeltaSR : register(u0);
RWTexture3D<float4> RWDeltaSM : register(u1);
Texture2D TransmittanceBuffer : register(t0);
SamplerState LinearClampSampler : register(s0);

[numthreads(4, 4, 4)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, mu, muS, nu;
    inscatterCell(texel, r, mu, muS, nu);
    bool ground;
    const float length = rayLength(r, mu, ground);
    const int steps = 32;
    const float dt = length / steps;
    float3 depth = 0.0;
    float3 rayleigh = 0.0;
    float3 mie = 0.0;
    for (int i = 0; i < steps; ++i) {
        const float t = (i + 0.5) * dt;
        const float ri = radiusAlong(r, mu, t);
        const float3 extinction = extinctionAt(ri);
        const float3 view = exp(-(depth + extinction * 0.5 * dt));
        depth += extinction * dt;
        const float muSi = clamp((r * muS + t * nu) / ri, -1.0, 1.0);
        const float3 path = view * transmittance(TransmittanceBuffer, LinearClampSampler, ri, muSi) * dt;
        rayleigh += rayleighDensity(ri) * path;
        mie += mieDensity(ri) * path;
    }
    RWDeltaSR[texel] = float4(rayleigh * BetaR.xyz, 0.0);
    RWDeltaSM[texel] = float4(mie * BetaM.xyz, 0.0);
}

#elif defined(INITIALISE)
RWTexture3D<float4> RWInscatterBuffer : register(u0);
Texture3D DeltaSR : register(t0);
Texture3D DeltaSM : register(t1);

// Rayleigh in colour, Mie in red only.
[numthreads(4, 4, 4)]
void main(uint3 texel : SV_DispatchThreadID) {
    RWInscatterBuffer[texel] = float4(DeltaSR.Load(int4(texel, 0)).rgb, DeltaSM.Load(int4(texel, 0)).r);
}

#elif defined(RADIANCE)
RWTexture3D<float4> RWDeltaRadiance : register(u0);
Texture2D TransmittanceBuffer : register(t0);
Texture2D DeltaIrradiance : register(t1);
Texture3D DeltaSR : register(t2);
Texture3D DeltaSM : register(t3);
SamplerState LinearClampSampler : register(s0);

// The light scattered towards the view at one point from every direction,
// the ground's reflection of the last order's irradiance included.
[numthreads(4, 4, 4)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, mu, muS, nu;
    inscatterCell(texel, r, mu, muS, nu);
    float3 view, sun;
    directionsOf(mu, muS, nu, view, sun);
    const int thetaSteps = 6;
    const int phiSteps = 12;
    const float dTheta = kPi / thetaSteps;
    const float dPhi = 2.0 * kPi / phiSteps;
    const float3 ground = kGroundAlbedo / kPi * DeltaIrradiance.SampleLevel(LinearClampSampler, irradianceUV(innerRadius(), muS), 0).rgb;
    float3 radiance = 0.0;
    for (int i = 0; i < thetaSteps; ++i) {
        const float theta = (i + 0.5) * dTheta;
        for (int j = 0; j < phiSteps; ++j) {
            const float phi = (j + 0.5) * dPhi;
            const float3 w = float3(sin(theta) * cos(phi), cos(theta), sin(theta) * sin(phi));
            bool hitsGround;
            const float distance = rayLength(r, w.y, hitsGround);
            float3 light = incoming(DeltaSR, DeltaSM, LinearClampSampler, r, w, sun);
            if (hitsGround) {
                light += ground * exp(-extinctionAt(r) * distance);
            }
            const float cosine = dot(view, w);
            const float3 scattering = BetaR.xyz * rayleighDensity(r) * phaseRayleigh(cosine) +
                                      BetaM.xyz * mieDensity(r) * phaseMie(cosine);
            radiance += light * scattering * sin(theta) * dTheta * dPhi;
        }
    }
    RWDeltaRadiance[texel] = float4(radiance, 0.0);
}

#elif defined(MULTIPLE_IRRADIANCE)
RWTexture2D<float4> RWDeltaIrradiance : register(u0);
Texture3D DeltaSR : register(t0);
Texture3D DeltaSM : register(t1);
SamplerState LinearClampSampler : register(s0);

[numthreads(4, 4, 1)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, muS;
    irradianceCell(texel.xy, r, muS);
    const float3 sun = float3(sqrt(max(1.0 - muS * muS, 0.0)), muS, 0.0);
    const int thetaSteps = 4;
    const int phiSteps = 12;
    const float dTheta = 0.5 * kPi / thetaSteps;
    const float dPhi = 2.0 * kPi / phiSteps;
    float3 result = 0.0;
    for (int i = 0; i < thetaSteps; ++i) {
        const float theta = (i + 0.5) * dTheta;
        for (int j = 0; j < phiSteps; ++j) {
            const float phi = (j + 0.5) * dPhi;
            const float3 w = float3(sin(theta) * cos(phi), cos(theta), sin(theta) * sin(phi));
            result += incoming(DeltaSR, DeltaSM, LinearClampSampler, r, w, sun) * w.y * sin(theta) * dTheta * dPhi;
        }
    }
    RWDeltaIrradiance[texel.xy] = float4(result, 0.0);
}

#elif defined(MULTIPLE_SCATTERING)
// The next order goes into the delta Rayleigh table, bound read-write
// since the single-scattering stage.
RWTexture3D<float4> RWDeltaSR : register(u0);
Texture2D TransmittanceBuffer : register(t0);
Texture3D DeltaRadiance : register(t1);
SamplerState LinearClampSampler : register(s0);

[numthreads(4, 4, 4)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, mu, muS, nu;
    inscatterCell(texel, r, mu, muS, nu);
    bool ground;
    const float length = rayLength(r, mu, ground);
    const int steps = 16;
    const float dt = length / steps;
    float3 depth = 0.0;
    float3 result = 0.0;
    for (int i = 0; i < steps; ++i) {
        const float t = (i + 0.5) * dt;
        const float ri = radiusAlong(r, mu, t);
        const float3 extinction = extinctionAt(ri);
        const float3 view = exp(-(depth + extinction * 0.5 * dt));
        depth += extinction * dt;
        const float mui = clamp((r * mu + t) / ri, -1.0, 1.0);
        const float muSi = clamp((r * muS + t * nu) / ri, -1.0, 1.0);
        result += inscatter(DeltaRadiance, LinearClampSampler, ri, mui, muSi, nu).rgb * view * dt;
    }
    RWDeltaSR[texel] = float4(result, 0.0);
}

#elif defined(COPY_IRRADIANCE)
RWTexture2D<float4> RWIrradianceCopy : register(u0);
Texture2D IrradianceBuffer : register(t0);

[numthreads(4, 4, 1)]
void main(uint3 texel : SV_DispatchThreadID) {
    RWIrradianceCopy[texel.xy] = IrradianceBuffer.Load(int3(texel.xy, 0));
}

#elif defined(COPY_INSCATTER)
RWTexture3D<float4> RWInscatterCopy : register(u0);
Texture3D InscatterBuffer : register(t0);

[numthreads(4, 4, 4)]
void main(uint3 texel : SV_DispatchThreadID) {
    RWInscatterCopy[texel] = InscatterBuffer.Load(int4(texel, 0));
}

#elif defined(ADD_IRRADIANCE)
RWTexture2D<float4> RWIrradianceBuffer : register(u0);
Texture2D IrradianceCopy : register(t0);
Texture2D DeltaIrradiance : register(t1);

[numthreads(4, 4, 1)]
void main(uint3 texel : SV_DispatchThreadID) {
    RWIrradianceBuffer[texel.xy] = IrradianceCopy.Load(int3(texel.xy, 0)) + DeltaIrradiance.Load(int3(texel.xy, 0));
}

#elif defined(ADD_INSCATTER)
RWTexture3D<float4> RWInscatterBuffer : register(u0);
Texture3D InscatterCopy : register(t0);
Texture3D DeltaSR : register(t1);

// Higher orders join the Rayleigh part, which the final pass multiplies by
// the Rayleigh phase: they are divided by it here.
[numthreads(4, 4, 4)]
void main(uint3 texel : SV_DispatchThreadID) {
    float r, mu, muS, nu;
    inscatterCell(texel, r, mu, muS, nu);
    const float3 delta = DeltaSR.Load(int4(texel, 0)).rgb / phaseRayleigh(nu);
    RWInscatterBuffer[texel] = InscatterCopy.Load(int4(texel, 0)) + float4(delta, 0.0);
}
#endif
#endif

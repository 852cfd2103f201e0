// What the atmospherics programs share: the effect's constants (one row
// each, in the effect's order), the tables' parameterisation and the
// scattering terms. Lengths are in the units of the radius (km for the
// defaults). Tables: transmittance T(r, mu) 256 x 64, irradiance E(r, muS)
// 64 x 16, inscatter S(r, mu, muS, nu) with x = muS cell * nu cells + nu
// cell, y = mu, z = r. A table texel's value is taken at its cell's centre.
cbuffer AtmosphereConstants : register(b0) {
    float4 InnerRadius;
    float4 InnerRadiusSq;
    float4 OuterRadius;
    float4 OuterRadiusSq;
    float4 Asymmetry;
    float4 BetaR;
    float4 BetaM;
    float4 Resolutions;
    float4 InverseHR;
    float4 InverseHM;
    float4 SunIntensity;
    float4 SunDir;
    float4 FogParams;
    float4 NumSamples;
    float4 FirstOrder;
};

static const float kPi = 3.14159265;
static const float kMinMuS = -0.2;
// Mie extinction is the scattering over the single-scattering albedo.
static const float kMieAlbedo = 0.9;

float innerRadius() { return InnerRadius.x; }
float outerRadius() { return OuterRadius.x; }

float cellCentre(float index, float count, float low, float high) {
    return low + (high - low) * (index + 0.5) / count;
}
// The fractional cell of a value, clamped to the centres of the end cells.
float cellOf(float value, float count, float low, float high) {
    return clamp((value - low) / (high - low) * count - 0.5, 0.0, count - 1.0);
}

float rayleighDensity(float r) { return exp(-(r - innerRadius()) * InverseHR.x); }
float mieDensity(float r) { return exp(-(r - innerRadius()) * InverseHM.x); }

float3 extinctionAt(float r) {
    return BetaR.xyz * rayleighDensity(r) + BetaM.xyz / kMieAlbedo * mieDensity(r);
}

float phaseRayleigh(float nu) { return 3.0 / (16.0 * kPi) * (1.0 + nu * nu); }
float phaseMie(float nu) {
    const float g = Asymmetry.x;
    return 1.5 / (4.0 * kPi) * (1.0 - g * g) * (1.0 + nu * nu) /
           ((2.0 + g * g) * pow(max(1.0 + g * g - 2.0 * g * nu, 1e-4), 1.5));
}

// Where a ray from radius r with zenith cosine mu leaves the atmosphere or
// meets the ground, and whether it meets the ground.
float rayLength(float r, float mu, out bool ground) {
    const float rg = innerRadius();
    const float rt = outerRadius();
    const float groundTerm = r * r * (mu * mu - 1.0) + rg * rg;
    ground = mu < 0.0 && groundTerm >= 0.0;
    if (ground) {
        return max(-r * mu - sqrt(groundTerm), 0.0);
    }
    return max(-r * mu + sqrt(max(r * r * (mu * mu - 1.0) + rt * rt, 0.0)), 0.0);
}

float radiusAlong(float r, float mu, float t) { return sqrt(max(r * r + t * t + 2.0 * r * mu * t, 0.0)); }

// The cell centres of a table texel.
float radiusOfCell(float index, float count) { return cellCentre(index, count, innerRadius(), outerRadius()); }

// Transmittance from radius r towards mu out of the atmosphere; 0 for a ray
// that meets the ground.
float2 transmittanceUV(float r, float mu) {
    return float2((cellOf(mu, 256.0, -1.0, 1.0) + 0.5) / 256.0, (cellOf(r, 64.0, innerRadius(), outerRadius()) + 0.5) / 64.0);
}
float2 irradianceUV(float r, float muS) {
    return float2((cellOf(muS, 64.0, kMinMuS, 1.0) + 0.5) / 64.0, (cellOf(r, 16.0, innerRadius(), outerRadius()) + 0.5) / 16.0);
}

// The view and sun directions of (mu, muS, nu) in a frame whose up is y.
void directionsOf(float mu, float muS, float nu, out float3 view, out float3 sun) {
    const float side = sqrt(max(1.0 - mu * mu, 0.0));
    view = float3(side, mu, 0.0);
    const float sx = side > 1e-4 ? (nu - mu * muS) / side : 0.0;
    sun = float3(sx, muS, sqrt(max(1.0 - muS * muS - sx * sx, 0.0)));
}

// nu is held to what mu and muS allow.
float clampNu(float mu, float muS, float nu) {
    const float spread = sqrt(max((1.0 - mu * mu) * (1.0 - muS * muS), 0.0));
    return clamp(nu, mu * muS - spread, mu * muS + spread);
}

// Texture coordinates of two inscatter samples (the muS cells on either
// side) and their weight; filtering runs along nu inside one muS block.
void inscatterCoordinates(float r, float mu, float muS, float nu, out float3 first, out float3 second, out float weight) {
    const float muSCells = Resolutions.z;
    const float nuCells = Resolutions.w;
    const float width = muSCells * nuCells;
    const float muSCell = cellOf(muS, muSCells, kMinMuS, 1.0);
    const float nuCell = cellOf(nu, nuCells, -1.0, 1.0);
    const float lower = floor(muSCell);
    const float upper = min(lower + 1.0, muSCells - 1.0);
    weight = muSCell - lower;
    const float y = (cellOf(mu, Resolutions.y, -1.0, 1.0) + 0.5) / Resolutions.y;
    const float z = (cellOf(r, Resolutions.x, innerRadius(), outerRadius()) + 0.5) / Resolutions.x;
    first = float3((lower * nuCells + nuCell + 0.5) / width, y, z);
    second = float3((upper * nuCells + nuCell + 0.5) / width, y, z);
}

// The (r, mu, muS, nu) of an inscatter texel.
void inscatterCell(uint3 texel, out float r, out float mu, out float muS, out float nu) {
    const uint nuCells = (uint)Resolutions.w;
    r = radiusOfCell(texel.z, Resolutions.x);
    mu = cellCentre(texel.y, Resolutions.y, -1.0, 1.0);
    muS = cellCentre(texel.x / nuCells, Resolutions.z, kMinMuS, 1.0);
    nu = clampNu(mu, muS, cellCentre(texel.x % nuCells, Resolutions.w, -1.0, 1.0));
}

// The (r, mu) of a transmittance texel and the (r, muS) of an irradiance one.
void transmittanceCell(uint2 texel, out float r, out float mu) {
    mu = cellCentre(texel.x, 256.0, -1.0, 1.0);
    r = radiusOfCell(texel.y, 64.0);
}
void irradianceCell(uint2 texel, out float r, out float muS) {
    muS = cellCentre(texel.x, 64.0, kMinMuS, 1.0);
    r = radiusOfCell(texel.y, 16.0);
}

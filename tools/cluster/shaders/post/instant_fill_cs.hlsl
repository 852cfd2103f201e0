// The test scenes' instant light: the scene's shaders append their lights
// through the buffer the capture binds; this one appends FillInstantLight
// (view-space position and range) in FillInstantColour.
cbuffer FillConstants : register(b0) {
    float4 FillPlane;
    float4 FillColour;
    float4 FillInvProjXY;
    float4 FillShadowLeft;
    float4 FillInstantLight;
    float4 FillInstantColour;
};

struct InstantLight {
    float4 rows[10];
};

RWStructuredBuffer<InstantLight> FillInstantLights : register(u0);

[numthreads(1, 1, 1)]
void main() {
    const uint at = FillInstantLights.IncrementCounter();
    InstantLight light;
    for (uint row = 0; row < 10; ++row) {
        light.rows[row] = float4(0.0, 0.0, 0.0, 0.0);
    }
    light.rows[0] = FillInstantLight;
    light.rows[1] = FillInstantColour;
    FillInstantLights[at] = light;
}

// The minimap models' pixel stage: the area's colour (DiffuseColour) shaded
// by its height against the player's. Within inputHeight.x of the player's
// height the area keeps its colour; from there to inputHeight.y it darkens
// and thins towards a quarter of its light, so floors above and below the
// player's fall back. Geometry more than inputColorShiftHeight above the
// player turns towards blue, as a roof seen from below. Upward faces are
// lit a little more than walls, so floors read against their sides.
// lookPosition is the player's position in the minimap scene.
// The constant buffer's packing is the pixel table in
// demo_minimap_material.cpp.
cbuffer MinimapPixelConstants : register(b0) {
    float4 DiffuseColour;          // bytes 0 to 15
    float4 lookPosition;           // bytes 16 to 31 (x, y, z)
    float2 inputHeight;            // bytes 32 to 39: low, high
    float inputColorShiftHeight;   // bytes 40 to 43
};

struct PixelIn {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
};

static const float3 kShiftColour = float3(0.35, 0.45, 0.9);

float4 main(PixelIn input) : SV_Target0 {
    const float above = input.world.y - lookPosition.y;
    const float distance = abs(above);
    const float range = max(inputHeight.y - inputHeight.x, 0.0001);
    const float away = saturate((distance - inputHeight.x) / range);
    const float3 normal = normalize(input.normal);
    const float lit = 0.8 + 0.2 * saturate(normal.y);
    float4 colour = DiffuseColour;
    colour.rgb *= lit * lerp(1.0, 0.25, away);
    colour.a *= lerp(1.0, 0.5, away);
    if (inputColorShiftHeight > 0.0 && above > inputColorShiftHeight) {
        colour.rgb = lerp(colour.rgb, kShiftColour * lit, 0.5);
    }
    return colour;
}

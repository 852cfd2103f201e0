// The terrain's pixel program: the composite texture's colour at the
// node's texture level (through the first composite placement) when the
// terrain is textured, else the block colour, lit by one light from above
// and to the side so that slopes show.
#include "terrain_draw.hlsli"

float4 main(TerrainVertexOut input) : SV_Target0 {
    float4 colour = BlockColor;
    if (NearMaterialUpsamplingFactor.x > 0.0) {
        const float2 physical = ProcVirtualToPhysical[0].xy + input.local * ProcVirtualToPhysical[0].zw;
        const float2 uv = physical / max(ProcPhysicalDesc.xy, float2(1.0, 1.0));
        colour = ProcPRTextureSampler.SampleLevel(LinearClampSampler, uv, 0.0);
    }
    const float3 light = normalize(float3(-0.6, 0.7, 0.2));
    const float lit = 0.3 + 0.7 * saturate(dot(normalize(input.normal), light));
    return float4(colour.rgb * lit, 1.0);
}

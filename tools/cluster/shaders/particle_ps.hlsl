// Particles: the colour of their vertices; the pass blends it over what is
// drawn by its alpha.
float4 main(float4 position : SV_Position, float4 colour : TEXCOORD0) : SV_Target0 {
    return colour;
}

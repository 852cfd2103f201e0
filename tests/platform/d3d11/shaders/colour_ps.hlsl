// The interpolated colour.
float4 main(float4 position : SV_Position, float4 colour : COLOR0) : SV_Target0 {
    return colour;
}

// The test scenes' G-buffer: the plane FillPlane (view space, n.p + d = 0)
// seen through the projection FillInvProjXY, in FillColour; pixels whose
// ray misses the plane in front of the viewer hold the far background.
// With SHADOW the pass writes the shadow mask instead: FillShadowLeft in
// every channel of the left half, 1 on the right. With SPECULAR the plane
// also writes FillSpecularRough into the third target (the PBR lighter's);
// with WITH_DEPTH the depth target gets the plane's depth over kDepthRange.
// With EDGE the program runs for every sample, and the samples on the
// positive side of the screen line FillEdge (a x + b y + c over the
// normalised screen position) take FillEdgeColour: an edge the samples of
// a multisampled G-buffer resolve.
cbuffer FillConstants : register(b0) {
    float4 FillPlane;
    float4 FillColour;
    float4 FillInvProjXY;
    float4 FillShadowLeft;
    float4 FillInstantLight;
    float4 FillInstantColour;
    float4 FillSpecularRough;
    float4 FillEdge;
    float4 FillEdgeColour;
};

struct PixelIn {
    float4 position : SV_Position;
#ifdef EDGE
    sample float2 uv : TEXCOORD0;
#else
    float2 uv : TEXCOORD0;
#endif
};

struct GBufferOut {
    float4 colour : SV_Target0;
    float4 normalDepth : SV_Target1;
#ifdef SPECULAR
    float4 specularRough : SV_Target2;
#endif
#ifdef WITH_DEPTH
    float depth : SV_Depth;
#endif
};

static const float kDepthRange = 256.0;

#ifdef SHADOW
float4 main(PixelIn input) : SV_Target {
    return input.position.x < FillInvProjXY.z * 0.5 ? FillShadowLeft : float4(1.0, 1.0, 1.0, 1.0);
}
#else
GBufferOut main(PixelIn input) {
    const float2 size = FillInvProjXY.zw;
    const float2 ndc = float2(input.position.x / size.x * 2.0 - 1.0, 1.0 - input.position.y / size.y * 2.0);
    const float3 ray = float3(ndc * FillInvProjXY.xy, -1.0);
    const float facing = dot(FillPlane.xyz, ray);
    const float t = facing != 0.0 ? -FillPlane.w / facing : -1.0;
    GBufferOut output;
    float depth = kDepthRange;
    float3 normal = float3(0.0, 0.0, 1.0);
    output.colour = float4(0.0, 0.0, 0.0, 0.0);
#ifdef SPECULAR
    output.specularRough = float4(0.0, 0.0, 0.0, 1.0);
#endif
    if (t > 0.0 && t < kDepthRange) {
        depth = t;
        normal = facing < 0.0 ? FillPlane.xyz : -FillPlane.xyz;
        output.colour = FillColour;
#ifdef EDGE
        if (dot(float3(input.uv, 1.0), FillEdge.xyz) > 0.0) {
            output.colour = FillEdgeColour;
        }
#endif
#ifdef SPECULAR
        output.specularRough = FillSpecularRough;
#endif
    }
#ifdef WITH_DEPTH
    output.depth = saturate(depth / kDepthRange);
#endif
    const float stored = round(saturate(depth / kDepthRange) * 65535.0);
    const float high = floor(stored / 256.0);
    output.normalDepth = float4(normal.xy * 0.5 + 0.5, high / 255.0, (stored - high * 256.0) / 255.0);
    return output;
}
#endif

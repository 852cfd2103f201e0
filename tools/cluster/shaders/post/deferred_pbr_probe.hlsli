// What a light probe or radiance volume adds to a surface: the diffuse map
// seen along the normal and the specular map along the reflected view ray,
// each scaled by the probe light's colour; a volume's probe buffer gives
// one diffuse value for every pixel (its first element). A map that is not
// ready is bound black and adds nothing.
StructuredBuffer<float4> DeferredDiffBuf : register(t9);
TextureCube DeferredSpecIbl : register(t10);
TextureCube DeferredDiffIbl : register(t11);

Lighting probeLighting(Surface surface) {
    Lighting lighting;
    const float3 reflected = reflect(normalize(surface.position), surface.normal);
    lighting.diffuse = DeferredDiffIbl.SampleLevel(PointClampSampler, surface.normal, 0.0).rgb * DeferredColor.rgb;
    lighting.specular = DeferredSpecIbl.SampleLevel(PointClampSampler, reflected, 0.0).rgb * DeferredColor.rgb * surface.reflectance;
    return lighting;
}

Lighting volumeLighting() {
    Lighting lighting;
    lighting.diffuse = float3(0.0, 0.0, 0.0);
    lighting.specular = float3(0.0, 0.0, 0.0);
    uint count = 0;
    uint stride = 0;
    DeferredDiffBuf.GetDimensions(count, stride);
    if (count > 0) {
        lighting.diffuse = DeferredDiffBuf[0].rgb * DeferredColor.rgb;
    }
    return lighting;
}

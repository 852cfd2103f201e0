// The page flush: copies one padded page, texel for texel, from the upload
// texture the streaming thread wrote into its place in a physical texture.
// Its rows follow every other row of the terrain effect (see
// terrain_effect.cpp): UploadOffset 36, PhysicalOffset 37, LastTexel 38.
cbuffer FlushConstants : register(b0) {
    float4 OtherRows[36];
    uint4 UploadOffset;
    uint4 PhysicalOffset;
    uint4 LastTexel;
};

Texture2D UploadTexture : register(t0);
// Written in the physical texture's own format (heights or mask texels).
RWTexture2D<float4> PhysicalTexture : register(u0);

[numthreads(8, 8, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    if (id.x > LastTexel.x || id.y > LastTexel.y) {
        return;
    }
    PhysicalTexture[PhysicalOffset.xy + id.xy] = UploadTexture.Load(int3(UploadOffset.xy + id.xy, 0));
}

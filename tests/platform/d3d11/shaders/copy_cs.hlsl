// Each thread writes word index of Input, doubled, plus Base into word index of Output.
cbuffer Copy : register(b0) {
    uint4 Base;
};

ByteAddressBuffer Input : register(t0);
RWByteAddressBuffer Output : register(u0);

[numthreads(4, 1, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    Output.Store(id.x * 4, Input.Load(id.x * 4) * 2 + Base.x);
}

// Each thread writes element index of the typed Input, plus Base, into word index of Output.
cbuffer Copy : register(b0) {
    uint4 Base;
};

Buffer<uint> Input : register(t0);
RWByteAddressBuffer Output : register(u0);

[numthreads(4, 1, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    Output.Store(id.x * 4, Input[id.x] + Base.x);
}

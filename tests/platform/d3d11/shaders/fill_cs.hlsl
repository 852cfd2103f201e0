// Each thread writes Base + 3 x its index into word index of the output.
cbuffer Fill : register(b0) {
    uint4 Base;
};

RWByteAddressBuffer Output : register(u0);

[numthreads(4, 1, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    Output.Store(id.x * 4, Base.x + id.x * 3);
}

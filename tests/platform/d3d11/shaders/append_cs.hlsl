// Each thread appends Base + its index.
cbuffer Fill : register(b0) {
    uint4 Base;
};

AppendStructuredBuffer<uint> Output : register(u0);

[numthreads(4, 1, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    Output.Append(Base.x + id.x);
}

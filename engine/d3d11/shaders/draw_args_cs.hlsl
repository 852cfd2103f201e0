// Writes indirect draw or dispatch arguments from counts that the GPU
// produced (or that the constants carry), in one thread.
cbuffer params : register(b0) {
    uint kindAndFlag;  // kind in the low 16 bits, flag in the high 16
    uint p1;
    uint p2;
    uint p3;
};

ByteAddressBuffer instanceCountBuffer : register(t0);
RWByteAddressBuffer indirectArgsBuffer : register(u0);

uint field(uint packed, uint index) {
    return (packed >> (index * 10)) & 0x3FF;
}

[numthreads(1, 1, 1)]
void main() {
    uint kind = kindAndFlag & 0xFFFF;
    uint flag = kindAndFlag >> 16;
    if (kind == 1 || kind == 2) {
        uint n = instanceCountBuffer.Load(p1);
        indirectArgsBuffer.Store4(0, uint4(n * p2, 1, 0, 0));
        if (kind == 2) {
            indirectArgsBuffer.Store(16, 0);
        }
    } else if (kind == 3 || kind == 4) {
        uint n = instanceCountBuffer.Load(p1);
        indirectArgsBuffer.Store3(4, uint3(n, 0, 0));
        if (kind == 4) {
            indirectArgsBuffer.Store(16, 0);
        }
    } else if (kind == 5) {
        uint3 counts = flag == 1 ? uint3(field(p1, 0), field(p1, 1), field(p1, 2)) : instanceCountBuffer.Load3(p1);
        uint3 groups;
        [unroll] for (uint axis = 0; axis < 3; ++axis) {
            uint exponent = field(p2, axis) & 31;
            groups[axis] = (counts[axis] * field(p3, axis) + (1u << exponent) - 1) >> exponent;
        }
        groups.y = max(groups.y, 1);
        groups.z = max(groups.z, 1);
        indirectArgsBuffer.Store3(0, groups);
    }
}

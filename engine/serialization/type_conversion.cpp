// The conversion registry: 144 static entries in an intrusive red-black tree,
// each applying its pair's rule to one value per instance of a block.
#include "engine/serialization/type_conversion.h"

#include <cstring>
#include <utility>

#include "engine/core/base.h"
#include "engine/core/type_default.h"

namespace Zizuz {
namespace PSerialization {
namespace {

// The scalar types in registration order, which is also the order of the
// rows and columns of the rule table.
enum : int { kBool, kChar, kUInt8, kInt16, kUInt16, kInt32, kUInt32, kUInt64, kInt64, kFloat, kDouble, kUInt128 };
// Converts blocks of scalar members between any two of twelve types. Each ordered pair has a
// static entry holding a convertBlock instantiation, which steps over the instances and applies
// the rule that kRules gives the pair at compile time. The entries hang in one shared tree keyed
// by the addresses of the two type descriptors. A lookup fills the tree first if needed and
// returns the entry's function, which the caller then runs with its copy request and member
// offsets.
constexpr int kScalarCount = 12;

// Maps a table index to its C++ type; PScalarIndex below is the inverse. Both, along with kWidth,
// kSigned and kRules, must follow the order of the enum.
template <int I> struct PScalarAt;
template <> struct PScalarAt<kBool> { using Type = bool; };
template <> struct PScalarAt<kChar> { using Type = char; };
template <> struct PScalarAt<kUInt8> { using Type = unsigned char; };
template <> struct PScalarAt<kInt16> { using Type = short; };
template <> struct PScalarAt<kUInt16> { using Type = unsigned short; };
template <> struct PScalarAt<kInt32> { using Type = int; };
template <> struct PScalarAt<kUInt32> { using Type = unsigned int; };
template <> struct PScalarAt<kUInt64> { using Type = unsigned long long; };
template <> struct PScalarAt<kInt64> { using Type = long long; };
template <> struct PScalarAt<kFloat> { using Type = float; };
template <> struct PScalarAt<kDouble> { using Type = double; };
template <> struct PScalarAt<kUInt128> { using Type = PQWord; };

// Bytes per value, indexed by scalar type.
constexpr std::uint32_t kWidth[kScalarCount] = {1, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8, 16};
// Integer sources read as signed values (PUInt128 reads its low half as signed).
constexpr bool kSigned[kScalarCount] = {false, true, false, true, false, true, false, false, true, false, false, true};

// NZ and FNZ test for non-zero, LOW copies the low-order bytes, and SX and ZX widen with the sign
// or with zeros. EX and RS share one signed integer to floating conversion, while RU treats its
// source as unsigned. T32, T64 and TU truncate floating values, WIDE and NARROW change between
// float and double, and BITS and ALL copy a value to its own type.
enum PRule : char { NZ, LOW, SX, ZX, EX, RS, RU, T32, T64, TU, FNZ, BITS, WIDE, NARROW, ALL };

// Rows are source types and columns are destinations: kRules[kFloat][kUInt32] is T64, because the
// 32-bit signed truncation could not reach values from 2147483648 upwards.
constexpr PRule kRules[kScalarCount][kScalarCount] = {
    {NZ, LOW, LOW, ZX, ZX, ZX, ZX, ZX, ZX, EX, EX, ZX},
    {NZ, LOW, LOW, SX, SX, SX, SX, SX, SX, EX, EX, SX},
    {NZ, LOW, LOW, ZX, ZX, ZX, ZX, ZX, ZX, EX, EX, ZX},
    {NZ, LOW, LOW, LOW, LOW, SX, SX, SX, SX, EX, EX, SX},
    {NZ, LOW, LOW, LOW, LOW, ZX, ZX, ZX, ZX, EX, EX, ZX},
    {NZ, LOW, LOW, LOW, LOW, LOW, LOW, SX, SX, RS, EX, SX},
    {NZ, LOW, LOW, LOW, LOW, LOW, LOW, ZX, ZX, RS, EX, ZX},
    {NZ, LOW, LOW, LOW, LOW, LOW, LOW, LOW, LOW, RU, RU, ZX},
    {NZ, LOW, LOW, LOW, LOW, LOW, LOW, LOW, LOW, RS, RS, ZX},
    {FNZ, T32, T32, T32, T32, T32, T64, TU, T64, BITS, WIDE, TU},
    {FNZ, T32, T32, T32, T32, T32, T64, TU, T64, NARROW, BITS, TU},
    {NZ, LOW, LOW, LOW, LOW, LOW, LOW, LOW, LOW, RS, RS, ALL},
};

// 2 to the power 63, which a double holds exactly; it is the first value too large for a signed
// 64-bit integer.
constexpr double kTwoTo63 = 9223372036854775808.0;

// The low 64 bits of an integer source, zero-extended.
std::uint64_t readBits(const unsigned char* source, std::uint32_t width) {
    // Starting from zero leaves the bytes above the source's width clear. Copying into the front
    // of the word relies on little-endian byte order, and a 16-byte source gives only its first 8
    // bytes.
    std::uint64_t bits = 0;
    std::memcpy(&bits, source, width < 8 ? width : 8);
    return bits;
}

// An integer source with its sign treatment.
std::int64_t readInteger(const unsigned char* source, int type) {
    std::uint64_t bits = readBits(source, kWidth[type]);
    std::uint32_t width = kWidth[type] < 8 ? kWidth[type] : 8;
    if (kSigned[type] && width < 8) {
        std::uint64_t sign = std::uint64_t{1} << (width * 8 - 1);
        // Flipping the sign bit and subtracting it again extends the sign without a branch. For a
        // char of -2, 0xFE becomes 0x7E, and minus 0x80 that is -2 in 64 bits. A full 64-bit value
        // needs no such step.
        bits = (bits ^ sign) - sign;
    }
    return static_cast<std::int64_t>(bits);
}

// A float widens to double without loss, so the truncation helpers need only a double version.
double readFloating(const unsigned char* source, int type) {
    if (type == kFloat) {
        float value;
        std::memcpy(&value, source, sizeof(value));
        return value;
    }
    double value;
    std::memcpy(&value, source, sizeof(value));
    return value;
}

// Writes the destination's width of low-order bits; a 128-bit destination
// gets the value in its low half and a zero high half.
void writeBits(unsigned char* destination, int type, std::uint64_t bits) {
    if (type == kUInt128) {
        std::uint64_t halves[2] = {bits, 0};
        std::memcpy(destination, halves, sizeof(halves));
        return;
    }
    // Higher bits are dropped: 300 (0x12C) stored into one byte becomes 0x2C, which is 44.
    std::memcpy(destination, &bits, kWidth[type]);
}

template <class D>
void writeValue(unsigned char* destination, D value) {
    std::memcpy(destination, &value, sizeof(value));
}

std::uint64_t truncate32(double value) {
    // The lower bound is exclusive at -2147483649 because -2147483648.9 still truncates to a value
    // that fits. Anything out of range, and NaN, which fails both comparisons, gives 0x80000000;
    // the range test must come first, as such a cast is undefined in C++.
    std::int32_t result = value > -2147483649.0 && value < 2147483648.0 ? static_cast<std::int32_t>(value)
                                                                         : static_cast<std::int32_t>(0x80000000u);
    // Sign-extended so that writeBits can take the low bytes. Narrow destinations wrap: 300.7
    // becomes 300 and then 44 in an unsigned char, while an out-of-range value leaves 0 there.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(result));
}

std::uint64_t truncate64(double value) {
    // The lower bound is inclusive, since the smallest signed 64-bit integer is itself a valid
    // result. NaN fails the test and gets the fixed value below. For a 32-bit unsigned
    // destination, -1.0 ends as 0xFFFFFFFF and an out-of-range value as 0.
    if (value >= -kTwoTo63 && value < kTwoTo63) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    }
    return 0x8000000000000000ull;
}

// Values from 2 to the 63 up to 2 to the 64 are shifted down into signed range, converted, and
// given their top bit back: 2 to the 63 plus 2048 converts as 2048. Larger values give
// 0x8000000000000000. Negative values and NaN go through truncate64, so -1.0 becomes all ones.
std::uint64_t truncateUnsigned(double value) {
    if (value >= kTwoTo63) {
        double difference = value - kTwoTo63;
        if (difference < kTwoTo63) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(difference)) + 0x8000000000000000ull;
        }
        return 0x8000000000000000ull;
    }
    return truncate64(value);
}

template <class D>
D fromUnsigned64(std::uint64_t bits) {
    // The bits are first converted as signed, which makes a value with the top bit set too small
    // by 2 to the 64; that amount is added back. For 0x8000000000000000, -2 to the 63 plus 2 to
    // the 64 gives 2 to the 63.
    D value = static_cast<D>(static_cast<std::int64_t>(bits));
    if ((bits >> 63) != 0) {
        value += static_cast<D>(18446744073709551616.0);
    }
    return value;
}

template <int S, int D>
void convertValue(const unsigned char* source, unsigned char* destination) {
    using Destination = typename PScalarAt<D>::Type;
    // The rule is known at compile time, so each instantiation keeps a single branch and the block
    // loop makes no choice per value. The helpers move values with memcpy, so member offsets need
    // no alignment.
    constexpr PRule rule = kRules[S][D];
    if constexpr (rule == NZ) {
        writeValue<bool>(destination, readBits(source, kWidth[S]) != 0);
    } else if constexpr (rule == LOW || rule == BITS || rule == ALL) {
        // LOW takes the leading bytes, which are the low-order ones on a little-endian machine.
        // For BITS and ALL both sides have the same width, so the whole value is copied.
        std::memcpy(destination, source, kWidth[D]);
    } else if constexpr (rule == SX || rule == ZX) {
        std::uint64_t bits = rule == SX ? static_cast<std::uint64_t>(readInteger(source, S)) : readBits(source, kWidth[S]);
        // Sign extension stops at 64 bits: an int of -1 written to a 128-bit destination fills the
        // low half with ones and leaves the high half zero.
        writeBits(destination, D, bits);
    } else if constexpr (rule == EX || rule == RS) {
        writeValue<Destination>(destination, static_cast<Destination>(readInteger(source, S)));
    } else if constexpr (rule == RU) {
        writeValue<Destination>(destination, fromUnsigned64<Destination>(readBits(source, 8)));
    } else if constexpr (rule == T32) {
        writeBits(destination, D, truncate32(readFloating(source, S)));
    } else if constexpr (rule == T64) {
        writeBits(destination, D, truncate64(readFloating(source, S)));
    } else if constexpr (rule == TU) {
        writeBits(destination, D, truncateUnsigned(readFloating(source, S)));
    } else if constexpr (rule == FNZ) {
        double value = readFloating(source, S);
        // Written as a negated equality so that NaN counts as true; -0.0 equals 0.0 and gives
        // false.
        writeValue<bool>(destination, !(value == 0.0));
    } else if constexpr (rule == WIDE) {
        writeValue<double>(destination, static_cast<double>(readFloating(source, S)));
    } else if constexpr (rule == NARROW) {
        writeValue<float>(destination, static_cast<float>(readFloating(source, S)));
    }
}

// The direction decides which offset belongs to which block. With a stored offset of 4 and a
// current offset of 12, direction 1 reads at source + 4 and writes at destination + 12; direction
// 0 swaps the two offsets.
void addressesOf(const unsigned char* sourceBlock, unsigned char* destinationBlock, const PMemberCopyRequest* request,
                 const PMemberPair* pair, const unsigned char*& source, unsigned char*& destination) {
    bool stored = request->m_direction != 0;
    source = sourceBlock + (stored ? pair->m_storedOffset : pair->m_currentOffset);
    destination = destinationBlock + (stored ? pair->m_currentOffset : pair->m_storedOffset);
}

template <int S, int D>
void convertBlock(const unsigned char* sourceBlock, unsigned char* destinationBlock, const PMemberCopyRequest* request,
                  const PMemberPair* pair) {
    const unsigned char* source;
    unsigned char* destination;
    addressesOf(sourceBlock, destinationBlock, request, pair, source, destination);
    // The member offsets were added once before the loop, so the strides must be whole instance
    // sizes. A count of 0 touches no memory.
    for (std::uint32_t index = 0; index < request->m_count; ++index) {
        convertValue<S, D>(source, destination);
        source += request->m_sourceStride;
        destination += request->m_destinationStride;
    }
}

struct PRegistry {
    PRedBlackTree m_tree;
    bool m_filled = false;
};

PRegistry& registry() {
    // Built on the first call, so code that registers during static initialisation still finds a
    // constructed tree.
    static PRegistry instance;
    return instance;
}

// Orders by source descriptor first, then by destination. The addresses are compared as integers
// because < on unrelated pointers has no specified result. The order can differ between runs, so
// it serves lookup only.
int compareKeys(PType* sourceA, PType* destinationA, const PTypeConversion* b) {
    auto order = [](const void* x, const void* y) {
        auto a = reinterpret_cast<std::uintptr_t>(x);
        auto c = reinterpret_cast<std::uintptr_t>(y);
        return a < c ? -1 : (a > c ? 1 : 0);
    };
    int first = order(sourceA, b->m_sourceType);
    return first != 0 ? first : order(destinationA, b->m_destinationType);
}

void insertEntry(PTypeConversion* entry) {
    PRedBlackTree& tree = registry().m_tree;
    PRedBlackTreeNode* parent = tree.header();
    // In an empty tree the loop does not run, and the entry becomes the root through the header's
    // left link.
    PRedBlackTreeNode** link = &tree.header()->m_left;
    for (PRedBlackTreeNode* node = tree.root(); node != tree.sentinel();) {
        int order = compareKeys(entry->m_sourceType, entry->m_destinationType, static_cast<PTypeConversion*>(node));
        // A pair already in the tree stays as it is; the return comes before any link is written.
        if (order == 0) {
            return;
        }
        parent = node;
        link = order < 0 ? &node->m_left : &node->m_right;
        node = *link;
    }
    // All three links must be set before the rebalancing, which starts from this node.
    entry->m_left = tree.sentinel();
    entry->m_right = tree.sentinel();
    entry->m_parent = reinterpret_cast<std::uintptr_t>(parent);
    *link = entry;
    tree.rebalanceAfterInsert(entry);
}

template <int S, int D>
void registerEntry() {
    // One static object per pair, so the tree can link it without allocating or owning it, and a
    // refill after clearing uses the same object again.
    static PTypeConversion entry(PTypeDefault<typename PScalarAt<S>::Type>::getInstance(),
                                 PTypeDefault<typename PScalarAt<D>::Type>::getInstance(), &convertBlock<S, D>);
    entry.detach();
    insertEntry(&entry);
}

template <int S, int... D>
void registerRow(std::integer_sequence<int, D...>) {
    (registerEntry<S, D>(), ...);
}

// Left undefined, so asking for a type outside the twelve fails to compile.
template <class T>
struct PScalarIndex;
template <> struct PScalarIndex<bool> { static constexpr int kValue = kBool; };
template <> struct PScalarIndex<char> { static constexpr int kValue = kChar; };
template <> struct PScalarIndex<unsigned char> { static constexpr int kValue = kUInt8; };
template <> struct PScalarIndex<short> { static constexpr int kValue = kInt16; };
template <> struct PScalarIndex<unsigned short> { static constexpr int kValue = kUInt16; };
template <> struct PScalarIndex<int> { static constexpr int kValue = kInt32; };
template <> struct PScalarIndex<unsigned int> { static constexpr int kValue = kUInt32; };
template <> struct PScalarIndex<unsigned long long> { static constexpr int kValue = kUInt64; };
template <> struct PScalarIndex<long long> { static constexpr int kValue = kInt64; };
template <> struct PScalarIndex<float> { static constexpr int kValue = kFloat; };
template <> struct PScalarIndex<double> { static constexpr int kValue = kDouble; };
template <> struct PScalarIndex<PQWord> { static constexpr int kValue = kUInt128; };

}  // namespace

// Expands to one registerEntry call per destination index, 0 to 11, for the row of T.
template <class T>
void registerConversionsFrom() {
    registerRow<PScalarIndex<T>::kValue>(std::make_integer_sequence<int, kScalarCount>{});
}

// The template body is visible only here, so callers that see just the declaration need these
// instantiations to link.
template void registerConversionsFrom<bool>();
template void registerConversionsFrom<char>();
template void registerConversionsFrom<unsigned char>();
template void registerConversionsFrom<short>();
template void registerConversionsFrom<unsigned short>();
template void registerConversionsFrom<int>();
template void registerConversionsFrom<unsigned int>();
template void registerConversionsFrom<unsigned long long>();
template void registerConversionsFrom<long long>();
template void registerConversionsFrom<float>();
template void registerConversionsFrom<double>();
template void registerConversionsFrom<PQWord>();

void ensureTypeConversions() {
    PRegistry& state = registry();
    if (state.m_filled) {
        return;
    }
    registerConversionsFrom<bool>();
    registerConversionsFrom<char>();
    registerConversionsFrom<unsigned char>();
    registerConversionsFrom<short>();
    registerConversionsFrom<unsigned short>();
    registerConversionsFrom<int>();
    registerConversionsFrom<unsigned int>();
    registerConversionsFrom<unsigned long long>();
    registerConversionsFrom<long long>();
    registerConversionsFrom<float>();
    registerConversionsFrom<double>();
    registerConversionsFrom<PQWord>();
    // Set after all twelve rows are in, so the flag stands for a complete tree.
    state.m_filled = true;
}

// The match is by descriptor address: the arguments must be the very PTypeDefault instances used
// at registration. A pair with any other type ends at the sentinel and gives null.
PTypeConversionFunction findTypeConversion(PType* sourceType, PType* destinationType) {
    ensureTypeConversions();
    PRedBlackTree& tree = registry().m_tree;
    for (PRedBlackTreeNode* node = tree.root(); node != tree.sentinel();) {
        auto* entry = static_cast<PTypeConversion*>(node);
        int order = compareKeys(sourceType, destinationType, entry);
        if (order == 0) {
            return entry->m_convert;
        }
        node = order < 0 ? node->m_left : node->m_right;
    }
    return nullptr;
}

// The next lookup fills the tree again. Functions handed out earlier stay usable, since they do
// not depend on the tree.
void clearTypeConversions() {
    PRegistry& state = registry();
    state.m_tree.clear();
    state.m_filled = false;
}

// Counts by walking the tree and does not fill it, so it gives 0 before the first registration and
// after a clear.
std::uint32_t countTypeConversions() {
    PRedBlackTree& tree = registry().m_tree;
    std::uint32_t count = 0;
    for (PRedBlackTreeNode* node = tree.first(); node != tree.sentinel(); node = tree.next(node)) {
        ++count;
    }
    return count;
}

// Has the signature of a conversion function, so it fits wherever one is expected. It moves one
// byte per instance whatever m_byteCount says.
void copyMemberByte(const unsigned char* sourceBlock, unsigned char* destinationBlock,
                    const PMemberCopyRequest* request, const PMemberPair* pair) {
    const unsigned char* source;
    unsigned char* destination;
    addressesOf(sourceBlock, destinationBlock, request, pair, source, destination);
    for (std::uint32_t index = 0; index < request->m_count; ++index) {
        *destination = *source;
        source += request->m_sourceStride;
        destination += request->m_destinationStride;
    }
}

}  // namespace PSerialization
}  // namespace Zizuz

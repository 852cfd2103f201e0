// spirv_storage_format IN OUT: rewrites a compiled program's four-channel
// float storage images (which the HLSL compiler declares as Rgba32f) to the
// unknown format and declares StorageImageWriteWithoutFormat, so one program
// can write the unordered-access view of a target of any colour format.
// Exits 1 when the input is no SPIR-V module or holds no such image.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// These values are SPIR-V's own encodings, so they must match the format and are not free choices.
constexpr std::uint32_t kMagic = 0x07230203;
constexpr std::uint32_t kOpCapability = 17;
constexpr std::uint32_t kOpTypeImage = 25;
constexpr std::uint32_t kStorageImage = 2;
constexpr std::uint32_t kFormatUnknown = 0;
constexpr std::uint32_t kFormatRgba32f = 1;
constexpr std::uint32_t kCapabilityWriteWithoutFormat = 56;

// Builds each word from four bytes, low byte first, so the result does not depend on the host's
// byte order; a module stored high byte first fails the magic test. A file that cannot be opened
// leaves the stream failed without end of file, and is refused before its size is looked at.
bool readWords(const char* path, std::vector<std::uint32_t>& words) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return false;
    }
    // Twenty bytes are the five-word module header, which main skips without another length test.
    if (bytes.size() % 4 != 0 || bytes.size() < 20) {
        return false;
    }
    words.resize(bytes.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Each byte becomes unsigned first, or one of 0x80 and above would sign-extend over its
        // neighbours. The top byte is widened before its shift, since shifting it by 24 as an int
        // could reach the sign bit.
        words[i] = static_cast<std::uint8_t>(bytes[i * 4]) | static_cast<std::uint8_t>(bytes[i * 4 + 1]) << 8 |
                   static_cast<std::uint8_t>(bytes[i * 4 + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i * 4 + 3])) << 24;
    }
    return words[0] == kMagic;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint32_t> words;
    if (argc != 3 || !readWords(argv[1], words)) {
        std::fprintf(stderr, "spirv_storage_format: %s is no SPIR-V module\n", argc > 1 ? argv[1] : "(none)");
        return 1;
    }
    std::size_t firstCapability = 0;
    bool declared = false;
    std::uint32_t patched = 0;
    // Instructions follow the header from word 5. The first word of each holds its length in the
    // high half and its opcode in the low half: 0x00020011 is a two-word OpCapability.
    for (std::size_t at = 5; at < words.size();) {
        const std::uint32_t opcode = words[at] & 0xFFFF;
        const std::uint32_t count = words[at] >> 16;
        // A zero length would keep the loop on the same word for ever, and one past the end would
        // let the operand reads leave the vector.
        if (count == 0 || at + count > words.size()) {
            std::fprintf(stderr, "spirv_storage_format: %s has a broken instruction\n", argv[1]);
            return 1;
        }
        if (opcode == kOpCapability && count == 2) {
            // Zero can mean "none seen yet" because word 0 is the magic number, never an
            // instruction.
            firstCapability = firstCapability == 0 ? at : firstCapability;
            declared = declared || words[at + 1] == kCapabilityWriteWithoutFormat;
        }
        // Word 7 of OpTypeImage is its Sampled operand and word 8 its format, hence the minimum of
        // nine words.
        if (opcode == kOpTypeImage && count >= 9 && words[at + 7] == kStorageImage && words[at + 8] == kFormatRgba32f) {
            words[at + 8] = kFormatUnknown;
            ++patched;
        }
        at += count;
    }
    if (patched == 0 || firstCapability == 0) {
        std::fprintf(stderr, "spirv_storage_format: %s declares no float storage image\n", argv[1]);
        return 1;
    }
    if (!declared) {
        const std::uint32_t capability[2] = {2u << 16 | kOpCapability, kCapabilityWriteWithoutFormat};
        // Inserted after the scan, so no index in use shifts, and before the first capability,
        // because capabilities must lead a module.
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(firstCapability), capability, capability + 2);
    }
    std::ofstream out(argv[2], std::ios::binary);
    for (std::uint32_t word : words) {
        const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16), static_cast<char>(word >> 24)};
        out.write(bytes, 4);
    }
    return out.good() ? 0 : 1;
}

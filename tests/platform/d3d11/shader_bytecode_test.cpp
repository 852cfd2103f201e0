// The bytecode reader: containers with their checksum, chunks and
// signatures, SPIR-V modules with their input semantics, and what is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/d3d11/shader_bytecode.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using namespace Platform::D3D11;

// A file that cannot be opened yields an empty vector instead of an error, which is why the two
// container tests below assert on the size before they rely on the contents.
std::vector<std::uint8_t> fixture() {
    std::ifstream file(ZIZUZ_TEST_DATA_DIR "/dxbc/vertex_position_texcoord.dxbc", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Overwrites four bytes in host byte order. memcpy lets the offset be unaligned, and nothing
// checks the range, so at + 4 must not pass the end of the vector.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Stores a fresh digest in bytes 4 to 19, so that a container damaged on purpose still has a
// matching checksum and has to be refused for its structure. The vector must hold at least 20
// bytes.
void rechecksum(std::vector<std::uint8_t>& bytes) {
    std::uint32_t checksum[4];
    containerChecksum(bytes.data(), bytes.size(), checksum);
    std::memcpy(bytes.data() + 4, checksum, 16);
}

TEST(ShaderBytecode, TheHandWrittenContainerReadsWithItsSignatures) {
    std::vector<std::uint8_t> bytes = fixture();
    ASSERT_EQ(bytes.size(), 200u);
    BytecodeInfo info;
    ASSERT_TRUE(readBytecode(bytes.data(), bytes.size(), &info));
    EXPECT_EQ(info.kind, BytecodeKind::Container);
    EXPECT_EQ(info.programType, 1u) << "a vertex program";
    // Twelve bytes are three 32-bit words. They end the file, which is why the damage test finds
    // the program's length field 8 bytes before the end.
    EXPECT_EQ(info.programSize, 12u);
    ASSERT_TRUE(info.hasInputSignature);
    ASSERT_EQ(info.inputSignature.count, 2u);
    EXPECT_STREQ(info.inputSignature.elements[0].semanticName, "POSITION");
    EXPECT_STREQ(info.inputSignature.elements[1].semanticName, "TEXCOORD");
    EXPECT_EQ(info.inputSignature.elements[1].semanticIndex, 1u);
    EXPECT_EQ(info.inputSignature.elements[1].registerIndex, 1u);
    EXPECT_EQ(info.inputSignature.elements[1].mask, 0x3);
    ASSERT_TRUE(info.hasOutputSignature);
    EXPECT_STREQ(info.outputSignature.elements[0].semanticName, "SV_Position");
    EXPECT_EQ(info.outputSignature.elements[0].systemValue, 1u);
    // The digest of the fixture, worked out apart from this reader.
    const std::uint8_t expected[16] = {0xc0, 0x23, 0x21, 0xd2, 0x62, 0x7e, 0x37, 0xb0,
                                       0x47, 0x72, 0x75, 0x03, 0x42, 0x6b, 0x34, 0x0b};
    // readBytecode has already accepted these bytes, so a match here ties the checksum it computes
    // to a value obtained independently. Without this, a reader and a fixture that shared the same
    // wrong digest would still agree.
    EXPECT_EQ(std::memcmp(bytes.data() + 4, expected, 16), 0);
}

TEST(ShaderBytecode, DamagedContainersAreRefused) {
    const std::vector<std::uint8_t> good = fixture();
    ASSERT_FALSE(good.empty());
    // One way to damage the good container. The lambdas capture nothing, so they convert to plain
    // function pointers. With rechecksum false the stale digest is left in place and is itself the
    // reason for the refusal; with true the digest is renewed and a structural check has to catch
    // the damage.
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
        bool rechecksum;
    };
    // The offsets follow the container's layout: version at 20, total size at 24, chunk count at
    // 28 and chunk offsets from 32. One chunk has its size at 48 and its data from 52, where a
    // signature begins with its element count and the first element's name offset follows 8 bytes
    // later.
    const Case cases[] = {
        {"a changed byte", [](std::vector<std::uint8_t>& b) { b[150] ^= 1; }, false},
        {"a truncated file", [](std::vector<std::uint8_t>& b) { b.resize(120); }, true},
        {"a size field beyond the file", [](std::vector<std::uint8_t>& b) { put32(b, 24, 400); }, true},
        {"a chunk offset beyond the file", [](std::vector<std::uint8_t>& b) { put32(b, 36, 4000); }, true},
        {"a chunk offset into the header", [](std::vector<std::uint8_t>& b) { put32(b, 32, 8); }, true},
        {"a chunk size beyond the file", [](std::vector<std::uint8_t>& b) { put32(b, 48, 0x7FFFFFFF); }, true},
        {"too many chunks", [](std::vector<std::uint8_t>& b) { put32(b, 28, 0x40000000); }, true},
        {"a name beyond its chunk", [](std::vector<std::uint8_t>& b) { put32(b, 52 + 8, 5000); }, true},
        {"33 signature elements", [](std::vector<std::uint8_t>& b) { put32(b, 52, 33); }, true},
        {"a wrong version", [](std::vector<std::uint8_t>& b) { put32(b, 20, 2); }, true},
        {"a program length beyond its chunk", [](std::vector<std::uint8_t>& b) { put32(b, b.size() - 8, 99); }, true},
    };
    for (const Case& c : cases) {
        // Damage is done to a new copy, so no case inherits the changes of the one before.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        // rechecksum writes up to byte 19, so a shorter vector would be overrun. The truncated
        // case keeps 120 bytes and still gets its new digest.
        if (c.rechecksum && bytes.size() >= 20) {
            rechecksum(bytes);
        }
        BytecodeInfo info;
        EXPECT_FALSE(readBytecode(bytes.data(), bytes.size(), &info)) << c.what;
    }
    BytecodeInfo info;
    // A null pointer is refused even with a nonzero size, and three bytes are too few for the
    // four-byte tag that tells the kinds of code apart.
    EXPECT_FALSE(readBytecode(nullptr, 4, &info));
    EXPECT_FALSE(readBytecode(good.data(), 3, &info));
}

// OpDecorateString of UserSemantic on two input variables and one output.
std::vector<std::uint32_t> spirvModule() {
    // The five header words of a SPIR-V module. The fourth is the id bound: ids must be below it,
    // and 10 leaves room for the highest one used here, 6.
    std::vector<std::uint32_t> words = {0x07230203, 0x00010000, 0, 10, 0};
    auto decorate = [&](std::uint32_t id, const char* text) {
        // Adding 4 before dividing reserves room for the terminating zero. "POSITION" has 8
        // characters and would fill two words exactly, so (8 + 4) / 4 gives three, the last one
        // all zero.
        std::vector<std::uint32_t> packed((std::strlen(text) + 4) / 4, 0);
        std::memcpy(packed.data(), text, std::strlen(text));
        // The high half of an instruction's first word is its length in words, counting itself.
        // Opcode, id and decoration make three, and three words of text bring it to 6.
        words.push_back((3 + static_cast<std::uint32_t>(packed.size())) << 16 | 5632);
        words.push_back(id);
        words.push_back(5635);
        words.insert(words.end(), packed.begin(), packed.end());
    };
    decorate(4, "POSITION");
    decorate(5, "TEXCOORD1");
    decorate(6, "SV_TARGET");
    words.insert(words.end(), {4u << 16 | 59, 2, 4, 1});  // OpVariable %2 %4 Input
    words.insert(words.end(), {4u << 16 | 59, 2, 5, 1});
    words.insert(words.end(), {4u << 16 | 59, 3, 6, 3});  // an Output variable
    return words;
}

TEST(ShaderBytecode, SpirVInputsAreNamedByTheirSemantics) {
    std::vector<std::uint32_t> words = spirvModule();
    BytecodeInfo info;
    ASSERT_TRUE(readBytecode(words.data(), words.size() * 4, &info));
    EXPECT_EQ(info.kind, BytecodeKind::SpirV);
    ASSERT_EQ(info.inputSignature.count, 2u) << "outputs are no inputs";
    // "TEXCOORD1" is split into an 8-character name and the index 1 taken from its trailing digit,
    // the form in which input layouts state their semantics.
    EXPECT_EQ(info.inputSignature.elements[1].semanticNameLength, 8u);
    EXPECT_EQ(info.inputSignature.elements[1].semanticIndex, 1u);
    const InputElementName full[] = {{"position", 0}, {"TEXCOORD", 1}, {"COLOR", 0}};
    EXPECT_TRUE(layoutMatchesSignature(full, 3, info.inputSignature)) << "names compare without case; extras are allowed";
    const InputElementName wrongIndex[] = {{"POSITION", 0}, {"TEXCOORD", 0}};
    EXPECT_FALSE(layoutMatchesSignature(wrongIndex, 2, info.inputSignature));
    // The name must match over its whole length. "TEXCOORD1" with index 1 begins with the wanted
    // eight characters but is a different semantic.
    const InputElementName prefix[] = {{"POSITION", 0}, {"TEXCOORD1", 1}};
    EXPECT_FALSE(layoutMatchesSignature(prefix, 2, info.inputSignature));

    std::vector<std::uint32_t> cut = words;
    // This is the first word of the last OpVariable. It now claims 9 words where 4 remain, so a
    // reader that trusted it would run five words past the end.
    cut[cut.size() - 4] = 9u << 16 | 59;
    EXPECT_FALSE(readBytecode(cut.data(), cut.size() * 4, &info)) << "an instruction past the end";
    EXPECT_FALSE(readBytecode(words.data(), words.size() * 4 - 2, &info)) << "not whole words";
    // This spoils the module in place, so it has to come after the checks that use the intact
    // words.
    words[3] = 0;
    EXPECT_FALSE(readBytecode(words.data(), words.size() * 4, &info)) << "a bound of 0";
    // The header is otherwise complete, with five words and a bound above 0, so the unknown first
    // word is what gets it refused.
    const std::uint32_t noMagic[5] = {0x12345678, 0x00010000, 0, 1, 0};
    EXPECT_FALSE(readBytecode(noMagic, sizeof noMagic, &info));
}

TEST(ShaderBytecode, SpirVWhoseIdsPairIntoMoreInputsThanASignatureHoldsIsRefused) {
    // Six input variables of one id, each named by the same six semantics: 36 pairs.
    std::vector<std::uint32_t> words = {0x07230203, 0x00010000, 0, 10, 0};
    for (int semantic = 0; semantic < 6; ++semantic) {
        words.insert(words.end(), {5u << 16 | 5632, 4, 5635, 0x534F5041, 0});  // "APOS"
    }
    for (int input = 0; input < 6; ++input) {
        words.insert(words.end(), {4u << 16 | 59, 2, 4, 1});
    }
    BytecodeInfo info;
    // Six names and six inputs would each fit a signature, but every pairing takes an element of
    // its own. The limit therefore has to hold for the product, not for either count.
    EXPECT_FALSE(readBytecode(words.data(), words.size() * 4, &info));
    words.resize(words.size() - 4 * 4);  // two inputs: 12 pairs fit
    ASSERT_TRUE(readBytecode(words.data(), words.size() * 4, &info));
    EXPECT_EQ(info.inputSignature.count, 12u);
}

using ShaderCreation = D3D11Test::NullDeviceTest;

TEST_F(ShaderCreation, TheDeviceRefusesMalformedCodeAndLayoutsThatMissAnInput) {
    std::vector<std::uint8_t> bytes = fixture();
    D3D11Test::Ref<ID3D11VertexShader> vertex;
    EXPECT_EQ(m_device->CreateVertexShader(bytes.data(), bytes.size(), nullptr, vertex.put()), S_OK);
    D3D11Test::Ref<ID3D11PixelShader> pixel;
    EXPECT_EQ(m_device->CreatePixelShader(bytes.data(), bytes.size(), nullptr, pixel.put()), E_INVALIDARG)
        << "vertex code is no pixel shader";
    std::vector<std::uint8_t> damaged = bytes;
    // The digest is left as it was, so it no longer matches the bytes.
    damaged[120] ^= 0x40;
    EXPECT_EQ(m_device->CreateVertexShader(damaged.data(), damaged.size(), nullptr, vertex.put()), E_INVALIDARG);

    D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    D3D11Test::Ref<ID3D11InputLayout> layout;
    EXPECT_EQ(m_device->CreateInputLayout(elements, 2, bytes.data(), bytes.size(), layout.put()), S_OK);
    EXPECT_EQ(m_device->CreateInputLayout(elements, 1, bytes.data(), bytes.size(), layout.put()), E_INVALIDARG)
        << "TEXCOORD1 is not supplied";
    // The elements are the ones just accepted, so the refusal comes from the code: creating a
    // layout reads the bytecode anew and does not rely on an earlier shader creation.
    EXPECT_EQ(m_device->CreateInputLayout(elements, 2, damaged.data(), damaged.size(), layout.put()), E_INVALIDARG);
}

}  // namespace

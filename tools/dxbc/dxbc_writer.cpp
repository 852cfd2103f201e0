// Writing and dumping compiled shader containers.
#include "tools/dxbc/dxbc_writer.h"

#include <cstdio>

#include "platform/d3d11/shader_bytecode.h"

namespace ZizuzTools {
namespace Dxbc {
namespace {

// Lowest byte first, whatever the machine's byte order: 0x10050 is written as 50 00 01 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Overwrites four bytes that must already exist; the vector doesn't grow.
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out[at + shift / 8] = static_cast<std::uint8_t>(value >> shift);
    }
}

// Byte by byte: the range insert trips a false overflow warning of the plain build.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int index = 0; index < 4; ++index) {
        out.push_back(static_cast<std::uint8_t>(tag[index]));
    }
}

// Elements of 24 bytes after an 8-byte head, then the names, padded to 4.
std::vector<std::uint8_t> signatureChunk(const std::vector<SignatureEntry>& entries) {
    std::vector<std::uint8_t> chunk;
    put32(chunk, static_cast<std::uint32_t>(entries.size()));
    // The elements start right after the head, at byte 8 of the chunk's data.
    put32(chunk, 8);
    // Name offsets count from the start of the chunk's data, not of the container. Two entries put
    // the first name at 8 + 2 * 24 = 56; if it is "POSITION", its 9 bytes with the terminator put
    // the next at 65.
    std::uint32_t names = 8 + static_cast<std::uint32_t>(entries.size()) * 24;
    std::vector<std::uint8_t> text;
    for (const SignatureEntry& entry : entries) {
        put32(chunk, names + static_cast<std::uint32_t>(text.size()));
        put32(chunk, entry.m_index);
        put32(chunk, entry.m_systemValue);
        put32(chunk, entry.m_componentType);
        put32(chunk, entry.m_register);
        chunk.push_back(entry.m_mask);
        chunk.push_back(entry.m_readWriteMask);
        // Two filler bytes after the masks bring the element to its 24 bytes.
        chunk.push_back(0);
        chunk.push_back(0);
        text.insert(text.end(), entry.m_name.begin(), entry.m_name.end());
        text.push_back(0);
    }
    // Keeps the chunk's size a multiple of 4, so the chunk after it stays aligned: names of 15
    // bytes get one byte of padding.
    while (text.size() % 4 != 0) {
        text.push_back(0xAB);
    }
    chunk.insert(chunk.end(), text.begin(), text.end());
    return chunk;
}

const char* programTypeName(std::uint32_t type) {
    static const char* const kNames[] = {"pixel", "vertex", "geometry", "hull", "domain", "compute"};
    // The table follows the order of ProgramType, and the test keeps other numbers out of it.
    return type < 6 ? kNames[type] : "unknown";
}

void dumpSignature(std::string& out, const char* title, const Platform::D3D11::Signature& signature) {
    char line[256];
    // snprintf never writes past the buffer; a longer line is cut.
    std::snprintf(line, sizeof line, "%s: %u elements\n", title, signature.count);
    out += line;
    for (std::uint32_t index = 0; index < signature.count; ++index) {
        const Platform::D3D11::SignatureElement& e = signature.elements[index];
        std::snprintf(line, sizeof line, "  %s %u register %u system %u type %u mask 0x%X\n", e.semanticName, e.semanticIndex,
                      e.registerIndex, e.systemValue, e.componentType, e.mask);
        out += line;
    }
}

}  // namespace

// Builds the chunks first, since the offset table ahead of them needs their sizes. Entry i of tags
// belongs to entry i of chunks, so both must be pushed together.
std::vector<std::uint8_t> writeContainer(const Container& container) {
    std::vector<std::vector<std::uint8_t>> chunks;
    std::vector<const char*> tags;
    // The flag decides, not the number of entries: an empty list still gives a chunk of just its
    // 8-byte head, as the compute twins have.
    if (container.m_writeInputs) {
        chunks.push_back(signatureChunk(container.m_inputs));
        tags.push_back("ISGN");
    }
    if (container.m_writeOutputs) {
        chunks.push_back(signatureChunk(container.m_outputs));
        tags.push_back("OSGN");
    }
    std::vector<std::uint8_t> program;
    // The version token has the program type in its upper half and the major version from bit 4:
    // vertex 5.0 is 0x00010050.
    put32(program, container.m_programType << 16 | container.m_major << 4 | container.m_minor);
    // The length is in tokens and counts the version token and itself.
    put32(program, static_cast<std::uint32_t>(container.m_tokens.size() + 2));
    for (std::uint32_t token : container.m_tokens) {
        put32(program, token);
    }
    chunks.push_back(program);
    tags.push_back(container.m_major >= 5 ? "SHEX" : "SHDR");

    std::vector<std::uint8_t> out{'D', 'X', 'B', 'C'};
    // Bytes 4 to 19 are left zero for the checksum.
    out.resize(20, 0);
    put32(out, 1);
    // The total size belongs here, at byte 24, and is filled in once everything is written.
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(chunks.size()));
    // The first chunk follows the 32-byte header and the table of 4 bytes per chunk: with three
    // chunks it starts at 44.
    std::uint32_t offset = 32 + static_cast<std::uint32_t>(chunks.size()) * 4;
    for (const std::vector<std::uint8_t>& chunk : chunks) {
        put32(out, offset);
        // Each offset points at a chunk's tag, so the next lies past the 8 bytes of tag and size
        // as well as the data.
        offset += 8 + static_cast<std::uint32_t>(chunk.size());
    }
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        putTag(out, tags[index]);
        put32(out, static_cast<std::uint32_t>(chunks[index].size()));
        out.insert(out.end(), chunks[index].begin(), chunks[index].end());
    }
    set32(out, 24, static_cast<std::uint32_t>(out.size()));
    // Must come last: the size just set is among the bytes the checksum covers.
    updateChecksum(out);
    return out;
}

void updateChecksum(std::vector<std::uint8_t>& bytes) {
    // Too short to hold the checksum field, so the bytes are left as they are.
    if (bytes.size() < 20) {
        return;
    }
    std::uint32_t checksum[4];
    Platform::D3D11::containerChecksum(bytes.data(), bytes.size(), checksum);
    for (int word = 0; word < 4; ++word) {
        // The four words fill bytes 4 to 19, behind the "DXBC" tag.
        set32(bytes, 4 + word * 4, checksum[word]);
    }
}

std::string dumpContainer(const std::vector<std::uint8_t>& bytes) {
    Platform::D3D11::BytecodeInfo info{};
    if (!Platform::D3D11::readBytecode(bytes.data(), bytes.size(), &info)) {
        // The dump command recognises failure by the start of this line, so the two must change
        // together.
        return "not a well-formed shader container or module\n";
    }
    std::string out;
    char line[256];
    if (info.kind == Platform::D3D11::BytecodeKind::SpirV) {
        std::snprintf(line, sizeof line, "SPIR-V module, %u bytes\n", info.programSize);
        out += line;
        dumpSignature(out, "inputs", info.inputSignature);
        // A module has no container header, so it must leave before the fixed header offsets below
        // are read.
        return out;
    }
    // Reads the checksum words at 4 to 16 and the chunk count at 28, lowest byte first. The top
    // byte is made unsigned before its shift, since as an int it could run into the sign bit.
    std::snprintf(line, sizeof line, "container, %zu bytes, checksum %08X %08X %08X %08X, %u chunks\n", bytes.size(),
                  unsigned(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | unsigned(bytes[7]) << 24),
                  unsigned(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | unsigned(bytes[11]) << 24),
                  unsigned(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | unsigned(bytes[15]) << 24),
                  unsigned(bytes[16] | bytes[17] << 8 | bytes[18] << 16 | unsigned(bytes[19]) << 24),
                  unsigned(bytes[28] | bytes[29] << 8 | bytes[30] << 16 | unsigned(bytes[31]) << 24));
    out += line;
    const std::uint32_t version = info.program[0] | info.program[1] << 8 | info.program[2] << 16 | unsigned(info.program[3]) << 24;
    // Undoes the packing of writeContainer: 0x00010050 gives major 5 and minor 0. The program's
    // size is in bytes, four to a token.
    std::snprintf(line, sizeof line, "program: %s %u.%u, %u tokens\n", programTypeName(info.programType), (version >> 4) & 0xF,
                  version & 0xF, info.programSize / 4);
    out += line;
    if (info.hasInputSignature) {
        dumpSignature(out, "inputs", info.inputSignature);
    }
    if (info.hasOutputSignature) {
        dumpSignature(out, "outputs", info.outputSignature);
    }
    return out;
}

}  // namespace Dxbc
}  // namespace ZizuzTools

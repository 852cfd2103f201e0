// A writer of compiled shader containers for tests and demo data: input and
// output signatures and a program chunk around a given token stream, with
// the container's checksum; and the text dump of a container.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZizuzTools {
namespace Dxbc {

struct SignatureEntry {
    std::string m_name;
    std::uint32_t m_index = 0;
    std::uint32_t m_systemValue = 0;
    // 1 unsigned, 2 signed, 3 float.
    std::uint32_t m_componentType = 3;
    std::uint32_t m_register = 0;
    std::uint8_t m_mask = 0xF;
    std::uint8_t m_readWriteMask = 0xF;
};

// Program types of the version token.
enum ProgramType : std::uint32_t { kPixel = 0, kVertex = 1, kGeometry = 2, kHull = 3, kDomain = 4, kCompute = 5 };

struct Container {
    std::vector<SignatureEntry> m_inputs;
    std::vector<SignatureEntry> m_outputs;
    bool m_writeInputs = true;
    bool m_writeOutputs = true;
    std::uint32_t m_programType = kVertex;
    std::uint32_t m_major = 5;
    std::uint32_t m_minor = 0;
    // The tokens after the version and length tokens.
    std::vector<std::uint32_t> m_tokens;
};

std::vector<std::uint8_t> writeContainer(const Container& container);
// Writes the checksum of the bytes as they are (after a test changed them).
void updateChecksum(std::vector<std::uint8_t>& bytes);
// The header, each chunk and both signatures as text; a malformed container
// gives one line saying so.
std::string dumpContainer(const std::vector<std::uint8_t>& bytes);

}  // namespace Dxbc
}  // namespace ZizuzTools

// The state of one frame of a play session: a 64-bit FNV-1a checksum of
// everything added, and, when a dump file is given, the same values as text
// by name, so that the dumps of a recording and of its replay can be compared
// line by line.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PSerialization {
class PStreamWriterFile;
}
namespace PFramework {

class PSessionState {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    // dump may be null: then only the checksum is kept.
    explicit PSessionState(PSerialization::PStreamWriterFile* dump = nullptr) : m_dump(dump) {}

    // A named part (a device, an object); parts nest.
    void beginPart(const char* name, std::int64_t index = -1);
    void endPart();
    void addUnsigned(const char* name, std::uint64_t value);
    void addInteger(const char* name, std::int64_t value);
    // By their bits: -0.0 and every NaN pattern count as themselves.
    void addFloat(const char* name, float value);
    void addDouble(const char* name, double value);
    void addBytes(const char* name, const void* bytes, std::uint32_t size);
    void addText(const char* name, const char* text);

    std::uint64_t checksum() const { return m_hash; }

    static std::uint64_t fnv1a(std::uint64_t hash, const void* bytes, std::uint64_t size);

private:
    void hash(const void* bytes, std::uint64_t size) { m_hash = fnv1a(m_hash, bytes, size); }
    void line(const char* format, ...);

    std::uint64_t m_hash = kOffsetBasis;
    PSerialization::PStreamWriterFile* m_dump;
    std::uint32_t m_depth = 0;
};

}  // namespace PFramework
}  // namespace Zizuz

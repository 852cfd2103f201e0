// The plant placement file's writer.
#include "tools/plt/plt_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace PltTool {

namespace {

// Least significant byte first, whatever the host's own order: 0x12345678 goes out as 78 56 34 12.
void putU32(std::string& out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
    }
}

void putF32(std::string& out, float value) {
    std::uint32_t bits;
    // The bit pattern is copied, not the number converted, so 1.0f becomes 0x3F800000 and is
    // written as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

void putName(std::string& out, const std::string& name) {
    // Keeping at most 31 characters leaves the 32-byte field at least one closing NUL; "fern" is
    // followed by 28 of them.
    std::string field = name.substr(0, 31);
    field.resize(32, '\0');
    out += field;
}

bool fail(std::string* error, int line, const std::string& what) {
    if (error != nullptr) {
        *error = "line " + std::to_string(line) + ": " + what;
    }
    return false;
}

// Decimal or 0x hex, the whole word, within 32 bits.
bool parseFlags(const std::string& word, std::uint32_t& flags) {
    // strtoull would take a sign and wrap the value, so "-1" has to be turned away before the
    // call.
    if (word.empty() || word[0] == '-' || word[0] == '+') {
        return false;
    }
    // strtoull sets errno on overflow but doesn't clear it on success, so a value left from an
    // earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) {
        return false;
    }
    flags = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

// On failure, out still holds the records read before the bad line, so callers must go by the
// result and not by what out contains.
bool parseSource(const std::string& text, std::vector<Plant>& out, std::string* error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The comment goes before the split into words; a line that held nothing else then counts
        // as blank, though it still advances the line number used in messages.
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) {
            continue;
        }
        if (word == "plant") {
            Plant plant;
            std::string flags;
            // FLAGS is read as a word first, because extracting straight into an integer in the
            // stream's default decimal mode would stop at the x of "0x10".
            if (!(words >> plant.name >> plant.asset >> flags >> plant.fadeStart >> plant.fadeEnd)) {
                return fail(error, number, "plant NAME ASSET FLAGS FADE_START FADE_END");
            }
            if (!parseFlags(flags, plant.flags)) {
                return fail(error, number, "FLAGS must be a 32-bit number");
            }
            out.push_back(plant);
        } else if (word == "t") {
            if (out.empty()) {
                return fail(error, number, "a transform before any plant");
            }
            std::array<float, 16> m{};
            for (float& value : m) {
                if (!(words >> value)) {
                    return fail(error, number, "a transform takes 16 numbers");
                }
            }
            // The transform is added only once all 16 numbers are read, so a short line leaves no
            // partial matrix behind.
            out.back().transforms.push_back(m);
        } else {
            return fail(error, number, "unknown item " + word);
        }
    }
    return true;
}

std::string writeFile(const std::vector<Plant>& plants, const Damage& damage) {
    std::string out;
    // The file opens with 8 bytes, a zero word and the record count. A record takes 80 bytes plus
    // 64 for each transform, so one plant with one transform makes 8 + 80 + 64 = 152 bytes.
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>(plants.size() + (damage.countPastRecords ? 1 : 0)));
    for (std::size_t n = 0; n < plants.size(); ++n) {
        const Plant& plant = plants[n];
        putName(out, plant.name);
        putName(out, plant.asset);
        putU32(out, plant.flags);
        putF32(out, plant.fadeStart);
        putF32(out, plant.fadeEnd);
        // Only the last record overstates its count: with 2 transforms it claims 1002, and no
        // bytes are written for the other 1000.
        const bool past = damage.transformsPastEnd && n + 1 == plants.size();
        putU32(out, static_cast<std::uint32_t>(plant.transforms.size() + (past ? 1000 : 0)));
        for (const auto& m : plant.transforms) {
            for (float value : m) {
                putF32(out, value);
            }
        }
    }
    // The cut comes last, so it can be combined with either false count. The sign is tested before
    // the cast, as -1 would turn into a huge size; a cut at or past the end leaves the file whole.
    if (damage.cutAt >= 0 && static_cast<std::size_t>(damage.cutAt) < out.size()) {
        out.resize(static_cast<std::size_t>(damage.cutAt));
    }
    return out;
}

}  // namespace PltTool

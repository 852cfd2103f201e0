// Save files for tests, fuzz seeds and by hand: fresh bare payloads of the
// game and system kinds, the sealed form, the damage a disk or an editor
// does, and a dump of what the game's check makes of a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SaveTool {

using Bytes = std::vector<std::uint8_t>;

enum class PayloadKind { Game, System };

// A payload of the kind with its head words (version, 3 or 7, size, CRC)
// and a few bytes of content drawn from seed; a CRC that matches.
Bytes makePayload(PayloadKind kind, std::uint32_t seed, std::uint32_t version);
// Writes the CRC of bytes 16 to the end into word 3.
void restoreCrc(Bytes& payload);
// The 36-byte header in front of the payload.
Bytes seal(const Bytes& payload);

enum class Damage {
    Cut,          // keep the first N bytes
    FlipDigest,   // invert digest byte N (0-19) of a sealed file
    FlipPayload,  // invert payload byte N, leaving digest and CRC stale
    Version,      // set the payload version to N, then make CRC and digest match
};
// Damages a sealed or bare file in place; false (and the problem) when the
// damage does not apply to it.
bool damage(Bytes& file, Damage kind, std::uint32_t n, std::string* problem);

// Header, version, CRC and digest verdicts of a file, as lines of text; the
// kind is told by the payload's second head word (3 game, 7 system).
std::string dump(const Bytes& file);

bool readFile(const std::string& path, Bytes& bytes);
bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace SaveTool

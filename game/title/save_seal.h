// The sealed form of a save file: a 36-byte header (magic 5963, reserved,
// total size, reserved, SHA-1 of the digest key then the payload) in front
// of a game or system payload. Bare payloads (the automatic and backup
// saves) carry no header; the check takes both forms and reads, of the
// payload, only its version word and its CRC.
#pragma once

#include <cstdint>

namespace SaveSeal {

inline constexpr std::uint32_t kMagic = 5963;
inline constexpr std::uint32_t kHeaderSize = 36;
inline constexpr std::uint32_t kTotalSizeOffset = 8;
inline constexpr std::uint32_t kDigestOffset = 16;
inline constexpr std::uint32_t kDigestSize = 20;
// What one save-file operation reads into and seals into.
inline constexpr std::uint32_t kBufferSize = 3145728;

inline constexpr std::uint32_t kGamePayloadSize = 1720032;
inline constexpr std::uint32_t kGameVersionMax = 8;
inline constexpr std::uint32_t kSystemPayloadSize = 3488;
inline constexpr std::uint32_t kSystemVersionMax = 1;
inline constexpr std::uint32_t kPayloadCrcOffset = 12;

// What a check is asked for: 1 a game image, 4 the system image.
enum CheckKind : std::int32_t { kCheckNone = 0, kCheckGame = 1, kCheckSystem = 4 };

struct CheckResult {
    bool versionAccepted = true;
    bool intact = true;
    bool sealed = false;
    bool accepted() const { return versionAccepted && intact; }
};

// SHA-1 over the digest key (game/title/save_key.h) followed by the payload.
void computeDigest(const std::uint8_t* payload, std::uint32_t length, std::uint8_t digest[kDigestSize]);
// Writes the header and the payload into image (at least length + 36
// bytes); returns length + 36.
std::uint32_t sealInto(std::uint8_t* image, const std::uint8_t* payload, std::uint32_t length);
// The payload size and highest version of a check kind; false for a kind
// that is neither game nor system.
bool describeKind(std::int32_t kind, std::uint32_t& payloadSize, std::uint32_t& versionMax);
// Checks the size bytes at image as a sealed or bare image of the kind and
// points payload at its payload. Bytes a short buffer lacks count as zeros,
// as in the zero-filled read buffer. False for an unknown kind.
bool checkImageBytes(const std::uint8_t* image, std::uint32_t size, std::int32_t kind, CheckResult& result,
                     const std::uint8_t** payload);

}  // namespace SaveSeal

// The save file's seal: the SHA-1 digest in the header and the payload CRC.
#include "game/title/save_seal.h"

#include <crypto++/sha.h>

#include <cstring>

#include "framework/core/name_hash.h"
#include "game/title/save_key.h"

namespace {

// Built byte by byte, lowest first, so the address needs no alignment and the host's byte order
// does not matter.
std::uint32_t readU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void writeU32(std::uint8_t* at, std::uint32_t value) {
    for (int n = 0; n < 4; ++n) {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

}  // namespace

namespace SaveSeal {

void computeDigest(const std::uint8_t* payload, std::uint32_t length, std::uint8_t digest[kDigestSize]) {
    CryptoPP::SHA1 hash;
    hash.Update(SaveKey::bytes(), SaveKey::kLength);
    hash.Update(payload, length);
    hash.Final(digest);
    // Final leaves the hash restarted; its state holds nothing of the payload.
}

// The payload may already lie at image + 36 or overlap the image behind that point, but not its
// first 36 bytes: they are zeroed before the payload is moved.
std::uint32_t sealInto(std::uint8_t* image, const std::uint8_t* payload, std::uint32_t length) {
    std::memset(image, 0, kHeaderSize);
    writeU32(image, kMagic);
    writeU32(image + kTotalSizeOffset, length + kHeaderSize);
    std::memmove(image + kHeaderSize, payload, length);
    // Hashes the moved copy, since an overlapping move may have overwritten the source.
    computeDigest(image + kHeaderSize, length, image + kDigestOffset);
    return length + kHeaderSize;
}

bool describeKind(std::int32_t kind, std::uint32_t& payloadSize, std::uint32_t& versionMax) {
    if (kind == kCheckGame) {
        payloadSize = kGamePayloadSize;
        versionMax = kGameVersionMax;
        return true;
    }
    if (kind == kCheckSystem) {
        payloadSize = kSystemPayloadSize;
        versionMax = kSystemVersionMax;
        return true;
    }
    return false;
}

bool checkImageBytes(const std::uint8_t* image, std::uint32_t size, std::int32_t kind, CheckResult& result,
                     const std::uint8_t** payload) {
    std::uint32_t payloadSize = 0;
    std::uint32_t versionMax = 0;
    // An unknown kind or a null image leaves result and payload untouched.
    if (!describeKind(kind, payloadSize, versionMax) || image == nullptr) {
        return false;
    }
    result = CheckResult{};
    // The first word tells the forms apart: a bare payload starts with its version, at most 8 when
    // accepted, so it cannot be taken for 5963.
    result.sealed = size >= 4 && readU32(image) == kMagic;
    const std::uint32_t start = result.sealed ? kHeaderSize : 0;
    // Every read below lies inside the buffer: one shorter than the image is
    // refused (the menu's read buffer is always long enough).
    if (size < start + payloadSize) {
        // Too short, as a sealed game image under 36 + 1720032 = 1720068 bytes. The return is
        // still true, because it only says that the check ran; the verdict is in result, and
        // payload is null.
        result.intact = false;
        if (size >= start + 4 && readU32(image + start) > versionMax) {
            result.versionAccepted = false;
        }
        *payload = nullptr;
        return true;
    }
    const std::uint8_t* body = image + start;
    if (result.sealed) {
        std::uint8_t digest[kDigestSize];
        // The length comes from the kind, so bytes after the payload do not count.
        computeDigest(body, payloadSize, digest);
        result.intact = std::memcmp(digest, image + kDigestOffset, kDigestSize) == 0;
    }
    if (readU32(body) > versionMax) {
        result.versionAccepted = false;
    }
    // The CRC covers what follows its own word: for a system payload 3488 - 16 = 3472 bytes from
    // byte 16 on.
    const std::uint32_t crcCount = payloadSize - (kPayloadCrcOffset + 4);
    if (nameHash(body + kPayloadCrcOffset + 4, crcCount) != readU32(body + kPayloadCrcOffset)) {
        result.intact = false;
    }
    *payload = body;
    return true;
}

}  // namespace SaveSeal

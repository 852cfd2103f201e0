/*
 * Builds save payloads, wraps them in a sealed header, damages them and reports what the game's
 * check says, all on byte vectors in memory. The payload carries a CRC in its head, while the
 * digest sits in the header in front and is computed from the payload. After a change to the
 * payload, the CRC therefore has to be restored before the image is sealed. Damaging and dumping
 * both tell a sealed file from a bare one by its first word, and count payload offsets from the
 * end of the header if there is one.
 */
#include "tools/save/save_image_tool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "framework/core/name_hash.h"
#include "game/title/save_seal.h"
#include "tools/common/problem.h"

namespace SaveTool {

namespace {

std::uint32_t getU32(const std::uint8_t* at) {
    // Each byte is widened before its shift, since a byte of 0x80 or more moved up by 24 would not
    // fit a signed int. The caller makes sure that four bytes are there.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void putU32(std::uint8_t* at, std::uint32_t value) {
    for (int n = 0; n < 4; ++n) {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

// The size is tested first, so an empty or very short file counts as bare and is not read past its
// end.
bool isSealed(const Bytes& file) { return file.size() >= 4 && getU32(file.data()) == SaveSeal::kMagic; }

// A sealed file that was cut inside its header still yields the full header size, so the result
// can lie past the end and callers compare it with the file size before use.
std::uint32_t payloadStart(const Bytes& file) { return isSealed(file) ? SaveSeal::kHeaderSize : 0; }

std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Output is cut at 255 characters plus the NUL; a longer line would lose its end, the newline
    // included.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

Bytes makePayload(PayloadKind kind, std::uint32_t seed, std::uint32_t version) {
    const bool game = kind == PayloadKind::Game;
    Bytes payload(game ? SaveSeal::kGamePayloadSize : SaveSeal::kSystemPayloadSize, 0);
    putU32(payload.data(), version);
    putU32(payload.data() + 4, game ? 3 : 7);
    putU32(payload.data() + 8, static_cast<std::uint32_t>(payload.size()));
    // Unsigned arithmetic wraps by definition, so a seed repeats the same sequence on each run.
    // Seed 0 starts from state 1.
    std::uint32_t state = seed * 2654435761u + 1;
    // A map name the game takes ("demo01"), then scattered bytes, so that two
    // seeds give two images.
    if (game) {
        // Seven bytes take the closing NUL along with the six letters.
        std::memcpy(payload.data() + 0x414, "demo01", 7);
    }
    for (std::uint32_t n = 0; n < 64; ++n) {
        state = state * 1103515245u + 12345u;
        // Positions start at 0x460, which keeps the head and the map name intact. The low eight
        // bits are dropped because they repeat quickly in such a generator. With seed 0 the first
        // state is 0x41C67EA6, so the byte written is 0x41 and the position comes from 0x41C67E.
        // Draws may hit the same byte, and the later one stays.
        const std::uint32_t at = 0x460 + (state >> 8) % static_cast<std::uint32_t>(payload.size() - 0x460);
        payload[at] = static_cast<std::uint8_t>(state >> 24);
    }
    // This has to follow the scattered bytes, as they lie in the range the CRC covers.
    restoreCrc(payload);
    return payload;
}

void restoreCrc(Bytes& payload) {
    // Without a full 16-byte head there is no place for the CRC, and the unsigned size - 16 below
    // would wrap. Such a payload is left as it is.
    if (payload.size() < 16) {
        return;
    }
    putU32(payload.data() + SaveSeal::kPayloadCrcOffset,
           nameHash(payload.data() + 16, static_cast<std::uint32_t>(payload.size() - 16)));
}

Bytes seal(const Bytes& payload) {
    // The image gets its full size here because sealInto is handed only a raw pointer to write
    // through.
    Bytes image(payload.size() + SaveSeal::kHeaderSize);
    (void)SaveSeal::sealInto(image.data(), payload.data(), static_cast<std::uint32_t>(payload.size()));
    return image;
}

// Each refusal comes before the first write, so a false result leaves the file unchanged.
bool damage(Bytes& file, Damage kind, std::uint32_t n, std::string* problem) {
    const std::uint32_t start = payloadStart(file);
    switch (kind) {
        case Damage::Cut:
            if (n > file.size()) {
                return ZizuzTools::fail(problem, "the file is shorter than the cut");
            }
            file.resize(n);
            return true;
        case Damage::FlipDigest:
            // The first word alone makes a file sealed, so the header's full length is tested as
            // well before a digest byte is touched.
            if (!isSealed(file) || n >= SaveSeal::kDigestSize || file.size() < SaveSeal::kHeaderSize) {
                return ZizuzTools::fail(problem, "only a sealed file has digest bytes 0-19");
            }
            // Inverting all eight bits guarantees a different byte; the same damage applied twice
            // gives the old file back.
            file[SaveSeal::kDigestOffset + n] ^= 0xFF;
            return true;
        case Damage::FlipPayload:
            if (start + n >= file.size()) {
                return ZizuzTools::fail(problem, "the payload has no such byte");
            }
            file[start + n] ^= 0xFF;
            return true;
        case Damage::Version: {
            // This also refuses a sealed file cut inside its header, where the iterator range
            // below would start past the end.
            if (file.size() < start + 16) {
                return ZizuzTools::fail(problem, "the file has no payload head");
            }
            // Work goes on with a copy that has no header. A sealed file gets a new header, as the
            // old digest no longer fits the changed version, and a bare file stays bare.
            Bytes payload(file.begin() + start, file.end());
            putU32(payload.data(), n);
            restoreCrc(payload);
            file = start != 0 ? seal(payload) : payload;
            return true;
        }
    }
    return ZizuzTools::fail(problem, "unknown damage");
}

std::string dump(const Bytes& file) {
    std::string out;
    const bool sealed = isSealed(file);
    const std::uint32_t start = sealed ? SaveSeal::kHeaderSize : 0;
    out += line("file: %zu bytes, %s\n", file.size(), sealed ? "sealed" : "bare");
    if (sealed && file.size() >= SaveSeal::kHeaderSize) {
        out += line("header: magic %u, reserved %u, total size %u, reserved %u\n", getU32(file.data()),
                    getU32(file.data() + 4), getU32(file.data() + 8), getU32(file.data() + 12));
    }
    // The head words are read only when all 16 bytes are present; otherwise the dump ends here,
    // without a verdict.
    if (file.size() < start + 16) {
        out += "payload: no head\n";
        return out;
    }
    const std::uint8_t* head = file.data() + start;
    const std::uint32_t format = getU32(head + 4);
    // Any second word other than 7 is checked as a game save, damaged values included.
    const std::int32_t kind = format == 7 ? SaveSeal::kCheckSystem : SaveSeal::kCheckGame;
    out += line("payload: %s, version %u, words %u %u, crc %08x\n", kind == SaveSeal::kCheckSystem ? "system" : "game",
                getU32(head), format, getU32(head + 8), getU32(head + 12));
    SaveSeal::CheckResult result;
    const std::uint8_t* payload = nullptr;
    (void)SaveSeal::checkImageBytes(file.data(), static_cast<std::uint32_t>(file.size()), kind, result, &payload);
    std::uint32_t size = 0;
    std::uint32_t versionMax = 0;
    (void)SaveSeal::describeKind(kind, size, versionMax);
    // A payload pointer still null after the check is reported as a cut file, and the CRC and
    // digest, which need the whole payload, are passed over.
    if (payload == nullptr) {
        out += line("check: %zu payload bytes of %u: cut short\n", file.size() - start, size);
    } else {
        // Hash and digest run over the size that describeKind gives for the kind, not over the
        // length of the file.
        const bool crc = nameHash(payload + 16, size - 16) == getU32(payload + 12);
        out += line("crc: %s\n", crc ? "matches" : "WRONG");
        if (sealed) {
            std::uint8_t digest[SaveSeal::kDigestSize];
            SaveSeal::computeDigest(payload, size, digest);
            out += line("digest: %s\n",
                        std::memcmp(digest, file.data() + SaveSeal::kDigestOffset, sizeof digest) == 0 ? "matches"
                                                                                                      : "WRONG");
        }
    }
    out += line("version: %s (at most %u)\n", result.versionAccepted ? "accepted" : "REFUSED", versionMax);
    out += line("verdict: %s\n", result.accepted() ? "accepted" : "refused");
    return out;
}

bool readFile(const std::string& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Stream buffer iterators deliver raw bytes; formatted extraction would skip those that look
    // like white space.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the state tested next also covers a late write
    // error. A failed open shows there too, since the stream stays in its failed state.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace SaveTool

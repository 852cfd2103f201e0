// The archive writer: table and data laid out field by field, little-endian.
#include "tools/pkg/pkg_writer.h"

#include <lz4.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "framework/core/name_hash.h"
#include "tools/common/text_output.h"

namespace PkgTool {
namespace {

// Appends the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void putU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Overwrites four bytes that must already exist; used to fill in fields whose values are known
// only after later data is laid out.
void setU32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        out[at + index] = static_cast<std::uint8_t>(value >> (8 * index));
    }
}

// Reads back what putU32 and setU32 write. The caller must make sure that at + 3 lies inside the
// buffer. Each byte is widened to unsigned before its shift, so a high byte of 0x80 or more does
// not reach a sign bit.
std::uint32_t getU32(const Bytes& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8) |
           (static_cast<std::uint32_t>(in[at + 2]) << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// A match costs three bytes (marker, distance, length), so from three bytes on it is never longer
// than the literals it replaces.
constexpr std::uint32_t kMinMatch = 3;
// Distances from the marker value up are stored one higher, and 254 + 1 is the largest result that
// still fits a byte.
constexpr std::uint32_t kMaxDistance = 254;
constexpr std::uint32_t kMaxLength = 255;

}  // namespace

// The output is a 12-byte header (unpacked size, whole encoded size, marker) followed by literals
// and matches. For "abcabc" the marker is 1: three literals are written, then the match 1, 4, 3,
// where 4 stands for distance 3 moved past the marker and 3 is the length. That makes 12 + 3 + 3 =
// 18 bytes. Empty data gives the header alone.
Bytes encodeMarkerLz(const Bytes& data, int marker) {
    // A value outside 0-255, such as the default -1, asks for a marker to be chosen from the data.
    if (marker < 0 || marker > 255) {
        std::array<std::uint64_t, 256> counts{};
        for (std::uint8_t b : data) {
            ++counts[b];
        }
        marker = 1;
        // Marker 0 would make distance 1 unstorable; any other rare byte will do.
        for (int value = 1; value < 256; ++value) {
            // The strict comparison keeps the lowest value on a tie, so the same data always gives
            // the same marker.
            if (counts[value] < counts[marker]) {
                marker = value;
            }
        }
    }
    const auto m = static_cast<std::uint8_t>(marker);
    Bytes out;
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // Holds the place of the encoded size, which is set once the loop has finished.
    putU32(out, 0);
    putU32(out, m);
    const std::size_t size = data.size();
    std::size_t at = 0;
    while (at < size) {
        std::uint32_t bestLength = 0;
        std::uint32_t bestDistance = 0;
        // Distances are tried from the nearest outward and only back to the start of the data; at
        // position 0 there is none and a literal follows.
        for (std::uint32_t distance = 1; distance <= kMaxDistance && distance <= at; ++distance) {
            // A match never runs past its own source.
            const std::size_t limit = std::min<std::size_t>({std::size_t{kMaxLength}, std::size_t{distance}, size - at});
            std::uint32_t length = 0;
            while (length < limit && data[at + length] == data[at - distance + length]) {
                ++length;
            }
            // Only a longer match replaces the best one, so among equal lengths the nearest source
            // wins.
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
                if (length == kMaxLength) {
                    break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            out.push_back(m);
            // The distance byte must never equal the marker, because a marker followed by a marker
            // means one literal marker byte. With marker 5, distance 4 is stored as 4 and distance
            // 5 as 6.
            out.push_back(static_cast<std::uint8_t>(bestDistance < m ? bestDistance : bestDistance + 1));
            out.push_back(static_cast<std::uint8_t>(bestLength));
            at += bestLength;
            continue;
        }
        out.push_back(data[at]);
        // A literal that equals the marker is written twice, so that it is not taken for the start
        // of a match.
        if (data[at] == m) {
            out.push_back(m);
        }
        ++at;
    }
    // The size counts the 12 header bytes as well, so it can only be set here.
    setU32(out, 4, static_cast<std::uint32_t>(out.size()));
    return out;
}

// The flags tell the reader how to undo the method: 1 marker LZ, 2 a hash in front, 4 LZ4, 8 zstd.
// The two zstd methods share a flag, and only the frame itself shows whether it states its size.
Bytes packEntry(const Entry& entry, std::uint8_t* flagsOut) {
    Bytes body;
    std::uint8_t flags = 0;
    switch (entry.method) {
        case Method::Stored:
        case Method::StoredWithHash:
            body = entry.data;
            break;
        case Method::MarkerLz:
        case Method::MarkerLzWithHash:
            body = encodeMarkerLz(entry.data);
            flags |= 1;
            break;
        case Method::Lz4: {
            // The bound is the most LZ4 can need for this input; the body is given that much room
            // and then shrunk to the bytes written.
            const int bound = LZ4_compressBound(static_cast<int>(entry.data.size()));
            body.resize(static_cast<std::size_t>(bound));
            const int written =
                LZ4_compress_default(reinterpret_cast<const char*>(entry.data.data()),
                                     reinterpret_cast<char*>(body.data()), static_cast<int>(entry.data.size()), bound);
            body.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
            flags |= 4;
            break;
        }
        case Method::Zstd: {
            body.resize(ZSTD_compressBound(entry.data.size()));
            const std::size_t written = ZSTD_compress(body.data(), body.size(), entry.data.data(), entry.data.size(), 3);
            // ZSTD_compress returns errors through the same value as the size, so it has to pass
            // ZSTD_isError before it can serve as a length.
            body.resize(ZSTD_isError(written) ? 0 : written);
            flags |= 8;
            break;
        }
        case Method::ZstdUnsized: {
            body.resize(ZSTD_compressBound(entry.data.size()));
            ZSTD_CCtx* context = ZSTD_createCCtx();
            std::size_t written = 0;
            if (context != nullptr) {
                // The simple ZSTD_compress call records the content size in the frame; turning
                // that off takes a context and ZSTD_compress2.
                ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
                written = ZSTD_compress2(context, body.data(), body.size(), entry.data.data(), entry.data.size());
                ZSTD_freeCCtx(context);
            }
            body.resize(context == nullptr || ZSTD_isError(written) ? 0 : written);
            flags |= 8;
            break;
        }
    }
    Bytes stored;
    if (entry.method == Method::StoredWithHash || entry.method == Method::MarkerLzWithHash) {
        flags |= 2;
        // The hash covers the body as stored, after compression, and lies in front of it, so the
        // stored size is the body plus 4.
        putU32(stored, nameHash(body.data(), static_cast<std::uint32_t>(body.size())));
    }
    stored.insert(stored.end(), body.begin(), body.end());
    *flagsOut = flags;
    return stored;
}

// Each 80-byte row holds the name at 0, the unpacked size at 64, the stored size at 68, the offset
// at 72 and the flags at 76. With two entries the table spans bytes 8 to 167 and the first data
// begins at 168.
Bytes writePackage(const std::vector<Entry>& entries) {
    Bytes out(kFormatTag, kFormatTag + 4);
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    const std::size_t tableAt = out.size();
    // The whole table is reserved before any data, so the offsets taken below are final. The zero
    // fill also ends each name and clears the unused bytes.
    out.resize(tableAt + 80 * entries.size(), 0);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        std::uint8_t flags = 0;
        const Bytes stored = packEntry(entry, &flags);
        // Kept as an index rather than a pointer, because appending the data may move the buffer.
        const std::size_t row = tableAt + 80 * index;
        const std::size_t nameLength = std::min<std::size_t>(entry.name.size(), 63);
        std::memcpy(out.data() + row, entry.name.data(), nameLength);
        setU32(out, row + 64, static_cast<std::uint32_t>(entry.data.size()));
        setU32(out, row + 68, static_cast<std::uint32_t>(stored.size()));
        // The offset counts from the start of the archive and is the current size, so it must be
        // taken before the data is appended.
        setU32(out, row + 72, static_cast<std::uint32_t>(out.size()));
        out[row + 76] = flags;
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}

// Symbols, paths and types go through xmlEscaped because they stand inside quoted attributes.
std::string writeAssetIndex(const std::vector<IndexAsset>& assets) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fassets>\n";
    for (const IndexAsset& asset : assets) {
        out += "  <asset symbol=\"";
        out += ZizuzTools::xmlEscaped(asset.symbol);
        out += "\">\n";
        for (const IndexCluster& cluster : asset.clusters) {
            out += "    <cluster path=\"";
            out += ZizuzTools::xmlEscaped(cluster.path);
            out += "\"";
            if (!cluster.type.empty()) {
                out += " type=\"";
                out += ZizuzTools::xmlEscaped(cluster.type);
                out += "\"";
            }
            out += "/>\n";
        }
        out += "  </asset>\n";
    }
    out += "</fassets>\n";
    return out;
}

Entry assetIndexEntry(const std::vector<IndexAsset>& assets, Method method) {
    const std::string text = writeAssetIndex(assets);
    return Entry{"asset_D3D11.xml", Bytes(text.begin(), text.end()), method};
}

bool damagePackage(Bytes& image, Damage damage, std::uint32_t entry) {
    // The count occupies bytes 4 to 7, so a shorter image has nothing to change.
    if (image.size() < 8) {
        return false;
    }
    const std::uint32_t count = getU32(image, 4);
    const std::size_t row = 8 + 80 * static_cast<std::size_t>(entry);
    // The row must lie below the count and also fit in the image, since the count may itself be
    // wrong in an image that was damaged before.
    const bool rowExists = entry < count && row + 80 <= image.size();
    switch (damage) {
        case Damage::Truncate:
            image.resize(image.size() / 2);
            return true;
        case Damage::FlipHashByte: {
            // A stored size of 5 is the least that holds the 4-byte hash and one byte of body.
            if (!rowExists || (image[row + 76] & 2) == 0 || getU32(image, row + 68) < 5) {
                return false;
            }
            // Skips the hash and inverts the first body byte, leaving the hash as it was computed
            // for the old data.
            image[getU32(image, row + 72) + 4] ^= 0xFF;
            return true;
        }
        case Damage::WrongUnpackedSize:
            if (!rowExists) {
                return false;
            }
            setU32(image, row + 64, getU32(image, row + 64) + 1);
            return true;
        case Damage::OffsetPastEnd:
            if (!rowExists) {
                return false;
            }
            // The offset itself stays two bytes before the end, and any stored size above 2 then
            // reaches past it. In an image of 1000 bytes the offset becomes 998.
            setU32(image, row + 72, static_cast<std::uint32_t>(image.size()) - 2);
            return true;
        case Damage::TablePastEnd:
            // One row more than the image could hold even without its header: 1000 bytes give 12 +
            // 1 = 13 rows, and 13 x 80 = 1040.
            setU32(image, 4, static_cast<std::uint32_t>(image.size() / 80 + 1));
            return true;
        case Damage::CountZero:
            setU32(image, 4, 0);
            return true;
        case Damage::CountOverflow:
            // 0x03333334 x 80 = 0x100000040: wraps to 64 in 32 bits.
            setU32(image, 4, 0x03333334u);
            return true;
    }
    return false;
}

// An unknown name returns false and leaves *damage unchanged.
bool parseDamage(const std::string& text, Damage* damage) {
    static const struct {
        const char* name;
        Damage damage;
    } kNames[] = {
        {"truncate", Damage::Truncate},         {"flip-hash", Damage::FlipHashByte},
        {"unpacked-size", Damage::WrongUnpackedSize}, {"offset-past-end", Damage::OffsetPastEnd},
        {"table-past-end", Damage::TablePastEnd}, {"count-zero", Damage::CountZero},
        {"count-overflow", Damage::CountOverflow},
    };
    for (const auto& entry : kNames) {
        if (text == entry.name) {
            *damage = entry.damage;
            return true;
        }
    }
    return false;
}

// Returns false if the file cannot be opened, which leaves bytes alone, or if a read fails, which
// may leave part of the file in it. An empty file is a success with no bytes.
bool readFileBytes(const std::string& path, Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end of the file and on an error, so the stream is asked which it
    // was before it is closed.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may reach the disk only at fclose, so its result counts too. It stands first
    // in the condition so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

}  // namespace PkgTool

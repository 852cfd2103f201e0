// Writer of ".pkg" packed archives and their asset index "asset_D3D11.xml",
// with the marker LZ encoder and the damaged forms the reader's tests use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PkgTool {

using Bytes = std::vector<std::uint8_t>;

// The 4 bytes the reader skips: our format tag.
inline constexpr char kFormatTag[4] = {'N', 'P', 'K', '1'};

// ZstdUnsized: a zstd frame that does not state its content size, as a
// streaming encoder writes it.
enum class Method { Stored, StoredWithHash, MarkerLz, MarkerLzWithHash, Lz4, Zstd, ZstdUnsized };

struct Entry {
    std::string name;  // file name without folders, at most 63 characters
    Bytes data;
    Method method = Method::Stored;
};

// Greedy marker LZ of data; the marker is the least frequent byte value
// unless one is given (0-255).
Bytes encodeMarkerLz(const Bytes& data, int marker = -1);
// The bytes stored at an entry's offset (stored hash first where the method has one).
Bytes packEntry(const Entry& entry, std::uint8_t* flagsOut);
// A whole archive: tag, count, table, data in entry order.
Bytes writePackage(const std::vector<Entry>& entries);

struct IndexCluster {
    std::string path;
    std::string type;  // empty: no type attribute
};
struct IndexAsset {
    std::string symbol;
    std::vector<IndexCluster> clusters;
};
// The index text: one fassets element with its asset and cluster elements.
std::string writeAssetIndex(const std::vector<IndexAsset>& assets);
// The index as the archive entry "asset_D3D11.xml".
Entry assetIndexEntry(const std::vector<IndexAsset>& assets, Method method = Method::Stored);

enum class Damage {
    Truncate,           // cut the image to half its size
    FlipHashByte,       // change the first data byte of a flag-2 entry
    WrongUnpackedSize,  // unpacked size one larger
    OffsetPastEnd,      // entry offset beyond the image
    TablePastEnd,       // count larger than the table the image holds
    CountZero,          // count 0
    CountOverflow,      // a count whose x 80 overflows 32 bits
};
// Damages image in place; entry selects the table row where one is involved.
// False when the damage does not apply (no such row, no flag-2 row).
bool damagePackage(Bytes& image, Damage damage, std::uint32_t entry = 0);
bool parseDamage(const std::string& text, Damage* damage);

bool readFileBytes(const std::string& path, Bytes& bytes);
bool writeFileBytes(const std::string& path, const Bytes& bytes);

}  // namespace PkgTool

// The .eff layout: one effect's texture and sub-effect tables and its node
// records, whose fields depend on the file's version and on each node's
// content flags.
#pragma once

#include <cstdint>

class KX3EffectData;

namespace EffectFile {

// Files of this size or more are not read.
constexpr std::uint32_t kMaxFileSize = 0x200000;
constexpr std::uint32_t kOldVersion = 4;
constexpr std::uint32_t kFirstVersion = 106;

// 4, or 106 and above as unsigned: 110 and 0xFFFFFFFF read like 109.
bool isSupportedVersion(std::uint32_t version);

// Fills data from the bytes of one file: stores the version, refuses an
// unsupported one and any count or length that runs past the bytes, each
// with its log line; the path is for the messages. What was read before a
// refusal stays in data for the caller to release.
bool readEffectImage(KX3EffectData& data, const std::uint8_t* bytes, std::uint32_t size, const char* path);

}  // namespace EffectFile

// The listing of an effect as the game's reader sees it: every field, key,
// layer, condition and block, or the reader's refusal.
#pragma once

#include <string>

class KX3EffectData;

namespace EffTool {

std::string listEffect(const KX3EffectData& data);
// Reads the file with the game's reader: the listing, or the reader's
// warning lines when it refuses the file.
std::string dumpFile(const char* path);

}  // namespace EffTool

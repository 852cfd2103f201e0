// The framework's name hash: the reflected CRC-32 table step over a name's
// bytes, its register seeded with the name's length and never complemented.
#pragma once

#include <cstdint>


// Asset, cluster, request and archive-entry names are compared by this hash.
// It folds no case: callers wanting case-blind names upper-case them first.
std::uint32_t nameHash(const void* bytes, std::uint32_t length);
// nameHash over a NUL-terminated text (0 for null).
std::uint32_t nameHashText(const char* text);

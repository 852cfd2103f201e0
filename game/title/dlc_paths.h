// Where the packages of an additional-content item are found.
#pragma once

#include <cstdint>

// Null for the base game (index -1); otherwise the package path pattern
// (one %s for the package name): the language's own pattern when a file of
// exactly that name exists, else the base folder's.
const char* getDlcAssetPathFormat(std::int32_t dlcIndex, std::uint32_t language);

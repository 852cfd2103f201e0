// Path helpers of the Linux file functions: separator mapping and the lookup
// that ignores letter case.
#pragma once

#include <cstddef>

namespace Platform {

constexpr std::size_t kPathBufferSize = 4096;

// Copies name with every '\' turned into '/'; false for null or too long names.
bool toSystemPath(const char* name, char* path, std::size_t size);
// Finds an existing path whose parts equal those of path without regard to
// ASCII letter case (an exact part wins; among several others the first in
// byte order). False when some part has no match.
bool findPathIgnoringCase(const char* path, char* found, std::size_t size);

}  // namespace Platform

// Splitting paths at their last folder separator ('/' or '\').
#pragma once

#include "engine/core/string_builder.h"

namespace Zizuz {

// The last '/' or '\' of the path, whichever is later; null when there is none
// or the path is null.
const char* findLastPathSeparator(const char* path);
// Stores the folder part (before the last separator, empty when there is none)
// in the builder and returns the file part; null for a null path.
const char* splitPathDirectory(PStringBuilder& directory, const char* path);

}  // namespace Zizuz

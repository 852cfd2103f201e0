// Path splitting at the last folder separator.
#include "engine/serialization/path_utilities.h"

#include <cstring>

namespace Zizuz {

// Cuts a path at whichever of '/' and '\' comes last, so mixed separators work; the file part is
// returned as a pointer into the caller's own string.
const char* findLastPathSeparator(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    if (slash == nullptr || backslash == nullptr) {
        return slash != nullptr ? slash : backslash;
    }
    return slash > backslash ? slash : backslash;
}

const char* splitPathDirectory(PStringBuilder& directory, const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // The builder's text is replaced, not extended.
    directory.m_length = 0;
    const char* separator = findLastPathSeparator(path);
    if (separator == nullptr) {
        directory.appendRange(path, path);
        return path;
    }
    // For "a/b\c.txt" the directory becomes "a/b" and the result points at "c.txt"; the separator
    // belongs to neither.
    directory.appendRange(path, separator);
    return separator + 1;
}

}  // namespace Zizuz

// Printing a cluster file for a person: its header, classes and members,
// instance lists, every loaded object's members by name, and its imports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ZizuzTools {

// 0 when the file loaded; otherwise the reader's failure code (printed with
// its message). The parts read before the failure are printed too.
int dumpCluster(const std::vector<std::uint8_t>& bytes, std::FILE* out);

}  // namespace ZizuzTools

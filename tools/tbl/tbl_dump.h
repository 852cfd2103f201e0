// A readable listing of a ".tbl" file: container, header, kind list and rows,
// by schema where the kind is known and as hex otherwise. Damage is shown
// with the line the table reader logs for it.
#pragma once

#include <string>

#include "tools/tbl/tbl_writer.h"

namespace TblTool {

// key null: the data key.
std::string dumpTable(const Bytes& file, const std::string* key = nullptr);

}  // namespace TblTool

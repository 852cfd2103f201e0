// Row layouts of the game's table kinds, in file order, for writing rows by
// field name and for the dump.
#include "tools/tbl/tbl_writer.h"

namespace TblTool {
namespace {

using T = FieldType;

std::vector<Schema> makeSchemas() {
    return {
        // Texts and names
        {"TextTableData", {{"id", T::I16}, {"text", T::String}}},
        {"NameTableData",
         {{"id", T::I16}, {"name", T::String}, {"model", T::String}, {"animationScript", T::String},
          {"clipSet", T::String}, {"fifthName", T::String}, {"talkName", T::String}, {"offsetX", T::F32},
          {"offsetY", T::F32}, {"offsetZ", T::F32}, {"valueA", T::I16}, {"valueB", T::I16}, {"smallValue", T::U8},
          {"presenceFlag", T::I16}}},
        {"NameChangeTableData",
         {{"id", T::I16}, {"name", T::String}, {"restricted", T::I16}, {"requiredFlag", T::I16},
          {"excludingFlag", T::I16}}},
        {"NameVis", {{"name", T::String}, {"value1", T::I32}, {"value2", T::I32}, {"value3", T::I32}}},
    };
}

}  // namespace

const std::vector<Schema>& allSchemas() {
    static const std::vector<Schema> schemas = makeSchemas();
    return schemas;
}

const Schema* findSchema(const std::string& kind) {
    for (const Schema& schema : allSchemas()) {
        if (kind == schema.kind) {
            return &schema;
        }
    }
    return nullptr;
}

}  // namespace TblTool

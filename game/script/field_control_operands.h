// The operands of a field control row as its handler read them: integers and
// floats in their own lists in operand order, strings cut at 191 bytes.
#pragma once

#include <cstdint>

class KX3App;
class KX3Script;
class ScriptFieldMap;
class ScriptThread;

namespace ScriptCommands {

struct FieldControlOperands {
    static constexpr std::uint32_t kMaxValues = 8;
    static constexpr std::uint32_t kMaxTexts = 4;
    std::int32_t v[kMaxValues] = {};
    float f[kMaxValues] = {};
    char s[kMaxTexts][192] = {};
};

// The rows that set and answer the field's and the characters' values, the
// placements and the riding and item queries; false when the row is not
// one of them. field may be null: the rows that need it then do nothing.
bool fieldValueRow(KX3Script& script, ScriptThread& thread, KX3App& app, ScriptFieldMap* field, std::uint8_t sub,
                   const FieldControlOperands& op);

// The rows of followers, riders and guides (35, 49 and 79 by their mode,
// 59); false when the row is not one of them.
bool fieldRiderRow(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, std::uint8_t sub,
                   std::uint8_t mode, const FieldControlOperands& op);

}  // namespace ScriptCommands

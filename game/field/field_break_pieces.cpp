// Break pieces and effects, and the line test of the field attacks: the field
// play's operations these contents call, empty until field play fills them.
#include "game/field/field_map.h"

void FieldMap::spawnBreakPieces(ObjectWork*, const char*) { noteStep("spawnBreakPieces"); }

void FieldMap::playBreakEffect(ObjectWork*) { noteStep("playBreakEffect"); }

void FieldMap::addBreakPiece(const Zizuz::Math::Vector3&, std::int32_t, float) { noteStep("addBreakPiece"); }

bool FieldMap::isLineClear(const Zizuz::Math::Vector3&, const Zizuz::Math::Vector3&, std::uint16_t) {
    noteStep("isLineClear");
    return true;
}

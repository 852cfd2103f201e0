// The generated floors' minimap pieces. Until the floor's own cell reveal
// keeps them, no piece is registered, none is revealed and no point counts
// as visited.
#include "game/modes/infinity/infinity.h"

void Infinity::registerMinimapPiece(const char* objectName, std::uint32_t modelIndex) {
    (void)objectName;
    (void)modelIndex;
}

bool Infinity::updateMinimapPieces(const float position[3]) {
    (void)position;
    return false;
}

bool Infinity::isPointInVisitedCell(const float position[3]) const {
    (void)position;
    return false;
}

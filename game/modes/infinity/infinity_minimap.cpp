// The generated floors' minimap pieces. Until the floor's own cell reveal
// keeps them, no piece is revealed here (the floor events register the
// pieces and answer which points lie in visited cells).
#include "game/modes/infinity/infinity.h"

bool Infinity::updateMinimapPieces(const float position[3]) {
    (void)position;
    return false;
}

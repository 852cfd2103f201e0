// The field as a game staged on it finds it: what the field shows and runs
// for the player's walk (popups, marks, the target marker and the
// characters' action effects, the action menu, the minimap and the HUD,
// the pending requests, the route walk, the followers, the riders and the
// field's three proximity effects) stopped or hidden before the game starts.
#pragma once

class FieldMap;

namespace MinigameField {

void enterMinigameMode(FieldMap& field);

}  // namespace MinigameField

// The field as a game staged on it finds it: what the field shows and runs
// for the player's walk (popups, marks, the target marker and the
// characters' action effects, the action menu, the minimap and the HUD,
// the pending requests, the route walk, the followers, the riders and the
// field's three proximity effects) stopped or hidden before the game starts.
// Each step is its own call; enterMinigameMode runs them all in order.
#pragma once

class FieldMap;

namespace MinigameField {

void enterMinigameMode(FieldMap& field);

// The field's held effects: the target marker at once, or the three
// proximity effects with their fade.
void stopHeldEffects(FieldMap& field, bool proximity);
// The action menu fades out over the time.
void hideActiveMenu(FieldMap& field, float time);
// The pending notices and their current ids.
void clearEventQueues(FieldMap& field);
// No talk or look target.
void clearInteractTargets(FieldMap& field);
// The party's followers stand idle where they are.
void idleFollowers(FieldMap& field);
// While riding, the riding sound goes to the value.
void fadeRideSound(FieldMap& field, float value);

}  // namespace MinigameField

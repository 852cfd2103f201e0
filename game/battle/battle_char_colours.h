// The colour a fighter shows each frame of the battle: its normal colour
// while turns and actions run, and while the player chooses targets the
// actor, the marked fighters and the targets lit (targets tinted by the side
// the action aims at, with a glow) and everyone else dimmed. The status
// window of the fighter is drawn lit with it.
#pragma once

class BattleCharWork;
class BattleProc;

void showFighterColour(BattleProc& battle, BattleCharWork& fighter, const BattleCharWork* actor);

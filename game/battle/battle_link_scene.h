// What the link cut-scenes share: the stage they open and close (the scene
// view, the field's scene function, the figures hidden and marked), the
// camera they set at once, the places the participants keep, and their
// effects, sounds and titles.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/battle/battle_char_list.h"

class BattleCharWork;
class BattleProc;

namespace LinkScene {

inline constexpr float kPi = 3.14159265f;
// Object flags of the scenes: a participant (32), hidden (64), kept from
// turning (128) and left out of the battle's pushes (512).
inline constexpr std::uint32_t kParticipant = 32;
inline constexpr std::uint32_t kHidden = 64;
inline constexpr std::uint32_t kNoTurn = 128;
inline constexpr std::uint32_t kNoPush = 512;
// The map objects a link scene hides: model option bit 0x8.
inline constexpr std::uint8_t kSceneHiddenObject = 0x8;

inline float radians(float degrees) { return degrees * kPi / 180.0f; }
inline float degrees(float radians) { return radians * 180.0f / kPi; }

// savedPos and savedFacing from where the character stands.
void keepPlace(BattleCharWork& c);
// Back to savedPos (no ground snap) and savedFacing.
void returnToPlace(BattleCharWork& c, bool applyNow);
// The colour block at white at once.
void resetColour(BattleCharWork& c);
// The stage of the burst and the rush: field camera flags 0x10 and 0x40,
// the view in mode 13 (marked as showing a scene for the burst), the scene
// colour white, the scene view entered, "AniBtlLinkRushStart" run on the
// field's scene script, the display bits off; the fighters the battle counts
// marked 32 and 512 (their followers too), those outside the scene hidden
// (the rush refreshes their savedFacing), the participants hidden too for the
// burst, and the map objects of option bit 0x8 hidden.
void openStage(BattleProc& battle, const BattleCharList& members, bool burst);
// The end of it: flags 512, 32 and 64 off the counted fighters (those in the
// dead task kept as they are for the burst), the map objects shown, the
// followers placed, the scene colour white, the scene view left,
// "AniBtlLinkRushEnd" run and the display bits back.
void closeStage(BattleProc& battle, bool burst);
// The burst's last camera: mode 13, field of view 40, flag 0x40 off, the
// look-at on the battle map's centre and the distance that frames every
// target (a vanished one at its stored place), at least 6.5, all at once.
void frameTargetsAfterScene(BattleProc& battle, const BattleCharWork& actor);
// The view's angles (degrees), look-at and distance and the field of view,
// each at once.
void setCamera(BattleProc& battle, const Zizuz::Math::Vector3& angles, const Zizuz::Math::Vector3& lookAt,
               float distance, float fovDegrees);
void setFov(float fovDegrees, float time);
void setCameraFlags(std::uint32_t bits);
void clearCameraFlags(std::uint32_t bits);
// An effect by id at the point turned about the vertical axis, and all of
// that id stopped.
void playEffect(std::uint32_t id, const Zizuz::Math::Vector3& at, float yaw);
void stopEffect(std::uint32_t id);
void playSound(std::uint16_t id);
// The fighter's link partner (the three-person pair first), or null.
BattleCharWork* linkPartner(const BattleCharWork& c);
// The flash of a link ability over the screen (2D effect 2014).
void playFlash();
// Flags 32 and 64 off every fighter the battle counts.
void clearSceneMarks(BattleProc& battle);
// The current action's name on the action title.
void showTitle(BattleProc& battle, const BattleCharWork& c);
// The current action's animation function, or null.
const char* actionFunction(const BattleCharWork& c);
// The rush's size of a figure: the largest of its model's extents times its
// scale, at least 1.2.
float rushSize(const BattleCharWork& c);

}  // namespace LinkScene

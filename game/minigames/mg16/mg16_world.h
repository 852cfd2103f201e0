// What the stage shooter reaches of the running application: the field map,
// its camera and effects, fades, sounds and scenario flags; each call is
// harmless without an application or a field.
#pragma once

#include <cstdint>

class FieldMap;
class KX3CameraMngr;
class ScriptScnThread;

namespace Mg16 {

FieldMap* currentField();
KX3CameraMngr* currentCamera();
bool flagIsSet(std::uint16_t flag);
void setFlag(std::uint16_t flag, bool on);
// The pad action was pressed in this frame.
bool actionPressed(std::uint32_t action);
// The letter's key is held on the keyboard now (A to Z).
bool letterKeyHeld(char letter);
// The fade channel neither rises nor falls.
bool fadeFinished(std::uint32_t channel);
void fadeIn(std::uint32_t channel, float time);
void fadeOut(std::uint32_t channel, float time);
void stopAllSoundEffects();
void playSound(std::uint16_t id);
void playSound(std::uint16_t id, float volume);
// Both pad motors for the time (nothing without an application).
void vibrate(float left, float right, float seconds);
// The party chatter stops.
void stopChatter();
// Ends what the thread runs (nothing without a thread or when idle).
void finishThread(ScriptScnThread* thread);
// The sub-step's length before the game-speed factors (0 without an application).
float rawFrameTime();

}  // namespace Mg16

// What the script commands ask of the world around them: the field map, its
// characters and character sets, the event control and the camera. Narrow
// interfaces with only the operations the commands here call; the field map,
// the characters, the camera and the event control implement them. Until
// they exist the program has none: getFieldMap() and getEventControl() are
// null and every command that needs them does nothing after its operands.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class CampMenu;
class CharWork;
class EffectPlayWork;
class EventControl;
class ButtonMenu;
class EventCalendar;
class ExtraMenuSet;
class FaceWindowSet;
class ListMenu;
class FreeWaitMarker;
class HelpMenu;
class HorseMenu;
class KX3CameraMngr;
class KX3EffectData;
class KX3Script;
class MsgLog;
class Mg08SelectMenu;
class ObjectBase;
class ObjectWork;
class NoteMenu;
class PartySelectMenu;
class PartySwitchObject;
class PopupMsgWindow;
class ScriptCommuEvent;
class ShopMenu;
struct StatusData;
class TextWindow;
class FieldMinimapSettings;
class MinimapWork;
class FieldNoticePlateBase;
class UIItem_ActiveNoticeLog;
class VardanPartyMenu;
class Window;
class ScriptThread;
class UIItem_RendaWindow;
class MapJump;
class MayaScene;
class UIItem_ActiveTodo;
namespace Zizuz {
class PWorldMatrix;
}

// A field character (or map object) as the script commands see it.
class ScriptCharacter {
public:
    virtual ~ScriptCharacter() = default;

    virtual std::uint16_t getId() const = 0;
    virtual std::uint32_t getFlags() const = 0;
    // Values that character-value kinds report (floats unscaled).
    virtual float getSize(std::uint32_t which) const = 0;           // 0 first, 1 second
    virtual std::uint16_t getValue16(std::uint32_t which) const = 0;  // 0 first, 1 second
    virtual void getPosition(float out[3]) const = 0;
    virtual std::uint8_t getKind() const = 0;
    virtual void getStateVector(std::uint32_t which, float out[4]) const = 0;
    virtual float getRotationY() const = 0;  // radians
    virtual std::uint16_t getAppearanceId() const = 0;
    virtual const char* getModelName() const = 0;

    // The ids 3020-3023 through the character's id map (0xFFFF: none).
    virtual std::uint16_t mapRelativeId(std::uint16_t id) const = 0;
    // The pairing of the partner command (0xFFFF: none).
    virtual std::uint16_t getPartnerId() const = 0;
    virtual ScriptCharacter* getCarriedObject() const = 0;

    virtual KX3Script* getAnimationScript() = 0;
    // Animation thread 0-3, or null.
    virtual ScriptThread* getAnimationThread(std::uint32_t n) = 0;

    // What ScriptScn::setCharaValue writes.
    virtual void setSize(std::uint32_t which, float value) = 0;
    virtual void setPositionAxis(std::uint32_t axis, float value) = 0;  // no ground snap, no matrix refresh
    virtual void setKind(std::uint8_t kind) = 0;
    virtual void setContactMargin(float margin) = 0;
    virtual void setRotation(float x, float y, float z) = 0;  // radians

    virtual void setDisplayName(const char* text) = 0;  // at most 47 characters
    virtual void clearPairs() = 0;
    virtual void addPair(std::uint32_t pair) = 0;
    virtual void startFreeHeadLook() = 0;
    virtual void lookAtNothing() = 0;

    // The counterpart of the flag setting: the side effects undone.
    virtual void activate() = 0;
    virtual void showAllMeshes() = 0;
    virtual void enableCollision() = 0;
    virtual void resetLook() = 0;
    virtual void clearFlags(std::uint32_t bits) = 0;
    virtual void clearFlags2(std::uint32_t bits) = 0;
    // The card game's talk: with enable, "<name>_CardGame" becomes the talk
    // function when a script has it; otherwise none.
    virtual void selectCardGameTalkFunction(bool enable) { (void)enable; }

    // The character commands.
    // The flag setting's side effects, then the bits ORed in (0x1 and 0x40
    // reach attached children).
    virtual void hideAllMeshes() = 0;
    virtual void disableCollision() = 0;
    virtual void deactivate() = 0;
    virtual void setFlags(std::uint32_t bits) = 0;
    virtual std::uint32_t getFlags2() const = 0;
    virtual void setFlags2(std::uint32_t bits) = 0;  // ORs
    // Turned to the heading, put at the position (dropped onto the ground
    // when snapping), the model matrix refreshed (nodes too unless flag
    // 0x20), one update with time 0 and the spring joints reset.
    virtual void placeForScript(const float position[3], float headingRadians, bool snap) = 0;
    virtual void refreshModelMatrix() = 0;
    // The characters attached to this one, each with its attachment kind
    // (1: a mount or rider).
    virtual std::uint32_t getAttachedCharaCount() const = 0;
    virtual ScriptCharacter* getAttachedChara(std::uint32_t n, std::uint8_t* kind) const = 0;
    virtual ScriptCharacter* getPartnerObject() const = 0;
    // The second name when it is not empty, else the first.
    virtual const char* getDisplayName() const = 0;
    virtual void setColorOver(const float rgba[4], float seconds, std::int32_t curve) = 0;
    virtual void setAddColorOver(const float rgb[3], float seconds, std::int32_t curve) = 0;
    // The model display offset eased to the value; mode -1 keeps the mode
    // (1: in the character's own rotated frame).
    virtual void easeDisplayOffset(const float to[3], float seconds, std::int32_t curve, std::int32_t mode) = 0;
    virtual void setMoveEasing(float moveEase, float turnEase, float slowdownDistance, float damping) = 0;
    // False when the model has no such node.
    virtual bool startNodeTransform(const char* node, const float position[3], const float rotationRadians[3],
                                    const float scale[3], float seconds, std::int32_t curve) = 0;
    // Channel -1: every channel; -1 and 0 also reach the attached objects.
    virtual void setAnimeChannelSpeed(float factor, std::int32_t channel) = 0;
    virtual void setStandSettings(std::uint8_t type, float point1, float point2) = 0;
    // Look settings while a scenario flag is set (0: always); false when
    // the character holds its sixteen.
    virtual bool addLookAtChara(std::uint16_t flag, std::uint16_t target) = 0;
    virtual bool addLookSetting(std::uint16_t flag, float p, float q, std::int32_t k) = 0;
    // Three decimal digits, hundreds first.
    virtual std::uint16_t getNameColorCode() const = 0;
    virtual void setNameColorCode(std::uint16_t code) = 0;
    // On a scripted move.
    virtual bool isMoving() const = 0;
    // The event commands.
    // Bits set in the character's flag word that the encounter step reads
    // (0x40000000 a wanted monster).
    virtual void setSecondFlags(std::uint32_t) {}
    // Animation threads 0-3 (4 or more: all of them), the one-shot clips,
    // the scripted move and the turns that the event commands wait on.
    virtual void stopThread(std::int32_t) {}
    virtual bool isThreadRunning(std::int32_t) { return false; }
    virtual bool isFunctionRunning(std::int32_t, const char*) { return false; }
    // True when the one-shot clip of the slot has at most time left.
    virtual bool isOneShotDone(float, std::uint32_t) { return true; }
    virtual bool isMoveRunning() { return false; }
    virtual void endMove() {}
    virtual void holdMove() {}
    virtual void continueMove() {}
    // While more than min(degrees, 179) remain or a turn target is set.
    virtual bool isTurning(float) { return false; }
    virtual void setTurnTargetId(std::uint16_t) {}
    // The horizontal facing (x, z of a unit vector) and the rotation in radians.
    virtual void getFacing(float out[2]) const {
        out[0] = 0.0f;
        out[1] = 1.0f;
    }
    virtual void getRotationAngles(float out[3]) const {
        out[0] = 0.0f;
        out[1] = getRotationY();
        out[2] = 0.0f;
    }
    // A turn to the rotation (radians) over time seconds: at once for 0;
    // flag 0x2 a plain timed turn; without flag 0x1 a turn of more than a
    // degree plays "AniTurn".
    virtual void turn(const float rotation[3], float, std::uint32_t) { setRotation(rotation[0], rotation[1], rotation[2]); }
    // The talk-restore word := the first flag word.
    virtual void keepTalkFlags() {}
    // "function:script", a function alone, "null" for no talk, or empty for
    // the name row's "TK_"/"tk_" pair.
    virtual void setTalkScript(const char*) {}
    // Map settings: a collision body on one of its nodes (kinds by name),
    // the see-through value, and the byte that set_map_param mode 3 sets.
    virtual void addSubCollision(const char*, const char*, const char*, const char*, const float[3]) {}
    virtual void removeSubCollision(const char*) {}
    virtual void setSeeThrough(float, float, std::int32_t) {}
    virtual bool isSeeThrough() { return false; }
    virtual void setMapParamByte(bool) {}

    // The creation and placement commands.
    // What create_chr leaves on a character it made: the kind, the size
    // factor, the status row (or null) with its fourth value, the monster
    // id (15 characters, empty for none).
    virtual void setCreationRecord(std::uint8_t, float, const StatusData*, float, const char*) {}
    // A field monster's home taken from where it stands, its behaviour
    // values, reach, reset flag and the single encounter pair.
    virtual void setupFieldMonster(const float[2], float, std::uint16_t, std::int32_t, std::int32_t) {}
    virtual void setReach(float) {}
    virtual float getVerticalScale() const { return 1.0f; }
    virtual std::uint32_t getMoveFlags() const { return 0; }
    virtual void dropToGround() {}
    virtual bool loadAnimationScript(const char*) { return false; }
    virtual bool callAnimationFunction(const char*) { return false; }
    virtual void returnHome() {}
    // The appearance id dressed by: the model and secondary model reloaded
    // from the worn costume; with refresh the motion and slots re-applied.
    virtual void setAppearance(std::uint16_t, bool) {}

    // The talk start commands.
    // The slot's copy of the stored flag word := the stored flag word.
    virtual void storeTalkSlotFlags(std::uint32_t) {}
    // The eye point (the head node's position 0.2 lower, else the position
    // raised by the height less 0.2) and the look point raised by lift.
    virtual void getEyePoint(float out[3]) const { getPosition(out); }
    virtual void getLookPoint(float, float out[3]) const { getPosition(out); }
    // Stopped for a talk: the clip phase sync, the speed and any turn.
    virtual void prepareForTalk() {}
    // A turn to the yaw (radians) at the rate in constant-rate mode.
    virtual void turnAtRate(float, float) {}
    // The animation-script function on thread n, at once.
    virtual bool playAniFunction(std::int32_t, const char*) { return false; }
    virtual std::int32_t getActionCode() const { return 0; }
    virtual void changeActionCode(std::int32_t) {}
    virtual void resetLookState() {}
    virtual void lookAtPointOver(const float[3], float) {}
    virtual void lookAtCharaOver(ScriptCharacter*, float) {}
    // Turned to the partner that speaks (direction: from the partner
    // toward this one), the facing and look kept in the talk slot.
    virtual void faceTalkPartner(ScriptCharacter*, const float[3], std::int32_t, float, std::uint32_t) {}

    // The movement commands.
    // A scripted move: speed 0 places at once (and turns to the end yaw in
    // degrees unless -1); kinds 1-4 walk, run, dash, fall.
    virtual void startMove(const float[3], float, std::uint8_t, std::uint32_t, float, float, std::uint8_t, float) {}
    virtual void getCenterPoint(float out[3]) const { getPosition(out); }
    virtual void getHomePosition(float out[3]) const { getPosition(out); }
    virtual void setHomePosition(const float[3]) {}
    // The path to follow: emptied with the position as its first point,
    // points added, or an arc built to a target.
    virtual void resetPath() {}
    virtual void addPathPoint(const float[3], const float[3], std::int32_t) {}
    virtual void buildCurve(const float[3], float, float) {}
    // The area the area moves choose their points in.
    virtual void setArea(std::int32_t, const float[6]) {}
    virtual void areaPoint(float, float out[3]) const { getPosition(out); }
    // The movement bound to a node of the own model (empty: released).
    virtual void setConstrainMove(const char*, std::int32_t, std::int32_t) {}

    // The look commands.
    virtual void lookAtObjectFor(ScriptCharacter*, float, bool) {}
    virtual void lookAtCameraFor(float) {}
    virtual void lookForwardFor(float) {}
    // One look update by the step (9999: the look lands at once).
    virtual void stepLook(float) {}
    // The look ratio eased to the value (at once for time 0).
    virtual void setLookRatio(float, float, std::int32_t) {}
    // The id of the looked-at character (0 unless looking at one), and
    // whether the look is at the camera.
    virtual std::uint16_t getLookTargetId() const { return 0; }
    virtual bool isLookingAtCameraMode() const { return false; }
    // Direction (x, y, z) and twist in radians over the time.
    virtual void lookAtDirectionFor(const float[4], float) {}
    // Spring joints, head-linked nodes and the kind-3 chains reset: the
    // head is where it looks in the same frame.
    virtual void resetLookJoints() {}
    // The five face parts E, e, M, B, H: null or empty unchanged, "enable",
    // "disable", "def" (the part's default) or a pattern played looped;
    // the defaults (the standard ones, overwritten by non-empty names);
    // an automatic pattern by its character; the face applied at once; the
    // automatic mouth of the talk ended.
    virtual void setFaceParts(const char* const[5]) {}
    virtual void setFaceDefaults(const char* const[5]) {}
    virtual void setAutoFacePart(char, char) {}
    virtual void applyFace() {}
    virtual void endAutoMouth() {}
    // A popup balloon (kind, height above, time scale, flags) opened, or
    // closed (255: whatever shows).
    virtual void openBalloon(std::uint8_t, float, float, std::uint16_t) {}
    virtual void closeBalloon(std::uint8_t) {}

    // The animation commands.
    // Clips bound by package and clip name, by the functions' clip uses
    // (names given) or by category; released by name, group (8: all) or
    // category; a clip table bound after every added clip is released.
    virtual void addClips(const char*, const char*, const char* const*, std::uint32_t, std::int32_t, std::uint32_t) {}
    virtual void removeClips(const char*, const char*, std::int32_t, std::uint32_t) {}
    virtual void bindClipTable(const char*) {}
    virtual void replayClips() {}
    // The model (from the worn costume without a name) and secondary model.
    virtual void changeModelTo(const char*, bool) {}
    virtual void changeSubModelTo(const char*) {}
    virtual void setClipTableName(const char*) {}
    virtual void clearAddedClipTable() {}
    virtual void addClipTableValue(std::int32_t) {}
    virtual void setClipTableMark(bool) {}
    virtual bool hasClip(const char*) const { return false; }
    // A clip on a slot: times start, end, third (negative: the clip's own).
    virtual bool playClip(const char*, float, bool, bool, const float[3], bool, bool, bool, std::uint32_t,
                          std::int32_t) {
        return false;
    }
    virtual void stopClip(std::uint32_t, float) {}
    virtual void endClipLoop(float) {}
    virtual void finishClips() {}
    // The clip-phase-sync mark, cleared when it was set.
    virtual bool takeClipPhaseSync() { return false; }
    // A slot's current time, clip start and end; a bound clip's start and end.
    virtual bool getSlotTimes(std::uint32_t, float*, float*, float*) const { return false; }
    virtual bool getClipRange(const char*, float*, float*) const { return false; }
    virtual bool isSlotPlaying(std::uint32_t) const { return false; }
    virtual bool isSlotReversed(std::uint32_t) const { return false; }
    virtual void setSlotWeight(std::uint32_t, float, float, std::int32_t) {}
    virtual void setClipHold(bool) {}
    // An animation-script function on thread 0-3, run at once.
    virtual bool playAniOn(std::uint32_t, const char*, bool, bool, float, float, std::int32_t) { return false; }
    virtual const char* getAniFunctionName(std::uint32_t) const { return ""; }
    // Run to completion on a thread of its own with the call value.
    virtual bool callAnimationFunctionWith(const char*, std::int32_t) { return false; }
    // The map change, battle and talk-end commands.
    // The turn back to the facing of before the talk (kinds 12 and 13 at
    // once), the head look restored and the talk partner forgotten.
    virtual void restoreAfterTalk(std::uint8_t, std::uint32_t) {}
    // The walk or run the talk held goes on.
    virtual void resumeMove() {}
    // The sound commands: the mouth moves with a voice; a footstep of one
    // of four variations on a ground kind (0xFFFF the ground underfoot).
    virtual void setTalking(bool) {}
    virtual void playFootstep(std::uint16_t, std::uint32_t) {}
    // The field control command: the partner that set_pairgear stores
    // (0xFFFF none).
    virtual std::uint16_t getGearPartner() const { return 0xFFFF; }
    virtual void setGearPartner(std::uint16_t) {}
    // The equipment, attachment, mesh and map-object commands: the object
    // the character is (its nodes, meshes, attachments and clips), and its
    // joint controllers of one name switched at once.
    virtual ObjectBase* asObject() { return nullptr; }
    virtual void setJointEnabled(const char*, bool) {}
    // The field control command: the script's value D, the clip-phase-sync
    // mark, the hold byte, the lean (mode 0) or its size (mode 1) in
    // radians, the talk value with the script its talk runs in, and the
    // ground found one step ahead (or behind) kept as the one underfoot.
    virtual void setScriptValue(float) {}
    virtual void markClipPhaseSync() {}
    virtual void setHoldByte(bool) {}
    virtual float getLeanValue(std::uint8_t) const { return 0.0f; }
    virtual void setTalkValue(std::uint16_t, KX3Script*) {}
    virtual void probeGround(bool) {}
    // The one-shot flag H the field keeps on a character, and the fourth
    // component of its colour offset (x, y, z are the object's).
    virtual bool getFlagH() const { return false; }
    virtual void setColorOffsetW(float) {}
};

// A field guide as field control row 59 gives it: the guide's id is b.
struct FieldGuideValues {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint8_t c = 0;
    std::uint32_t d = 0;
    float e = 0.0f;
};

// The riding voices of the field: the riders of the ride now (the rider,
// the second and the third; -1 none) and the voice ids V1-V3 a ride's start
// copies from them and its end reads.
struct RidingVoices {
    std::int32_t riders[3] = {-1, -1, -1};
    std::int16_t voice[3] = {-1, -1, -1};
};

// set_map_param's operands as read: the field applies them by its mode.
struct MapParam {
    std::uint16_t mode = 0;
    float values[8] = {};
    std::uint8_t bytes[2] = {};
    std::int16_t time = 0;
    std::uint32_t bits = 0;
    char name[192] = {};
    ScriptCharacter* character = nullptr;
};

// What set_wanted_monster registers besides the monster: its contact
// radius (a), three further values, the player's point and heading there.
struct WantedMonster {
    float a = 0.0f;
    float b = 0.0f;
    std::uint16_t c = 0;
    std::uint16_t d = 0;
    float point[3] = {};
    float heading = 0.0f;  // radians
};

// A character set of a menu or the field's alternative set.
class ScriptCharacterSet {
public:
    virtual ~ScriptCharacterSet() = default;
    virtual ScriptCharacter* find(std::uint16_t id) = 0;
    // The partner id of the acting character within the set (0xFFFF: none).
    virtual std::uint16_t partnerOf(std::uint16_t actingId) = 0;
    // The character commands: the display lets the figure go (0xFFFF: all).
    virtual void releaseChara(std::uint16_t id) = 0;
    // create_chr of a menu character: the set provides the id's figure.
    virtual void provideChara(std::uint16_t, std::int32_t) {}
};

// The field camera as the camera reset routine drives it.
class ScriptCamera {
public:
    virtual ~ScriptCamera() = default;
    virtual void blendToBase(float seconds, std::int32_t easing) = 0;
    virtual void requestSnap() = 0;
    virtual void stopKeyAnimation() = 0;
    virtual void clearStateBits(std::uint32_t bits) = 0;
    virtual std::uint32_t getSecondFlags() const = 0;
    virtual void clearSecondFlags(std::uint32_t bits) = 0;
    virtual void stopShake() = 0;
    virtual float getYaw() const = 0;
    virtual void reset() = 0;
    virtual void restoreBase() = 0;
    virtual float getBasePitch() const = 0;
    virtual void setAngles(float pitch, float yaw, float seconds, std::int32_t easing) = 0;
    virtual void applyAngles() = 0;
    virtual void setFovFromBase() = 0;
    virtual void setDistanceFromBase() = 0;
    virtual void setTargetOffsetFromBase() = 0;
    virtual void setBaseHeightFromBase() = 0;
    virtual void getFollowOffset(float out[3]) const = 0;
    virtual void setTargetPosition(const float position[3]) = 0;
    virtual void setFollowSpeedFactor(float factor) = 0;
    virtual void clearFollowDelay() = 0;
    // The map change, battle and talk-end commands: the flag bits of the
    // current parameter set and the blend's progress.
    virtual void clearCurrentSetFlags(std::uint32_t) {}
    virtual void zeroBlendProgress() {}
};

// A picture-slot command as the script decoded it: the sub-command, the
// character id (the character's own when it resolved) and the second one of
// the copy, the numbers in operand order (32-bit words as they stand and as
// floats), the time in seconds, the curve and the string operand.
struct ScriptCloneCommand {
    std::uint8_t sub = 0;
    std::int32_t id = -1;
    std::int32_t other = -1;
    std::uint32_t words[16] = {};
    float values[16] = {};
    float time = 0.0f;
    std::int32_t curve = 0;
    const char* text = "";
};

// The field map as the script commands see it.
class ScriptFieldMap {
public:
    virtual ~ScriptFieldMap() = default;

    // flags 1: field characters; 4: also match a character's second id.
    virtual ScriptCharacter* findChara(std::uint16_t id, std::uint32_t flags) = 0;
    virtual ScriptCharacter* getPlayerChara() = 0;
    // Every field character, for the commands that walk them all.
    virtual std::uint32_t getCharacterCount() = 0;
    virtual ScriptCharacter* getCharacter(std::uint32_t index) = 0;

    // The loaded script of a kind id (2 the map's own), or null.
    virtual KX3Script* getScript(std::int32_t kindId) = 0;
    // Scene thread 0-9, or null.
    virtual ScriptThread* getSceneThread(std::uint32_t n) = 0;

    // Character-clone mode and the clone slots' replacement (0xFFFF: none).
    virtual bool isCloneModeOn() = 0;
    virtual std::uint16_t getCloneReplacement(std::uint16_t id) = 0;
    // The open camp or shop menu's character set, and the alternative set.
    virtual ScriptCharacterSet* getMenuCharacterSet() = 0;
    virtual ScriptCharacterSet* getAlternativeCharacterSet() = 0;
    // Role slots 0-3 (0xF015, 0xF019-0xF01B) and the two role-id fields.
    virtual ScriptCharacter* getRoleSlot(std::uint32_t n) = 0;
    virtual std::uint16_t getRoleId(std::uint32_t n) = 0;
    // Riding and team groups: kind 0 or 1, leader (member -1) or member n.
    virtual ScriptCharacter* getGroupMember(std::uint32_t kind, std::int32_t member) = 0;
    virtual ScriptCharacter* getGroupPair(std::uint32_t kind, std::uint32_t pair, std::uint32_t member) = 0;
    virtual bool isCharacterViewerOpen() = 0;

    // Party and followers.
    virtual void setNameText(const char* text) = 0;  // at most 47 characters
    virtual void setPairListSetting(std::int32_t value) = 0;
    virtual void resetFollowers() = 0;
    virtual void refreshFollowers() = 0;
    virtual void releaseRiders() = 0;
    virtual void resetPlayer(bool firstFlag) = 0;
    virtual void setPlayerChr(std::uint16_t id) = 0;
    virtual std::uint16_t getLeaderId() = 0;
    virtual void placeFormation(std::uint16_t id) = 0;
    virtual void rebuildFollowers() = 0;
    virtual void takeLeaderAsPlayer() = 0;

    // Events.
    virtual void eventOperation(std::uint32_t kind) = 0;
    virtual bool isEventBusy(std::int32_t eventId) = 0;
    virtual bool isListMenuOpen() = 0;
    virtual bool isMessageWindowOpen() = 0;
    // Starts the current event on the thread; false when the event's map
    // differs and the field jumps there instead.
    virtual bool startCurrentEvent(ScriptThread* thread) = 0;
    virtual std::int32_t getCurrentEventId() = 0;
    virtual void setCurrentEvent(std::int32_t eventId) = 0;
    virtual bool hasEventRow(std::int32_t eventId, const char* functionName) = 0;
    // Values A, B, C of an event row (0 without the row).
    virtual std::int32_t getEventRowValue(std::int32_t eventId, const char* functionName, std::uint32_t which) = 0;
    virtual bool isEventOnOtherMap(std::int32_t eventId) = 0;
    virtual void setEventSubState(std::int32_t value) = 0;

    virtual ScriptCamera* getCamera() = 0;

    // The field commands.
    // The item the last quest reward handed out.
    virtual void setLastQuestRewardItem(std::uint16_t item) = 0;
    // The map character released and unlinked from the field.
    virtual void releaseCharacter(std::uint16_t id) = 0;
    // The map objects: their colours over time, the colour factor that
    // scales them all, and a clip on slot 0 of each whose name begins with
    // the prefix.
    virtual void setMapObjectsColor(const float rgba[4], float seconds, std::int32_t curve) = 0;
    virtual void setMapObjectColorFactor(const float rgba[4], float seconds, std::int32_t curve) = 0;
    virtual void playMapObjectClip(const char* namePrefix, const char* clip) = 0;
    // Flag bits ORed in or cleared; "DefaultEntry" names the first box
    // when none has that name. False when no box has the name.
    virtual bool changeEntryBoxFlags(const char* name, std::uint16_t bits, bool set) = 0;
    // Op 0 ORs the bits in, 1 clears them, 2 sets the camera alignment, 3
    // the radius; false when no look point has the name.
    virtual bool changeLookPoint(const char* name, std::uint8_t op, std::uint16_t bits, float value) = 0;
    // A map's place id instead of its table's; 0 removes the override.
    virtual void setPlaceOverride(const char* mapName, std::uint32_t placeId) = 0;
    // The player control: enabled, the combo window (open while the running
    // attack takes a follow-up), the input lock (the longer of it and the
    // current one) and the attack combo index.
    virtual void setPlayerControlEnabled(bool on) = 0;
    virtual void setComboWindow(bool open) = 0;
    virtual void lockPlayerInput(float seconds) = 0;
    virtual void setAttackComboIndex(std::uint8_t index) = 0;
    // The story-route screen (it refuses in its own states) and whether it
    // shows; the script save menu in a mode and whether it is open.
    virtual void openRouteSelect(bool flag) = 0;
    virtual bool isRouteSelectActive() = 0;
    virtual void openScriptSaveMenu(std::int32_t mode) = 0;
    virtual bool isScriptSaveMenuOpen() = 0;
    // The button-mashing window in the field's slot: made (null when it
    // cannot be), the one there, and closed.
    virtual UIItem_RendaWindow* openMashWindow() = 0;
    virtual UIItem_RendaWindow* getMashWindow() = 0;
    virtual void closeMashWindow() = 0;

    // The event commands.
    // Appends the monster to the wanted-monster list unless it is there.
    virtual void addWantedMonster(ScriptCharacter*, const WantedMonster&) {}
    // The event skip, the field's look point angle (degrees) and the
    // camera's eye, target and view direction.
    virtual EventControl* getSkipControl() { return nullptr; }
    virtual float getLookPointAngle() { return 0.0f; }
    virtual void getCameraVectors(float eye[3], float target[3], float view[3]) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            eye[n] = target[n] = view[n] = 0.0f;
        }
        view[2] = 1.0f;
    }
    // A map object by name, for the clip wait: false without one.
    virtual bool isMapObjectClipRunning(const char*, bool* exists) {
        *exists = false;
        return false;
    }
    // The map settings of set_map_param; the value of the query modes.
    virtual std::int32_t applyMapParam(const MapParam&) { return 0; }
    virtual bool createCollisionObject(const char*, const char*, const char*, const char*, const float[3]) {
        return false;
    }
    virtual void setFastForwardMode(std::int32_t) {}
    virtual bool isModelWidgetBusy() { return false; }
    // VR view mode and the first-person camera.
    virtual bool setVrMode(bool) { return false; }
    virtual bool isVrSwitchPending() { return false; }
    virtual bool isVrMode() { return false; }
    virtual void setVrFadeLimit(float) {}
    // Angles in degrees: yaw, pitch and the four limits c, d, e, f.
    virtual void setFirstPersonView(ScriptCharacter*, const float[6]) {}
    virtual void clearFirstPersonView() {}
    virtual void resetCameraBy(const float[3]) {}

    // The message waits, popups and menus.
    // The six speech bubbles, the message window, the backlog and the free
    // wait marker (null without a field).
    virtual PopupMsgWindow* getPopupWindowAt(std::uint32_t) { return nullptr; }
    virtual TextWindow* getMessageWindow() { return nullptr; }
    virtual MsgLog* getBacklog() { return nullptr; }
    virtual FreeWaitMarker* getWaitMarker() { return nullptr; }
    // The field character behind a script character, which the windows take
    // as their speaker (null for other kinds).
    virtual CharWork* asSpeaker(ScriptCharacter*) { return nullptr; }
    // Bit 0x10000000 of every field character's flag word cleared.
    virtual void clearCharaFlag28() {}
    // The bubble takes the field placement; a monitor that shows the
    // character takes the bubble (false: none does); the character is one
    // of the clones.
    virtual bool checkPopupPlacement(ScriptCharacter*) { return false; }
    virtual bool bindPopupToMonitor(ScriptCharacter*, PopupMsgWindow*) { return false; }
    virtual bool isCharaClone(ScriptCharacter*) { return false; }
    // The field's event kind value (0xFFFF none) and the function the event
    // thread runs (null when no event script runs).
    virtual std::uint16_t getEventKindValue() { return 0xFFFF; }
    virtual const char* getEventFunctionName() { return nullptr; }
    virtual ShopMenu* getShopMenu() { return nullptr; }
    virtual ExtraMenuSet* getExtraMenus() { return nullptr; }
    virtual VardanPartyMenu* getVardanPartyMenu() { return nullptr; }
    virtual PartySelectMenu* getPartySelectMenu() { return nullptr; }
    virtual PartySwitchObject* getPartySwitchObject() { return nullptr; }
    // The player setting applied: the stored character made the player and
    // put back where it stood.
    virtual void applyPlayerSetting(const PartySwitchObject&) {}
    // The creation and placement commands.
    // A new character of the map's list (rotation in radians), or null.
    virtual ScriptCharacter* createChara(const char*, const char*, std::uint16_t, const float[3], const float[3], float,
                                         float, float) {
        return nullptr;
    }
    virtual void updateAttachedEquip(ScriptCharacter*) {}
    // Every active field monster put to rest (bit 2 of the second word,
    // flags 0x60), each logged.
    virtual void disableMonsters() {}
    // The stage table of the townspeople: one placed by the current stage,
    // the flags, the creation size, and the plain townspeople released
    // with the table reset.
    virtual void placeStageChara(std::uint16_t, std::uint8_t, const std::uint8_t[50]) {}
    virtual void setStageFlags(std::uint32_t, const std::uint16_t*) {}
    virtual void setStageSize(float, float, float) {}
    virtual void releaseStageCharas() {}

    // The talk start commands.
    virtual void addToTalkSlot(std::uint32_t, std::uint16_t) {}
    // Whether one of the field's face windows shows the character.
    virtual bool hasFaceWindow(ScriptCharacter*) { return false; }
    // The map's own depth-of-field value 3.
    virtual void setMapDofValue(float) {}
    virtual void setTalkPartnerId(std::uint16_t) {}
    // The current event id and its copy.
    virtual void setTalkEvent(std::uint16_t) {}
    // The field's share of a talk's preparation: marks, effects, menus, the
    // screen effect (at once for mode 0) and the player's automatic walk.
    virtual void prepareTalkField(bool) {}
    virtual void hideFieldHudNow() {}
    // The riders wait, turn back and go quiet.
    virtual void settleRiders() {}
    // The event row's mark value; false without the row.
    virtual bool getEventMark(std::int32_t, std::int32_t*) { return false; }
    // The position of the object at the talk object index; false without one.
    virtual bool getTalkObjectPosition(float[3]) { return false; }
    // Screen pixels and depth of a world point.
    virtual void worldToScreen(const float point[3], float out[3]) {
        out[0] = point[0];
        out[1] = point[1];
        out[2] = point[2];
    }
    // The point at the distance from the target along yaw and pitch (radians).
    // The animation commands: a start time the field keeps for a clip of a
    // character; a clip on slot 0 of the map object of that name.
    virtual bool getClipStartTime(const char*, ScriptCharacter*, float*) { return false; }
    virtual void playMapObjectClipNamed(const char*, const char*, float, bool) {}
    // The movement commands: the current interaction object's place, yaw
    // and kind; a point dropped onto the ground (from 1.5 above); a map
    // object's position.
    virtual bool getInteractionObject(float[3], float*, std::int32_t*) { return false; }
    virtual void dropToGround(float[3], ScriptCharacter*) {}
    virtual bool getMapObjectPosition(const char*, float[3]) { return false; }
    virtual void calcEyePosition(const float target[3], float, float, float, float out[3]) {
        out[0] = target[0];
        out[1] = target[1];
        out[2] = target[2];
    }
    // The map change, battle and talk-end commands.
    // The current map again through the current entry (the player's
    // placement kept unless the field keeps its position).
    virtual void requestReload() {}
    // The current look point's second name; null without a current one.
    virtual const char* getCurrentLookPointName2() { return nullptr; }
    // An entry box's next map and entry; false without the box.
    virtual bool getEntryBoxTarget(const char*, const char**, const char**) { return false; }
    // Whether the player stands strictly inside the entry box; false
    // without box or player, or for a disabled one when activeOnly.
    virtual bool isPlayerInEntryBox(const char*, bool) { return false; }
    // Encounter slot 1-4 filled from a battle set, the extra-encounters
    // flag, the scripted battle request and the fixed party that replaces
    // the request's party lists.
    virtual void setBattle(std::uint32_t, std::int32_t, std::int32_t) {}
    virtual void raiseExtraEncounters() {}
    virtual void requestBattle(std::int32_t, std::int32_t, std::int32_t) {}
    virtual void setFixedBattleParty(const std::uint16_t*, std::uint32_t) {}
    // The talk scenes: two slots, each a talk mode (-1 empty) with its
    // characters; the field's talk mode and partner.
    virtual std::int16_t getTalkSlotMode(std::uint32_t) { return -1; }
    virtual void setTalkSlotMode(std::uint32_t, std::int16_t) {}
    virtual bool isInTalkSlot(std::uint32_t, std::uint16_t) { return false; }
    virtual void clearTalkSlot(std::uint32_t) {}
    virtual std::int16_t getTalkMode() { return -1; }
    virtual void setTalkMode(std::int16_t) {}
    virtual std::uint16_t getTalkPartnerId() { return 0xFFFF; }
    // The high-speed indicator's counter zeroed, its threshold 1.0.
    virtual void resetHighSpeedIndicator() {}
    // The minimap and the field HUD (all parts) shown over the time.
    virtual void showFieldHud(float) {}
    virtual void setTalkCameraFlag(bool) {}
    // The field's share of a talk's end: speaker name, face window,
    // borrowed objects, partner, talk mode and event, rider volume, player
    // controller, event music and talk counter.
    virtual void finishTalk() {}
    // The sound commands: the riding voices, with the riders of now; null
    // without a field.
    virtual RidingVoices* getRidingVoices() { return nullptr; }
    // The music command: the event music (id 1 none), the map's choice of
    // music played, the replacement pairs ((1, 1) frees all) and the
    // override id (1 none).
    virtual void setEventMusic(std::uint16_t, float, float, std::uint8_t) {}
    virtual void playMapBgm() {}
    virtual void setBgmReplacement(std::uint16_t, std::uint16_t) {}
    virtual void setOverrideMusic(std::uint16_t) {}
    // The field control command.
    // A map object made a treasure box (an odd flag refused with its
    // message; the entry is listed either way).
    virtual void setTreasureBox(const char*, const char*, std::uint16_t, std::int32_t) {}
    // The open step of the current look point's box (its result), and its
    // "close" clip.
    virtual std::int32_t openTreasureAtLookPoint(bool) { return 0; }
    virtual void closeTreasureAtLookPoint() {}
    // A breakable map object with its look point; the six values a-f.
    virtual void setBreakObject(const char*, const char*, const std::int32_t*) {}
    // The map object's 16-bit state value; false without the object.
    virtual bool getMapObjectState(const char*, std::int32_t*) { return false; }
    virtual void addObjectLookPoint(const char*, const char*) {}
    // The player back where the field last saved it.
    virtual void restorePlayerPlacement() {}
    // Walk, run or dash (kind 0-2) speed and rate; negative: the default.
    virtual void setMoveTuning(std::uint32_t, float, float) {}
    // The mount or a rider of the ride now, or the escorted passenger.
    virtual bool isRiding(std::uint16_t) { return false; }
    // The object flags of every map object whose name starts with the
    // prefix (all for ""), set or cleared.
    virtual void changeMapObjectFlags(const char*, std::uint32_t, bool) {}
    // The position of the map object of that name nearest to the player.
    virtual bool findNearestMapObject(const char*, float[3]) { return false; }
    // A saved character flag set; false beyond the saved sets.
    virtual bool getSavedFlagSet(std::uint32_t, std::uint32_t*) { return false; }
    // The two scenario flags an event's row sets as the event and its end
    // part finish (0 for none); false when the table has no such row.
    virtual bool getEventEndFlags(std::int16_t, std::uint16_t[2]) { return false; }
    // The values the field control command reads and writes for the field
    // (flags A, B, byte F, values C, G, I, J); the 16-bit value of a named
    // look point, the second flag of a named map object, the game-state test
    // of bit 28, the mount ridden now (0 none, 1 horse, 2 bike) and the mounts
    // near the player put to rest before it is placed again.
    struct ScriptValues {
        bool flagA = false;
        bool flagB = false;
        std::uint8_t byteF = 0;
        float valueC = 0.0f;
        float valueG = 0.0f;
        float valueI = 0.0f;
        float valueJ = 0.0f;
    };
    ScriptValues m_scriptValues;
    virtual bool setLookPointValue(const char*, std::uint16_t) { return false; }
    virtual bool setMapObjectSecondFlag(const char*, std::uint16_t) { return false; }
    virtual bool testGameFlag28() { return false; }
    virtual std::int32_t getMountKind() { return 0; }
    virtual void clearMountsNearPlayer() {}
    // A bike's paint item (the riding menu keeps it on the bike).
    virtual void setBikePaint(ScriptCharacter*, std::uint16_t) {}
    // Event riding: a rider seated on a mount at a seat (0-3) with a pose
    // (false when refused), a rider taken off its mount, every rider off.
    virtual bool seatEventRider(ScriptCharacter*, ScriptCharacter*, std::int32_t, std::uint32_t) { return false; }
    virtual void unseatEventRider(ScriptCharacter*) {}
    virtual void unseatEventRiders() {}
    // The field's companion: shown and placed just behind the player.
    virtual void makeCompanion(ScriptCharacter*) {}
    // The rider seats 0-2 as followers: a character (null: the one seated
    // there) made the seat's follower with the flags and a radius (negative:
    // its own), one made from a model id (radius, height, kind, stand type,
    // seat options), a seat emptied, whether a character holds a seat, and
    // every follower placed around the player.
    virtual void setFollowerSeat(std::uint32_t, ScriptCharacter*, std::uint32_t, float) {}
    virtual void createFollower(std::uint32_t, std::uint16_t, float, float, std::uint8_t, std::uint8_t,
                                std::uint16_t) {}
    virtual void removeFollower(std::uint32_t) {}
    virtual bool isFollower(ScriptCharacter*) { return false; }
    virtual void placeFollowers() {}
    // Event riding: the party seated on the event bikes or horses (the
    // seating stored back when asked), and the riders of a mount playing a
    // motion kind (0 wait, 1 walk, 2 run, 3 dash, 4 back) over the blend.
    virtual void attachRidersAuto(bool, bool) {}
    virtual void playRidersMotion(ScriptCharacter*, std::int32_t, float) {}
    // The guides a character leads (false when the list is full), one
    // removed by its id b; the counter window on a scenario work with its
    // caption (31 characters), and closed.
    virtual bool addFieldGuide(ScriptCharacter*, const FieldGuideValues&) { return false; }
    virtual void removeFieldGuide(ScriptCharacter*, std::uint16_t) {}
    virtual void openCounterWindow(std::uint32_t, const char*) {}
    virtual void closeCounterWindow() {}
    // Texture swaps: a game material's textures (up to three, 25
    // characters each, null not given) on the map object of the name, or on
    // the character when the name is null; a character's swaps forgotten.
    virtual void swapTextures(const char*, ScriptCharacter*, std::int32_t, const char* const[3]) {}
    virtual void resetTextureSwaps(ScriptCharacter*) {}
    // The camera command: the field's camera manager (null without one),
    // the current look point's position and yaw, a map object's, the
    // map's clip distances, the talk-camera flag and the restored mark.
    virtual KX3CameraMngr* getCameraManager() { return nullptr; }
    virtual bool getCurrentLookPoint(float[3], float*) { return false; }
    virtual bool getMapObjectPlacement(const char*, float[3], float*) { return false; }
    virtual float getMapClip(bool far) { return far ? 1000.0f : 0.4f; }
    virtual bool getTalkCameraFlag() { return false; }
    virtual void setCameraRestored() {}
    // The field registry commands: a script look point (a coordinate at or
    // above 999999 not given), the look point of a character removed, a
    // random-phase group's member (null: any character), the flag bits of
    // every group box of a name, a minimap marker row (kinds 0-5 add, 10
    // removes a character's followers, 11 all, 255 rebuilds from the table)
    // and a fall-return point (angle in radians, 1000: keep the facing).
    virtual void addLookPoint(const char*, std::uint8_t, std::uint16_t, float, const float[3], const float[3],
                              std::uint16_t) {}
    virtual void removeLookPointOf(std::uint16_t) {}
    virtual void addRandomPhaseMember(const char*, ScriptCharacter*, float, float) {}
    virtual void removeRandomPhaseMember(const char*, ScriptCharacter*) {}
    virtual void changeGroupBoxFlags(const char*, std::uint16_t, bool) {}
    virtual void mapMarker(std::uint8_t, std::uint16_t, std::uint16_t, const std::uint16_t[3], std::uint16_t,
                           const float[3], const char*) {}
    virtual void addFallReturnPoint(float, float, float) {}
    // The light, fog and filter commands: the fog over a time (range near,
    // far), the map's own fog back, the ambient colour, light colour and
    // direction and the default light's angles (kinds 4-8 of map_light,
    // negative a, b, c: the map's own), the character light's angles (mode
    // 6) or the current colour set's (mode 7) with the direction to publish
    // (false: nothing to publish), and the colour-filter marks of a map
    // object or character (action 0-2).
    virtual void setFog(const float[2], const float[4], const float[3], float) {}
    virtual void restoreMapFog(float) {}
    virtual void changeMapLight(std::uint16_t, const float[3], std::int16_t) {}
    virtual bool changeCharaLight(std::uint8_t, const float[3], float[3]) { return false; }
    virtual void markColorFilter(const char*, ScriptCharacter*, std::uint8_t) {}
    // The ride command: a mount for the rider id (a thread's character id;
    // not a mount: the party's own) that may skip the fade, false when it
    // cannot start; a dismount (finish: completed at once, the camera
    // restored); the mount state (0 none, 2 mounted) and the dismount's busy
    // byte; and the player steps of modes 2-5, 7, 11 and 14-18.
    virtual bool mountForScript(std::uint16_t, bool) { return false; }
    virtual void dismountForScript(bool, bool) {}
    virtual std::int32_t getMountState() { return 0; }
    virtual bool isDismountBusy() { return false; }
    virtual void rideStep(std::uint8_t) {}
    // The character viewer: made when there is none and started; whether one
    // runs (made and not finished); true when there is none or it has
    // finished, a finished one then let go.
    virtual void startCharaViewer() {}
    virtual bool isCharaViewerRunning() { return false; }
    virtual bool finishCharaViewer() { return true; }
    // The chatter command's proximity trigger on a character (none added
    // when it has one) or on the map object of the name: the radius, the
    // two scenario flags that hold it off, the system-script function it
    // runs (31 characters) and the height difference it allows.
    virtual void addProximityTrigger(ScriptCharacter*, const char*, float, const std::uint16_t[2], const char*, float) {}
    // The effect command: a character as the effect manager's object, its
    // play slot (0-25) and effect data slot (32-63), a model node's world
    // position (false without the node), its effects stopped, the data
    // dropped by every field character, and the map-placed effects of a
    // name (null: all) stopped at once.
    virtual ObjectBase* getCharaObject(ScriptCharacter*) { return nullptr; }
    virtual EffectPlayWork** getCharaEffectSlot(ScriptCharacter*, std::int32_t) { return nullptr; }
    virtual KX3EffectData** getCharaEffectData(ScriptCharacter*, std::int32_t) { return nullptr; }
    virtual bool getCharaNodePosition(ScriptCharacter*, const char*, float[3]) { return false; }
    virtual void stopCharaEffects(ScriptCharacter*) {}
    virtual void dropEffectData(const KX3EffectData*) {}
    virtual void stopMapEffects(const char*) {}
    // The map-placed effect of the name (any case) played again at its
    // placed position, rotation and scale.
    virtual void replayMapEffect(const char*) {}
    // A work the effect command started joins the field: its hit sphere
    // tests the field's monsters, objects and walls each frame.
    virtual void adoptScriptEffect(EffectPlayWork*) {}
    // The mark position of the look point of the name; false without one.
    virtual bool getLookPointPosition(const char*, float[3]) { return false; }
    // The camera's current target point and its (pitch, yaw, roll) in radians.
    virtual bool getCameraTargetAndAngles(float[3], float[3]) { return false; }
    // The world matrix of a node of an animated scene's model; the scenes
    // drive no model of their own yet, so none is found.
    virtual const Zizuz::PWorldMatrix* findMayaSceneNode(std::uint32_t, const char*) { return nullptr; }
    // The aim the next play_effect on a character and play slot takes
    // (effect command 23); any play_effect clears it.
    struct EffectAim {
        bool armed = false;
        std::uint16_t chrId = 0xFFFF;
        std::uint8_t slot = 0;
        float length = 0.0f;
    };
    EffectAim m_effectAim;
    // The place of the field's event effect (field control 23); null when
    // the field keeps none.
    // The field's script effect: the preloaded effect of an application
    // extra slot (64-183) played following the camera's target, and its
    // stop at once.
    virtual void playScriptEffect(std::int32_t) {}
    virtual void stopScriptEffect() {}
    // The object the player's field attack picked (the field's current
    // target): its position; false when there is none.
    virtual bool getTargetObjectPosition(float[3]) { return false; }
    // The equipment, attachment, mesh and map-object commands.
    // A map object by name (any case), every one whose name matches the
    // pattern (the last pattern's list is kept), all of them, the minimap.
    virtual ObjectWork* findMapObject(const char*) { return nullptr; }
    virtual void findMapObjects(const char*, Zizuz::PArray<ObjectWork*>&) {}
    virtual std::uint32_t getMapObjectCount() { return 0; }
    virtual ObjectWork* getMapObject(std::uint32_t) { return nullptr; }
    virtual FieldMinimapSettings* getMinimap() { return nullptr; }
    // The minimap's models and areas; null without a field.
    virtual MinimapWork* getMinimapWork() { return nullptr; }
    // The equipment hung on a character's nodes: whether the asset (null:
    // any) hangs at the node (names in any case), the id of the first one
    // there (9999: none), everything at a node taken off, the first one
    // moved to another node, and a new one attached (false when refused).
    virtual bool hasEquip(ScriptCharacter*, const char*, const char*) { return false; }
    virtual std::uint16_t getEquipId(ScriptCharacter*, const char*) { return 9999; }
    virtual void detachEquipAt(ScriptCharacter*, const char*) {}
    virtual void moveEquip(ScriptCharacter*, const char*, const char*) {}
    virtual bool attachEquip(ScriptCharacter*, const char*, const char*, std::uint16_t, std::uint16_t,
                             const float[16]) {
        return false;
    }
    // Every equipment object at the node plays the clip (loop, blend, the
    // three times).
    virtual void playEquipClip(ScriptCharacter*, const char*, const char*, bool, float, const float[3]) {}
    // A map object's model loaded or released; a name fragment whose
    // objects load no model; an asset loaded for the map, released, or
    // recorded as the map's after an asynchronous load.
    virtual void loadMapObjectAsset(ObjectWork*) {}
    virtual void releaseMapObjectAsset(ObjectWork*) {}
    virtual void addNoLoadFragment(const char*) {}
    virtual void loadMapAsset(const char*) {}
    virtual void unloadMapAsset(const char*) {}
    virtual void recordMapAsset(std::uint32_t) {}
    // The communication-event scene of the field: made (or the one there
    // started again), finished and deleted, and the one there (null: none).
    virtual ScriptCommuEvent* startCommuEvent() { return nullptr; }
    virtual void endCommuEvent() {}
    virtual ScriptCommuEvent* getCommuEvent() { return nullptr; }

    // The message window and choice menu commands: the four list and button
    // menus (null without them), the four saved cursors the two sets share
    // (row, scroll top; (-1, -1) none), the bubble bound to a character, the
    // HUD's item explanation of the last obtained item, and the placements
    // of the event control: kind 0 the position, 1 the rotation in degrees,
    // 2 the scale; in front of the camera (depth, x, y, scale) or of a
    // character, at the pixel width.
    virtual ListMenu* getListMenu(std::uint32_t) { return nullptr; }
    virtual ButtonMenu* getButtonMenu(std::uint32_t) { return nullptr; }
    virtual std::int16_t* getSavedCursor(std::uint32_t) { return nullptr; }
    virtual PopupMsgWindow* getPopupWindowOf(ScriptCharacter*) { return nullptr; }
    virtual void showLastItemExplain(std::int16_t) {}
    virtual bool isItemExplainShown() { return false; }
    virtual void hideItemExplain() {}
    virtual void placeWindow(std::int32_t, Window*, const float[3]) {}
    virtual void placeWindowAtCamera(Window*, const float[4], float, bool) {}
    virtual void placeWindowAtChara(Window*, const float[4], float, ScriptCharacter*) {}

    // The field menu, HUD and screen commands: the field's menus and trial
    // window (null without them), the HUD's notice log, the place name of
    // the map, a minimap marker removed by id (the first whose id is id
    // rounded down to ten), the object tracker (active when the object is
    // found), the instanced objects' draw bit 0 by name and the colour the
    // screen tint eases back to.
    virtual CampMenu* getCampMenu() { return nullptr; }
    virtual HorseMenu* getHorseMenu() { return nullptr; }
    virtual HelpMenu* getHelpMenu() { return nullptr; }
    virtual NoteMenu* getNoteMenu() { return nullptr; }
    // The card game's deck menu (null without one).
    virtual Mg08SelectMenu* getDeckSelectMenu() { return nullptr; }
    // The field's two prompt popups (above the target and above the
    // leader) closed over the time, as a mini-game start does.
    virtual void closePromptPopups(float seconds) { (void)seconds; }
    // The place banner and the next-place text go, as when a mini-game
    // takes the screen.
    virtual void hidePlaceWindows(float seconds) { (void)seconds; }
    // The field timer: the work counts down from the hundredths and the
    // map's function of the name runs at zero; false when it already shows
    // (or there is no field). Stopping zeroes the work.
    virtual bool startTimer(std::int32_t workIndex, std::int32_t hundredths, const char* endFunction) {
        (void)workIndex;
        (void)hundredths;
        (void)endFunction;
        return false;
    }
    virtual void stopTimer() {}
    // The HUD's full-screen effects by kind in slot 0 or 1 (others clamped);
    // a slot below 0 asks for or stops both.
    virtual void playScreenEffect(std::int32_t kind, std::int32_t slot) {
        (void)kind;
        (void)slot;
    }
    virtual bool isScreenEffectPlaying(std::int32_t slot) {
        (void)slot;
        return false;
    }
    virtual void stopScreenEffect(std::int32_t slot, bool immediate) {
        (void)slot;
        (void)immediate;
    }
    // The map's time of day (255 keeps the current one), objects refreshed
    // with the flag.
    virtual void changeTimeType(std::int32_t type, std::int32_t refresh) {
        (void)type;
        (void)refresh;
    }
    virtual FieldNoticePlateBase* getNoticePlate() { return nullptr; }
    virtual UIItem_ActiveNoticeLog* getNoticeLog() { return nullptr; }
    virtual void showPlaceName() {}
    virtual void removeMinimapMarker(std::uint32_t) {}
    virtual void trackMapObject(const char*, const float[3], const float[3]) {}
    virtual void setInstancedDrawFlag(const char*, bool) {}
    virtual void getTintBaseColour(float out[4]) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            out[n] = 0.0f;
        }
    }

    // The face window, movie and calendar commands: the field's four face
    // windows and its event calendar (null without them).
    virtual FaceWindowSet* getFaceWindows() { return nullptr; }
    virtual EventCalendar* getEventCalendar() { return nullptr; }
    // The character monitors 0-9: opened for a character on a map object's
    // screen node and material, aimed (eye offset, angles in degrees, zoom),
    // the bubble's point, closed and released (10 and above: all).
    virtual void openMonitor(std::int32_t, ScriptCharacter*, const char*, const char*, std::int32_t) {}
    virtual void setMonitorCamera(std::int32_t, const float[3], const float[4], float) {}
    virtual void setMonitorBubblePoint(std::int32_t, const float[3]) {}
    virtual void closeMonitor(std::int32_t) {}
    virtual void releaseMonitor(std::int32_t) {}
    // A picture-slot command run on the field's nine character picture
    // slots; true while its wait (sub-command 6) goes on.
    virtual bool runCloneCommand(const ScriptCloneCommand&) { return false; }

    // The map jump and animated-scene commands: the fast-travel object, the
    // HUD's to-do entries and the eight animated scenes (null without
    // them), and the start position and rotation (radians) of the next map.
    virtual MapJump* getMapJump() { return nullptr; }
    virtual UIItem_ActiveTodo* getActiveTodo() { return nullptr; }
    virtual MayaScene* getMayaScene(std::uint32_t) { return nullptr; }
    // The character's clip scene into the player: false when it has no such
    // clip or the scene cannot be loaded.
    virtual bool loadMayaSceneByChr(MayaScene&, ScriptCharacter*, const char*) { return false; }
    virtual void setNextMapStart(const float[3], const float[3]) {}
};

// The communication-event scene as its command drives it: a timed choice
// (its result nonzero once made), a look at a character's parts or a prop
// (0 until it ends, then 1 time-out, 2 cancelled, 3 head, 4 body, 5 prop),
// and the help whose closing the script waits for.
class ScriptCommuEvent {
public:
    virtual ~ScriptCommuEvent() = default;
    // The character's parts answer too when parts is not 0.
    virtual void startChoice(std::uint8_t kind, ScriptCharacter* character, float timeLimit, float markerDelay,
                             float fillTime, std::uint8_t parts) = 0;
    virtual std::int32_t getChoiceResult() = 0;
    virtual void startLook(ScriptCharacter* character, float timeLimit, float markerDelay, float fillTime) = 0;
    virtual void restartLook() = 0;
    virtual std::int32_t getLookResult() = 0;
    virtual void finishLook() = 0;
    virtual void setLookObject(ObjectBase* object) = 0;
    virtual void openHelp() = 0;
    virtual bool isHelpOpen() = 0;
};

// The field map's event control: the command watch and its lists.
class ScriptEventControl {
public:
    virtual ~ScriptEventControl() = default;
    // Before every command; never stops it.
    virtual void watch(std::uint8_t opcode, ScriptThread* thread) = 0;
    virtual bool isBusy() = 0;
    virtual bool skipCurrentEvent() = 0;
    virtual void setLookFlags(bool on) = 0;
    virtual void clearSavedFlags() = 0;
    virtual void saveFlags(ScriptCharacter* character) = 0;
    virtual void restoreSavedFlags() = 0;
};

ScriptFieldMap* getFieldMap();
void setFieldMap(ScriptFieldMap* fieldMap);
ScriptEventControl* getEventControl();
void setEventControl(ScriptEventControl* control);

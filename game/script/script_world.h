// What the script commands ask of the world around them: the field map, its
// characters and character sets, the event control and the camera. Narrow
// interfaces with only the operations the commands here call; the field map,
// the characters, the camera and the event control implement them. Until
// they exist the program has none: getFieldMap() and getEventControl() are
// null and every command that needs them does nothing after its operands.
#pragma once

#include <cstdint>

class KX3Script;
class ScriptThread;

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

    // The event commands.
    // Bits set in the character's flag word that the encounter step reads
    // (0x40000000 a wanted monster).
    virtual void setSecondFlags(std::uint32_t) {}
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

    // The event commands.
    // Appends the monster to the wanted-monster list unless it is there.
    virtual void addWantedMonster(ScriptCharacter*, const WantedMonster&) {}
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

// Recording stand-ins for the field map, its characters, the event control
// and the camera, which the script commands reach through narrow interfaces.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/camp/active_notice_log.h"
#include "game/camp/active_todo.h"
#include "game/camp/field_menus.h"
#include "game/camp/field_notice_plate_base.h"
#include "game/missions/map_jump.h"
#include "game/missions/maya_scene.h"
#include "game/camp/renda_window.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"

namespace ScriptTest {

// Queries answer from public members that a test fills in, and setters write to those same
// members. Commands with no state of their own append a text to m_calls, so a test checks both
// that they ran and in what order. The pointers held here are borrowed; their targets must outlive
// the character.
class FakeCharacter : public ScriptCharacter {
public:
    explicit FakeCharacter(std::uint16_t id) : m_id(id) {
        // getAnimationThread hands these threads out without further setup, so they are
        // initialised before anyone can ask for one.
        for (ScriptScnThread& thread : m_threads) {
            thread.init();
        }
    }

    std::uint16_t getId() const override { return m_id; }
    std::uint32_t getFlags() const override { return m_flags; }
    // The mask folds every selector onto the two slots, so which = 2 reads slot 0 and which = 3
    // reads slot 1. setSize masks the same way, so a value is read back under the selector it was
    // written with.
    float getSize(std::uint32_t which) const override { return m_size[which & 1]; }
    std::uint16_t getValue16(std::uint32_t which) const override { return m_value16[which & 1]; }
    void getPosition(float out[3]) const override { std::memcpy(out, m_position, sizeof m_position); }
    std::uint8_t getKind() const override { return m_kind; }
    // Always copies four floats, so out needs room for a whole row; only the lowest bit of which
    // picks the row.
    void getStateVector(std::uint32_t which, float out[4]) const override {
        std::memcpy(out, m_state[which & 1], sizeof m_state[0]);
    }
    float getRotationY() const override { return m_rotation[1]; }
    std::uint16_t getAppearanceId() const override { return m_appearance; }
    const char* getModelName() const override { return m_model.c_str(); }
    // An id missing from m_idMap gives 0xFFFF, the same value m_partner starts with. The lookup
    // uses find, so asking never adds an entry.
    std::uint16_t mapRelativeId(std::uint16_t id) const override {
        auto found = m_idMap.find(id);
        return found != m_idMap.end() ? found->second : 0xFFFF;
    }
    std::uint16_t getPartnerId() const override { return m_partner; }
    ScriptCharacter* getCarriedObject() const override { return m_carried; }
    KX3Script* getAnimationScript() override { return m_animationScript; }
    // The pointer refers to an element of this character, so it stays valid only as long as the
    // character does. Indexes from 4 up give null.
    ScriptThread* getAnimationThread(std::uint32_t n) override { return n < 4 ? &m_threads[n] : nullptr; }
    void setSize(std::uint32_t which, float value) override { m_size[which & 1] = value; }
    // The remainder keeps the write inside the array: axis 4 lands on index 1, just as axis 1
    // does.
    void setPositionAxis(std::uint32_t axis, float value) override { m_position[axis % 3] = value; }
    void setKind(std::uint8_t kind) override { m_kind = kind; }
    void setContactMargin(float margin) override { m_contactMargin = margin; }
    void setRotation(float x, float y, float z) override {
        m_rotation[0] = x;
        m_rotation[1] = y;
        m_rotation[2] = z;
    }
    void setDisplayName(const char* text) override { m_displayName = text; }
    // Pairs are kept in the order they were added, duplicates included, until this empties the
    // list.
    void clearPairs() override { m_pairs.clear(); }
    void addPair(std::uint32_t pair) override { m_pairs.push_back(pair); }
    void selectCardGameTalkFunction(bool enable) override {
        m_calls.push_back(enable ? "cardGameTalk 1" : "cardGameTalk 0");
    }
    void startFreeHeadLook() override { m_calls.push_back("freeHeadLook"); }
    void lookAtNothing() override { m_calls.push_back("lookAtNothing"); }
    void activate() override { m_calls.push_back("activate"); }
    void showAllMeshes() override { m_calls.push_back("showAllMeshes"); }
    void enableCollision() override { m_calls.push_back("enableCollision"); }
    void resetLook() override { m_calls.push_back("resetLook"); }
    // The log entry carries the name but not the bits; the effect is read from m_flags. With
    // m_flags at 7, clearing 2 leaves 5.
    void clearFlags(std::uint32_t bits) override {
        m_calls.push_back("clearFlags");
        m_flags &= ~bits;
    }
    // Leaves no entry in m_calls, unlike clearFlags, so a check on the second flag word has to
    // read m_flags2.
    void clearFlags2(std::uint32_t bits) override { m_flags2 &= ~bits; }
    // The character commands.
    void hideAllMeshes() override { m_calls.push_back("hideAllMeshes"); }
    void disableCollision() override { m_calls.push_back("disableCollision"); }
    void deactivate() override { m_calls.push_back("deactivate"); }
    void setFlags(std::uint32_t bits) override {
        m_calls.push_back("setFlags");
        m_flags |= bits;
    }
    std::uint32_t getFlags2() const override { return m_flags2; }
    void setFlags2(std::uint32_t bits) override { m_flags2 |= bits; }
    // Only the rotation around Y is replaced; the X and Z rotations keep their earlier values. The
    // placement goes into m_placements rather than m_calls, so its order against other commands is
    // not recorded.
    void placeForScript(const float position[3], float headingRadians, bool snap) override {
        std::memcpy(m_position, position, sizeof m_position);
        m_rotation[1] = headingRadians;
        m_placements.push_back(snap ? "snap" : "no snap");
    }
    void refreshModelMatrix() override { m_calls.push_back("refreshModelMatrix"); }
    std::uint32_t getAttachedCharaCount() const override { return static_cast<std::uint32_t>(m_attached.size()); }
    // The caller keeps n below getAttachedCharaCount(), since the list is indexed directly. kind
    // may be null when only the character is wanted.
    ScriptCharacter* getAttachedChara(std::uint32_t n, std::uint8_t* kind) const override {
        if (kind != nullptr) {
            *kind = m_attached[n].second;
        }
        return m_attached[n].first;
    }
    ScriptCharacter* getPartnerObject() const override { return m_partnerObject; }
    const char* getDisplayName() const override { return m_displayName.c_str(); }
    // The target colour is stored at once and nothing fades over time. The duration shares
    // m_colourSeconds with setAddColorOver, so after both calls the field holds the value of the
    // later one.
    void setColorOver(const float rgba[4], float seconds, std::int32_t curve) override {
        std::memcpy(m_colour, rgba, sizeof m_colour);
        m_colourSeconds = seconds;
        m_colourCurve = curve;
    }
    void setAddColorOver(const float rgb[3], float seconds, std::int32_t curve) override {
        std::memcpy(m_addColour, rgb, sizeof m_addColour);
        m_colourSeconds = seconds;
        m_colourCurve = curve;
    }
    // A negative mode means "keep the mode": after mode 2, a call with -1 still leaves
    // m_offsetMode at 2. The curve goes into m_colourCurve, which the two colour commands also
    // write, so read it before calling one of those.
    void easeDisplayOffset(const float to[3], float seconds, std::int32_t curve, std::int32_t mode) override {
        std::memcpy(m_offset, to, sizeof m_offset);
        m_offsetSeconds = seconds;
        m_colourCurve = curve;
        if (mode >= 0) {
            m_offsetMode = mode;
        }
    }
    void setMoveEasing(float moveEase, float turnEase, float slowdownDistance, float damping) override {
        m_moveEase[0] = moveEase;
        m_moveEase[1] = turnEase;
        m_moveEase[2] = slowdownDistance;
        m_moveEase[3] = damping;
    }
    // Succeeds only for a node name that the test put into m_nodes; an unknown name returns false
    // and records nothing. Of the three vectors only the Y rotation is kept, so node "arm" with
    // 1.5 radians over 2 seconds becomes "arm 1.500000 2.000000".
    bool startNodeTransform(const char* node, const float[3], const float rotationRadians[3], const float[3],
                            float seconds, std::int32_t) override {
        if (m_nodes.count(node) == 0) {
            return false;
        }
        m_nodeTransforms.push_back(std::string(node) + " " + std::to_string(rotationRadians[1]) + " " +
                                   std::to_string(seconds));
        return true;
    }
    void setAnimeChannelSpeed(float factor, std::int32_t channel) override {
        m_channelSpeeds.push_back({channel, factor});
    }
    // The points count only as a pair: (1, 2) stores both, while (1, 0) stores none. Clearing
    // first makes sure that a call without a full pair also drops the points of an earlier call.
    void setStandSettings(std::uint8_t type, float point1, float point2) override {
        m_standType = type;
        m_standPoints.clear();
        if (point1 != 0.0f && point2 != 0.0f) {
            m_standPoints = {point1, point2};
        }
    }
    // Always reports success, so a command's handling of a refused look target cannot be exercised
    // through this class.
    bool addLookAtChara(std::uint16_t flag, std::uint16_t target) override {
        m_looks.push_back("chara " + std::to_string(flag) + " " + std::to_string(target));
        return true;
    }
    // std::to_string writes floats with six decimals, so flag 3 with 0.5, 1 and 2 is recorded as
    // "setting 3 0.500000 1.000000 2". Expected texts need that exact form.
    bool addLookSetting(std::uint16_t flag, float p, float q, std::int32_t k) override {
        m_looks.push_back("setting " + std::to_string(flag) + " " + std::to_string(p) + " " + std::to_string(q) +
                          " " + std::to_string(k));
        return true;
    }
    std::uint16_t getNameColorCode() const override { return m_nameColor; }
    void setNameColorCode(std::uint16_t code) override { m_nameColor = code; }
    bool isMoving() const override { return m_moving; }

    std::uint16_t m_id;
    // Matched by FakeFieldMap::findChara only when the caller passes flag bit 4.
    std::uint16_t m_secondId = 0xFFFF;
    std::uint32_t m_flags = 0;
    std::uint32_t m_flags2 = 0;
    float m_size[2] = {};
    std::uint16_t m_value16[2] = {};
    float m_position[3] = {};
    std::uint8_t m_kind = 0;
    float m_state[2][4] = {};
    float m_rotation[3] = {};
    std::uint16_t m_appearance = 0;
    std::string m_model;
    std::map<std::uint16_t, std::uint16_t> m_idMap;
    std::uint16_t m_partner = 0xFFFF;
    ScriptCharacter* m_carried = nullptr;
    KX3Script* m_animationScript = nullptr;
    ScriptScnThread m_threads[4];
    // Starts below zero so that a margin explicitly set to 0 can be told from one that was never
    // set; the two seconds fields further down work the same way.
    float m_contactMargin = -1.0f;
    std::string m_displayName;
    std::vector<std::uint32_t> m_pairs;
    std::vector<std::string> m_calls;
    // The character commands.
    std::vector<std::string> m_placements;
    // Each entry pairs a borrowed character with the kind byte that getAttachedChara reports for
    // it.
    std::vector<std::pair<ScriptCharacter*, std::uint8_t>> m_attached;
    ScriptCharacter* m_partnerObject = nullptr;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_addColour[3] = {};
    float m_colourSeconds = -1.0f;
    std::int32_t m_colourCurve = -1;
    float m_offset[3] = {};
    float m_offsetSeconds = -1.0f;
    std::int32_t m_offsetMode = 0;
    float m_moveEase[4] = {};
    // Only the presence of a key matters to startNodeTransform; the mapped number is not read.
    std::map<std::string, int> m_nodes;
    std::vector<std::string> m_nodeTransforms;
    std::vector<std::pair<std::int32_t, float>> m_channelSpeeds;
    std::uint8_t m_standType = 0;
    std::vector<float> m_standPoints;
    std::vector<std::string> m_looks;
    // Starts at a value other than 0, so a command that writes colour code 0 still leaves a
    // visible change.
    std::uint16_t m_nameColor = 999;
    bool m_moving = false;
};

// A set keyed by id that borrows its characters, so whoever fills m_members must keep them alive.
// An id without an entry gives null.
class FakeCharacterSet : public ScriptCharacterSet {
public:
    ScriptCharacter* find(std::uint16_t id) override {
        auto found = m_members.find(id);
        return found != m_members.end() ? found->second : nullptr;
    }
    // The id is ignored: every character of the set gets the same partner, which the test picks
    // through m_partner.
    std::uint16_t partnerOf(std::uint16_t) override { return m_partner; }
    // Only notes the id. The character stays in m_members, and find still returns it afterwards.
    void releaseChara(std::uint16_t id) override { m_released.push_back(id); }
    std::vector<std::uint16_t> m_released;
    std::map<std::uint16_t, ScriptCharacter*> m_members;
    std::uint16_t m_partner = 0xFFFF;
};

// Writes the camera operations into one list, so a test can compare the exact sequence with its
// operands. Getters leave no entry, and only the yaw and the second flag word carry state from one
// call to the next.
class FakeCamera : public ScriptCamera {
public:
    void blendToBase(float seconds, std::int32_t easing) override { log("blendToBase " + num(seconds) + " " + std::to_string(easing)); }
    void requestSnap() override { log("requestSnap"); }
    void stopKeyAnimation() override { log("stopKeyAnimation"); }
    void clearStateBits(std::uint32_t bits) override { log("clearStateBits " + std::to_string(bits)); }
    std::uint32_t getSecondFlags() const override { return m_secondFlags; }
    // Changes the flag word without logging, so the result shows in m_secondFlags and not in
    // m_calls.
    void clearSecondFlags(std::uint32_t bits) override { m_secondFlags &= ~bits; }
    void stopShake() override { log("stopShake"); }
    float getYaw() const override { return m_yaw; }
    void reset() override { log("reset"); }
    void restoreBase() override { log("restoreBase"); }
    float getBasePitch() const override { return 0.25f; }
    // The yaw is stored as well as logged, so a later getYaw returns what was set here. It takes
    // effect at once, whatever the seconds, and does not wait for applyAngles.
    void setAngles(float pitch, float yaw, float seconds, std::int32_t easing) override {
        m_yaw = yaw;
        log("setAngles " + num(pitch) + " " + num(yaw) + " " + num(seconds) + " " + std::to_string(easing));
    }
    void applyAngles() override { log("applyAngles"); }
    void setFovFromBase() override { log("setFov"); }
    void setDistanceFromBase() override { log("setDistance"); }
    void setTargetOffsetFromBase() override { log("setTargetOffset"); }
    void setBaseHeightFromBase() override { log("setBaseHeight"); }
    // The offset is fixed and lies on Y alone, so a follow offset that was added to a position
    // shows up as exactly 1.5 in the middle coordinate.
    void getFollowOffset(float out[3]) const override {
        out[0] = 0.0f;
        out[1] = 1.5f;
        out[2] = 0.0f;
    }
    void setTargetPosition(const float position[3]) override {
        log("setTargetPosition " + num(position[0]) + " " + num(position[1]) + " " + num(position[2]));
    }
    void setFollowSpeedFactor(float factor) override { log("setFollowSpeedFactor " + num(factor)); }
    void clearFollowDelay() override { log("clearFollowDelay"); }

    // Three decimals keep the expected texts short and hide small float errors: 0.1f becomes
    // "0.100". Static because FakeFieldMap formats its own entries with it too; a text longer than
    // the buffer is cut at 31 characters.
    static std::string num(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
        return text;
    }
    void log(const std::string& call) { m_calls.push_back(call); }
    std::uint32_t m_secondFlags = 0;
    float m_yaw = 1.0f;
    std::vector<std::string> m_calls;
};

// The party menu's formation commands as the command calls them.
class FakePartySelectMenu : public PartySelectMenu {
public:
    void splitRosterTeam(std::uint8_t team) override { m_calls.push_back("split " + std::to_string(team)); }
    void splitRosterTeamWithSpares(std::uint8_t team) override {
        m_calls.push_back("spares " + std::to_string(team));
    }
    void restorePartyTeams() override { m_calls.push_back("restore"); }
    // The reference to an array of four fixes the count in the type, which also lets the loop run
    // over it. Skip 2 with teams 1, 0, 3, 4 is recorded as "three 2 1 0 3 4"; the bytes print as
    // numbers, since std::to_string takes them as int.
    void formThreeParties(std::uint8_t skip, const std::uint8_t (&teams)[4]) override {
        std::string call = "three " + std::to_string(skip);
        for (const std::uint8_t team : teams) {
            call += " " + std::to_string(team);
        }
        m_calls.push_back(call);
    }
    std::vector<std::string> m_calls;
};

// Owns the characters made by addCharacter, the camera and the menus, and only borrows the player,
// role, script and set pointers. Queries return what the public fields hold. Most operations just
// append to m_calls, so they do not change later answers unless a field is written as well.
class FakeFieldMap : public ScriptFieldMap {
public:
    FakeFieldMap() {
        for (ScriptScnThread& thread : m_sceneThreads) {
            thread.init();
        }
    }

    // The returned reference stays valid while more characters are added: growing the vector moves
    // the unique_ptrs, not the characters. Ids are not checked for duplicates, and findChara then
    // returns the one added first.
    FakeCharacter& addCharacter(std::uint16_t id) {
        m_characters.push_back(std::make_unique<FakeCharacter>(id));
        return *m_characters.back();
    }

    // Searches in the order of adding and takes the first match. For a character with id 5 and
    // second id 9, findChara(9, 0) gives null while findChara(9, 4) finds it; the other flag bits
    // have no effect here.
    ScriptCharacter* findChara(std::uint16_t id, std::uint32_t flags) override {
        for (auto& character : m_characters) {
            if (character->m_id == id || ((flags & 4) != 0 && character->m_secondId == id)) {
                return character.get();
            }
        }
        return nullptr;
    }
    // Independent of m_characters and of the logged player commands: setPlayerChr records its id
    // but leaves m_player alone, so a test sets the player itself.
    ScriptCharacter* getPlayerChara() override { return m_player; }
    std::uint32_t getCharacterCount() override { return static_cast<std::uint32_t>(m_characters.size()); }
    // The index must be below getCharacterCount(). Characters keep their index, as nothing in this
    // class takes one out of the list.
    ScriptCharacter* getCharacter(std::uint32_t index) override { return m_characters[index].get(); }
    KX3Script* getScript(std::int32_t kindId) override {
        auto found = m_scripts.find(kindId);
        return found != m_scripts.end() ? found->second : nullptr;
    }
    ScriptThread* getSceneThread(std::uint32_t n) override { return n < 10 ? &m_sceneThreads[n] : nullptr; }
    bool isCloneModeOn() override { return m_cloneMode; }
    // Answers from m_clones whether or not clone mode is on; the mode is a separate query,
    // isCloneModeOn.
    std::uint16_t getCloneReplacement(std::uint16_t id) override {
        auto found = m_clones.find(id);
        return found != m_clones.end() ? found->second : 0xFFFF;
    }
    ScriptCharacterSet* getMenuCharacterSet() override { return m_menuSet; }
    ScriptCharacterSet* getAlternativeCharacterSet() override { return m_altSet; }
    ScriptCharacter* getRoleSlot(std::uint32_t n) override { return n < 4 ? m_roles[n] : nullptr; }
    std::uint16_t getRoleId(std::uint32_t n) override { return m_roleIds[n & 1]; }
    // There are no groups on this map, so a group lookup always takes the caller's path for a
    // missing character.
    ScriptCharacter* getGroupMember(std::uint32_t, std::int32_t) override { return nullptr; }
    ScriptCharacter* getGroupPair(std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    bool isCharacterViewerOpen() override { return false; }
    void setNameText(const char* text) override { m_nameText = text; }
    void setPairListSetting(std::int32_t value) override { m_pairSetting = value; }
    void resetFollowers() override { m_calls.push_back("resetFollowers"); }
    void refreshFollowers() override { m_calls.push_back("refreshFollowers"); }
    void releaseRiders() override { m_calls.push_back("releaseRiders"); }
    void resetPlayer(bool firstFlag) override { m_calls.push_back(firstFlag ? "resetPlayer 1" : "resetPlayer 0"); }
    void setPlayerChr(std::uint16_t id) override { m_calls.push_back("setPlayerChr " + std::to_string(id)); }
    std::uint16_t getLeaderId() override { return m_leader; }
    void placeFormation(std::uint16_t id) override { m_calls.push_back("placeFormation " + std::to_string(id)); }
    void rebuildFollowers() override { m_calls.push_back("rebuildFollowers"); }
    void takeLeaderAsPlayer() override { m_calls.push_back("takeLeaderAsPlayer"); }
    void eventOperation(std::uint32_t kind) override { m_calls.push_back("eventOperation " + std::to_string(kind)); }
    // One switch covers all event ids, so the test decides about "busy" without knowing which
    // event gets asked for.
    bool isEventBusy(std::int32_t) override { return m_eventBusy; }
    bool isListMenuOpen() override { return m_listMenuOpen; }
    bool isMessageWindowOpen() override { return m_messageOpen; }
    // The attempt is logged even when it fails, so the entry alone does not prove a start. Failure
    // is tied to m_eventOnOtherMap, the same field isEventOnOtherMap reports.
    bool startCurrentEvent(ScriptThread*) override {
        m_calls.push_back("startCurrentEvent");
        return !m_eventOnOtherMap;
    }
    std::int32_t getCurrentEventId() override { return m_currentEvent; }
    void setCurrentEvent(std::int32_t eventId) override { m_currentEvent = eventId; }
    // Rows are found by id alone; the function name plays no part in the answer.
    bool hasEventRow(std::int32_t eventId, const char*) override { return m_rows.count(eventId) != 0; }
    // Event id 0 together with a name is logged as a lookup by name, yet the value still comes
    // from the entry stored under key 0. A missing row gives 0; a row that exists must have more
    // than which values.
    std::int32_t getEventRowValue(std::int32_t eventId, const char* functionName, std::uint32_t which) override {
        if (eventId == 0 && functionName != nullptr) {
            m_calls.push_back(std::string("row by name ") + functionName);
        }
        auto found = m_rows.find(eventId);
        return found != m_rows.end() ? found->second[which] : 0;
    }
    bool isEventOnOtherMap(std::int32_t) override { return m_eventOnOtherMap; }
    void setEventSubState(std::int32_t value) override { m_eventSubState = value; }
    ScriptCamera* getCamera() override { return &m_camera; }
    // The field commands.
    void setLastQuestRewardItem(std::uint16_t item) override { m_lastQuestRewardItem = item; }
    // Records the request and keeps the character, so pointers to it stay valid and findChara
    // still returns it.
    void releaseCharacter(std::uint16_t id) override { m_released.push_back(id); }
    // Only the red component reaches the log; setMapObjectColorFactor logs the alpha instead. A
    // test that wants to tell the commands apart by colour has to vary those two components.
    void setMapObjectsColor(const float rgba[4], float seconds, std::int32_t curve) override {
        m_calls.push_back("objectsColor " + FakeCamera::num(rgba[0]) + " " + FakeCamera::num(seconds) + " " +
                          std::to_string(curve));
    }
    void setMapObjectColorFactor(const float rgba[4], float seconds, std::int32_t curve) override {
        m_calls.push_back("colorFactor " + FakeCamera::num(rgba[3]) + " " + FakeCamera::num(seconds) + " " +
                          std::to_string(curve));
    }
    void playMapObjectClip(const char* namePrefix, const char* clip) override {
        m_calls.push_back(std::string("clip ") + namePrefix + " " + clip);
    }
    // An unknown name returns false and, because find is used instead of indexing, creates no
    // entry. Clearing 4 from a box with flags 5 leaves 1; the complement is formed as int, and
    // storing it back keeps just the low 16 bits.
    bool changeEntryBoxFlags(const char* name, std::uint16_t bits, bool set) override {
        auto found = m_boxFlags.find(name);
        if (found == m_boxFlags.end()) {
            return false;
        }
        found->second = set ? found->second | bits : found->second & ~bits;
        return true;
    }
    // Logged before the name is looked up, so a call for an unknown look point appears in m_calls
    // although it returns false.
    bool changeLookPoint(const char* name, std::uint8_t op, std::uint16_t bits, float value) override {
        m_calls.push_back(std::string("look ") + name + " " + std::to_string(op) + " " + std::to_string(bits) + " " +
                          FakeCamera::num(value));
        return m_lookPoints.count(name) != 0;
    }
    void setPlaceOverride(const char* mapName, std::uint32_t placeId) override {
        m_calls.push_back(std::string("place ") + mapName + " " + std::to_string(placeId));
    }
    void setPlayerControlEnabled(bool on) override { m_calls.push_back(on ? "control 1" : "control 0"); }
    void setComboWindow(bool open) override { m_calls.push_back(open ? "combo window 1" : "combo window 0"); }
    void lockPlayerInput(float seconds) override { m_calls.push_back("lock " + FakeCamera::num(seconds)); }
    void setAttackComboIndex(std::uint8_t index) override { m_calls.push_back("combo " + std::to_string(index)); }
    // The selection counts as active from here on, and nothing in this class ends it. A test
    // clears m_routeActive to let a waiting script go on; m_saveMenuOpen works the same way for
    // the save menu.
    void openRouteSelect(bool flag) override {
        m_calls.push_back(flag ? "route 1" : "route 0");
        m_routeActive = true;
    }
    bool isRouteSelectActive() override { return m_routeActive; }
    void openScriptSaveMenu(std::int32_t mode) override {
        m_calls.push_back("save menu " + std::to_string(mode));
        m_saveMenuOpen = true;
    }
    bool isScriptSaveMenuOpen() override { return m_saveMenuOpen; }
    // At most one window exists: a second call returns the one already open. With m_mashAllowed
    // false no window is made and the result is null, unless one was open before.
    UIItem_RendaWindow* openMashWindow() override {
        if (m_mashAllowed && m_mash == nullptr) {
            m_mash = std::make_unique<UIItem_RendaWindow>();
        }
        return m_mash.get();
    }
    UIItem_RendaWindow* getMashWindow() override { return m_mash.get(); }
    // Destroys the window, so pointers obtained from openMashWindow or getMashWindow must not be
    // used afterwards. The call is logged even when no window is open.
    void closeMashWindow() override {
        m_calls.push_back("close mash");
        m_mash.reset();
    }

    std::vector<std::unique_ptr<FakeCharacter>> m_characters;
    ScriptCharacter* m_player = nullptr;
    std::map<std::int32_t, KX3Script*> m_scripts;
    ScriptScnThread m_sceneThreads[10];
    bool m_cloneMode = false;
    std::map<std::uint16_t, std::uint16_t> m_clones;
    ScriptCharacterSet* m_menuSet = nullptr;
    ScriptCharacterSet* m_altSet = nullptr;
    ScriptCharacter* m_roles[4] = {};
    std::uint16_t m_roleIds[2] = {0xFFFF, 0xFFFF};
    std::string m_nameText;
    std::int32_t m_pairSetting = 0;
    std::uint16_t m_leader = 0xFFFF;
    bool m_eventBusy = false;
    bool m_listMenuOpen = false;
    bool m_messageOpen = false;
    bool m_eventOnOtherMap = false;
    std::int32_t m_currentEvent = 0;
    // Values by event id, indexed by the which operand of getEventRowValue. The mere presence of a
    // key, even with an empty list, makes hasEventRow true.
    std::map<std::int32_t, std::vector<std::int32_t>> m_rows;
    std::int32_t m_eventSubState = 0;
    FakeCamera m_camera;
    std::vector<std::string> m_calls;
    // The field commands.
    std::uint16_t m_lastQuestRewardItem = 0xFFFF;
    std::vector<std::uint16_t> m_released;
    std::map<std::string, std::uint16_t> m_boxFlags;
    std::map<std::string, int> m_lookPoints;
    bool m_routeActive = false;
    bool m_saveMenuOpen = false;
    bool m_mashAllowed = true;
    std::unique_ptr<UIItem_RendaWindow> m_mash;
    // The menus of the message and menu commands (absent when cleared).
    ShopMenu* getShopMenu() override { return m_withMenus ? &m_shop : nullptr; }
    ExtraMenuSet* getExtraMenus() override { return m_withMenus ? &m_extra : nullptr; }
    // The installed plate (none without a maker, as in the script tests).
    FieldNoticePlateBase* getNoticePlate() override {
        // Made on first use and then kept, with m_plate taking ownership. When the maker returns
        // null, m_plate stays empty and the next call tries again.
        if (m_withMenus && m_plate == nullptr) {
            m_plate.reset(makeFieldNoticePlate());
        }
        return m_withMenus ? m_plate.get() : nullptr;
    }
    VardanPartyMenu* getVardanPartyMenu() override { return m_withMenus ? &m_vardan : nullptr; }
    PartySelectMenu* getPartySelectMenu() override { return m_withMenus ? &m_partySelect : nullptr; }
    PartySwitchObject* getPartySwitchObject() override { return m_withMenus ? &m_partySwitch : nullptr; }
    // Copies just the player id out of the setting; 0xFFFF in m_appliedPlayer is the start value
    // from before any call.
    void applyPlayerSetting(const PartySwitchObject& setting) override { m_appliedPlayer = setting.m_playerId; }
    // Switching this off makes the shop, extra, plate, party and switch getters return null
    // together. The objects themselves keep their contents and reappear unchanged when it is
    // switched on again.
    bool m_withMenus = true;
    ShopMenu m_shop;
    ExtraMenuSet m_extra;
    std::unique_ptr<FieldNoticePlateBase> m_plate;
    VardanPartyMenu m_vardan;
    FakePartySelectMenu m_partySelect;
    PartySwitchObject m_partySwitch;
    std::uint16_t m_appliedPlayer = 0xFFFF;
    // Fast travel and the animated scenes (the fast-travel object absent
    // until a test gives one).
    MapJump* getMapJump() override { return m_mapJump; }
    UIItem_ActiveTodo* getActiveTodo() override { return &m_todo; }
    MayaScene* getMayaScene(std::uint32_t n) override { return n < 8 ? &m_scenes[n] : nullptr; }
    // Never reports success, so callers run their path for a failed load, but the attempt is
    // recorded. A null clip is stored as an empty text, and m_sceneClipPlayer remembers only the
    // latest scene.
    bool loadMayaSceneByChr(MayaScene& scene, ScriptCharacter*, const char* clip) override {
        m_sceneClipPlayer = &scene;
        m_sceneClipLoads.emplace_back(clip != nullptr ? clip : "");
        return false;
    }
    // Packs both vectors into one array: the position fills indexes 0 to 2 and the rotation 3 to
    // 5. m_nextStartSet tells a start at the origin from no start at all.
    void setNextMapStart(const float position[3], const float rotation[3]) override {
        m_nextStartSet = true;
        for (std::uint32_t n = 0; n < 3; ++n) {
            m_nextStart[n] = position[n];
            m_nextStart[3 + n] = rotation[n];
        }
    }
    MapJump* m_mapJump = nullptr;
    UIItem_ActiveTodo m_todo;
    MayaScene m_scenes[8];
    MayaScene* m_sceneClipPlayer = nullptr;
    std::vector<std::string> m_sceneClipLoads;
    bool m_nextStartSet = false;
    float m_nextStart[6] = {};
    // The picture-slot commands as decoded, and whether the wait goes on.
    bool runCloneCommand(const ScriptCloneCommand& command) override {
        m_cloneCommands.push_back(command);
        // Only sub-operation 6 can answer that the wait goes on, and only while m_cloneBusy is
        // set; the others return false whatever that switch says. The command is stored before
        // this, so repeated polls show up as repeated entries.
        return command.sub == 6 && m_cloneBusy;
    }
    std::vector<ScriptCloneCommand> m_cloneCommands;
    // The HUD's notices the commands queue.
    UIItem_ActiveNoticeLog* getNoticeLog() override { return &m_notices; }
    UIItem_ActiveNoticeLog m_notices;
    bool m_cloneBusy = false;
};

// Notes what the commands ask of the event control and answers from plain switches. Saved flags
// are represented by character ids alone; the flag values are neither kept nor written back to the
// characters.
class FakeEventControl : public ScriptEventControl {
public:
    void watch(std::uint8_t opcode, ScriptThread*) override { m_watched.push_back(opcode); }
    bool isBusy() override { return m_busy; }
    bool skipCurrentEvent() override { return m_skipStarts; }
    void setLookFlags(bool on) override { m_lookFlags = on; }
    void clearSavedFlags() override { m_saved.clear(); }
    // The character must not be null, since its id is read right here. Saving one character twice
    // records its id twice.
    void saveFlags(ScriptCharacter* character) override { m_saved.push_back(character->getId()); }
    // Moves the saved ids over instead of adding them: after saving 5 and 7, one restore gives
    // m_restored = {5, 7} and an empty m_saved, and a second restore in a row leaves both empty.
    void restoreSavedFlags() override {
        m_restored = m_saved;
        m_saved.clear();
    }

    std::vector<std::uint8_t> m_watched;
    bool m_busy = false;
    bool m_skipStarts = false;
    bool m_lookFlags = false;
    std::vector<std::uint16_t> m_saved;
    std::vector<std::uint16_t> m_restored;
};

}  // namespace ScriptTest

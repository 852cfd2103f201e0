// The battle controller as the application and the libraries below the
// battle drive and read it. The controller sits above the widgets and the
// field (game/battle): the field map gets its controller from the maker the
// battle installs at start-up, and the field, the application, the items and
// the scene scripts reach the running battle only through the operations
// here. The values they read (the phase, the mode words, the lists the
// battle's scripts fill) are held here as plain values; what acts on the
// fighters goes by character id.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/app/battle_script_call.h"

class FieldScene;
class KX3Script;
class KX3App;
class FrameStateWriter;
class LinkLevelData;

class BattleProcBase : public Zizuz::PMemoryBase {
public:
    BattleProcBase() = default;
    virtual ~BattleProcBase() = default;
    BattleProcBase(const BattleProcBase&) = delete;
    BattleProcBase& operator=(const BattleProcBase&) = delete;

    // ---- What the field map drives ----
    // The long-lived sub-objects, made once after construction; 0 when made,
    // else the field starts no battle on the map.
    virtual std::int32_t createSubObjects() {
        m_subObjects = true;
        return 0;
    }
    // Starts the battle of the encounter kind and the pending flags word.
    virtual void setupBattle(std::int32_t kind, std::int32_t option);
    // Without a battle controller installed a battle ends at its first
    // update with a victory (2), or with the code finish asked for.
    virtual std::int32_t update(float dt);
    // The battle's end on the field: its state released (the field then runs
    // the battle system script's "BattleRelease" unless the battle runs it
    // itself).
    virtual void finishBattle();
    virtual bool runsReleaseHook() const { return false; }
    // What the battle changed written into the game data block, before its
    // end: nothing here.
    virtual void writeBack(KX3App* gameData) { (void)gameData; }
    // The final release at the field's exit.
    virtual void release() {
        m_subObjects = false;
        phase = 0;
    }
    // The battle's per-frame interface update (the application's tick runs
    // it once a tick).
    virtual void updateInterface(float dt) { (void)dt; }
    // The clones the field's characters keep (afterimages, dummies), one
    // frame; the field's frame runs it while no battle does.
    virtual void updateFieldClones(float dt) { (void)dt; }
    // The running battle's part of the frame's state record (the replays
    // check it): nothing here, the fighters with the battle.
    virtual void writeFrameState(FrameStateWriter& writer) const { (void)writer; }
    // What the field's drawing hands the running battle: the ground decals
    // (its markers), the scene overlay, the final overlay (its link lines),
    // its HUD (pass 0 on the screen, pass 1 the widgets' own targets) and
    // its UI layers 0 and 1 (its 3-D menus).
    virtual void drawMarkers() {}
    virtual void drawBattleOverlay() {}
    virtual void drawLinkLines() {}
    virtual void drawUi(std::int32_t pass) { (void)pass; }
    virtual void drawBattleMenus3D(std::int32_t pass) { (void)pass; }

    // Ends a running battle with the code the next update answers.
    void finish(std::int32_t endCode) {
        m_endCode = endCode;
        m_finishRequested = true;
    }
    bool isFinishRequested() const { return m_finishRequested; }
    // The result value the battle's scripts leave (1 from set-up): another
    // value replaces the end code once "BattleResult" has run.
    std::int32_t getResultValue() const { return m_resultValue; }
    void setResultValue(std::int32_t value) { m_resultValue = value; }
    bool hasSubObjects() const { return m_subObjects; }

    // ---- What the libraries below read ----
    // A battle runs while the phase is not 0.
    bool isActive() const { return phase != 0; }
    // The encounter kind set-up was called with; all ones before.
    std::int32_t getBattleKind() const { return static_cast<std::int32_t>(encountKind); }
    // The controller's mode value: in mode 2 the application keeps its event
    // band hidden.
    std::int32_t getMode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    // A giant-robot battle: set-up marks it.
    bool isVardanBattle() const { return isVardan != 0; }
    void setVardanBattle(bool on) { isVardan = on ? 1 : 0; }
    // The party's AP as the battle keeps it, which the field's charge gauge
    // reads during a battle; null while the battle keeps none.
    const std::int32_t* getApSource() const { return m_apSource; }
    void setApSource(const std::int32_t* source) { m_apSource = source; }
    // What the high-speed switch asks: whether the battle's current phase
    // allows high speed, and whether the player's automatic mode is on
    // (never in a giant-robot battle, whose mode is its own).
    bool allowsHighSpeed() const { return m_highSpeedAllowed; }
    void setHighSpeedAllowed(bool on) { m_highSpeedAllowed = on; }
    bool isToggleModeOn() const { return autoMode != 0 && isVardan == 0; }
    void setToggleMode(bool on) { autoMode = on ? 1 : 0; }
    // How the battle's messages advance: kAutoMessages reads them without a
    // key (the field's bubbles close at once and its message waits go on).
    static constexpr std::int32_t kAutoMessages = 2;
    std::int32_t getMessageMode() const { return m_messageMode; }
    void setMessageMode(std::int32_t mode) { m_messageMode = mode; }

    // The characters standing on the battle field and the battle effects
    // they carry as percentages; the battle enters them as it places its
    // actors and clears them at set-up.
    static constexpr std::uint32_t kEffectCapacity = 64;
    void setOnField(std::uint32_t character, bool on);
    bool isOnField(std::uint32_t character) const {
        return character < 64 && (m_onField & (std::uint64_t{1} << character)) != 0;
    }
    // False when the list is full.
    bool setBattleEffect(std::uint32_t character, std::uint16_t effect, std::int32_t percent);
    // True with the percentage when a character on the field carries the
    // effect.
    bool getBattleEffectPercent(std::uint32_t character, std::uint16_t effect, std::int32_t* out) const;

    // The two extra-action lists the battle's scripts fill (set-up clears them).
    struct ExtraAction {
        std::uint16_t character;
        std::uint16_t magic;
        std::uint16_t value;
    };
    static constexpr std::uint32_t kExtraActionCapacity = 32;
    void clearExtraActions() { m_extraActionCount[0] = m_extraActionCount[1] = 0; }
    // List 0 or 1; false when full.
    bool addExtraAction(std::uint32_t list, std::uint16_t character, std::uint16_t magic, std::uint16_t value);
    // The first list has an entry of the character (0xFFFF: any) with the magic.
    bool hasExtraAction(std::uint16_t character, std::uint16_t magic) const;
    std::uint32_t getExtraActionCount(std::uint32_t list) const { return list < 2 ? m_extraActionCount[list] : 0; }
    const ExtraAction* getExtraActions(std::uint32_t list) const { return list < 2 ? m_extraActions[list] : nullptr; }
    // The mission notices: none in a frame of phase 4 (or one the result
    // sequence holds); a completed limited mission's character group is the
    // one the result poses.
    virtual bool holdsMissionNotices() const { return phase == 4; }
    virtual void setMissionGroupVictory(std::int16_t group) { (void)group; }
    // The character ids of the party-side battle characters, in the
    // battle's order (the endless dungeon's material draw takes them).
    virtual void listPartyCharIds(Zizuz::PArray<std::uint16_t>& out) const { out.reset(); }
    // The magic the current actor is performing (0xFFFF: none); the battle's
    // action phase sets it.
    std::uint16_t getCurrentActionMagic() const { return m_currentActionMagic; }
    void setCurrentActionMagic(std::uint16_t magic) { m_currentActionMagic = magic; }

    // The current link pair as the battle's links tell it (none until
    // then): the scripts' references to the link partners in a battle.
    static constexpr std::uint16_t kNoLinkPartner = 0xFFFF;
    bool hasLinkPartners() const { return m_linkPartners[0] != kNoLinkPartner || m_linkPartners[1] != kNoLinkPartner; }
    std::uint16_t getLinkPartnerId(bool first) const { return m_linkPartners[first ? 0 : 1]; }
    void setLinkPartners(std::uint16_t first, std::uint16_t second) {
        m_linkPartners[0] = first;
        m_linkPartners[1] = second;
    }

    // ---- The fighters, by character id (-1 names none) ----
    // The fighter's live 80-byte status block, or null when no fighter has
    // the id.
    virtual const std::uint8_t* findBattleCharStatus(std::uint16_t id) const {
        (void)id;
        return nullptr;
    }
    // The fighter's status read again from the game data.
    virtual void refreshBattleCharStatus(std::uint16_t id) { (void)id; }
    // The fighter's facing (radians): at once (mode 1) or as a turn.
    virtual void setBattleCharDirection(std::uint16_t id, float facing, std::int32_t mode) {
        (void)id;
        (void)facing;
        (void)mode;
    }
    // The fighter's craft list and S-break craft, taken from the field.
    virtual void setBattleCharCrafts(std::uint16_t id, const std::uint16_t* crafts, std::uint32_t count,
                                     std::uint16_t sBreakCraft) {
        (void)id;
        (void)crafts;
        (void)count;
        (void)sBreakCraft;
    }
    // An action added for the battle; a sealed craft (0xFFFF: every craft)
    // and its removal.
    virtual void addBattleCharExtraCraft(std::uint16_t id, std::uint16_t craft) {
        (void)id;
        (void)craft;
    }
    virtual void addBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) {
        (void)id;
        (void)craft;
    }
    virtual void removeBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) {
        (void)id;
        (void)craft;
    }

    // The battle script command's sub-commands on the acting fighter's
    // battle magic. bt_set_targets: mode 0 picks the targets by the rule's
    // flag letters, target kind (0: the action's), reach and area (negative:
    // the action's); 1 keeps the target list aside; 2 takes it back.
    virtual void scriptSetTargets(std::uint16_t id, std::uint8_t mode, const char* letters, std::uint16_t kind,
                                  float reach, float area) {
        (void)id;
        (void)mode;
        (void)letters;
        (void)kind;
        (void)reach;
        (void)area;
    }
    // bt_damage: the acting fighter's current action applied to the target
    // (0xFFF9: the acting fighter's targets) as coming from the attacker,
    // with the percentage of its damage; flag marks a reflected hit.
    virtual void scriptDamage(std::uint16_t acting, std::uint16_t target, std::uint16_t attacker, std::int8_t percent,
                              bool flag) {
        (void)acting;
        (void)target;
        (void)attacker;
        (void)percent;
        (void)flag;
    }
    // bt_damage_enable: the allowed-effect list emptied, then the kinds
    // admitted in order (0 skipped).
    virtual void scriptEnableDamageEffects(std::uint16_t id, const std::int32_t* kinds, std::uint32_t count) {
        (void)id;
        (void)kinds;
        (void)count;
    }
    // bt_select_list: mode 0 empties the fighter's script list, 1 collects
    // the group, 2 rewinds the cursor, 3 advances it. True when mode 3 left
    // the cursor on an entry; false otherwise and without the fighter.
    virtual bool scriptSelectList(std::uint16_t id, std::uint8_t mode, std::int32_t group) {
        (void)id;
        (void)mode;
        (void)group;
        return false;
    }
    // The character at the cursor of the fighter's script list (the
    // script's id 0xFFD8), 0xFFFF when there is none.
    virtual std::uint16_t scriptListCharacter(std::uint16_t id) const {
        (void)id;
        return 0xFFFF;
    }
    // Any other sub-command of the battle script command, its operands read
    // by the script: true when the battle carried it out (a call the battle
    // does not take does nothing).
    virtual bool runScriptCall(BattleScriptCall& call) {
        (void)call;
        return false;
    }
    // A battle-record counter counted once during the battle (with the
    // achievements it grants); nothing without the battle's records.
    virtual void countBattleRecord(std::uint32_t index) { (void)index; }
    // The character a battle role of the scripts' character ids names for
    // the acting character (0xFFFF: none, and without a battle).
    virtual std::uint16_t scriptRoleCharacter(std::uint16_t id, std::uint16_t acting) const {
        (void)id;
        (void)acting;
        return 0xFFFF;
    }
    // The battle's scripts by the scripts' selector: 17 the action
    // animation script, 26 the item animation script, 28 the battle's own
    // script (null for others, and without them).
    virtual KX3Script* scriptOfSelector(std::int32_t selector) const {
        (void)selector;
        return nullptr;
    }
    // The link command during a battle, on the battle's links: op 0 links
    // a and b, 24 links a with b and with c (level and the two flags
    // given), 1 takes a out of its link, 11 answers a's partner (0xFFFF
    // none). False for an op the battle does not take.
    virtual bool scriptLink(std::uint8_t op, std::uint16_t a, std::uint16_t b, std::uint16_t c, const std::uint8_t* bytes,
                            std::int32_t& result) {
        (void)op;
        (void)a;
        (void)b;
        (void)c;
        (void)bytes;
        (void)result;
        return false;
    }
    // The battle's link levels, which link ops 2-6 change while it runs
    // (null: none).
    virtual LinkLevelData* scriptLinkLevels() { return nullptr; }
    // btl_win_link kinds 1 and 2: the victory link talk's scene begins and
    // ends on the result screen.
    virtual void startWinLink() {}
    virtual void endWinLink() {}

    // ---- Members the battle's controller keeps ----
    // Main battle phase; 0 = no battle running.
    std::int32_t phase = 0;
    // The encounter kind set-up was called with (0 to 7); all ones at
    // construction.
    std::uint32_t encountKind = 0xFFFFFFFFu;
    // Set when the battle is a giant-robot battle.
    std::uint8_t isVardan = 0;
    // The player's automatic mode, toggled in the command phase.
    std::uint8_t autoMode = 0;
    // The battle stage as the battle map lies: its centre and the facing the
    // battle places by (radians). The scripts' battle positions read them.
    float stageOrigin[3] = {0.0f, 0.0f, 0.0f};
    float stageFacing = 0.0f;

protected:
    // What set-up clears of the values above.
    void clearBattleValues();

private:
    const std::int32_t* m_apSource = nullptr;
    std::int32_t m_mode = 0;
    std::int32_t m_endCode = 1;
    std::int32_t m_resultValue = 1;
    std::int32_t m_messageMode = 0;
    bool m_subObjects = false;
    bool m_finishRequested = false;
    bool m_highSpeedAllowed = true;
    std::uint16_t m_linkPartners[2] = {kNoLinkPartner, kNoLinkPartner};
    struct CarriedEffect {
        std::uint16_t character;
        std::uint16_t effect;
        std::int32_t percent;
    };
    CarriedEffect m_effects[kEffectCapacity] = {};
    std::uint32_t m_effectCount = 0;
    std::uint64_t m_onField = 0;
    ExtraAction m_extraActions[2][kExtraActionCapacity] = {};
    std::uint32_t m_extraActionCount[2] = {};
    std::uint16_t m_currentActionMagic = 0xFFFF;
};

// The maker of the field's battle controller: the battle installs its own
// at start-up; without one the field gets a plain base that runs the landed
// least form of a battle (set-up, the planned end code, finish).
using BattleProcMaker = BattleProcBase* (*)(FieldScene* field);
// Null removes it.
void setBattleProcMaker(BattleProcMaker maker);
BattleProcBase* makeBattleProc(FieldScene* field);

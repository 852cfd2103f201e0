// The battle controller as the field map drives it: constructed with the
// field, its long-lived parts made at once, a battle set up from a pending
// encounter, stepped while active and released with the scene. The battle
// itself comes with the battle controller.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/battle/battle_char_work.h"

// What the battle controller updates every frame as its interface: the
// battle's menus and HUD, which the battle interface installs.
class BattleInterfaceObject {
public:
    virtual ~BattleInterfaceObject() = default;
    virtual void update(float dt) = 0;
};

class BattleProc : public Zizuz::PMemoryBase {
public:
    explicit BattleProc(void* fieldMap) : m_fieldMap(fieldMap) {}
    virtual ~BattleProc() = default;

    void createSubObjects() { m_subObjects = true; }
    void release() { m_subObjects = false; m_active = false; }
    // Starts the battle of the encounter kind and the pending flags word.
    void setupBattle(std::int32_t kind, std::int32_t args);
    // Until the battle itself comes, a battle ends at its first update with
    // the planned end code (2, a victory, unless one is planned); a planned
    // 1 keeps it running until finish.
    std::int32_t update(float dt);
    void planEndCode(std::int32_t endCode) { m_plannedEndCode = endCode; }
    // The result value the battle's scripts leave (1 from set-up): another
    // value replaces the end code once "BattleResult" has run.
    std::int32_t getResultValue() const { return m_resultValue; }
    void setResultValue(std::int32_t value) { m_resultValue = value; }
    // The battle's end on the field: its state released (the field then
    // runs the battle system script's "BattleRelease").
    void finishBattle();
    bool isActive() const { return m_active; }
    bool hasSubObjects() const { return m_subObjects; }
    std::int32_t getBattleKind() const { return m_kind; }
    // The controller's mode value: in mode 2 the application keeps its
    // event band hidden.
    std::int32_t getMode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    // A giant-robot battle: the giant-robot mode's set-up marks it.
    bool isVardanBattle() const { return m_vardanBattle; }
    void setVardanBattle(bool on) { m_vardanBattle = on; }
    void* getFieldMap() const { return m_fieldMap; }
    // The party's AP as the battle keeps it, which the field's charge gauge
    // reads during a battle; null while the battle keeps none.
    const std::int32_t* getApSource() const { return m_apSource; }
    void setApSource(const std::int32_t* source) { m_apSource = source; }
    // What the high-speed switch asks: whether the battle's current phase
    // allows high speed, and whether its automatic mode is on. The battle's
    // phases set them.
    bool allowsHighSpeed() const { return m_highSpeedAllowed; }
    void setHighSpeedAllowed(bool on) { m_highSpeedAllowed = on; }
    bool isToggleModeOn() const { return m_toggleMode; }
    void setToggleMode(bool on) { m_toggleMode = on; }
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
    // Ends a running battle with the code the next update answers.
    void finish(std::int32_t endCode) { m_endCode = endCode; }
    // The battle's per-frame interface update (the application's tick runs
    // it): the interface object, when present, is updated with dt.
    void updateInterface(float dt);

    BattleInterfaceObject* ui = nullptr;

    // ---- The battle character works of the actors placed (set-up clears them) ----
    static constexpr std::uint32_t kBattleCharCapacity = 64;
    // The character's work, made with its status when it has none; null
    // when every work is taken.
    BattleCharWork* createBattleChar(std::uint16_t character);
    // The work of the character, or null for characters not in the battle.
    BattleCharWork* findBattleChar(std::uint16_t character);

    // ---- The two extra-action lists the battle's scripts fill (set-up clears them) ----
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
    // The magic the current actor is performing (0xFFFF: none); the battle's
    // action phase sets it.
    std::uint16_t getCurrentActionMagic() const { return m_currentActionMagic; }
    void setCurrentActionMagic(std::uint16_t magic) { m_currentActionMagic = magic; }
    // How the battle's messages advance: kAutoMessages reads them without a
    // key (the field's bubbles close at once and its message waits go on).
    static constexpr std::int32_t kAutoMessages = 2;
    std::int32_t getMessageMode() const { return m_messageMode; }
    void setMessageMode(std::int32_t mode) { m_messageMode = mode; }
    // The current link pair as the battle's link-partner object tells it
    // (the battle's links set it; none until then): the scripts' references
    // to the link partners while a battle runs.
    bool hasLinkPartners() const { return m_linkPartners[0] != kNoLinkPartner || m_linkPartners[1] != kNoLinkPartner; }
    std::uint16_t getLinkPartnerId(bool first) const { return m_linkPartners[first ? 0 : 1]; }
    void setLinkPartners(std::uint16_t first, std::uint16_t second) {
        m_linkPartners[0] = first;
        m_linkPartners[1] = second;
    }
    static constexpr std::uint16_t kNoLinkPartner = 0xFFFF;

private:
    void* m_fieldMap;
    const std::int32_t* m_apSource = nullptr;
    std::int32_t m_kind = -1;
    std::int32_t m_mode = 0;
    std::int32_t m_endCode = 1;
    std::int32_t m_plannedEndCode = 2;
    std::int32_t m_resultValue = 1;
    bool m_active = false;
    bool m_subObjects = false;
    bool m_vardanBattle = false;
    bool m_highSpeedAllowed = true;
    bool m_toggleMode = false;
    std::int32_t m_messageMode = 0;
    std::uint16_t m_linkPartners[2] = {kNoLinkPartner, kNoLinkPartner};
    struct CarriedEffect {
        std::uint16_t character;
        std::uint16_t effect;
        std::int32_t percent;
    };
    CarriedEffect m_effects[kEffectCapacity] = {};
    std::uint32_t m_effectCount = 0;
    std::uint64_t m_onField = 0;
    BattleCharWork m_battleChars[kBattleCharCapacity];
    std::uint32_t m_battleCharCount = 0;
    ExtraAction m_extraActions[2][kExtraActionCapacity] = {};
    std::uint32_t m_extraActionCount[2] = {};
    std::uint16_t m_currentActionMagic = 0xFFFF;
};

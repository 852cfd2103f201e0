// A fighter of a battle as the controller, the AT bar and the HUD use it:
// the field character that shows it, its status row and live status block,
// its state and work flags, owner and proxy ids, its battle magic and AI
// works (owned), its parts and reaction lists, and the small operations the
// controller calls. One heap record per fighter, owned by the controller's
// character list; the rest of the record, its tasks and rules come with the
// battle characters and rules.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/app/kx3_app.h"
#include "game/tables/status_table.h"

class BattleAiWork;
class BattleMagic;
class BattleProc;
class CharWork;
class ScriptScn;

// A whole "ReactionTable" row (60 bytes as stored).
struct BattleReactionRow {
    std::uint8_t bytes[60] = {};
    std::int16_t id() const;
    std::int32_t kindWord() const;
};
// The two 16-bit values of a row whose word at byte 56 is 1.
struct BattleShortReaction {
    std::int16_t id = -1;
    std::int16_t value = 0;
};

class BattleCharWork : public Zizuz::PMemoryBase {
public:
    using CharacterStatus = KX3App::CharacterStatus;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    static constexpr std::uint16_t kNoMagic = 0xFFFF;
    static constexpr std::uint8_t kNoTask = 255;
    static constexpr std::uint32_t kCraftCapacity = 128;
    static constexpr std::uint32_t kPartCapacity = 4;
    static constexpr std::uint32_t kReactionCapacity = 8;

    // State-flag bits the controller names.
    static constexpr std::uint32_t kEnemySide = 0x1;
    static constexpr std::uint32_t kOffField = 0x40;
    static constexpr std::uint32_t kPartyMark = 0x800;
    static constexpr std::uint32_t kAlternateForm = 0x4000;
    static constexpr std::uint32_t kKnockedOut = 0x8000;
    static constexpr std::uint32_t kLinkedProxy = 0x200000;
    static constexpr std::uint32_t kVardanUnit = 0x10000000;
    // Work-flag bits.
    static constexpr std::uint32_t kSBreakRequested = 0x10;
    static constexpr std::uint32_t kBraveOrderMark = 0x100000;
    static constexpr std::uint32_t kVardanPartner = 0x4000000;

    explicit BattleCharWork(BattleProc* battle);
    // Deletes its works and its AI script, never its field character.
    virtual ~BattleCharWork();
    BattleCharWork(const BattleCharWork&) = delete;
    BattleCharWork& operator=(const BattleCharWork&) = delete;

    // ---- Identity ----
    // The proxy id when set, else the field character's id, else -1.
    std::uint16_t getCharId() const;
    std::uint16_t getModelId() const;
    bool isEnemy() const { return (stateFlags & kEnemySide) != 0; }
    // Whether the field character stands at x 9999 or more (off the field).
    bool isParked() const;
    // The field character's position ((10000, 0, 0) without one).
    Zizuz::Math::Vector3 getPosition() const;

    // ---- Status ----
    // The live block; a linked proxy (0x200000) reads its found owner's.
    CharacterStatus& getStatus();
    const CharacterStatus& getStatus() const;
    // The effective status: the live block with SPD and MOV kept at 5 and 1.
    void getBattleStatus(CharacterStatus& out) const;
    // HP 0 or the death condition (with second, also COND2_INCAPABLE),
    // unless the fighter is never knocked out.
    bool isIncapacitated(bool second) const;
    // An active first-list condition slot of kind 16.
    bool hasKind16Condition() const;
    // Heals by a non-negative amount up to the maximum; the battle notes it.
    void addHP(std::int32_t amount);
    // EP and CP down by an amount (negative raises), kept in 0 .. maximum.
    void subEP(std::int32_t amount);
    void subCP(std::int32_t amount);
    // Takes the row (copied) and the live block from the game data's status
    // of the row at the level, every value scaled by the size (a factor,
    // 1 = the row's own). False (the block unchanged) without the row's
    // level status.
    bool setupFromRow(const StatusData& row, std::uint16_t level, float size);
    // Reads the status of the fighter's game character into the live block
    // (party ids below 64) and counts a revision the status window redraws on.
    void refreshFromGameData();
    std::uint32_t getStatusRevision() const { return m_statusRevision; }

    // ---- Flags and tasks ----
    void setStateFlags(std::uint32_t bits) { stateFlags |= bits; }
    void clearStateFlags(std::uint32_t bits) { stateFlags &= ~bits; }
    void setTask(std::uint8_t id);
    // The fighter's frame: its task's timer runs.
    void update(float dt);
    // Runs the named animation-script function on the field character.
    bool playAni(const char* name);
    // The facing (radians) as the field turns it: at once (mode 1) or as a turn.
    void setDirection(float angle, std::int32_t mode);
    std::int32_t getDirectionMode() const { return m_directionMode; }

    // ---- Crafts (the scene scripts fill them) ----
    // The field character's crafts (cut at the capacity) and its S-break craft.
    void copyCrafts(const std::uint16_t* ids, std::uint32_t count, std::uint16_t sCraft);
    // Added unless present; false when present or full.
    bool addExtraEntry(std::uint16_t id);
    // A sealed craft; 0xFFFF seals every craft not yet sealed.
    void addCraftEntry(std::uint16_t id);
    // The last entry takes the removed one's place.
    void removeCraftEntry(std::uint16_t id);

    // ---- Members ----
    BattleProc* battle = nullptr;
    CharWork* chara = nullptr;
    StatusData statusRow;
    Zizuz::PArray<std::uint16_t> craftIds;
    Zizuz::PArray<std::uint16_t> extraCraftIds;
    Zizuz::PArray<std::uint16_t> sealedCraftIds;
    // The second sealed-craft list (crafts shown blocked).
    Zizuz::PArray<std::uint16_t> craftBlockedIds;
    std::uint16_t battleStyle = 0;
    std::uint16_t sBreakCraftId = kNoMagic;
    // The fighters added as parts of this one.
    Zizuz::PArray<BattleCharWork*> parts;
    std::uint32_t partNumber = 0;
    BattleReactionRow reactions[kReactionCapacity];
    std::uint32_t reactionCount = 0;
    Zizuz::PArray<BattleShortReaction> shortReactions;
    std::uint32_t workFlags = 0;
    float facing = 0.0f;
    Zizuz::Math::Vector3 storedPos = Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 homePos = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint32_t stateFlags = 0;
    CharacterStatus status;
    // The random size chosen at creation between the row's bounds.
    float baseScale = 1.0f;
    std::uint8_t taskId = kNoTask;
    std::uint8_t nextTaskId = kNoTask;
    std::int32_t taskStep = 0;
    float taskTimer = 0.0f;
    BattleMagic* magicWork = nullptr;
    BattleAiWork* aiWork = nullptr;
    // The AI script the fighter owns (enemies), or null.
    ScriptScn* aiScript = nullptr;
    std::int16_t ownerId = -1;
    char attachNode[32] = {};
    std::uint8_t noKnockOut = 0;
    // The proxy id: the party member this fighter acts for (0xFFFF none).
    std::uint16_t aliasCharId = kNoCharacter;
    // Where the model came from: the field's bank (0), made by the field for
    // the battle (released through the field at the end), or the part's own.
    static constexpr std::uint8_t kBankModel = 0;
    static constexpr std::uint8_t kFieldModel = 1;
    static constexpr std::uint8_t kOwnModel = 2;
    std::uint8_t createdByBattle = kBankModel;
    // Equipment and quartz item ids (9999 empty): quartz 0 and 1 are the
    // main and sub master quartz.
    std::uint16_t quartz[9] = {9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    // A giant-robot partner's face slot on the AT bar (0 none).
    std::uint16_t vardanFaceSlot = 0;
    std::uint16_t breakCode = 0;
    std::uint16_t breakBonus = 0;

private:
    std::int32_t m_directionMode = 0;
    std::uint32_t m_statusRevision = 0;
};

// The short image code of a fighter (kind letter and model digits), from
// the field character's model name when useModel is set, else from the
// status row or name row of the id: "C" for "C_CHR", "M" for "C_MON", "OE"
// for "O_E", "N" for "C_NPC", "R" for "C_ROB", then the digits (at most
// three unless full, cut at the last '_' unless full). At most 31 characters.
void getCharImageCode(const BattleCharWork* battleChar, const CharWork* chara, std::int32_t id, char* out,
                      std::uint32_t size, bool full, bool withCostume, bool useModel);

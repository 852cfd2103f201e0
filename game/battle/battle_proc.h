// The battle controller: the one object per field map that holds what its
// battles need (the fighters and their lists, the statistics and music
// state, the battle script with its threads, the HUD and auxiliary objects,
// the encounter entries) and the lookups every battle operation uses. The
// field map makes it through the maker installed at start-up, keeps it for
// its whole life and runs any number of battles through it; set-up, the
// per-frame update, the phase machine and the final release come with the
// battle flow (until then the base's least form of a battle runs).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/app/battle_proc_base.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_map.h"
#include "game/objects/object_base.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

class BattleAssistChar;
class BattleAtManager;
class BattleCharWork;
class BattleChangeModeNamePlate;
class BattleHelp;
class BattleLinkMgr;
class BattleLinkPoint;
class BattleMarkerMgr;
class BattleMiniStatusMeter;
class BattlePopup;
class BattleResultManager;
class BattleTable;
class BattleVardanPartnerChar;
class BattleView;
class FieldMap;
class KX3App;
class MonsDataInfoManager;
class TempCharHolder;
class UIBtlCutIn;
class UIItem;
class UIItem_BtlPressCmd;
class UIScript;
class ValiantRageMgr;
struct BraveOrderRecord;

namespace Zizuz::PRendering {
class PRenderTarget;
}

// One encounter of the battle: the field map's entry as set-up copies it.
struct BattleEncount {
    static constexpr std::uint32_t kNames = 8;
    static constexpr std::uint32_t kNameLength = 15;
    std::uint16_t battleId = 0;
    std::uint16_t bgm = 0;
    std::uint16_t pinchBgm = 0;
    std::uint8_t header[92] = {};
    char names[kNames][kNameLength + 1] = {};
    std::uint32_t nameCount = 0;
};

class BattleProc : public BattleProcBase, public KX3Interface {
public:
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    static constexpr std::uint32_t kRecordCount = 24;
    static constexpr std::uint32_t kEncountCount = 5;
    static constexpr std::uint32_t kNameSlots = 4;

    // battleFlags bits the controller tests.
    static constexpr std::uint32_t kKeepMusic = 0x100;
    static constexpr std::uint32_t kAutoBattle = 0x200;
    static constexpr std::uint32_t kForceStartKind5 = 0x400;
    static constexpr std::uint32_t kDefeatIsWin = 0x40000;
    static constexpr std::uint32_t kKeepMusicToo = 0x80000;
    static constexpr std::uint32_t kPinch = 0x100000;
    static constexpr std::uint32_t kNeverSettled = 0x200000;
    static constexpr std::uint32_t kNeverSettledToo = 0x400000;
    static constexpr std::uint32_t kEscapeAlways = 0x1000000;
    static constexpr std::uint32_t kNoReserveTakeOver = 0x10000000;

    explicit BattleProc(FieldMap* field);
    // Frees the member arrays and the embedded script and threads; the
    // characters, widgets and sub-objects are released by the end of the
    // battle and the final release before. Fighters still listed are
    // deleted without their figures, which may be gone by then.
    ~BattleProc() override;

    // ---- Drive (what the least form adds to the base's) ----
    // The fighters a battle left behind go first: every battle starts
    // from an empty character list.
    void setupBattle(std::int32_t kind, std::int32_t option) override;
    void finishBattle() override;
    void updateInterface(float dt) override;

    // ---- The fighters by id, for the libraries below ----
    const std::uint8_t* findBattleCharStatus(std::uint16_t id) const override;
    void refreshBattleCharStatus(std::uint16_t id) override;
    void setBattleCharDirection(std::uint16_t id, float facing, std::int32_t mode) override;
    void setBattleCharCrafts(std::uint16_t id, const std::uint16_t* crafts, std::uint32_t count,
                             std::uint16_t sBreakCraft) override;
    void addBattleCharExtraCraft(std::uint16_t id, std::uint16_t craft) override;
    void addBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) override;
    void removeBattleCharSealedCraft(std::uint16_t id, std::uint16_t craft) override;

    // ---- Lookups (battle_proc_lookups.cpp); -1 never matches ----
    // The fighter in chars whose model carries the id, else the battle work
    // of the field character with the id.
    BattleCharWork* findBattleChar(std::uint16_t id) const;
    BattleCharWork* findActiveMember(std::uint16_t id) const;
    BattleCharWork* findPartyChar(std::uint16_t id) const;
    // The fighter named by the character's owner id; itself without one.
    BattleCharWork* getOwnerChar(BattleCharWork* character) const;
    BattleCharWork* findBattleCharOf(const BattleCharWork* character) const;
    // The ids of the lists in list order (proxy, else model, else -1).
    Zizuz::PArray<std::uint16_t>& getActivePartyIds(Zizuz::PArray<std::uint16_t>& out) const;
    Zizuz::PArray<std::uint16_t>& getReserveIds(Zizuz::PArray<std::uint16_t>& out) const;
    // True when the character must not be counted as a participant.
    bool findCharInLists(const BattleCharWork* character, bool testParked, bool testReserve, bool testSide) const;
    void resetEscapeRate() { escapeRate = baseEscapeRate; }
    void restoreBravePoints();
    void restorePartyLists();

    // ---- Battle characters (battle_characters.cpp, battle_parts.cpp) ----
    static BattleCharWork* createBattleCharacter(BattleProc* battle, std::uint16_t id, const char* name,
                                                 const float position[4], float facingDegrees, ScriptScn* aiScript,
                                                 std::int16_t ownerId, const char* attachNode, float randomScale,
                                                 bool proxyLink);
    BattleCharWork* spawnChar(std::uint16_t id, const char* name, const float position[4], float facingDegrees,
                              std::int16_t ownerId, const char* attachNode, float randomScale);
    BattleCharWork* spawnPartyChar(std::uint16_t id, bool addToChars);
    void setupParty();
    static void AddPart(BattleProc* battle, BattleCharWork* owner, const ScriptScn* script);
    void toggleLeftFight(BattleCharWork* character);
    void makeRoomAround(BattleCharWork* character);
    void registerPartyWithHud();
    // Every fighter deleted (its battle-made model released) and every list
    // emptied: what the end of a battle takes down of its characters.
    void releaseChars();
    // One fighter deleted: out of every list, its model unlinked (and
    // released when the battle made it) and its parts with it.
    void releaseChar(BattleCharWork* character);

    // ---- Records, pinch and music (battle_records.cpp, battle_music.cpp) ----
    void countBattleRecord(std::uint32_t index);
    std::uint32_t getBattleRecord(std::uint32_t index) const { return index < kRecordCount ? battleRecords[index] : 0; }
    void updatePinch();
    std::int32_t updateBgm(bool checkRequest, bool testOnly);

    // ---- Judgement and turn queries (battle_judgement.cpp, battle_turn_queries.cpp) ----
    std::int32_t judgeBattle() const;
    bool isSettled() const;
    bool canStartTurn(std::int32_t* reason) const;
    bool hasActiveOpponent() const;
    bool isEnemySBreakRunning() const;
    bool updateLinkHint();
    bool canSwapIn() const;
    bool canChangeStyle() const;
    bool canOfferValiantRage() const;
    bool canTriggerValiantRage() const;
    std::uint8_t countActiveFighters() const;
    std::int32_t getStartKind() const;
    bool isForcedStartKind5() const;
    std::int32_t getEscapeChance() const;
    std::int32_t countEnemies(bool livingOnly) const;
    // The character whose turn it is (the AT bar's current actor), or null.
    BattleCharWork* getCurrentActor() const;
    // The frame's separation (battle_char_separation.cpp): unless the actor
    // runs an S-craft or an action of category 11 or 12, every fighter may
    // turn again, every pair outside the special lists is pushed apart
    // (separatePairs) and every fighter is brought back inside the area.
    void separateChars(float dt);
    void separatePairs(float dt);

    // ---- Cut-in slots and script-facing operations (battle_cutin_slots.cpp, battle_script_services.cpp) ----
    RenderTarget* getBustshotTarget();
    RenderTarget* getFaceTarget();
    void addVardanCutin(UIBtlCutIn* cutIn, BattleCharWork* character);
    void showStyleName(BattleCharWork* character, bool showPlate);
    // The escape command's help: the menu hands over its item's state.
    std::int32_t showEscapeHelp(std::int32_t itemState) const;
    bool askUnitCommandConfirm(std::uint16_t actionId);
    std::uint16_t getScriptedCharId(BattleCharWork* character, std::uint16_t defaultId) const;
    void addBravePoints(BattleCharWork* character, std::int32_t amount);
    void refreshMiniMeters(BattleCharWork* character, std::int32_t flag);
    void refreshMiniMeter(BattleCharWork* character, std::int32_t gauge, std::int32_t flagA, std::int32_t flagB);
    void showPopup(BattleCharWork* character, std::int32_t kind, std::int32_t a, std::int32_t b);
    std::uint16_t getSelectedSCraft(const BattleCharWork* character) const;
    // The stick's direction; (0, 0, 0) while pad input is ignored (0x80).
    Zizuz::Math::Vector3& getStickInput(Zizuz::Math::Vector3& out, std::int32_t stick, std::int32_t mode,
                                        std::int32_t index) const;
    std::uint16_t getFieldProxyId(std::uint16_t id) const;
    struct QueuedRequest {
        std::int32_t id = 0;
        BattleCharWork* character = nullptr;
        void* data = nullptr;
    };
    void queueRequest(std::int32_t id, BattleCharWork* character, void* data);
    // A small id set of the condition rules: element 1 the count (at most
    // 8), elements 3 to 10 the ids.
    static void addToIdSet(std::uint16_t* set, std::uint16_t id);
    static bool idSetContains(const std::uint16_t* set, std::uint16_t id);
    struct EffectRequest {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        std::uint8_t flag = 0;
    };
    std::uint32_t addEffectRequest(std::uint16_t first, std::uint16_t second, bool reset, std::uint8_t flag);
    std::uint32_t resetCharsToHome();

    // ---- Giant-robot partners (battle_vardan_slots.cpp) ----
    // The partner of the slot after the current one, or null.
    BattleCharWork* peekNextPartner() const;
    BattleCharWork* getCurrentPartner() const;
    // The preview swap undone for the partner's own turn.
    void clearPreviewForPartnerTurn();
    void advanceVardanSlot(bool listTurn);

    // ---- Members ----
    std::int32_t phaseStep = 0;
    std::int32_t phaseValue = 0;
    float phaseTime = 0.0f;
    FieldMap* fieldMap = nullptr;
    std::uint32_t battleId = 0xFFFFFFFFu;
    std::int32_t escapeRate = 0;
    std::int32_t baseEscapeRate = 0;
    std::uint8_t startBravePoints = 0;
    std::int32_t phaseValue2 = 0;
    std::uint32_t battleFlags = 0;
    BattleView* view = nullptr;
    void* battleArea = nullptr;
    BattleTable* battleTable = nullptr;
    BattleResultManager* resultManager = nullptr;
    BattleMarkerMgr* markerMgr = nullptr;
    MonsDataInfoManager* monsInfo = nullptr;
    Zizuz::PArray<QueuedRequest>* requestQueue = nullptr;
    void* gameDataBlock = nullptr;
    std::uint32_t battleRecords[kRecordCount] = {};
    BattleCharList chars;
    // The damage and scaling step of the difficulty, set at set-up.
    std::uint8_t difficultyStep = 0;
    // The quick display's stage (2: its fast run) and its fade sprite's opacity.
    std::int32_t quickStage = 0;
    float quickFadeOpacity = 0.0f;
    BattleCharList partyChars;
    BattleCharList activeParty;
    BattleCharList reserveParty;
    BattleCharList leftChars;
    BattleCharList excludedListC;
    BattleCharList replacedChars;
    BattleCharList excludedListE;
    BattleCharList rageChars;
    BattleCharList phaseChars;
    // Brave orders granted to characters for this battle only.
    struct OrderGrant {
        std::int16_t orderId = -1;
        std::int16_t charId = -1;
        std::int32_t value = 0;
    };
    Zizuz::PArray<OrderGrant> orderGrantsA;
    Zizuz::PArray<OrderGrant> orderGrantsB;
    BattleCharList savedActiveParty;
    BattleCharList savedReserveParty;
    // A list of the game data copied in at set-up and written back by the
    // result flow (its records' bytes; their form comes with the set-up).
    Zizuz::PArray<std::uint8_t> carriedRecords;
    // Candidates of the command phase's target choice.
    BattleCharList targetCandidates;
    std::int16_t phaseShort = -1;
    // Music (the battle's normal and pinch music and the check after a switch).
    std::uint16_t fieldBgm = 0;
    std::uint16_t normalBgm = 0;
    std::uint8_t hpRaised = 0;
    std::uint16_t pinchBgm = 0;
    std::uint8_t pinchCheckRequest = 0;
    std::int32_t savedBgmPosition = 0;
    std::int32_t bgmState = 0;
    std::uint8_t bgmCheckArmed = 0;
    std::int32_t lastBgmTrack = 0;
    std::int32_t bgmChangeCount = 0;
    std::int32_t bgmIdleFrames = 0;
    Zizuz::PArray<EffectRequest> effectRequests;
    std::uint32_t effectRequestIndex = 0;
    float effectRequestTimer = 0.0f;
    std::uint32_t damageFlags = 0;
    struct NameSlot {
        char text[32] = {};
        std::int32_t value = 0;
    };
    NameSlot nameSlots[kNameSlots];
    ScriptScn script;
    ScriptScnThread scriptThread;
    ScriptScn* magicAniScript = nullptr;
    ScriptScn* itemAniScript = nullptr;
    ScriptScnThread aniThreadsA[4];
    ScriptScnThread aniThreadsB[4];
    std::int32_t deferStep = 0;
    BattleCharWork* deferActor = nullptr;
    float deferTimer = 0.0f;
    // HUD and auxiliary objects (made by the sub-object set-up).
    UIScript* ui = nullptr;
    UIItem* fadeSprite = nullptr;
    UIItem* flashSprite = nullptr;
    UIItem_BtlPressCmd* pressCmd = nullptr;
    UIItem* actionTitle = nullptr;
    BattleMiniStatusMeter* miniMeters = nullptr;
    BattleAtManager* atManager = nullptr;
    // The battle area around the centre.
    BattleMap battleMap{this};
    void* statusManager = nullptr;
    UIItem* conditionRender = nullptr;
    void* turnCounter = nullptr;
    void* battleMenu = nullptr;
    void* targetInfo = nullptr;
    BattleChangeModeNamePlate* modeNamePlate = nullptr;
    UIBtlCutIn* cutIn = nullptr;
    void* marker = nullptr;
    BattleLinkMgr* linkMgr = nullptr;
    BattleLinkPoint* linkPoint = nullptr;
    void* braveOrder = nullptr;
    void* mapGimmick = nullptr;
    void* breakStance = nullptr;
    ValiantRageMgr* valiantRage = nullptr;
    UIItem* sBreak = nullptr;
    BattlePopup* popup = nullptr;
    BattleHelp* help = nullptr;
    void* objective = nullptr;
    TempCharHolder* tempChars = nullptr;
    void* targetLineMgr = nullptr;
    BattleAssistChar* assistChar = nullptr;
    BattleVardanPartnerChar* vardanPartnerA = nullptr;
    BattleVardanPartnerChar* vardanPartnerB = nullptr;
    std::int32_t turnHoldFrames = -1;
    std::int32_t commandStep = -1;
    std::int32_t linkHintIndex = -1;
    std::uint8_t turnHookEnabled = 0;
    std::uint8_t sBreakWindowOpen = 0;
    std::uint8_t linkWindowOpen = 0;
    std::uint8_t swapWindowOpen = 0;
    std::uint8_t extraWindowOpen = 0;
    BattleEncount encounts[kEncountCount];
    std::int32_t encountCount = 0;
    std::int32_t waveIndex = 0;
    // Two index members and a distance of the phase machine.
    std::int32_t phaseIndexA = -1;
    std::int32_t phaseIndexB = -1;
    float phaseDistance = 100000.0f;
    std::uint8_t phaseMark = 1;
    std::uint64_t markerState[6] = {};
    // Giant-robot battles: one slot per unit of the party lists, pairing a
    // unit with its partner, and the preview swap of the partners' icons.
    struct VardanSlot {
        std::int16_t index = 0;
        std::uint16_t atFaceSlot = 0;
        std::int16_t partnerSpeed = 0;
        BattleCharWork* partner = nullptr;
        BattleCharWork* unit = nullptr;
    };
    static constexpr std::uint32_t kVardanSlots = 8;
    VardanSlot vardanSlots[kVardanSlots];
    std::uint32_t vardanSlotCount = 0;
    std::uint32_t vardanSlotIndex = 0;
    std::uint8_t partnerPreviewSwapped = 0;
    BattleCharWork* previewSavedChar = nullptr;
    BattleCharWork* previewPartner = nullptr;
    double startTime = 0.0;
    Zizuz::PArray<RenderTarget*> bustshotInUse;
    Zizuz::PArray<RenderTarget*> faceInUse;
    Zizuz::PArray<std::uint32_t> pendingDrops;

private:
    // The fighter of the id among chars, or the field character's work.
    BattleCharWork* fighterOf(std::uint16_t id) const { return id != 0xFFFF ? findBattleChar(id) : nullptr; }
};

// The current field map's battle controller, null when none runs the map.
BattleProc* getBattleProc();
BattleProc* asBattleProc(BattleProcBase* battle);
// Makes the field's battle controller the battle's own: what the program's
// start-up installs.
void installBattleProc();

// The endless dungeon's handle inside the application: it owns the run state
// (InfinityRun) and every operation of the mode goes through it, from the
// mode and map-name queries to the run block of the save image.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/modes/infinity/prize_entry.h"

class FieldScene;
class FrameStateWriter;
class KX3App;
class MapJump;
class MazeFloor;
struct MazeCell;
class UIItem_ActiveNoticeLog;
class KX3Script;
class LotteryResultSink;
class MazeMaker;
struct MonsterEntry;
struct ScrambleRaidStrongData;
class RandMgr;
struct InfinityItemData;
struct InfinityRun;

// A lottery result waiting to be handed out, and a candidate of a draw.
struct InfinityDrawEntry {
    std::uint16_t id = 0;
    std::uint32_t row = 0;
};

class Infinity {
public:
    class MazeMakeDataTable;

    static constexpr std::uint32_t kStreamCount = 48;
    static constexpr std::uint32_t kLayerCount = 8;
    static constexpr std::uint32_t kFloorCount = 80;
    static constexpr std::uint16_t kModeFlag = 29256;
    // The run block at the start of the save image's section.
    static constexpr std::uint32_t kRunBlockSize = 15542;

    Infinity() = default;
    Infinity(const Infinity&) = delete;
    Infinity& operator=(const Infinity&) = delete;
    ~Infinity() { destroy(); }

    // ---- Life of the run state ----
    // Makes the run state of the handle (none when memory runs short); the
    // application is known from here on, so the mode queries answer before
    // the data set-up.
    static void create(Infinity& handle, KX3App* app);
    // The data set-up: the table "t_infinity" read and the chips built from
    // it, the run record cleared.
    void init(KX3App* app, FieldScene* fieldMap);
    // Frees the run state; a handle without one is left alone.
    void destroy();
    InfinityRun* getRun() const { return m_run; }

    // The run's fields of a frame's recorded state; nothing while the mode
    // is off (infinity_frame_state.cpp).
    void writeFrameState(FrameStateWriter& w) const;

    // ---- Mode queries (the current map name of the application) ----
    bool isActive() const;
    bool isInInfinityMap() const;

    // ---- The minimap's pieces of a generated floor (infinity_minimap.cpp) ----
    // The reveal of the visited cells' pieces, true when a piece was
    // revealed (registerMinimapPiece and isPointInVisitedCell, with the
    // floor events, name the pieces and the visited cells).
    bool updateMinimapPieces(const float position[3]);
    bool isInRunMap() const;
    // Null: the current map name.
    bool isFloorMapName(const char* name) const;
    bool isOnFloorMap() const;
    bool isInFixedFloorMap() const;
    bool isEntranceMapName(const char* name) const;
    bool isInEntranceMap() const;
    bool isInDungeonArea() const;
    bool isInDungeonAreaOutsideEntrance() const;
    bool isInHubMap() const;
    bool isInOuterMap() const;
    // The mode's two fixed maps (the hub and the outer map), where the camp
    // menu keeps the party's bench apart.
    bool isSpecialMap() const;
    // The entrance maps ("d800..."), where the party may be formed freely.
    bool isOnMapD800() const { return isInEntranceMap(); }
    // The formation changes a run allows: none once the run has barred
    // them (its run-flag bit 4), else scenario work 122.
    std::int32_t getAllowedChanges() const;
    // The formation list the party menu's counted view shows: the raid
    // party in order.
    void getCountedList(Zizuz::PArray<std::uint16_t>& list) const { fillPartyList(list); }

    // ---- Run queries ----
    bool startFlag(std::uint32_t index) const;
    // Flags 29296-29327 as they stood before the dungeon start.
    bool runFlag(std::uint32_t flag) const;
    // A negative layer asks for the current one.
    bool isFloorFourGenerated(std::int32_t layer) const;
    bool isCellVisited(std::uint32_t row, std::uint32_t column) const;
    std::int32_t getDisplayLayer() const;
    std::uint32_t getLayerHalfBit() const;
    std::int32_t getProgressLevel() const;
    std::int32_t getItemRank() const;
    float getDefine(std::int32_t id) const;
    // A whole tuning value of the run the battle asks by number (0 without one).
    std::int32_t getRunValue(std::uint32_t number) const {
        return static_cast<std::int32_t>(getDefine(static_cast<std::int32_t>(number)));
    }
    std::int32_t getRaidLevelWork() const;
    // Built when the cache is empty.
    const char* getCurrentMapName() const;
    const char* getFloorName() const;
    // Always false; the outputs are filled when the character has a place.
    bool findFloorCharaSpawn(const void* chara, float position[3], std::uint32_t* value) const;
    void getDungeonScript(KX3Script** out) const;
    MazeMaker* getMaker() const;
    RandMgr* getStreams() const;
    std::uint8_t* getFloorMarks() const;
    const InfinityItemData* getItemRows(std::uint32_t* count) const;
    // The raid party's first list, its empty entries left out.
    void fillPartyList(Zizuz::PArray<std::uint16_t>& out) const;
    // On a floor map ("i...") the mode takes charge of the map text: the
    // current floor written (no text before the first layer: the loader
    // fails); false elsewhere.
    bool supplyFloorOps(const char** text, std::uint32_t* length);

    // ---- Lists built from the table ----
    void buildGachaCandidates(std::uint32_t kindBits, std::uint32_t column, Zizuz::PArray<InfinityDrawEntry>& out,
                              bool excludeObtained) const;
    void buildGachaCharaList(Zizuz::PArray<std::uint16_t>& out) const;
    bool getCharaItems(std::uint16_t chara, std::uint16_t& material, std::uint16_t& item2, std::uint16_t& item3) const;

    // ---- Position ----
    // One floor up or down; true when a half or layer boundary was crossed.
    bool stepFloor(bool up, std::int32_t& half, std::int32_t& layer, std::int32_t& floor) const;
    void buildFloorNames();
    void clearMapNameCache();

    // ---- Floor devices ----
    // Start flag i (0-3) of the switch on the floor: scenario flag 29536 +
    // 40 x layer + 4 x floor + i.
    void setBridgeFlag(std::int32_t layer, std::int32_t floor, std::uint32_t i, bool on);
    bool isBridgeUp(std::int32_t layer, std::int32_t floor, std::uint32_t bridge) const;
    // Bridge n of the current floor: 1 up, 0 down, -1 when the map has no
    // such bridge object.
    std::int32_t getBridgeState(std::uint32_t bridge) const;
    // The flag set or cleared and the bridge's floor object "bridge_fl_%03d"
    // raised (its node "CK00" solid) or lowered.
    void setBridge(std::uint32_t bridge, bool on);
    // The cell's visited bit (row + column x stored rows) on the current
    // floor; a visit of a monster-house cell raises (event flag + 1) of
    // the objects standing on it. Outside the floor nothing changes.
    void markCellVisited(std::int32_t row, std::int32_t column, bool on);
    bool isPointInVisitedCell(const float position[3]) const;
    // The minimap's room pieces: the anchor piece (asset 21) and the
    // bridge pieces (asset 41) kept in stopperIds.
    void registerMinimapPiece(const char* piece, std::int32_t index);
    // Goal kind 1: the exit; 2: the first cell marked 0x80000 and the
    // events of the object on it. With announce only the party's voice.
    void reachFloorGoal(bool announce);
    // The party's voice for the floor (the place banner is the caller's):
    // 5 at a landing, 3 on the first floor of a half, 4 elsewhere.
    void announceFloor(bool voice);
    // The floor's house kind decided once (stream 22), its monsters shown
    // when the trigger fits the kind; work 88 the kind that opened.
    void decideMonsterHouse(std::uint32_t trigger);
    void hideHouseMonsters();
    // The id of the floor's strong monster (the first character with state
    // bit 0x8000000), 0xFFFF without one: the scripts' character 0xF0A9.
    std::uint16_t findSpecialMonster() const;
    // The flag of the floor's strong monster: 1, 0, -1 without one.
    std::int32_t isSpecialMonsterFlagSet() const;
    // The kind (1 or 2) of the floor's first switch crossing, 0 none.
    std::int32_t getMarkedCellValue() const;

    // ---- Floor navigation ----
    // curMapName built again from the position.
    const char* makeCurrentMapName();
    // The lift and script warp by position code (10 the entrance, 11-99
    // layer and floor, 100 or more the current position again).
    void warpToFloor(std::uint8_t code);
    // Fast travel about to load the named map: the position it stands for.
    void setMapJump(const char* name);
    // The entry flag of a landing map, 0 for any other name.
    std::uint16_t getEntryFlag(const char* name) const;
    // -1 where no entry can be, 1 when registered, 0 when not yet.
    std::int32_t getEntryState(const MapJump* jumps) const;
    void registerEntry(MapJump* jumps, UIItem_ActiveNoticeLog* notices);
    // -1 on a floor without a goal.
    std::int32_t isFloorGoalReached() const;
    void setFloorGoalReached();
    std::int32_t isFloorEventDone() const;
    // The current position's floor record, null outside the floors.
    MazeFloor* currentFloorRecord() const;

    // ---- Exit sighting and trap colours (each frame on a floor map) ----
    // Flag 579 and the party's remark the first time the camera looks at
    // the exit from a cell joined with it.
    void checkGoalSighted();
    bool isNearGoalInView(const MazeCell& goal, const float goalPosition[3], const float player[3], float distance,
                          float heightTolerance, float radius) const;
    // The first trap row whose flag is set: its channels taken, its sound
    // played, the fade moved towards it (0.85 at most in battle).
    void updateTrapColour(float dt);
    // The fade completed at once and the floor chips set up again.
    void applyTrapColour();
    // Hidden: the fade parked and the "eff_trapwall" effects invisible.
    void setTrapWallsHidden(bool hidden);

    // ---- Hill bonus and replacement items ----
    // The two bonuses of the current layer's hill floor, drawn once a layer
    // (works 88 and 89 name them; flag 29344 on a repeat).
    void drawHillBonus();
    // An item of the key's replacement rows (15: the default key of the
    // layer), else of the default key's; 9999 when neither has rows.
    std::uint16_t pickReplacementItem(std::uint16_t key, RandMgr* stream) const;
    // The item an opened box gives on a dungeon map: a party member's own
    // item of the box's rows, else a replacement; a replacement as well
    // when the party cannot take it (9999 nothing).
    void resolveBoxItem(std::uint16_t& item) const;

    // ---- Start and completion of a run ----
    // The mode on and the run begun: a fresh run (no run yet, or after a
    // reset) clears its flags, reseeds the hills, raid and house streams
    // and rolls the floor marks; a continuation rebuilds the saved maze.
    // The mode's party walks from before the first layer.
    void startDungeon();
    void completeDungeon();
    // Layers 0-6 by chance, layer 7 by its fixed rule (floors 0 and 9
    // marked, one of 1-3, one or two of 5-8).
    void rollFloorMarks();

    // ---- One character in the entrance maps ----
    // The map about to be entered (null: the current one) against the
    // current one: entering "d800..." saves the party aside, leaving gives
    // it back.
    void updateSoloMode(const char* name);
    void setSoloMode(bool on);
    // The system script's "FC_InfPlayerSetting" chooses who walks (work
    // 91; 0xFFFF the leader); the party becomes that one character. Only
    // while the party is saved aside.
    void applyPlayerSetting(bool setPlayer);
    // A battle character made on "be0000" with state bit 0 fights at the
    // best level of the party members on the field (at least 1).
    void getOuterMapPartyLevel(std::uint32_t stateFlags, std::uint16_t& level) const;

    // ---- Run block, reset and reseeding ----
    void writeRunBlock(std::uint8_t* block) const;
    // The block comes from a save the player can edit: values its readers
    // could not use are put back to safe ones.
    void restoreRun(const std::uint8_t* block);
    void resetMaze(std::int32_t argument);
    // 0 all, 1 the lotteries, 2 the hills, 3 the scramble raid, others the
    // monster houses.
    void resetStreams(std::int32_t kind);
    std::uint32_t makeTimeSeed() const;
    bool hasUnseededStream() const;
    void setLayerDrawOffset(std::uint32_t layer, std::uint32_t value);
    // The recent raid groups of every layer half forgotten.
    void clearRaidHistory();

    // ---- The scramble raid's party ----
    // Work 41's party size (at least 4; the raid lists hold 8) drawn from
    // team 8's characters 0-54: the stronger half and the rest, no more
    // than 65 % of the party from one while the other has members. Without
    // redraw list B of that size is the party. Each draw rewinds stream 31.
    void drawRaidParty(bool redraw, Zizuz::PArray<std::uint16_t>* outList, std::uint16_t* outAverage);
    // Drawn once into both lists; list A joins team 0.
    void setUpRaidParty();
    void copyTeamToRaidList();
    std::uint32_t getRunOptions() const;
    // On: a new raid bit pushes partyMark into the half's history.
    void setRunOption(std::uint32_t bits, bool on);
    void recordRaid();
    bool isHalfRaidDone() const;

    // ---- The scramble raid's enemy group and formation ----
    // The shadow members of the last drawn group and the level each stands
    // at (the raid party's average).
    struct RaidOverrides {
        const char (*names)[16] = nullptr;
        const std::uint16_t* levels = nullptr;
    };
    // The group of the raid floor's candidates (point set 5 of the first
    // family) that the half's history does not hold, by weight from the
    // layer half's stream, rewound first: its chances rolled and its
    // "shadow" members replaced by strong characters, in place. outMembers
    // the slots that stand (a status row and a chance of 100); writeMark
    // keeps the group as partyMark. Null when the floor has no candidate.
    // Outside the layers (the hub) the raid draws as layer 0, as the
    // layer-half bit does.
    MonsterEntry* drawRaidGroup(RaidOverrides* outOverrides, Zizuz::PArray<std::uint8_t>* outMembers, bool writeMark);
    MonsterEntry* getRaidGroup(RaidOverrides* outOverrides);
    // The drawn members' average level (a shadow at its override level)
    // and the strong rows they are; the average is left alone without one.
    void getRaidGroupStrength(Zizuz::PArray<const ScrambleRaidStrongData*>& out, std::uint16_t* outAverage);
    // One member of either side put on the raid's battlefield: the party in
    // rows of four facing the enemy, the enemy in rows of the group's
    // minCount; a slot past the side's members does nothing.
    void placeInFormation(bool partySide, std::uint16_t chara, std::uint8_t slot);
    // The hub's figures of the drawn group (ids from 2000; work 87 the
    // count of drawn members).
    void showRaidFigures();

    // ---- Battle rewards (infinity_battle_rewards.cpp) ----
    // One more won battle of the reward cycle (work value 90), in and outside
    // the mode; at the cycle's length (10 while work value 124 is below 4, 5
    // at 4, 1 from 5) scenario flag 29270 is set and the count starts again.
    void countBattle();
    // The reward of a won battle: an item and its count (9999 and 1 for
    // none); the two lists are emptied.
    void drawBattleReward(std::uint16_t& outItem, std::uint32_t& outCount, Zizuz::PArray<std::uint16_t>* list1,
                          Zizuz::PArray<std::uint16_t>* list2);
    // The script's prize battle draw: flag 29267 on while it runs, the item
    // kept in works 68 and 109 and shown.
    void drawRewardForScript();
    // The item kept in work 68 given once, and the half's reward taken.
    void giveDrawnReward();
    bool isHalfRewardTaken() const;
    // One prize for the layer and half drawn from the stream (its number)
    // at the offset: the kind-16 or kind-64 prize while their flags ask for
    // them, the first three draws of a game kinds 8, 2 and 4, then any prize
    // of the layer not taken, then a gold pick; out.kind is 1 (a sealing
    // stone) when none is drawn. The stream is left at its seed.
    void drawPrize(std::uint32_t stream, std::int32_t offset, std::uint32_t layer, std::uint32_t half,
                   PrizeEntry& out);
    // The prizes of the kinds whose bits 2, 4 and 8 are set in kindMask, in
    // kind order; each kind's numbers count on across its layer groups as
    // defines 110 + group (kind 2, groups 0-3), 126 + layer (kind 4) and
    // 118 + layer (kind 8) give them out.
    void buildPrizePool(std::uint32_t kindMask, Zizuz::PArray<PrizeEntry>& pool) const;

    // ---- Lottery draws (infinity_lottery_draws.cpp) ----
    // Fills the draw list: kinds 0-5 count x 10 items of the premium
    // sequence, 6-11 count items, 12 characters, 13 and 15 episodes (up to
    // count each), 14 and 16 their one episode. Every stream a draw uses is
    // rewound before it and moves on after it.
    void drawLottery(std::uint8_t kind, std::uint32_t count);
    std::uint8_t getDrawKind() const;
    // The next entry of the last draw handed out (a character joins the
    // roster, an episode opens its destinations, an item goes into the
    // inventory and shows); past the end the field shows no item.
    void giveNextLotteryResult();
    // 1 when a lottery of the kind can be drawn.
    std::int32_t isLotteryAvailable(std::uint8_t kind) const;
    // The lottery screen's result display the handed-out entries go to
    // while it shows them; null for none.
    void setLotteryResultSink(LotteryResultSink* sink);
    // The catalogue of the lottery column as rows of the width: the groups
    // of categories 2, 1, 4|64 and 8, each sorted and padded to whole rows
    // with 9999, a blank row before the first and after each of the first
    // three (empty groups left out).
    void listLotteryItems(std::uint32_t column, Zizuz::PArray<std::uint16_t>& out, std::uint32_t width) const;
    // Higher rarity first, then the smaller sort key, then the smaller id.
    bool compareLotteryItems(std::uint16_t a, std::uint16_t b) const;
    // The candidates of kinds 12, 13 and 15.
    void listGachaCharacters(Zizuz::PArray<std::uint16_t>& out) const;
    void listEpisodes(Zizuz::PArray<std::uint16_t>& out) const;
    void listOtherEpisodes(Zizuz::PArray<std::uint16_t>& out) const;

    // ---- Generated floors as the field asks them ----
    // The battle set of a floor's encounter (the id is the monster's class)
    // and the monster set of its entry (class, index), in the layouts of a
    // map script's battle sets; null without a run or an entry. Each stays
    // valid until the next call of its kind.
    const std::uint8_t* getBattleSet(std::int32_t battleSetId);
    const std::uint8_t* getMonsterSet(std::int32_t battleSetId, std::int32_t monsterSetId);
    // False when the floor leaves the placement as it is.
    static bool adjustBattlePlacement(float position[3], float* angle);
    // The map a battle on a floor or hills map of the run goes back to:
    // the run's current floor's name; null elsewhere (the field's own).
    const char* getReturnMapName() const;
    // On: a party voice is owed (a fast-travel jump into the floors); off
    // (the field's set-up of a map of the mode): the owed voice of kind 3
    // plays once.
    void setVoicePending(bool on);

    // ---- The field's map set-up (nothing while the mode is off) ----
    // After the map's "PreInit": a pending start runs, then the dungeon
    // script's "PreInit" on a run map (the stoppers forgotten on a floor).
    void onPreInit();
    // After the map's "Init": the floor's monsters and boxes (the hills map
    // stands for floor 4), then the dungeon's "Init".
    void onInit();
    // After the map's "Reinit": the dungeon's "Reinit", a pending lift's
    // arrival event (dropped while an event runs), the player put back
    // where a floor warp saved it.
    void onReinit();
    // The named function of the dungeon script run for no character.
    void runDungeonFunction(const char* name) const;

private:
    const char* mapName() const;
    // The battle reward's stream-20 draw on the layer: a party member's
    // accessory material (into outItem and outCount, kind 0), a sealing
    // stone (kind 1) or nothing (kind 0).
    std::uint8_t drawMaterialOrStone(std::uint32_t layer, std::uint16_t& outItem, std::uint32_t& outCount);
    bool flag(std::uint32_t n) const;
    bool visitedBit(std::int32_t row, std::int32_t column, std::uint32_t& index, std::uint32_t& bit) const;
    void stopTrapSound(float value);
    std::uint32_t raidPartySize() const;
    std::uint16_t characterLevel(std::uint16_t id) const;
    // The current layer half's four history bytes (shared by the halves
    // when the layer's define 203 + layer says so; layer 0 outside the layers).
    std::uint8_t* raidHistory() const;
    // The layer and floor the raid draws from: the position's, or layer 0
    // outside the layers.
    std::int32_t raidLayer() const;
    MazeFloor* raidFloor() const;
    void applyTrapBlend(bool battle);

    InfinityRun* m_run = nullptr;
};

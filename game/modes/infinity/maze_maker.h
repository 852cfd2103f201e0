// The floor generator of the run state: the chip table, the eight layers,
// the run's treasure-box table, the scramble-raid block, the floor text
// buffer and the generator's own random stream.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/maze_chip.h"
#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/maze_text_buffer.h"
#include "game/modes/infinity/monster_table.h"
#include "game/modes/infinity/rand_mgr.h"

class FieldScene;
class StatusTable;
struct InfinityColorData;
struct InfinityRunRecord;

// One treasure box of the run, in creation order (the index is its id).
struct TboxRecord {
    std::uint16_t* itemSlot = nullptr;
    std::uint8_t* stateSlot = nullptr;
    // 0, 1 or 3, as created.
    std::uint8_t kind = 0;
    std::uint8_t layerIndex = 0;
    std::uint8_t upperHalf = 0;
    std::uint8_t floorIndex = 0;
    // Added again at every creation (floor 4): its state is reset before
    // the second content pass.
    std::uint8_t redraw = 0;
};

// Where the field places the player on the floor just written (flag 29258).
struct MazePlayerStart {
    bool set = false;
    float position[3] = {};
    float rotation[3] = {};
};

// A character placed on the current floor with its placement record.
struct MazeCharaSpawn {
    const void* chara = nullptr;
    float position[3] = {};
    std::uint32_t value = 0;
};

class MazeMaker : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kLayerCount = 8;
    static constexpr std::uint32_t kBoxCapacity = 1280;
    static constexpr std::uint32_t kFloorCount = 80;
    static constexpr std::uint32_t kRaidListLength = 8;
    static constexpr std::uint16_t kNoItem = 9999;
    static constexpr std::uint16_t kNoChara = 0xFFFF;

    MazeMaker();
    MazeMaker(const MazeMaker&) = delete;
    MazeMaker& operator=(const MazeMaker&) = delete;

    // Keeps the owner and the table and builds the 163 chips from it.
    void buildChips(const Infinity::MazeMakeDataTable* chipTable, Infinity* chipOwner);
    // Every kind (ascending) of a family in family, none in exclude and
    // exactly the open mask; {0} and false when there is none.
    bool findChips(std::int32_t openMask, std::uint32_t family, std::uint32_t exclude,
                   Zizuz::PArray<std::int32_t>& out) const;
    // The scramble-raid streams reseeded, the house kinds and raid lists
    // emptied; with keepOptions the raid bits of the options stay.
    void resetScrambleRaid(bool keepOptions);
    // The style byte of a floor from its layer's row (0 without one):
    // the half's byte, or with its bit 0x20 that byte's other bits and
    // the run's rolled mark of the floor.
    std::uint8_t floorStyle(std::int32_t layer, std::int32_t floor) const;
    // Bit 0x10 of the style, as 0 or 1.
    std::uint8_t hasStyleBit4(std::int32_t layer, std::int32_t floor) const;
    // Bit 0x01 of the style: the second set of the layer's asset names.
    bool usesAltAssets(std::int32_t layer, std::int32_t floor) const;
    // The half's byte takes the rolled floor marks (or floor 2 of layer 0).
    bool styleFromMarks(std::int32_t layer, std::int32_t floor) const;
    // Asset name 0-60 of the layer from the set the style chooses; "".
    const char* assetName(std::int32_t layer, std::int32_t floor, std::uint32_t index) const;
    // Every layer of the run generated (4, or 8 with flag 29435), the box
    // contents drawn (a new run), the boxes fitted, the lights set and
    // floor 4 of each layer placed again from its saved seed.
    void createMaze();
    // resetCount - 2, or a time seed that is never 0.
    std::uint32_t newRunSeed() const;
    std::uint32_t layerCountOfRun() const;
    // A content pass over the first layers: pass 0 every box's item reset
    // and floor 4 left out, pass 1 floor 4 only (its boxes' states reset).
    void drawAllBoxContents(std::uint32_t pass, std::uint32_t layerCount);
    // At map load: one field monster per monster point of the floor
    // (ids from 2000, defeat flags 32416 + 320 x layer + 32 x floor + n),
    // the roster filled for it; on the layer's hills map ("d81...") floor
    // 4's points at the layer's level and on the map's "cmons"/"mons"
    // markers. The made monsters of a generated floor with their homes in
    // floorCharas.
    void placeFloorMonsters(std::int32_t layer, std::int32_t floor, std::int32_t half);
    // At map load: the floor's boxes made the field's treasure boxes under
    // the names the writer gave them, with their opened flags (34976 + 2 x
    // the box's place in the run) and items; 16 at most.
    void placeFloorBoxes(std::int32_t layer, std::int32_t floor);
    // At map load, after the boxes: the floor's look points, breakable
    // objects, switches, bridges and crystals (a hills map: its markers),
    // then the point the player is returned to.
    void placeFloorDevices(std::int32_t layer, std::int32_t floor);
    void setReturnPoint();
    // The chip objects' colours and pieces (after a reload and a trap's
    // colour change).
    void setupFloorChips(std::int32_t layer, std::int32_t floor);
    // The floor of the layer as map text in the text buffer; the text and
    // its length (an empty text without a buffer).
    const char* writeFloorOps(bool arrivedByLift, std::int32_t layer, std::int32_t floor, std::uint64_t* textLength);
    // The layer's colour set for the floor's half (layer row bytes 9 and
    // 10 name them), null without one.
    const InfinityColorData* colourSet(std::int32_t layer, std::int32_t floor) const;
    // A define of the table; 0 with a log line when it has none.
    float define(std::int32_t id) const;

    Infinity* owner = nullptr;
    const Infinity::MazeMakeDataTable* table = nullptr;
    MazeChip chips[MazeChip::kKindCount];
    MazeLayer layers[kLayerCount];
    // The run's boxes: item (9999 none) and state by box index.
    std::uint16_t boxItems[kBoxCapacity] = {};
    std::uint8_t boxStates[kBoxCapacity] = {};
    Zizuz::PArray<TboxRecord> boxes;
    MazeTextBuffer textBuffer;
    InfinityRunRecord* runRecord = nullptr;
    // 1 while the run is rebuilt from its record.
    std::uint8_t replay = 0;
    RandMgr stream;
    // A replayed floor needed more than one attempt.
    std::uint8_t changed = 0;
    // Floors given roles in this creation, and the role bag's used tokens.
    std::uint8_t roleCount = 0;
    std::uint8_t usedRoles = 0;
    // The scramble-raid block: the monster-house kind of every floor, the
    // two raid party lists (0xFFFF empty) and the run options.
    std::uint8_t houseKinds[kFloorCount] = {};
    std::uint16_t raidParties[2][kRaidListLength] = {};
    std::uint32_t runOptions = 0;
    Zizuz::PArray<MazeCharaSpawn> floorCharas;
    // The roster of the floor being generated or entered.
    MonsterTable monsterTable;
    MazePlayerStart playerStart;
};

// A floor's place in its half (0-4), and whether it is in the second.
inline std::int32_t floorInHalf(std::int32_t floor) { return floor >= 5 ? floor - 5 : floor; }
inline bool isUpperHalf(std::int32_t floor) { return floor >= 5; }

// One field monster of the named status row with the battle entry {class,
// index}; null with a log line for a name without a row, an id already on
// the map or a model that cannot be made.
const void* createFieldMonster(FieldScene& field, const StatusTable* status, std::uint16_t id, const char* name,
                               const float position[3], float angle, std::int32_t monsterClass, std::int32_t index);

// Appends a box record and returns its index; 0 with a log line when the
// table is full.
std::uint16_t createTbox(MazeMaker& maker, std::uint8_t kind, std::uint8_t layer, std::uint8_t upperHalf,
                         std::uint8_t floor);

// One generated floor: a grid of cells (rows run along world x, columns
// along z, both counts stored odd with a filler row or column), its search
// nodes and the lists the generation passes fill, with the grid operations
// every pass uses.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_cell.h"
#include "game/modes/infinity/maze_chip.h"
#include "game/modes/infinity/maze_queue.h"

class MazeMaker;
class RandMgr;
struct InfinityHillsData;

// An owned list of cells in a list of such lists (loops, straight runs).
struct MazeCellList : public Zizuz::PMemoryBase {
    Zizuz::PArray<MazeCell*> cells;
};

class MazeCellLists {
public:
    MazeCellLists() = default;
    MazeCellLists(const MazeCellLists&) = delete;
    MazeCellLists& operator=(const MazeCellLists&) = delete;
    ~MazeCellLists() { clear(); }
    std::uint32_t count() const { return m_lists.count(); }
    Zizuz::PArray<MazeCell*>& operator[](std::uint32_t n) { return m_lists[n]->cells; }
    const Zizuz::PArray<MazeCell*>& operator[](std::uint32_t n) const { return m_lists[n]->cells; }
    // A new empty list at the end; null when memory runs short.
    Zizuz::PArray<MazeCell*>* add();
    void clear();

private:
    Zizuz::PArray<MazeCellList*> m_lists;
};

struct MazeMonsterPlacement {
    std::uint8_t group = 0;
    std::uint8_t entry = 0;
    std::int32_t sizeClass = 0;
    std::uint32_t sizeMask = 0;
    std::uint8_t group3Special = 0;
    // Hills floors: the point set the entry came from and whether its class
    // is 3 (those stand first).
    std::int32_t setIndex = 0;
    std::uint8_t isClass3 = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float anchorZ = 0.0f;
    float anchorYaw = 0.0f;
    MazeCell* cell = nullptr;
};

// A placed treasure box, written under its name.
struct MazeTboxPlacement {
    TableString name;
    std::int16_t boxId = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    MazeCell* cell = nullptr;
    // The index of the paired box in the list, -1 none.
    std::int16_t link = -1;
    // Set at map load.
    std::uint16_t openedFlag = 0;
};

// A placed object (a crystal with its effects).
struct MazeObjectPlacement {
    TableString name;
    // The scenario flag of its event (0 none): set, a monster house of
    // kind 2 or 3 on its cell may open; its next flag is raised by a visit.
    std::uint16_t eventFlag = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    MazeCell* cell = nullptr;
};

struct MazePointLight {
    static constexpr std::uint16_t kFlag = 0xEFF1;
    float range = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    std::uint16_t flag = kFlag;
};

// A crossing of the floor's corridors.
struct MazeJunctionPoint {
    std::int32_t floorIndex = 0;
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    // Side records holding a linked cell.
    std::int32_t linkCount = 0;
    // Cells of the smallest loop through the cell, 0xFFFF none.
    std::int32_t smallestLoop = 0xFFFF;
};

// A slope to lay: the cell, the cells before and after it on its way, and
// the flag the joint chip choice takes.
struct MazeSlopeTriple {
    MazeCell* cell = nullptr;
    MazeCell* previous = nullptr;
    MazeCell* next = nullptr;
    bool flag = false;
};

// Why an attempt of the floor's generation was rejected: the index of its
// counter in retryCounts.
namespace MazeRetry {
enum : std::uint32_t {
    group8Blocks,
    group19Blocks,
    group28Blocks,
    structure,
    tooEmpty,
    pathsAfterPrune,
    deadEnds,
    straightRuns,
    noLoop,
    noJunctionPoint,
    final,
};
}  // namespace MazeRetry

class MazeFloor : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kRetryCount = 11;
    // Failed attempts before the checks are relaxed, and again before the
    // floor ends with its last connected attempt.
    static constexpr std::int32_t kAttemptCap = 1000;
    static constexpr std::uint32_t kCounterCount = 17;
    static constexpr std::uint32_t kCandidateLists = 12;
    static constexpr float kCellSize = 24.0f;

    // The floor's placement plan and its working copy, byte by byte.
    enum Counter : std::uint32_t {
        hallQuotaA,
        hallQuotaC,
        hallQuotaB,
        wantSwitch,
        wantStopper,
        group45Budget,
        group3Budget,
        eliteBudget,
        monsterBudget,
        exemptMonsters,
        treasureBudget,
        wantBlindTrap,
        wantCraftTrap,
        wantMagicTrap,
        wantFireTrap,
        wantWedgeRoom,
        wantHillsRoom,
        wishedMonsterCount = monsterBudget,
        // The same bytes as the floor roles of the layer name them.
        featureFloor = hallQuotaA,
        styleLevel = hallQuotaC,
        plainStyle = hallQuotaB,
        roleA = wantSwitch,
        roleB = wantStopper,
        bonusMark = group45Budget,
        crystalFloor = group3Budget,
        bigFloorMark = eliteBudget,
        monsterWish = monsterBudget,
        boxWish = treasureBudget,
        familyRole11 = wantBlindTrap,
        familyRole12 = wantCraftTrap,
        familyRole13 = wantMagicTrap,
        familyRole14 = wantFireTrap,
        specialFloorA = wantWedgeRoom,
        specialFloorB = wantHillsRoom,
    };
    static constexpr std::uint32_t kMostTreasures = 16;
    static constexpr std::uint32_t kMostMonsters = 32;

    MazeFloor() = default;
    MazeFloor(const MazeFloor&) = delete;
    MazeFloor& operator=(const MazeFloor&) = delete;

    // ---- Grid ----
    // Releases what the floor holds and sets up a grid of the requested
    // size (none when a count is 0).
    void initGrid(MazeMaker* maker, std::int32_t layer, std::int32_t floor, std::uint32_t rowCount,
                  std::uint32_t columnCount, bool upper);
    void release();
    // Empties the lists the generation passes fill (loops, route, runs,
    // points, candidates), the grid and placements left.
    void releaseWorkLists();
    MazeCell* cellAt(std::int32_t row, std::int32_t column);
    const MazeCell* cellAt(std::int32_t row, std::int32_t column) const;
    MazeNode* nodeAt(std::int32_t row, std::int32_t column);
    // The neighbour on a side, null off the grid.
    MazeCell* neighbour(const MazeCell& cell, std::uint32_t side);
    const MazeCell* neighbour(const MazeCell& cell, std::uint32_t side) const;
    // Sets a chip on the cell: the id (when not 0), the carved sides, the
    // chip with its walls, and the reserved bit on the cells it opens to.
    // Null off the grid or for a kind without a chip.
    MazeCell* setCell(std::int32_t row, std::int32_t column, std::int32_t chipKind, std::int32_t cellId,
                      std::uint32_t carveSides);

    // ---- Queries ----
    bool collectCellsByShape(std::int32_t shape, Zizuz::PArray<MazeCell*>& out);
    bool collectCellsByAttributes(std::uint32_t mask, Zizuz::PArray<MazeCell*>& out);
    bool isSideOpen(std::int32_t row, std::int32_t column, std::uint32_t sides) const;
    bool openSideIndices(std::int32_t row, std::int32_t column, Zizuz::PArray<std::uint32_t>& out) const;
    bool connectedNeighbours(std::int32_t row, std::int32_t column, Zizuz::PArray<MazeCell*>& out, bool inbound,
                             const MazeCell* exclude);
    bool findFreeRectangles(std::uint32_t height, std::uint32_t width, Zizuz::PArray<std::uint32_t>& out,
                            std::uint32_t limit) const;
    MazeCell* findCellAt(float worldX, float worldZ);
    float emptyPercentage() const;
    std::uint32_t gridArea() const;
    float areaScale(float factor) const;
    std::uint32_t countDeadEnds() const;
    // A corridor or room piece that is neither entrance nor exit.
    bool isPlainOpen(std::int32_t row, std::int32_t column) const;
    // Neighbours whose chips both open towards each other.
    static bool areJoined(const MazeCell& a, const MazeCell& b);

    // ---- Search and spread work ----
    void clearSearchLinks();
    void clearSpreadSums();
    bool spreadWeights(LotteryList<MazeCell*>& list);
    bool pickFarCell(RandMgr* random, MazeCell** out);
    // Power 1 or less: cells within the Manhattan radius of (row, column)
    // drop to 0, the others gain their distance (only those above 0 once
    // some cell is). Above 1: every cell gains the integer part of
    // (diagonal - Euclidean distance) to the power.
    void spread(std::int32_t row, std::int32_t column, std::uint32_t radius, double power);
    // A new occupied cell: the spread sums rebuilt from all of them and the
    // farness weight of every cell.
    void markOccupied(MazeCell* cell);
    // Clears the spread sums of the first and last |offset| rows (columns)
    // for a negative offset.
    void clearMargins(std::int32_t rowOffset, std::int32_t columnOffset);

    // ---- Grid searches ----
    // The queue reset and the links cleared, the start queued.
    MazeQueue& startSearch(const MazeCell& start);
    // Queues the neighbours an entry's cell opens to (chip or ground sides,
    // Left, Right, Up, Down) that are not visited nor filler.
    void expandNode(const MazeNode& entry, MazeQueue& queue, bool useGround, bool requireBack,
                    MazeQueueFilter filter);
    MazeCell* cellOf(const MazeNode& node) { return cellAt(node.row, node.column); }
    // The loops of the corridor network from the entrance.
    void findLoops();
    void recordLoop(std::uint32_t side, const MazeNode& entry, const MazeQueue& queue);
    // The way round each closed side of the cell, in the cell behind it.
    void measureDetours(std::int32_t row, std::int32_t column);

    // ---- Halls and pieces ----
    std::uint32_t placeHallsA(RandMgr* stream);
    std::uint32_t placeHallsB(RandMgr* stream);
    std::uint32_t placeHallsC(RandMgr* stream);
    std::uint32_t placeBigRoom(RandMgr* stream);
    // A ramp or level junction with the cell's openings whose ends face the
    // previous and the next cell of a path.
    void replaceJointChip(std::uint32_t family, MazeCell& cell, const MazeCell& previous, const MazeCell& next,
                          bool singleSide);
    // A four-cell block of the kind's rotation on the 2 x 2 square at (row,
    // column), the anchor's group its other cells.
    void placeBlock(std::int32_t row, std::int32_t column, std::int32_t firstKind);

    // ---- Carving and corridor shaping ----
    void carveMaze(RandMgr* stream);
    // The draw weight of a wall between runs of n cells on a floor whose
    // longer side is maxSide.
    static float carveWeight(std::uint32_t maxSide, std::uint32_t run);
    std::uint32_t addLoops(RandMgr* stream);
    void openWall(std::int32_t row, std::int32_t column, std::uint32_t sides);
    void replaceCorners(RandMgr* stream);
    void shortenPaths();
    // Two corridor or room cells opened towards each other.
    void dig(MazeCell& cell, std::uint32_t side);

    // ---- Route and dead ends ----
    // The route from the entrance to the exit and its length (0 none),
    // digging towards the exit up to five times.
    std::uint8_t traceRoute(std::uint32_t& digs, bool& unreached);
    void trimDeadEnds();
    bool trimDeadEnd(std::int32_t row, std::int32_t column, std::uint32_t keep, std::uint32_t stub);
    void traceDeadEnd(std::int32_t row, std::int32_t column);
    void traceDeadEnds();
    bool hasShortEntrancePaths() const;
    void linkJunctions();
    void buildDeadEndChains();
    void collectJunctionPoints();
    void findStraightRuns(bool trim);
    void keepRun(const Zizuz::PArray<MazeCell*>& run, bool horizontal, bool trim);

    // ---- Measures ----
    void measureExitDistance();
    void computeHeights();
    float gimmickRatio() const;

    // ---- Layer passes: long pieces, loops, rooms ----
    // Long pieces over straight pairs of the branches and runs, and the
    // branch rooms beside them.
    void placeBridges(RandMgr* stream);
    void layLongPiece(MazeCell& first, MazeCell& second, bool acrossRows);
    // Every piece's cells pointed at its anchor.
    void linkGroups();
    // The recorded loops as walks, their cells' loop bits, and the loops
    // two overlapping loops form.
    void enumerateLoops();
    // A walk through all the candidates from the first, one direction only.
    bool walkLoopCells(const Zizuz::PArray<MazeCell*>& candidates, Zizuz::PArray<MazeCell*>& walk);
    // The loops widened by chords, side branches and blocks into loopWork.
    void buildLoopSets();
    void walkOffLoop(std::uint32_t set, MazeCell& from, MazeCell& start);
    void placeLoopRooms(RandMgr* stream);
    // Dead ends and then the best corridor cells made rooms, until 40 %;
    // the heights after.
    void placeRooms(RandMgr* stream);
    MazeCell* placeRoom(RandMgr* stream, const Zizuz::PArray<MazeCell*>& candidates, std::uint32_t kind);
    // The room piece of the cell's openings (nothing when there is none).
    void toRoomPiece(MazeCell& cell);
    // Rooms (1) and other special pieces (0.4) over the occupied cells; 0
    // on a floor without one.
    float roomRatio() const;

    // ---- Weights and positions ----
    void computeWeights();
    void clearDistanceOf(MazeCell& cell);
    void computePositions();

    // ---- Traps, slopes, switch and boxes, special room, bridge check ----
    void placeTrapArea(RandMgr* stream);
    void markTrapBorders();
    void placeSlopes(RandMgr* stream);
    // A slope group's rises and falls on the smallest loop it lies on.
    void placeGroupSlopes(RandMgr* stream, const Zizuz::PArray<MazeCell*>& group,
                          const Zizuz::PArray<MazeSlopeTriple>& anchors);
    void placeSwitch(RandMgr* stream);
    void placeBoxRooms(RandMgr* stream);
    // The box (pair 0) or the two linked boxes (pair 1) of a box room.
    bool placeRoomBoxes(std::uint8_t pair, MazeCell& cell, std::uint8_t kind);
    void placeSpecialRoom(RandMgr* stream);
    // The last first-kind switch made a plain crossing when the floor is not
    // walkable with its straight-only rule.
    void fixBridge();
    MazeCell* lastFirstKindSwitch();
    // The crossing in the switch's place, its side marks gone.
    void replaceSwitch(MazeCell& cell);
    // The run's bonus flag of the floor's layer: upgraded boxes.
    bool bonusBoxes() const;

    // ---- Monsters ----
    // The roster of the floor and its candidate lists by mode and size
    // class.
    void prepareMonsterCandidates(std::int32_t layer, std::int32_t floor, std::uint32_t hillsBits);
    void collectMonsterCandidates(std::int32_t sizeClass, std::uint32_t mode, Zizuz::PArray<std::uint8_t>& groups,
                                  Zizuz::PArray<std::uint8_t>& entries);
    // Writes the record's group, the entry and its class only on success.
    bool pickMonster(RandMgr* stream, std::int32_t largestClass, std::uint32_t mode, MazeMonsterPlacement& record,
                     std::uint8_t& entry, std::int32_t& sizeClass, bool elite);
    bool placeMonster(RandMgr* stream, const MazePoint& point, MazeCell& cell, bool elite, bool group3, bool group45,
                      bool* special);
    void placeSpecialMonsters(RandMgr* stream, const Zizuz::PArray<std::int32_t>& allowedShapes,
                              const Zizuz::PArray<std::int32_t>& excludedShapes, std::uint32_t phase);
    // The size class of a roster entry (0-5) by its row's type.
    static std::int32_t sizeClassOfType(std::uint8_t type);
    // The cells of the listed chip shapes not yet occupied given one box set
    // and one monster set of their chips, the budgets moved by shape.
    void populateRoomsByShape(RandMgr* stream, const Zizuz::PArray<std::int32_t>& shapes);
    // Whole monster sets in the free rooms, then corridors, until the
    // wished count; rooms past it made treasure rooms.
    void fillMonsterWish(RandMgr* stream);

    // ---- Hills floor (floor 4) ----
    // The hills row of the current map, null without one.
    const InfinityHillsData* currentHillsRow() const;
    // The floor's monster records from the hills row's count: the entries'
    // least counts, the rest drawn by weight (class 3 never drawn).
    void allocateMonsterPoints(RandMgr* stream);
    // The hills row's extra boxes (kind 3, then kind 1), made again at
    // every creation.
    void addLayerBoxes();

    // ---- Decorations ----
    // Breakable-object sets until the objects cover 26 % of the floor.
    void placeBreakables(RandMgr* stream);
    // Each cell's light set (1-based, 0 none) among its chip's sets and
    // empty alternatives.
    void chooseLightSets(RandMgr* stream);
    // One light per point of each cell's chosen light set, from the light
    // definition the layer's setting 40 names.
    void buildPointLights();

    // ---- Floors of a half ----
    // The exit of this floor and the arrival on the next, down the half.
    void placeElevators(RandMgr* stream);

    // ---- Generation ----
    void generate(RandMgr* stream, Zizuz::PArray<MazeJunctionPoint>* pointLists);
    void placeSeeds(RandMgr* stream);
    // This floor made a copy of the other; the retry counters, the plan and
    // its counters, factor and emptyLimit stay.
    void copyFrom(const MazeFloor& other);

    // ---- Record ----
    MazeFloor* snapshot = nullptr;
    std::int32_t retryCounts[kRetryCount] = {};
    std::int32_t attemptCount = 0;
    std::uint8_t deadEndsLinked = 0;
    std::uint8_t plan[kCounterCount] = {};
    float emptyLimit = 0.0f;
    std::uint8_t counters[kCounterCount] = {};
    float factor = 1.0f;
    std::uint8_t storedRows = 0;
    std::uint8_t storedColumns = 0;
    std::uint8_t rows = 0;
    std::uint8_t columns = 0;
    std::uint8_t extraRow = 0;
    std::uint8_t extraColumn = 0;
    std::uint8_t secondHalf = 0;
    std::uint8_t resultFlag = 0;
    // The floor was generated.
    std::uint8_t built = 0;
    std::int32_t layerKey = 0;
    std::int32_t floorIndex = 0;
    // Bit 2: long pieces were placed.
    std::uint32_t floorFlags = 0;
    // 0 none; 1 switch (the exit is the goal); 2 switch and stopper (a
    // marked cell is the goal).
    std::int32_t switchState = 0;
    MazeFloor* previousFloor = nullptr;
    MazeFloor* nextFloor = nullptr;
    MazeCell* entranceCell = nullptr;
    MazeCell* exitCell = nullptr;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    // Row by row, storedColumns cells each.
    Zizuz::PArray<MazeCell> cells;
    MazeCellLists loops;
    MazeCellLists loopWork;
    Zizuz::PArray<MazeNode> nodes;
    // The entrance followed by the path to the exit.
    Zizuz::PArray<MazeCell*> route;
    Zizuz::PArray<MazeMonsterPlacement> monsters;
    Zizuz::PArray<MazeTboxPlacement> treasures;
    Zizuz::PArray<MazeObjectPlacement> objects;
    MazeCellLists straightRuns;
    Zizuz::PArray<MazePoint> bridgeCandidatesA;
    Zizuz::PArray<MazePoint> bridgeCandidatesB;
    Zizuz::PArray<MazeJunctionPoint> junctionPoints;
    Zizuz::PArray<MazeJunctionPoint> bigJunctionPoints;
    Zizuz::PArray<MazeCell*> occupiedCells;
    Zizuz::PArray<MazePointLight> pointLights;
    std::int32_t nextId = 0;
    std::uint8_t initialized = 0;
    MazeMaker* owner = nullptr;
    // The ring every search of the floor runs on.
    MazeQueue searchQueue;
    // Monster candidates by mode x 6 + size class: roster group and entry.
    Zizuz::PArray<std::uint8_t> candidateGroups[kCandidateLists];
    Zizuz::PArray<std::uint8_t> candidateEntries[kCandidateLists];
};

// The position in path of a cell of the list, searched from next to index
// (forward, then from the start; or backward, then from the end) and at
// least two steps away along the path taken as a cycle; 0xFFFF none.
// The shorter way between two positions of a cycle of the size.
inline std::uint32_t cyclicDistance(std::uint32_t a, std::uint32_t b, std::uint32_t size) {
    const std::uint32_t d = a > b ? a - b : b - a;
    return d < size - d ? d : size - d;
}

std::uint32_t findNearestListedCell(const Zizuz::PArray<MazeCell*>& list, const Zizuz::PArray<MazeCell*>& path,
                                    std::uint32_t index, bool forward);

// The writer that turns a finished floor into its map description text in
// the maker's text buffer, which the field reads in place of a map file:
// the map settings, every map object of the floor and of the shafts to its
// neighbours, the entry boxes, the lights and the effects.
#pragma once

#include <cstdint>

class MazeMaker;
class MazeFloor;
struct MazeCell;
struct InfinityLayoutBlock;

// A layout position of a cell's chip in the world: turned by the chip's
// rotation, moved to the cell; its yaw (degrees) in radians plus the cell's.
struct MazeLayoutPoint {
    float x;
    float y;
    float z;
    float yaw;
};
MazeLayoutPoint mazeLayoutPoint(const InfinityLayoutBlock& block, const MazeCell& cell);

// The names of the numbered map objects, by their counters' index.
namespace MazeObjectName {
enum : std::uint32_t {
    chip,
    chipPrevious,
    chipNext,
    plainBox,
    itemBox,
    bonusBox,
    goldBox,
    bridge,
    bridgeFloor,
    fireTrap,
    blindTrap,
    craftTrap,
    magicTrap,
    decoStone,
    decoPillar,
    breakable,
    collision,
    decoRing,
    monsterHouse,
    wedgeRoom,
    hillsRoom,
    crystalMonster,
    count,
};
}  // namespace MazeObjectName

// The text of an entry of the name table; "" outside it.
const char* mazeObjectName(std::uint32_t index);
// A chip object name written by the floor writer ends with the cell's row
// and column, two digits each; names shorter than four characters match
// every cell.
bool mazeNameEndsWithCell(const char* name, std::int32_t row, std::int32_t column);

class MazeOPS {
public:
    static constexpr std::uint32_t kNameSize = 32;

    // Bound to a text buffer, which is emptied.
    MazeOPS(MazeMaker* maker, char** textOut, std::uint64_t* lengthOut, std::uint64_t bufferCapacity);

    // The whole document of the floor of the layer.
    void writeDocument(bool arrivedAtEntrance, std::uint8_t layerIndex, std::uint8_t floorIndex);

    // A piece cut to the room left (with a log line for every piece that
    // does not fit); the text stays zero-terminated.
    void append(const char* piece);
    void writeAssetObject(const char* asset, const char* objectName, float x, float y, float z, float yaw, float scale,
                          float heightScale, std::uint32_t flags);
    void writeEffectObject(const char* file, const char* objectName, float x, float y, float z, float yaw,
                           float scale);
    // One element without a line break after it.
    void writeEntryBox(const char* objectName, float x, float y, float z, float yaw, float sizeX, float sizeY,
                       float sizeZ, std::uint32_t flags, bool oneShot);
    void writeBackground();
    void writeCameras();
    void writeMapColor();
    void writeLights();
    void writeEntries();
    void writeEffects();
    void writeObjects();
    // The chip models of a floor at a height, with their decoration; mode
    // -1 the previous floor, 0 this one (with its lifts and pillars), +1
    // the next.
    void writeFloorChips(MazeFloor& floor, std::uint32_t half, float height, std::int32_t mode);
    // Mark, trap and empty flags of the four cells around a pillar.
    void testPillarCorners(float x, float z, const MazeFloor& floor, bool marked[4], bool trap[4],
                           bool empty[4]) const;

    MazeMaker* owner = nullptr;
    std::uint8_t layer = 0;
    std::uint8_t floor = 0;
    bool arriveAtEntrance = false;
    char** text = nullptr;
    std::uint64_t* length = nullptr;
    std::uint64_t capacity = 0;
    char name[kNameSize] = {};
    std::int32_t counters[MazeObjectName::count] = {};

private:
    // printf into a work buffer of the size, then appended.
    void appendFormat(std::uint32_t size, const char* format, ...);
    // The next "%s_%03d" (or "%s%02d") name of the table entry.
    const char* numberedName(std::uint32_t index, bool threeDigits = true);
    const char* setting(std::uint32_t number) const;
    MazeFloor* floorAt(std::int32_t index) const;
    bool crystalFlag() const;
};

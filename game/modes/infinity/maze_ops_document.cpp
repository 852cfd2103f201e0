// The floor's map description: the bounded append, the element writers,
// the map settings and colours, the entry boxes, the lights and the map
// effects around the map objects.
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/maze_ops.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Indexed by MazeObjectName, so both lists must keep the same order: fireTrap is 9 and entry 9 is
// TRAP_Fire. With an entry too few, the last index would hold a null pointer.
constexpr const char* kObjectNames[MazeObjectName::count] = {
    "chip",       "chipp",       "chipn",      "wbox",       "tbox",     "bbox",      "gbox",     "bridge",
    "bridge_fl",  "TRAP_Fire",   "TRAP_Blind", "TRAP_Craft", "TRAP_Magic", "deco_stone", "deco_pillar",
    "BreakObj",   "atariMons",   "deco_ring",  "EV_monshouse", "EV_wedge", "EV_hills",  "EV_crystalmons"};

// Text limits handed to appendFormat: the smaller for a piece of an element, the larger for a long
// settings element. The larger is also the real size of the work buffer, so a bigger limit has no
// effect.
constexpr std::uint32_t kElementBuffer = 200;
constexpr std::uint32_t kSettingBuffer = 512;
constexpr std::uint16_t kCrystalFlagBase = 37616;

constexpr const char* kFixedSettings =
    "<Shadow horizontal=\"25\" vertical=\"0\" upstair=\"3.5\" />\n<Reflection enable=\"0\" height=\"0.0\" />\n"
    "<UnderWater enable=\"0\" />\n<UnderWaterDrawChr enable=\"0\" />\n<WaterPreDraw enable=\"0\" />"
    "<Minimap height1=\"2\" height2=\"40\" renderScale=\"1\" />\n<FilterDepth enable=\"0\" value=\"1.0\" />\n"
    "<FilterAngle enable=\"0\" />\n";

// Opens MapColor without closing it: writeMapColor adds the floor's own elements behind these, and
// writeDocument writes the end tag.
constexpr const char* kDefaultColours =
    "<MapColor>\n<Type type=\"default\" />\n<DefaultLight ambient=\"0.55, 0.55, 0.55, 1\" position=\"8, 8, 0\" "
    "rotation=\"-35, 45, 0\" color=\"0.55, 0.55, 0.55, 1\" hsAmbientSky=\"0.55, 0.55, 0.55, 1\" "
    "hsAmbientGnd=\"0.55, 0.55, 0.55, 1\" hsAmbientAxis=\"0, 10, 0\" />\n<ChrLight position=\"0, 0, 2\" "
    "rotation=\"0, 0, 0\" color=\"0.75, 0.75, 0.75, 1\" />\n<Shadow density=\"1\" />\n<Bloom threshold=\"0.6\" "
    "gamma=\"1\" />\n<Godray position=\"0, 300, 0\" color=\"1, 1, 1\" intensity=\"1\" skyboxFactor=\"0\" />\n"
    "<PlayerOwnLight radius=\"2.3\" color=\"0.13, 0.14, 0.16\" /><NodeFlag />\n";

// The colour set's 25 values in their order.
namespace ColourValue {
// Start offsets into the set's values. A colour takes three in a row, so sky covers 0 to 2 and
// godRay 3 to 5; the near, far, rate and bias entries take one. filter covers 22 to 24, the last
// of the 25.
enum : std::uint32_t {
    sky = 0,
    godRay = 3,
    ambient = 6,
    light = 9,
    fogNear = 12,
    fogFar = 13,
    fog = 14,
    fogRate = 17,
    heightNear = 18,
    heightFar = 19,
    heightDepthBias = 20,
    heightCamRate = 21,
    filter = 22,
};
}  // namespace ColourValue

// A missing colour set reads as the defaults the fixed block writes.
float colourValue(const InfinityColorData* set, std::uint32_t n) {
    // The values are stored as raw bits of floats, so they are reinterpreted; a numeric cast would
    // give wrong numbers. n is not range checked here.
    return set != nullptr ? std::bit_cast<float>(set->values[n]) : 0.0f;
}

}  // namespace

// Each chip rotation step is a quarter turn. With rotation 1, theta is -90 degrees, so c is 0 and
// s is -1, and a block at x 4, z 0 lands at cell.z + 4 with x unchanged. Without a chip the block
// is only moved. The yaw is turned by cell.yaw, not by theta.
MazeLayoutPoint mazeLayoutPoint(const InfinityLayoutBlock& block, const MazeCell& cell) {
    const float px = std::bit_cast<float>(block.values[0]);
    const float py = std::bit_cast<float>(block.values[1]);
    const float pz = std::bit_cast<float>(block.values[2]);
    const float pyaw = std::bit_cast<float>(block.values[3]);
    const float theta = static_cast<float>(cell.chip != nullptr ? cell.chip->rotation : 0) * -Zizuz::Math::kHalfPi;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {cell.x + px * c + pz * s, cell.y + py, cell.z - px * s + pz * c,
            pyaw * Zizuz::Math::kDegreesToRadians + cell.yaw};
}

const char* mazeObjectName(std::uint32_t index) { return index < MazeObjectName::count ? kObjectNames[index] : ""; }

bool mazeNameEndsWithCell(const char* name, std::int32_t row, std::int32_t column) {
    if (name == nullptr) {
        return false;
    }
    const std::size_t size = std::strlen(name);
    if (size < 4) {
        return true;
    }
    const char* end = name + size - 4;
    // Gives the last decimal digit of the absolute value, so row 12 and column 5 need the ending
    // 1205. Numbers from 100 up are compared by their last two digits only.
    const auto digit = [](std::int32_t value) { return static_cast<char>('0' + (value < 0 ? -value : value) % 10); };
    return end[0] == digit(row / 10) && end[1] == digit(row) && end[2] == digit(column / 10) && end[3] == digit(column);
}

// The writer keeps pointers to the caller's text pointer and length, not copies, so the caller
// sees the length grow with each append. Both variables must outlive the writer.
MazeOPS::MazeOPS(MazeMaker* maker, char** textOut, std::uint64_t* lengthOut, std::uint64_t bufferCapacity)
    : owner(maker), text(textOut), length(lengthOut), capacity(bufferCapacity) {
    if (text != nullptr && *text != nullptr && capacity > 0) {
        (*text)[0] = '\0';
    }
    if (length != nullptr) {
        *length = 0;
    }
}

void MazeOPS::append(const char* piece) {
    if (text == nullptr || *text == nullptr || length == nullptr || capacity == 0 || piece == nullptr) {
        return;
    }
    // One byte stays reserved for the terminator: with capacity 10 and length 7 the room is 2, and
    // a piece of 5 is cut to 2 with the zero at index 9. The unsigned subtraction relies on the
    // length staying below the capacity, which the constructor starts and every writer here keeps.
    const std::uint64_t room = capacity - *length - 1;
    std::uint64_t size = std::strlen(piece);
    if (size > room) {
        frameworkLog(3, "MazeOPS::append: Out of Buffer\n");
        size = room;
    }
    if (size > 0) {
        std::memcpy(*text + *length, piece, size);
    }
    *length += size;
    (*text)[*length] = '\0';
}

// Text longer than size - 1 characters is cut by vsnprintf before append sees it, so that loss
// makes no log line. Choose the size for the longest numbers the format can print.
void MazeOPS::appendFormat(std::uint32_t size, const char* format, ...) {
    char buffer[kSettingBuffer];
    va_list arguments;
    va_start(arguments, format);
    (void)std::vsnprintf(buffer, size < sizeof buffer ? size : sizeof buffer, format, arguments);
    va_end(arguments);
    append(buffer);
}

// Returns the member buffer, which the next call overwrites, so the name must be used before
// another one is taken. The counter is read and then raised: the first fire trap is TRAP_Fire00,
// the next TRAP_Fire01, while the long form gives chip_000. The counters belong to the writer and
// start at 0 with each new one.
const char* MazeOPS::numberedName(std::uint32_t index, bool threeDigits) {
    if (index >= MazeObjectName::count) {
        name[0] = '\0';
        return name;
    }
    (void)snprintf_s(name, kNameSize, threeDigits ? "%s_%03d" : "%s%02d", kObjectNames[index], counters[index]);
    ++counters[index];
    return name;
}

const char* MazeOPS::setting(std::uint32_t number) const {
    return owner != nullptr ? owner->assetName(layer, floor, number) : "";
}

// Null for a missing owner as well as for a layer or floor out of range. Callers that got a floor
// may therefore use owner without testing it again.
MazeFloor* MazeOPS::floorAt(std::int32_t index) const {
    if (owner == nullptr || layer >= MazeMaker::kLayerCount || index < 0 ||
        index >= static_cast<std::int32_t>(MazeLayer::kFloorCount)) {
        return nullptr;
    }
    return &owner->layers[layer].floors[index];
}

bool MazeOPS::crystalFlag() const {
    const InfinityRun* run = owner != nullptr && owner->owner != nullptr ? owner->owner->getRun() : nullptr;
    if (run == nullptr || run->app == nullptr) {
        return false;
    }
    // Two flags for each layer, one for each half: layer 3 with half 1 gives 37616 + 6 + 1 =
    // 37623. Layer and half come from the run, not from the floor being written. Without a run or
    // an app the flag reads as unset.
    const auto flag = static_cast<std::uint16_t>(kCrystalFlagBase + 2 * run->layer + run->half);
    return run->app->checkFlag(flag);
}

void MazeOPS::writeAssetObject(const char* asset, const char* objectName, float x, float y, float z, float yaw,
                               float scale, float heightScale, std::uint32_t flags) {
    // The whole element at once when it fits and every number is short: the
    // same text as the pieces give, with one format.
    const float numbers[6] = {x, y, z, yaw, scale, heightScale};
    // append tests the buffer pointers and strings for null itself; the direct copy below bypasses
    // it, so they are tested here.
    bool plain = text != nullptr && *text != nullptr && length != nullptr && asset != nullptr && objectName != nullptr;
    for (const float value : numbers) {
        // Below 1.0e9 a number prints in at most 17 characters: sign, nine digits, point and six
        // decimals. A huge float could need 39 digits before the point.
        plain = plain && std::isfinite(value) && std::fabs(value) < 1.0e9f;
    }
    if (plain) {
        char element[kSettingBuffer];
        // Width and depth share scale, and only the height takes heightScale. This format and the
        // pieces further down must be changed together, or the output would depend on the path
        // taken.
        const int size = std::snprintf(element, sizeof element,
                                       "<AssetObject asset=\"%s\" name=\"%s\" flag=\"0x%08x\" clipGroup=\"0\" "
                                       "clipFarDistance=\"-1\" pos=\"%f, %f, %f\" rot=\"%f, %f, %f\" "
                                       "scl=\"%f, %f, %f\" skyboxFactor=\"0\" materialDiffuse=\"1, 1, 1, 1\" "
                                       "materialEmission=\"0, 0, 0\" />\n",
                                       asset, objectName, flags, x, y, z, 0.0, yaw, 0.0, scale, heightScale, scale);
        // snprintf returns the length the full text would have, so a result of sizeof element or
        // more means it was cut. The strict comparison with the remaining capacity leaves the byte
        // for the terminator, which the copy takes along through size + 1.
        if (size > 0 && static_cast<std::uint64_t>(size) < sizeof element &&
            static_cast<std::uint64_t>(size) < capacity - *length) {
            std::memcpy(*text + *length, element, static_cast<std::size_t>(size) + 1);
            *length += static_cast<std::uint64_t>(size);
            return;
        }
    }
    // Reached for long names, extreme numbers, a null string or a nearly full buffer. Here append
    // leaves out null strings and cuts at the buffer's end with a log line.
    append("<AssetObject asset=\"");
    append(asset);
    append("\" name=\"");
    append(objectName);
    appendFormat(kElementBuffer, "\" flag=\"0x%08x\" ", flags);
    append("clipGroup=\"0\" ");
    append("clipFarDistance=\"-1\" ");
    appendFormat(kElementBuffer, "pos=\"%f, %f, %f\" rot=\"%f, %f, %f\" ", x, y, z, 0.0, yaw, 0.0);
    appendFormat(kElementBuffer, "scl=\"%f, %f, %f\" ", scale, heightScale, scale);
    append("skyboxFactor=\"0\" ");
    append("materialDiffuse=\"1, 1, 1, 1\" materialEmission=\"0, 0, 0\" />\n");
}

// The file and object names go into the attributes unescaped, so they must not contain quotes or
// other characters that XML reserves. The same holds for the names given to the other element
// writers.
void MazeOPS::writeEffectObject(const char* file, const char* objectName, float x, float y, float z, float yaw,
                                float scale) {
    append("<EffectObject name=\"");
    append(objectName);
    append("\" fileName=\"");
    append(file);
    appendFormat(kElementBuffer, "\" pos=\"%f, %f, %f\" rot=\"%f, %f, %f\" ", x, y, z, 0.0, yaw, 0.0);
    appendFormat(kElementBuffer, "scl=\"%f, %f, %f\" ", scale, scale, scale);
    appendFormat(kElementBuffer, "color=\"%f, %f, %f, %f\" ", 1.0, 1.0, 1.0, 1.0);
    append("skyboxFactor=\"0\" flag=\"0x2\"/>\n");
}

void MazeOPS::writeEntryBox(const char* objectName, float x, float y, float z, float yaw, float sizeX, float sizeY,
                            float sizeZ, std::uint32_t flags, bool oneShot) {
    append("<EntryBox name=\"");
    append(objectName);
    appendFormat(kElementBuffer, "\" next=\"\" entry=\"\" placeid=\"0\" flag=\"0x%08x\" pos=\"", flags);
    // The pos attribute carries nine numbers: position, rotation and size. The piece before opens
    // its quote and the piece after closes it, so the three calls belong together.
    appendFormat(kElementBuffer, "%.2f, %.2f, %.2f  %.2f, %.2f, %.2f  %.2f, %.2f, %.2f", x, y, z, 0.0, yaw, 0.0, sizeX,
                 sizeY, sizeZ);
    appendFormat(kElementBuffer,
                 "\" distance=\"2\" cameraDir=\"-1\" entryType=\"0\" markPos=\"0, 0, 0\" type=\"%s\" />",
                 oneShot ? "EB_ONESHOT" : "EB_EVENT");
}

void MazeOPS::writeBackground() {
    const InfinityColorData* colours = owner != nullptr ? owner->colourSet(layer, floor) : nullptr;
    append("<AssetObject asset=\"");
    append(setting(29));
    append("\" name=\"bkgnd\" flag=\"0x10001\" clipGroup=\"0\" clipFarDistance=\"-1\" ");
    append("pos=\"0, -20.0, 0\" rot=\"0, 0, 0\" ");
    append("scl=\"1, 1, 1\" skyboxFactor=\"0.75\" ");
    // A missing colour set gives a diffuse of 1, 1, 1, which leaves the model's colours unchanged;
    // the 0 that colourValue returns for a null set would turn it black.
    const bool known = colours != nullptr;
    appendFormat(kElementBuffer, "materialDiffuse=\"%f, %f, %f, 1\" materialEmission=\"0, 0, 0\" />\n",
                 known ? colourValue(colours, ColourValue::sky) : 1.0f,
                 known ? colourValue(colours, ColourValue::sky + 1) : 1.0f,
                 known ? colourValue(colours, ColourValue::sky + 2) : 1.0f);
}

void MazeOPS::writeCameras() {
    const auto define = [this](std::int32_t id) { return owner != nullptr ? owner->define(id) : 0.0f; };
    // The ids do not follow the attributes' order: 9 fills dist and 8 fills fov. Without an owner
    // every value is 0.
    appendFormat(kSettingBuffer,
                 "<DefaultCamera near=\"%f\" far=\"%f\" rot=\"%f, 0, 0\" dist=\"%f\" fov=\"%f\" offset=\"0, %f, 0\"  "
                 "lookAtShift=\"0\" downLimitPitch=\"-1\" downLookupShiftY=\"-1\" alongSlope=\"0\" />\n",
                 define(5), define(6), define(7), define(9), define(8), define(10));
    append("<DefaultCamera_Small rot=\"6, 0, 0\" dist=\"5.8\" fov=\"38\" offset=\"0, 1.35, 0\" />\n");
}

void MazeOPS::writeMapColor() {
    const InfinityColorData* c = owner != nullptr ? owner->colourSet(layer, floor) : nullptr;
    // A null owner ends here too, which is why the define lambda below can use owner untested.
    if (c == nullptr) {
        // The fixed defaults stand for the floor.
        frameworkLog(1, "MazeOPS: layer %d has no colour set\n", layer);
        return;
    }
    const auto define = [this](std::int32_t id) { return owner->define(id); };
    const auto v = [c](std::uint32_t n) { return colourValue(c, n); };
    using namespace ColourValue;
    // Godray and DefaultLight already stand in the default block of the same MapColor element; the
    // floor's own values come second.
    appendFormat(kSettingBuffer,
                 "<Godray position=\"%f, %f, %f\" color=\"%f, %f, %f\" intensity=\"%f\" skyboxFactor=\"%f\" />\n",
                 define(19), define(20), define(21), v(godRay), v(godRay + 1), v(godRay + 2), define(22), define(23));
    appendFormat(kSettingBuffer,
                 "<DefaultLight ambient=\"%f, %f, %f, 1\" position=\"%f, %f, %f\" rotation=\"%f, %f, %f\" "
                 "color=\"%f, %f, %f, 1\" hsAmbientSky=\"0.55, 0.55, 0.55, 1\" hsAmbientGnd=\"0.55, 0.55, 0.55, 1\" "
                 "hsAmbientAxis=\"0, 10, 0\" />\n",
                 v(ambient), v(ambient + 1), v(ambient + 2), define(11), define(12), define(13), define(14), define(15),
                 define(16), v(light), v(light + 1), v(light + 2));
    appendFormat(kSettingBuffer,
                 "<Fog near=\"%f\" far=\"%f\" color=\"%f, %f, %f\" rate=\"%f\" heightNear=\"%f\" heightFar=\"%f\" "
                 "heightDepthBias=\"%f\" heightCamRate=\"%f\" />\n",
                 v(fogNear), v(fogFar), v(fog), v(fog + 1), v(fog + 2), v(fogRate), v(heightNear), v(heightFar),
                 v(heightDepthBias), v(heightCamRate));
    appendFormat(kSettingBuffer, "<SSAO intensity=\"%f\" radius=\"%f\" dist=\"%f\" />\n", define(24), define(25),
                 define(26));
    appendFormat(kSettingBuffer, "<Filter color=\"%f, %f, %f, 1.0f\" />\n", v(filter), v(filter + 1), v(filter + 2));
}

void MazeOPS::writeLights() {
    MazeFloor* current = floorAt(floor);
    if (current == nullptr || current->pointLights.count() == 0) {
        append("<Lights />\n");
        return;
    }
    for (const MazePointLight& light : current->pointLights) {
        // The fixed text and seven numbers of a light can pass the 199 characters that a single
        // element buffer holds, so it gets twice the size.
        appendFormat(kElementBuffer * 2,
                     "<Light group=\"0\" name=\"\" type=\"1\" flag=\"0x%08x\" pos=\"%f, %f, %f\" "
                     "color=\"%f, %f, %f, 1\" colorPower=\"1\" innerRange=\"0\" outerRange=\"%f\" />\n",
                     light.flag, light.x, light.y, light.z, light.red, light.green, light.blue, light.range);
    }
}

void MazeOPS::writeEntries() {
    MazeFloor* current = floorAt(floor);
    if (current == nullptr) {
        return;
    }
    // On this one floor the entrance box moves 12.5 along z and its depth grows from 3 to 13.5.
    // writeEffects places the entrance effect with the same 12.5, so the two offsets should change
    // together.
    const bool firstOfLastLayer = layer == 7 && floor == 0;
    if (const MazeCell* e = current->entranceCell) {
        // The two height terms add up to 3 above the cell, half of the box's height of 6.
        writeEntryBox("EV_ElvEntr", e->x, e->y - 3.0f + 6.0f, firstOfLastLayer ? e->z + 12.5f : e->z, e->yaw, 6.0f,
                      6.0f, firstOfLastLayer ? 13.5f : 3.0f, 0, false);
    }
    if (const MazeCell* x = current->exitCell) {
        writeEntryBox("EV_ElvExit", x->x, x->y - 3.0f + 6.0f, x->z, x->yaw, 6.0f, 6.0f, 3.0f, 0, false);
    }
    // Floors 0 and 5 get a further, one-shot box at the entrance. Its offset of -10 runs along the
    // world's z axis and is not turned by the cell's yaw.
    if ((floor == 0 || floor == 5) && current->entranceCell != nullptr) {
        const MazeCell* e = current->entranceCell;
        writeEntryBox("EV_WarpRegist", e->x, e->y - 3.0f + 6.0f, e->z - 10.0f, e->yaw, 12.0f, 6.0f, 8.0f, 1, true);
    }
    const Infinity::MazeMakeDataTable* table = owner->table;
    // The order of the loops decides the numbers in the box names: columns outside, rows inside.
    // The result of cellAt is used without a null test, so the loops must stay within the stored
    // bounds.
    for (std::int32_t column = 0; column < current->storedColumns; ++column) {
        for (std::int32_t row = 0; row < current->storedRows; ++row) {
            const MazeCell& cell = *current->cellAt(row, column);
            if ((cell.attributes & MazeCellFlag::Traps) != 0) {
                const struct {
                    std::uint32_t bit;
                    std::uint32_t entry;
                } kinds[] = {{MazeCellFlag::FireTrap, MazeObjectName::fireTrap},
                             {MazeCellFlag::BlindTrap, MazeObjectName::blindTrap},
                             {MazeCellFlag::CraftTrap, MazeObjectName::craftTrap},
                             {MazeCellFlag::MagicTrap, MazeObjectName::magicTrap}};
                // Every kind set on the cell takes a number, but all write into the same name
                // buffer and the last one stays. A cell with fire and magic uses up a TRAP_Fire
                // number and gets one box, named TRAP_Magic.
                for (const auto& kind : kinds) {
                    if ((cell.attributes & kind.bit) != 0) {
                        (void)numberedName(kind.entry, false);
                    }
                }
                // 24.5 is a little more than the 24 between opposite cell borders, which
                // writeEffects places 12 to each side of the cell's position.
                writeEntryBox(name, cell.x, cell.y, cell.z, 0.0f, 24.5f, 24.5f, 24.5f, 1, true);
            }
            if (cell.chip != nullptr && cell.chip->group == 19 && table != nullptr) {
                Zizuz::PArray<InfinityLayoutBlock> points;
                // Every type 4 entry of the group becomes a box of its own, so one cell can use up
                // several monster house numbers.
                table->getLayoutEntries(19, 4, points);
                for (const InfinityLayoutBlock& block : points) {
                    const MazeLayoutPoint p = mazeLayoutPoint(block, cell);
                    writeEntryBox(numberedName(MazeObjectName::monsterHouse, false), p.x, p.y, p.z, p.yaw, 12.0f,
                                  24.0f, 4.0f, 1, true);
                }
            }
            // The hills and wedge tests are independent, so a cell with both marks gets both
            // boxes; writeEffects would give it the wedge effects only.
            if ((cell.attributes & MazeCellFlag::HillsRoom) != 0) {
                writeEntryBox(numberedName(MazeObjectName::hillsRoom, false), cell.x, cell.y, cell.z, 0.0f, 24.0f,
                              24.0f, 24.0f, 1, true);
            }
            if ((cell.attributes & MazeCellFlag::WedgeRoom) != 0) {
                writeEntryBox(numberedName(MazeObjectName::wedgeRoom, false), cell.x, cell.y, cell.z, 0.0f, 24.0f,
                              24.0f, 24.0f, 1, true);
            }
        }
    }
}

void MazeOPS::writeEffects() {
    MazeFloor* current = floorAt(floor);
    if (current == nullptr) {
        return;
    }
    if (layer == 7) {
        writeEffectObject("event\\d8080_00.eff", "boundary_sky00", 0.0f, -10.0f, 0.0f, 0.0f, 1.0f);
        if (floor == 0 && current->entranceCell != nullptr) {
            const MazeCell& e = *current->entranceCell;
            writeEffectObject("map\\m9000_03.eff", "entrance_eff", e.x, e.y + 3.0f, e.z + 12.5f, 0.0f, 4.5f);
        }
    }
    for (std::int32_t column = 0; column < current->storedColumns; ++column) {
        for (std::int32_t row = 0; row < current->storedRows; ++row) {
            const MazeCell& cell = *current->cellAt(row, column);
            const std::uint32_t traps = cell.attributes;
            // One line effect for a cell, the first match in the order fire, blind, magic, craft.
            // The order matters only where a cell carries several kinds.
            const char* line = (traps & MazeCellFlag::FireTrap) != 0    ? "infinity\\trap_fire_line.eff"
                               : (traps & MazeCellFlag::BlindTrap) != 0 ? "infinity\\trap_dark_line.eff"
                               : (traps & MazeCellFlag::MagicTrap) != 0 ? "infinity\\trap_magic_line.eff"
                               : (traps & MazeCellFlag::CraftTrap) != 0 ? "infinity\\trap_craft_line.eff"
                                                                        : nullptr;
            // A border mark without a trap kind writes nothing.
            if (line == nullptr || cell.chip == nullptr) {
                continue;
            }
            // Repeats the choice above: the dark wall accompanies the dark line, so a cell that
            // also has a fire trap gets no wall.
            const bool blind = (traps & MazeCellFlag::FireTrap) == 0 && (traps & MazeCellFlag::BlindTrap) != 0;
            for (std::uint32_t k = 0; k < 4; ++k) {
                if ((cell.sideRecords[k].flags & MazeSideRecord::kTrapBorder) == 0) {
                    continue;
                }
                // Bit k of sidesA lifts side k by 4, and the two ramp flags double that to 8. With
                // sidesA 2, side 1 lies at 4, or at 8 on such a ramp, while the other sides stay
                // at 0.
                float h = (static_cast<std::uint32_t>(cell.chip->sidesA) & (1u << k)) != 0 ? 4.0f : 0.0f;
                if ((cell.chip->flags & (MazeChipFlag::RampRise2 | MazeChipFlag::RampFall2)) != 0) {
                    h *= 2.0f;
                }
                // Side k lies at -z, +x, +z and -x for 0 to 3. The side records and the bits of
                // sidesA use the same index, so this order cannot change alone. The odd sides are
                // turned a quarter so that the effect runs along z.
                const float dx[4] = {0.0f, 12.0f, 0.0f, -12.0f};
                const float dz[4] = {-12.0f, 0.0f, 12.0f, 0.0f};
                const float yaw = k % 2 == 1 ? Zizuz::Math::kHalfPi : 0.0f;
                writeEffectObject(line, "eff_trapline", cell.x + dx[k], cell.y + h, cell.z + dz[k], yaw, 1.0f);
                if (blind) {
                    writeEffectObject("infinity\\trap_dark_wall.eff", "eff_trapwall", cell.x + dx[k], cell.y + h,
                                      cell.z + dz[k], yaw, 1.0f);
                }
            }
        }
    }
    const Infinity::MazeMakeDataTable* table = owner->table;
    // The table is tested in the loop condition rather than by a return, so that the crystals
    // below are still written without one.
    for (std::int32_t column = 0; column < current->columns && table != nullptr; ++column) {
        for (std::int32_t row = 0; row < current->rows; ++row) {
            const MazeCell& cell = *current->cellAt(row, column);
            const bool wedge = (cell.attributes & MazeCellFlag::WedgeRoom) != 0;
            const bool hills = (cell.attributes & MazeCellFlag::HillsRoom) != 0;
            if ((!wedge && !hills) || cell.chip == nullptr) {
                continue;
            }
            Zizuz::PArray<InfinityLayoutBlock> points;
            table->getLayoutEntries(cell.chip->group, 3, points);
            if (points.count() == 0) {
                continue;
            }
            // Only the first type 3 entry of the chip's group places the effects; a group without
            // one gets none.
            const MazeLayoutPoint w = mazeLayoutPoint(points[0], cell);
            if (wedge) {
                writeEffectObject("infinity\\wedge_seal.eff", "eff_wedge_seal", w.x, w.y - 0.4f, w.z, w.yaw, 1.0f);
                // Steps 4 units along the point's yaw: yaw 0 moves the loop effect to +z and a
                // quarter turn moves it to +x. The seal itself stays at the point.
                const float ox = 4.0f * std::sin(w.yaw);
                const float oz = 4.0f * std::cos(w.yaw);
                writeEffectObject("infinity\\wedge_lp.eff", "eff_wedge_lp", w.x + ox, w.y + 2.5f, w.z + oz, w.yaw,
                                  1.0f);
            } else {
                writeEffectObject("infinity\\hills_gate.eff", "eff_hills", w.x, w.y, w.z, w.yaw, 1.0f);
            }
        }
    }
    // Once the flag is set, both effects are left out for all placements of the floor. While it is
    // unset, each placement gets the pair at the same position.
    if (!crystalFlag()) {
        // The crystals keep the yaw of their placement.
        for (const MazeObjectPlacement& placed : current->objects) {
            writeEffectObject("infinity\\crystal_obj.eff", "eff_crystal", placed.x, placed.y, placed.z, placed.yaw,
                              1.0f);
            writeEffectObject("infinity\\crystal_obj_s.eff", "eff_crystal_s", placed.x, placed.y, placed.z,
                              placed.yaw, 1.0f);
        }
    }
}

// Appends the sections in document order without emptying the buffer or resetting the counters. A
// second call on the same writer would put another document behind the first, so writeFloorOps
// makes a new writer for each floor.
void MazeOPS::writeDocument(bool arrivedAtEntrance, std::uint8_t layerIndex, std::uint8_t floorIndex) {
    // Set before anything is written, because the section writers take the layer and floor from
    // these members.
    arriveAtEntrance = arrivedAtEntrance;
    layer = layerIndex;
    floor = floorIndex;
    // The three leading bytes are the UTF-8 byte order mark. The hex escape ends at the < sign; a
    // hex digit in its place would be read as part of the last byte.
    append("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Ops version=\"1\"><MapSetting>\n");
    writeCameras();
    append(kFixedSettings);
    const bool altAssets = owner != nullptr && owner->usesAltAssets(layer, floor);
    const auto define = [this](std::int32_t id) { return owner != nullptr ? owner->define(id) : 0.0f; };
    // Alternative assets take their depth of field from values 3 and 4, others from 1 and 2.
    const float range = define(altAssets ? 3 : 1);
    // Converting a float outside int's range, or one that is not finite, is undefined in C++. The
    // limit of 2.0e9 lies below 2147483647, and anything beyond it is written as 0.
    appendFormat(kElementBuffer, "<DOF enable=\"1\" range=\"%d\" ratio=\"%f\" />\n",
                 std::isfinite(range) && std::fabs(range) < 2.0e9f ? static_cast<int>(range) : 0,
                 define(altAssets ? 4 : 2));
    append(kDefaultColours);
    // Must stand between the default block, which opens MapColor, and the end tag. The tag is
    // written here so that the element is closed even when the floor has no colour set.
    writeMapColor();
    append("</MapColor>\n");
    append("</MapSetting>\n");
    append("<MapCameras />\n");
    append("<MapObjects>\n");
    writeObjects();
    append("</MapObjects>\n");
    append("<Entrys>\n");
    writeEntries();
    append("</Entrys>\n");
    append("<LookPoints>\n");
    append("</LookPoints>\n");
    append("<Occluders />\n");
    append("<MapPlants />\n");
    append("<GroupBoxes />\n");
    writeLights();
    append("<MapEffects>\n");
    writeEffects();
    append("</MapEffects>\n");
    append("</Ops>");
}

// The returned text lives in the maker's own buffer and is replaced by the next successful call,
// so a caller that needs it longer must copy it. A missing buffer or an index out of range gives
// an empty string and length 0.
const char* MazeMaker::writeFloorOps(bool arrivedByLift, std::int32_t layer, std::int32_t floor,
                                     std::uint64_t* textLength) {
    if (textLength != nullptr) {
        *textLength = 0;
    }
    // The range test must come before the casts to eight bits below, where a layer of 256 would
    // turn into 0.
    if (textBuffer.text == nullptr || layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount) || floor < 0 ||
        floor >= static_cast<std::int32_t>(MazeLayer::kFloorCount)) {
        return "";
    }
    // Construction empties the shared buffer, and the writer then keeps textBuffer.length up to
    // date itself.
    MazeOPS writer(this, &textBuffer.text, &textBuffer.length, textBuffer.capacity);
    // Reset before the document is written, so that nothing from an earlier floor's start remains.
    playerStart = MazePlayerStart();
    writer.writeDocument(arrivedByLift, static_cast<std::uint8_t>(layer), static_cast<std::uint8_t>(floor));
    if (textLength != nullptr) {
        *textLength = textBuffer.length;
    }
    return textBuffer.text;
}

const InfinityColorData* MazeMaker::colourSet(std::int32_t layer, std::int32_t floor) const {
    if (table == nullptr || layer < 0 || static_cast<std::uint32_t>(layer) >= table->layers.count()) {
        return nullptr;
    }
    // Each layer names two colour sets, params 2 for the upper half of its floors and params 1 for
    // the others.
    const std::uint8_t id = table->layers[static_cast<std::uint32_t>(layer)].params[isUpperHalf(floor) ? 2 : 1];
    for (const InfinityColorData& row : table->colors) {
        // Unused rows are passed over even when their id matches, and the first used match wins.
        // An id without such a row gives null, which the callers must handle.
        if (row.used && row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// The monsters of the floor being entered: the roster filled for it, on the
// layer's hills map the monsters' levels and the marker objects they stand
// on, then one field monster per monster point with its strength, its
// defeat flag and, on a generated floor, its home record.
#include <bit>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/modes/infinity/maze_map_markers.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/monster_table.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/status_table.h"

namespace {

// Puts the monsters of the entered floor into the field scene. The roster is filled first, because
// levels, markers and creation all work from its entries and the floor's monster points. On a
// hills map the points are then moved onto map markers drawn from the layer's own stream; on a
// generated floor they stay on their cells, and a home record is kept. A running count of made
// monsters gives both the field id and the defeat flag, so the order of the points ties a monster
// to its saved defeat.
constexpr std::int32_t kFirstDefeatFlag = 32416;
constexpr std::uint16_t kFirstMonsterId = 2000;
constexpr std::int32_t kLayerZeroLevelDefine = 163;
constexpr std::int32_t kLevelDefineBase = 162;
constexpr std::uint32_t kRareRow = 0x20000000u;
constexpr std::uint32_t kStrongRow = 0x80000u;
constexpr std::uint32_t kStrongMonster = 0x8000000u;
constexpr std::uint32_t kHouseMonster = 0x4000000u;
constexpr std::int32_t kHouseGroup = 19;

// A cell of a joined piece of the monster-house group.
bool inMonsterHouse(const MazeCell* cell) {
    // A joined piece has one cell that lists the members, while the members point to their owner,
    // so either sign will do. The chip's group then tells a monster house from other joined
    // pieces.
    return cell != nullptr && (cell->groupOwner != nullptr || cell->groupMembers.count() != 0) && cell->chip != nullptr &&
           cell->chip->group == kHouseGroup;
}

// The hills map's markers handed to the monster points: the first point on
// a drawn "cmons" marker, the others on markers drawn from the rest; every
// marker hidden.
void placeOnMarkers(FieldScene& field, Zizuz::PArray<MazeMonsterPlacement>& points, RandMgr& stream) {
    static constexpr const char* kPrefixes[] = {"cmons", "mons"};
    Zizuz::PArray<MapMarker> lists[2];
    collectMapMarkers(field, kPrefixes, 2, lists);
    const Zizuz::PArray<MapMarker>& first = lists[0];
    const Zizuz::PArray<MapMarker>& others = lists[1];
    // A shortage is logged and not fatal: points left without a marker keep the place the floor
    // gave them.
    if (first.count() + others.count() < points.count()) {
        frameworkLog(6, "t_infinity: OPSの魔獣ポイント数がテーブルの魔獣配置数より少ない\n");
    }
    if (points.count() > 1) {
        // A map without "cmons" markers leaves the first monster where the
        // floor put it.
        const std::uint32_t chosen = first.count() != 0 ? stream.next() % first.count() : 0u;
        const auto take = [](MazeMonsterPlacement& point, const MapMarker& marker) {
            point.x = marker.position[0];
            point.y = marker.position[1];
            point.z = marker.position[2];
            point.yaw = marker.angle;
            // Without a cell placeFloorMonsters keeps the marker's height; with one it would put
            // the monster back on the cell's level.
            point.cell = nullptr;
        };
        if (first.count() != 0) {
            take(points[0], first[chosen]);
        }
        // The markers left over from both lists share one lottery with equal weights. With 2
        // "cmons", 5 "mons" and 4 monsters, the first stands on a "cmons" marker and the other
        // three on three of the remaining six.
        LotteryList<MapMarker> rest;
        for (std::uint32_t n = 0; n < first.count(); ++n) {
            if (n != chosen) {
                (void)rest.add(first[n], 1.0f);
            }
        }
        for (const MapMarker& marker : others) {
            (void)rest.add(marker, 1.0f);
        }
        rest.draw(points.count() - 1, &stream);
        // Both bounds are needed: there may be fewer markers than points, and points[0] has been
        // dealt with already.
        for (std::uint32_t n = 0; n < rest.count() && n + 1 < points.count(); ++n) {
            take(points[n + 1], rest.items[n]);
        }
    }
    // Hidden after the draw, used or not, since they serve as positions and are not meant to be
    // seen.
    for (const auto* list : {&first, &others}) {
        for (const MapMarker& marker : *list) {
            field.showMapObject(marker.name, false);
        }
    }
}

// The hills floor's monsters at the layer's level: define 163 on layer 0,
// 162 + 2 x layer + half above it, plus each entry's offset.
void setHillsLevels(const MazeMaker& maker, KX3App& app, const Zizuz::PArray<MazeMonsterPlacement>& points,
                    std::int32_t layer, std::int32_t half) {
    StatusTable* status = app.getTables().status;
    if (status == nullptr) {
        return;
    }
    // Layer 0 has one define for both halves. Layer 2 reads 162 + 4 + 0 = 166 for its first half
    // and 167 for its second.
    const float define = maker.define(layer == 0 ? kLayerZeroLevelDefine : kLevelDefineBase + 2 * layer + half);
    // Converting a float that does not fit the integer is undefined in C++, so an infinite, NaN or
    // huge define counts as level 0.
    const auto base = std::isfinite(define) && std::fabs(define) < 65536.0f ? static_cast<std::int32_t>(define) : 0;
    for (const MazeMonsterPlacement& point : points) {
        const MonsterEntry* entry = maker.monsterTable.tableEntry(point.group, point.entry);
        if (entry == nullptr || entry->row == nullptr) {
            continue;
        }
        const auto level = static_cast<std::uint16_t>(base + entry->levelOffset);
        // The level is written to the status table by name, so it holds for all monsters of that
        // name and not for one point. Empty names are unused places in the row.
        for (const char* name : entry->row->names) {
            if (name[0] != '\0') {
                status->setMonsterLevel(name, level, app.getMaxLevel());
            }
        }
    }
}

}  // namespace

const void* createFieldMonster(FieldScene& field, const StatusTable* status, std::uint16_t id, const char* name,
                               const float position[3], float angle, std::int32_t monsterClass, std::int32_t index) {
    // A null status table and an unknown name end alike, with null and a log line.
    // placeFloorMonsters relies on this when it uses the table after a successful call.
    const StatusData* row = status != nullptr ? status->findByName(name) : nullptr;
    if (row == nullptr) {
        frameworkLog(6, "invalid monster id: [%s]\n", name != nullptr ? name : "");
        return nullptr;
    }
    const float scale = randomMonsterScale(*row);
    FieldCharacterState existing;
    // Ids must be unique on the map, so a taken id is refused before anything is created.
    if (field.findCharacterState(id, existing)) {
        frameworkLog(1, "overlapped monster id: [%s]\n", name);
        return nullptr;
    }
    FieldScene::FieldMonsterRequest request;
    request.id = id;
    request.row = row;
    request.monsterName = name;
    for (std::uint32_t n = 0; n < 3; ++n) {
        request.position[n] = position[n];
    }
    request.angle = angle;
    request.sizeFactor = scale;
    request.battleSet = monsterClass;
    request.monsterSet = index;
    const void* monster = field.createFieldMonster(request);
    if (monster == nullptr) {
        frameworkLog(6, "failed createCharacter: Asset[%s] name[%s]\n", row->text2.text(), row->text4.text());
    }
    return monster;
}

void MazeMaker::placeFloorMonsters(std::int32_t layer, std::int32_t floor, std::int32_t half) {
    InfinityRun* run = owner != nullptr ? owner->getRun() : nullptr;
    KX3App* app = run != nullptr ? run->app : nullptr;
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    // Roster and homes are emptied before the checks, so an early return leaves nothing from the
    // floor before.
    monsterTable.reset(table);
    floorCharas.reset();
    if (field == nullptr || layer < 0 || layer >= static_cast<std::int32_t>(kLayerCount) || floor < 0 ||
        floor >= static_cast<std::int32_t>(MazeLayer::kFloorCount)) {
        return;
    }
    const bool hills = nameBeginsWith(app->getCurrentMapName(), "d81");
    // A hills map takes its points from floor 4 whatever floor was asked for; the floor argument
    // still counts for the defeat flags.
    MazeFloor& current = layers[layer].floors[hills ? MazeLayer::kHillsFloor : floor];
    if (hills) {
        const InfinityHillsData* row = table != nullptr ? table->findHills(app->getCurrentMapName()) : nullptr;
        // The layer adds one bit to the row's filter: layer 0 gives 0x1000000, layer 2 gives
        // 0x4000000. Without a row the filter is 0.
        const std::uint32_t bits =
            row != nullptr ? static_cast<std::uint32_t>(row->filterBits) | (0x1000000u << layer) : 0u;
        // The roster must be filled before the levels are set, because setHillsLevels finds its
        // rows through the roster's entries.
        monsterTable.fill(0, MazeLayer::kHillsFloor, bits);
        setHillsLevels(*this, *app, current.monsters, layer, half);
        placeOnMarkers(*field, current.monsters, run->streams[kFirstHillsStream + layer]);
    } else {
        monsterTable.fill(layer, floor, 0);
    }
    const StatusTable* status = app->getTables().status;
    std::uint16_t made = 0;
    for (const MazeMonsterPlacement& point : current.monsters) {
        const MonsterEntry* entry = monsterTable.tableEntry(point.group, point.entry);
        // A point without a roster entry ends the whole placement; monsters made before it stay.
        if (entry == nullptr) {
            frameworkLog(6, "t_infinity: not defined monster!!! layer[%d]\n", static_cast<int>(layer));
            return;
        }
        float position[3] = {point.x, point.y, point.z};
        float home[3] = {point.anchorX, point.anchorY, point.anchorZ};
        // A point on a cell takes its height from the cell, and the home adds the chip's anchor
        // height: a cell at 4 with an anchor of 1.5 gives a home at 5.5.
        if (point.cell != nullptr) {
            position[1] = point.cell->y;
            home[1] = point.cell->y + (point.cell->chip != nullptr ? point.cell->chip->anchor.y : 0.0f);
        }
        const auto id = static_cast<std::uint16_t>(kFirstMonsterId + made);
        const void* monster =
            createFieldMonster(*field, status, id, entry->name(), position, point.yaw, point.group, point.entry);
        // A monster that could not be made does not raise the count, so the next one takes its id
        // and defeat flag.
        if (monster == nullptr) {
            continue;
        }
        if (!hills) {
            MazeCharaSpawn spawn;
            spawn.chara = monster;
            for (std::uint32_t n = 0; n < 3; ++n) {
                spawn.position[n] = home[n];
            }
            // The yaw's raw float bits are stored in the integer field. A reader has to cast the
            // bits back; a numeric conversion would give nonsense.
            spawn.value = std::bit_cast<std::uint32_t>(point.anchorYaw);
            if (floorCharas.pushBack(spawn) != Zizuz::ZE_RESULT_NO_ERROR) {
                frameworkLog(1, "t_infinity: no room for the floor's monsters\n");
            }
        }
        const StatusData* row = status->findByName(entry->name());
        const std::uint32_t rowFlags = row != nullptr ? row->flags : 0u;
        // The rarer mark is tested first and wins when a row has both. For the field marks below,
        // 3 is the one value that counts.
        const int strength = (rowFlags & kRareRow) != 0 ? 3 : (rowFlags & kStrongRow) != 0 ? 2 : 1;
        const int kind = point.isClass3 != 0 || entry->monsterClass == 3 ? 3 : entry->monsterClass == 2 ? 2 : 1;
        FieldScene::FieldMonsterMarks marks;
        // Tested before the monster house, so a strong monster standing in one gets the strong
        // mark and stays at home.
        if (strength == 3 || kind == 3) {
            marks.flags2 = kStrongMonster;
            marks.stayHome = true;
        } else if (inMonsterHouse(point.cell)) {
            marks.flags2 = kHouseMonster;
        }
        // Blocks of 32 flags a floor and 320 a layer: the fourth monster on floor 4 of layer 2
        // gets 32416 + 640 + 128 + 3 = 33187. A floor must make no more than 32 monsters, or the
        // flags run into the next floor's block. Eight layers end just before 34976, where the box
        // flags begin.
        const std::int32_t flag = kFirstDefeatFlag + layer * 320 + floor * 32 + made;
        marks.defeatFlag = static_cast<std::uint16_t>(flag);
        // The saved flag is read back on each entry, so a monster beaten earlier is marked as
        // defeated again.
        marks.defeated = app->checkFlag(marks.defeatFlag);
        field->markFieldMonster(id, marks);
        ++made;
    }
}

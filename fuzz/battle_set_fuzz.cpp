// Fuzz target of the battle sets: the input is a compiled map script loaded
// into a field's map script; every function index is fetched as a battle set
// and searched for its monster sets, encounter sets are drawn from them and
// field monsters with battles on them make a monster bank. Each drawn set is
// copied as a battle's group and laid out as its battle map (size, centre,
// facings) round an encounter point taken from the input. Nothing may be
// read past the image; a copied group keeps no value that is not a number
// and the map's frame stays finite.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/battle/battle_encount.h"
#include "game/battle/battle_map.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/script_image.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    static const std::string path = FuzzSupport::scratchPath("battle_set_fuzz", ".dat").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static FieldMap field(0, nullptr);
    (void)started;
    if (size > 1u << 20 || !TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    KX3Script& script = field.getScript(FieldMap::kMapScript);
    if (Script::Load(&script, inputPath().c_str(), 2, true) == nullptr) {
        return 0;
    }
    const std::uint32_t entries = ScriptImage::functionTableSize(script.m_image) / 4;
    for (std::uint32_t index = 0; index <= entries && index < 1024; ++index) {
        const std::int32_t id = static_cast<std::int32_t>(index);
        (void)field.getBattleSet(id);
        const std::uint8_t* level = nullptr;
        for (const std::int32_t set : {-2, 0, 3, 4, 5, 7}) {
            (void)field.findMonsterSet(id, set, &level);
        }
    }
    // The encounter point and facing from the input's first bytes.
    float point[4] = {};
    std::memcpy(point, data, std::min(size, sizeof point));
    for (float& value : point) {
        value = std::isfinite(value) ? value : 0.0f;
    }
    const Zizuz::Math::Vector3 encounterPoint(point[0], point[1], point[2]);
    const Zizuz::Math::Vector3 direction(std::sin(point[3]), 0.0f, std::cos(point[3]));
    for (std::uint32_t index = 0; index <= entries && index < 64; ++index) {
        const std::int32_t id = static_cast<std::int32_t>(index);
        for (const std::int32_t set : {0, 1, 3}) {
            (void)field.setBattle(index % (FieldMap::kEncounterSetCount + 1), id, set);
        }
        for (const FieldMap::EncounterSet& drawn : field.m_encounterSets) {
            if (drawn.monsterCount == 0) {
                continue;
            }
            BattleEncount group;
            group.copyFrom(drawn.header, drawn.monsters, drawn.monsterCount);
            const float values[6] = {group.centre[0], group.centre[1], group.centre[2],
                                     group.facing,    group.width,     group.depth};
            for (const float value : values) {
                if (!std::isfinite(value)) {
                    __builtin_trap();
                }
            }
            if (std::strlen(group.scriptName) > BattleEncount::kScriptNameLength || group.nameCount > BattleEncount::kNames) {
                __builtin_trap();
            }
            BattleMap map(nullptr);
            applyBattleMapSize(group, map);
            const BattleMapFrame frame = battleMapFrame(group, encounterPoint, point[3], direction);
            if (!(map.radius <= BattleMap::kMaxRadius && map.width <= BattleMap::kMaxExtent &&
                  map.depth <= BattleMap::kMaxExtent) ||
                !std::isfinite(frame.rotation) || !std::isfinite(frame.facing) ||
                !std::isfinite(frame.centre.getX()) || !std::isfinite(frame.centre.getY()) ||
                !std::isfinite(frame.centre.getZ())) {
                __builtin_trap();
            }
        }
    }
    // Monsters naming the first battle sets, for the bank.
    static const bool monstersPlaced = [] {
        for (std::uint16_t n = 0; n < 6; ++n) {
            if (CharWork* monster = field.addCharacter(static_cast<std::uint16_t>(700 + n))) {
                monster->m_characterRole = CharWork::kRoleMonster;
                monster->m_battleEntries[0] = {static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(n % 3)};
                monster->m_battleEntryCount = 1;
            }
        }
        return true;
    }();
    (void)monstersPlaced;
    field.createMonsterBank();
    field.clearEncounterSets();
    script.unload();
    return 0;
}

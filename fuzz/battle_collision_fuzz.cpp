// Fuzz target of a fighter's collision shapes: the input is a compiled
// script whose "AddCollision" entry a fighter reads, and, as a second run,
// the input's own bytes taken as such an entry. Only the records that fit
// the entry may be read, whatever its count byte says; the kinds other than
// 0 and 1 are passed over and the values kept as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/script/kx3_script.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    static const std::string path = FuzzSupport::scratchPath("battle_collision_fuzz", ".dat").string();
    return path;
}

// Every shape read is one of the two kinds, in at most as many as the
// entry could hold.
void check(const Zizuz::PArray<BattleCollisionShape>& shapes, std::size_t size) {
    if (shapes.count() > size / kCollisionRecordSize) {
        __builtin_trap();
    }
    for (const BattleCollisionShape& shape : shapes) {
        if (shape.kind > 1 || (shape.kind == 0 && (shape.values[1] != 0.0f || shape.values[2] != 0.0f))) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static BattleProc battle(nullptr);
    (void)started;
    if (size > 1u << 20) {
        return 0;
    }
    Zizuz::PArray<BattleCollisionShape> shapes;
    (void)readCollisionShapes(data, static_cast<std::uint32_t>(size), shapes);
    check(shapes, size);
    if (!TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    ScriptScn script;
    if (Script::Load(&script, inputPath().c_str(), 4, true) == nullptr) {
        return 0;
    }
    BattleCharWork fighter(&battle);
    fighter.addCollision(&script);
    check(fighter.collisionShapes, size);
    script.unload();
    return 0;
}

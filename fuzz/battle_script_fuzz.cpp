// Fuzz target of the battle script command inside a running battle: a real
// field with its battle controller, three fighters (the party's, an enemy,
// a second enemy) made once, the battle marked running. The input is
// loaded as a scene script and its first two functions run for the party's
// fighter, each stepped a few frames so that waits, moves and pulls take
// their turns; then the battle's threads and moves are let go. No command
// may crash, read past the image or hang, and the fighters' HP stay within
// their maximum.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/field_rig.h"
#include "fuzz/fuzz_support.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/script/script_thread.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr std::uint16_t kFighters[] = {1, 100, 101};
constexpr std::uint32_t kCommandBudget = 30000;
constexpr std::int32_t kFrames = 8;
constexpr float kFrame = 1.0f / 30.0f;
// A phase of the running battle (any but 0).
constexpr std::int32_t kRunning = 5;

struct Battle : FuzzSupport::FieldRig {
    Battle() : FieldRig("battle_script_fuzz", 0) {
        battle = field != nullptr ? static_cast<BattleProc*>(field->getBattleProc()) : nullptr;
        if (battle == nullptr) {
            return;
        }
        float x = 0.0f;
        // The fighters' models are the rig's own, outside the field's
        // lists: the scripts' field commands cannot release them, the
        // battle finds them by their ids.
        for (std::uint16_t id : kFighters) {
            auto* model = new CharWork(id);
            model->setPosition(Zizuz::Math::Vector3(x, 0.0f, 0.0f));
            x += 2.0f;
            auto* work = new BattleCharWork(battle);
            work->chara = model;
            model->m_battleWork = work;
            work->getStatus().hp = 100;
            work->getStatus().maxHp = 100;
            if (id != kFighters[0]) {
                work->stateFlags |= 0x1;
            }
            if (!battle->chars.append(work)) {
                model->m_battleWork = nullptr;
                delete work;
            }
        }
        for (BattleCharWork* c : battle->chars) {
            if (c->getCharId() == kFighters[0]) {
                (void)battle->activeParty.appendOnce(c);
                for (BattleCharWork* target : battle->chars) {
                    if (target != c) {
                        (void)c->magicWork->targets.append(target);
                    }
                }
            }
        }
    }
    BattleProc* battle = nullptr;
};

std::string inputPath(const Battle& rig) { return (rig.root / "data/scripts/battle/dat/input.dat").string(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Battle rig;
    if (rig.battle == nullptr || size > 1u << 16) {
        return 0;
    }
    const FuzzSupport::InRoot inRoot(rig.root);
    std::filesystem::create_directories(rig.root / "data/scripts/battle/dat");
    if (!TblTool::writeFileBytes(inputPath(rig), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    BattleProc& battle = *rig.battle;
    battle.phase = kRunning;
    {
        ScriptScn script;
        if (Script::Load(&script, inputPath(rig).c_str(), -1, false) != nullptr) {
            script.setCommandBudget(kCommandBudget);
            const std::uint32_t count = ScriptImage::nameCount(script.m_image);
            for (std::uint32_t index = 0; index < count && index < 2; ++index) {
                ScriptScnThread thread;
                thread.init();
                thread.m_chrId = kFighters[0];
                script.m_frameTime = kFrame;
                if (!startScriptFunction(&script, &thread, ScriptImage::functionName(script.m_image, index), true,
                                         true, false, true)) {
                    continue;
                }
                for (std::int32_t frame = 0; frame < kFrames && thread.isRunning(); ++frame) {
                    thread.update(kFrame);
                }
                thread.finish();
            }
        }
        // The threads the script started on the battle hold pointers into it.
        for (ScriptScnThread* threads : {battle.aniThreadsA, battle.aniThreadsB}) {
            for (std::uint32_t n = 0; n < 4; ++n) {
                threads[n].finish();
            }
        }
        battle.battleScene.thread.finish();
    }
    for (BattleCharWork* c : battle.chars) {
        const KX3App::CharacterStatus& status = c->getStatus();
        if (status.hp < 0 || status.hp > status.maxHp) {
            FuzzSupport::fail("battle_script_fuzz: HP outside 0..maximum");
        }
        c->clearMove();
        c->scriptValues.backgroundMove = false;
        c->scriptValues.pullTimer = -1.0f;
    }
    battle.phase = 0;
    return 0;
}

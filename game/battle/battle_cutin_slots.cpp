// The few 3-D render targets the controller hands to its cut-ins: the
// application's two large bust-shot targets and three of its small ones for
// faces, each given out once until the cut-in gives it back; and the faces
// a giant-robot cut-in shows.
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/field/char_work.h"
#include "game/tables/character_tables.h"

namespace {

constexpr std::uint32_t kBustshotTargets = 2;
constexpr std::uint32_t kFaceTargets = 3;

using RenderTarget = Zizuz::PRendering::PRenderTarget;

// The first of the application's targets of the size not in the list, now
// in it; null with the message when every one is taken. A target the list
// cannot record would be handed out again to the next cut-in: then none is
// given.
RenderTarget* takeTarget(Zizuz::PArray<RenderTarget*>& inUse, std::int32_t size, std::uint32_t count,
                         const char* message) {
    const KX3App* app = getApp();
    for (std::uint32_t n = 0; app != nullptr && n < count; ++n) {
        RenderTarget* target = app->getBustShotTarget(size, n);
        if (target == nullptr || inUse.contains(target)) {
            continue;
        }
        if (inUse.pushBack(target) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::logPrintf(1, "%s: the in-use list cannot grow\n", message);
            return nullptr;
        }
        return target;
    }
    Zizuz::logPrintf(2, "%s 空きなし\n", message);
    return nullptr;
}

}  // namespace

BattleProc::RenderTarget* BattleProc::getBustshotTarget() {
    return takeTarget(bustshotInUse, 1, kBustshotTargets, "■getBustshotTarget()");
}

BattleProc::RenderTarget* BattleProc::getFaceTarget() {
    return takeTarget(faceInUse, 2, kFaceTargets, "■getFaceTarget()");
}

void releaseBustshotTarget(BattleProc& battle, BattleProc::RenderTarget* target, bool second) {
    using RenderTarget = BattleProc::RenderTarget;
    Zizuz::PArray<RenderTarget*>& list = second ? battle.faceInUse : battle.bustshotInUse;
    if (target == nullptr || !list.contains(target)) {
        return;
    }
    Zizuz::PArray<RenderTarget*> kept;
    for (RenderTarget* held : list) {
        if (held != target && kept.pushBack(held) != Zizuz::ZE_RESULT_NO_ERROR) {
            // Without room for the copy the target stays taken: never given
            // out twice.
            return;
        }
    }
    (void)list.assign(kept);
}

void BattleProc::addVardanCutin(UIBtlCutIn* cutInWidget, BattleCharWork* character) {
    if (cutInWidget == nullptr || character == nullptr) {
        return;
    }
    const std::uint16_t model = character->getModelId();
    const KX3App* app = getApp();
    if (model < 2600 || model > 2607) {
        (void)cutInWidget->addFace(model, 1);
        const char* modelName = character->chara != nullptr ? character->chara->getModelName() : nullptr;
        (void)cutInWidget->addFace(app != nullptr ? app->getGameCharId(model, modelName) : model, 0);
        return;
    }
    const char* name = character->chara != nullptr ? character->chara->getModelName() : "";
    const CharDataTable* table = app != nullptr ? app->getTables().charData : nullptr;
    const CharDataTable::Pilot* row = table != nullptr ? table->findPilotByModel(name) : nullptr;
    if (row == nullptr) {
        Zizuz::logPrintf(2, "addVardanCutin:: \"%s\" is not found in t_chrdata.ods\n", name);
        return;
    }
    (void)cutInWidget->addFace(static_cast<std::uint16_t>(row->robotId), 1);
    (void)cutInWidget->addFace(static_cast<std::uint16_t>(row->pilotId), 0);
}

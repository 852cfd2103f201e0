/*
 * Fades a set of experience panels in, applies their gains in a single update and fades them out
 * again. update() handles kOpen, kApply, kClose and kFadingOut; the other states only wait, so
 * kOpen, kApply and kClose must be set from outside. The base and header sprites are owned here,
 * while the panels are only updated and drawn.
 */
#include "game/battle/result/battle_result_master_quartz_exp_list.h"

#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::int32_t kQuartzLevelUpSound = 35753;

}  // namespace

BattleResultMasterQuartzExpList::BattleResultMasterQuartzExpList(const BattleTable* table, UIScript* ui)
    : m_table(table) {
    using namespace BattleUiRows;
    header = makeSprite(find(table, 10563), ui, this, 1.0f);
    base = makeSprite(find(table, 10503), ui, this, 1.0f);
    if (header != nullptr) {
        // A background 600 wide and a heading 200 wide put the heading at x 400, so their right
        // edges meet at 600.
        header->moveTo(width(find(table, 10503)) - width(find(table, 10563)), 0.0f, 0.0f, 0);
    }
    fadeTo(0.0f, 0.0f, 0);
}

BattleResultMasterQuartzExpList::~BattleResultMasterQuartzExpList() {
    delete base;
    delete header;
    (void)panels.reset();
}

bool BattleResultMasterQuartzExpList::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    switch (state) {
        case kOpen:
            fadeTo(1.0f, kFadeTime, 0);
            for (UIBtlResult_MasterQuartzExp* panel : panels) {
                (void)panel->countUp(0.0f, false);
            }
            state = kWaiting;
            break;
        case kApply: {
            bool gained = false;
            for (UIBtlResult_MasterQuartzExp* panel : panels) {
                // countUp() stands before the || on purpose: with gained first, the short circuit
                // would leave the panels after the first level-up without their experience.
                gained = panel->countUp(dt, true) || gained;
            }
            if (gained) {
                if (KX3App* app = getApp()) {
                    (void)app->playSe(kQuartzLevelUpSound, 1.0f);
                }
            }
            state = kShowing2;
            break;
        }
        case kClose:
            fadeTo(0.0f, kFadeTime, 0);
            state = kFadingOut;
            break;
        case kFadingOut:
            // The idle state stops the drawing, so it is entered only once the fade has ended;
            // sooner, the screen would vanish in one frame.
            if (!getColorValue().isRunning()) {
                state = kIdle;
            }
            break;
        default:
            break;
    }
    for (UIItem* plate : {static_cast<UIItem*>(base), static_cast<UIItem*>(header)}) {
        if (plate != nullptr) {
            (void)plate->update(dt);
        }
    }
    for (UIBtlResult_MasterQuartzExp* panel : panels) {
        (void)panel->update(dt);
    }
    return true;
}

void BattleResultMasterQuartzExpList::render() {
    if (state == kIdle) {
        return;
    }
    for (UIItem* plate : {static_cast<UIItem*>(base), static_cast<UIItem*>(header)}) {
        if (plate != nullptr) {
            plate->render();
        }
    }
    for (UIBtlResult_MasterQuartzExp* panel : panels) {
        panel->render();
    }
}

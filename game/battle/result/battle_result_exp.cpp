/*
 * Builds, places and animates the experience rows of the result screen. The panel is driven by
 * state: update() lays the rows out, fades in and stops in kWaiting, then counts once kCounting is
 * set and stops again in kCounted until kStartFadeOut is set. Those two resting states have no
 * case in update(), so the change has to come from outside it. Skipping, asked from
 * BattleResultManager on each update, cuts the fades short, finishes the count at once and
 * silences it. In kIdle nothing is drawn.
 */
#include "game/battle/result/battle_result_exp.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/result/result_sound.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_item_exp_circle_guage.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::int32_t kLevelUpSound = 35753;
constexpr std::int32_t kTickSound = 35754;
constexpr std::uint32_t kFlashEffect = 2042;

}  // namespace

BattleResultExp::BattleResultExp(const BattleTable* table, UIScript* ui) : m_table(table) {
    using namespace BattleUiRows;
    const float frameWidth = width(find(table, 10503));
    vardanCaption = makeSprite(find(table, 10535), ui, this, 1.0f);
    if (vardanCaption != nullptr) {
        // Captions are placed by a share of the frame's width: with a frame 1000 wide this one
        // stands at 800 and the normal one at 550.
        vardanCaption->moveTo(0.8f * frameWidth, vardanCaption->getPosition().getY(), 0.0f, 0);
    }
    normalCaption = makeSprite(find(table, 10564), ui, this, 1.0f);
    if (normalCaption != nullptr) {
        normalCaption->moveTo(0.55f * frameWidth, normalCaption->getPosition().getY(), 0.0f, 0);
    }
    frame = makeSprite(find(table, 10503), ui, this, 1.0f);
    // All 64 rows are created here and live as long as the panel, which is why the loops elsewhere
    // use them without a null check.
    for (UIBtlResult_Exp*& row : rows) {
        row = new UIBtlResult_Exp(table, ui, this);
    }
    fadeTo(0.0f, 0.0f, 0);
}

BattleResultExp::~BattleResultExp() {
    for (UIBtlResult_Exp*& row : rows) {
        delete row;
        row = nullptr;
    }
    delete frame;
    delete normalCaption;
    delete vardanCaption;
}

UIBtlResult_Exp* BattleResultExp::findRow(const BattleCharWork* character) const {
    // Unused rows hold a null character, so without this check a null argument would match the
    // first of them.
    if (character == nullptr) {
        return nullptr;
    }
    for (UIBtlResult_Exp* row : rows) {
        if (row->character == character) {
            return row;
        }
    }
    return nullptr;
}

void BattleResultExp::grantSpecialBonus() {
    for (UIBtlResult_Exp* row : rows) {
        row->grantSpecialBonus();
    }
}

void BattleResultExp::layOut() {
    using namespace BattleUiRows;
    // All rows start hidden and only the placed ones are shown again. With no battle the order
    // stays empty and the list shows no row.
    for (UIBtlResult_Exp* row : rows) {
        row->rowHidden = 1;
    }
    const BattleProc* battle = getBattleProc();
    std::vector<const BattleCharWork*> order;
    const bool vardan = battle != nullptr && battle->isVardanBattle();
    if (battle != nullptr) {
        if (vardan) {
            for (const BattleCharWork* c : battle->partyChars) {
                if (c != nullptr && c->getCharId() != kHiddenCrewMember) {
                    order.push_back(c);
                }
            }
        } else {
            for (const BattleCharList* list : {&battle->activeParty, &battle->reserveParty}) {
                for (const BattleCharWork* c : *list) {
                    order.push_back(c);
                }
            }
        }
    }
    std::vector<UIBtlResult_Exp*> placed;
    for (const BattleCharWork* c : order) {
        UIBtlResult_Exp* row = findRow(c);
        // A character can stand in the order twice, so a row already placed is not taken a second
        // time.
        if (row != nullptr && std::find(placed.begin(), placed.end(), row) == placed.end()) {
            placed.push_back(row);
        }
    }
    // The reserve member who gained least goes last.
    UIBtlResult_Exp* least = nullptr;
    // The strict comparison keeps the first of equals: with reserve gains of 300, 120 and 120, the
    // first 120 moves to the end and the rest keep their order.
    for (UIBtlResult_Exp* row : placed) {
        if (row->characterId != UIBtlResult_Exp::kNoCharacter && row->reserve != 0 &&
            (least == nullptr || row->gained < least->gained)) {
            least = row;
        }
    }
    if (least != nullptr) {
        placed.erase(std::find(placed.begin(), placed.end(), least));
        placed.push_back(least);
    }
    // Counts the party lists, not the rows placed, so members without a row also tighten the
    // spacing. From eight members on, a step of 50 becomes 45.
    const bool crowded = battle != nullptr && battle->activeParty.count() + battle->reserveParty.count() >= 8;
    const BattleUIData* captionRow = find(m_table, 10564);
    const float step = (captionRow != nullptr ? captionRow->layout[kPosY] : 0.0f) * (crowded ? 0.9f : 1.0f);
    const float x = 0.28f * width(find(m_table, 10503));
    float y = height(find(m_table, 10503));
    for (UIBtlResult_Exp* row : placed) {
        row->rowHidden = 0;
        row->moveTo(x, y, 0.0f, 0);
        y += step;
        (void)row->countUp(0.0f, false);
    }
    if (vardanCaption != nullptr) {
        vardan ? vardanCaption->show() : vardanCaption->hide();
    }
    if (normalCaption != nullptr) {
        vardan ? normalCaption->hide() : normalCaption->show();
    }
}

bool BattleResultExp::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const bool skipping = BattleResultManager::isSkipping();
    switch (state) {
        case kLayOut:
            layOut();
            fadeTo(1.0f, kFadeTime, 0);
            // The first counting step runs as a frame, not at once: a list
            // whose rows all finished the moment they started would show no
            // count-up at all.
            instant = 0;
            state = kFadingIn;
            break;
        case kFadingIn:
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kWaiting;
                KX3App* app = getApp();
                // The flashes start once, on the frame that leaves the fade-in, and each is placed
                // at its ring's world position. Hidden rows and rows without a ring get none.
                for (UIBtlResult_Exp* row : rows) {
                    if (app == nullptr || row->ring == nullptr || row->rowHidden != 0) {
                        continue;
                    }
                    const Vector2 at = row->ring->getWorldPosition(true, true);
                    row->effect = app->getEffectMgr().playEffect2DById(kFlashEffect, at.getX(), at.getY(), 0.0f, 1.0f,
                                                                        0x80000);
                }
            }
            break;
        case kCounting: {
            if (skipping) {
                instant = 1;
            }
            bool levelled = false;
            bool unfinished = false;
            for (UIBtlResult_Exp* row : rows) {
                if (row->finished == 0) {
                    // countUp stands left of the || on purpose: the other way round, the first row
                    // to level up would keep the rows after it from counting in that frame.
                    levelled = row->countUp(dt, instant != 0) || levelled;
                }
                unfinished = unfinished || row->finished == 0;
            }
            // A request for an instant count lasts one counting frame; skipping sets it anew each
            // time.
            instant = 0;
            // A level-up goes before the end of the count. If the last row levels as it finishes,
            // the chime plays, one frame pauses, and the next counting frame finds nothing left
            // and moves to kCounted.
            if (levelled) {
                state = kLevelUpPause;
            } else if (!unfinished) {
                state = kCounted;
            }
            if (!skipping) {
                // state has already been switched above, so it tells whether this frame levelled
                // anyone. Several level-ups in one frame share a single chime.
                playResultSound(state == kLevelUpPause ? kLevelUpSound : kTickSound);
            }
            break;
        }
        case kLevelUpPause:
            state = kCounting;
            break;
        case kStartFadeOut:
            fadeTo(0.0f, kFadeTime, 0);
            state = kFadingOut;
            break;
        case kFadingOut:
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kIdle;
            }
            break;
        default:
            break;
    }
    // Tested after the switch, so the frame that ends the fade-out already leaves the pieces
    // alone.
    if (state != kIdle) {
        for (UIItem* piece : {static_cast<UIItem*>(vardanCaption), static_cast<UIItem*>(normalCaption),
                              static_cast<UIItem*>(frame)}) {
            if (piece != nullptr) {
                (void)piece->update(dt);
            }
        }
        for (UIBtlResult_Exp* row : rows) {
            (void)row->update(dt);
        }
    }
    return true;
}

void BattleResultExp::render() {
    if (state == kIdle) {
        return;
    }
    // The frame is drawn first so that the captions and rows lie on top of it.
    for (UIItem* piece : {static_cast<UIItem*>(frame), static_cast<UIItem*>(vardanCaption),
                          static_cast<UIItem*>(normalCaption)}) {
        if (piece != nullptr) {
            piece->render();
        }
    }
    for (UIBtlResult_Exp* row : rows) {
        if (row->character != nullptr) {
            row->render();
        }
    }
}

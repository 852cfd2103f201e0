/*
 * Does two jobs around shardel gains: it queues and plays coloured shard effects at characters,
 * and shows a panel with the gained and held amounts per kind. queueShardelEffects() splits
 * amounts into requests, and showDropEffects() takes one character's requests out of the queue and
 * plays as many as the slots allow. For the panel, resetCounts() notes what is held, gained is
 * filled from outside, and kOpen turns both into the rows' numbers. update() moves through the
 * fades, while kShowing waits until kClose is set.
 */
#include "game/battle/result/battle_result_shardel.h"

#include <algorithm>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_shardel.h"
#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

constexpr std::uint32_t kShardelDropSound = 35752;

// The kinds' colours of the shard effects, out of 255.
constexpr std::uint8_t kShardelColours[BattleResultShardel::kKinds][3] = {
    {128, 80, 0}, {0, 116, 255}, {255, 20, 20}, {29, 255, 17},
    {45, 45, 45}, {254, 194, 54}, {250, 250, 250}, {255, 255, 255},
};

bool isShardEffect(std::uint32_t id) { return id == 2000 || id == 2001 || id == 2002; }

// Returns a line in either case, hidden when the row is missing, so the constructor can place it
// without a null test. The width comes from the row's source rectangle, the height from the
// caller.
UIItem_BtlLineV* shardelLine(const BattleUIData* row, UIScript* ui, UIItem* parent, float lineHeight) {
    using namespace BattleUiRows;
    auto* line = new UIItem_BtlLineV();
    line->setParent(parent);
    if (row != nullptr) {
        const auto& v = row->layout;
        const float lineWidth = static_cast<float>(v[kSourceRight] - v[kSourceLeft]);
        line->setData(lineWidth, lineHeight, v[kSourceLeft], v[kSourceTop], lineWidth, v[kPosX], v[kPosY],
                      image(row, ui));
    } else {
        line->hide();
    }
    return line;
}

// A colour value at rest at the colour.
void holdColour(LerpedValue<Zizuz::Math::Vector4>& value, const Zizuz::Math::Vector4& colour) {
    // With start, target and current equal and no duration left, the value has nothing to move
    // towards and keeps the colour.
    value.start = value.target = value.current = colour;
    value.elapsed = value.duration = 0.0f;
}

}  // namespace

BattleResultShardel::BattleResultShardel(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const BattleUIData* plateRow = find(table, 10503);
    const float w = width(plateRow);
    const float h = height(plateRow);
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        rows[kind] = new UIBtlResult_Shardel(this, kind);
    }
    plateRight = makeSprite(find(table, 10508), ui, this, 1.0f);
    if (plateRight != nullptr) {
        plateRight->moveTo(0.75f * w, 0.0f, 0.0f, 0);
    }
    plate = makeSprite(plateRow, ui, this, 1.0f);
    const BattleUIData* lineRow = find(table, 10506);
    upperLine = shardelLine(lineRow, ui, this, 268.8f);
    lowerLine = shardelLine(lineRow, ui, this, 48.0f);
    upperLine->moveTo(0.28f * w, h, 0.0f, 0);
    for (std::uint32_t kind = 0; kind < 7; ++kind) {
        // The first seven kinds stand 32 apart, from h + 28.8 to h + 220.8, beside the upper
        // line's 268.8. The last kind stands apart at h + 288.8, next to the lower line, which
        // starts at h + 276.8.
        rows[kind]->moveTo(0.45f * w, h + 28.8f + 32.0f * static_cast<float>(kind), 0.0f, 0);
    }
    lowerLine->moveTo(0.28f * w, h + 276.8f, 0.0f, 0);
    rows[7]->moveTo(0.45f * w, h + 288.8f, 0.0f, 0);
    headingLeft = UIItem_Text::create(upperLine, getSystemText(1041), 24.0f, true, true, 0.26f * w, 4.8f, 1.0f);
    headingRight = UIItem_Text::create(upperLine, getSystemText(1040), 24.0f, true, true, 0.49f * w, 4.8f, 1.0f);
    for (UIItem* child : {static_cast<UIItem*>(plateRight), static_cast<UIItem*>(plate),
                          static_cast<UIItem*>(headingLeft), static_cast<UIItem*>(headingRight),
                          static_cast<UIItem*>(upperLine), static_cast<UIItem*>(lowerLine)}) {
        if (child != nullptr) {
            // The children stop inheriting alpha because update() hands them this panel's world
            // alpha itself; with both in force the fade could count twice.
            child->clearFlags(kInheritAlpha);
        }
    }
    for (UIBtlResult_Shardel* row : rows) {
        row->clearFlags(kInheritAlpha);
    }
    fadeTo(0.0f, 0.0f, 0);
    resetEffects();
    resetCounts();
}

BattleResultShardel::~BattleResultShardel() {
    delete plateRight;
    delete plate;
    // The headings were created with the upper line as their parent, so they go before it.
    delete headingRight;
    delete headingLeft;
    delete upperLine;
    delete lowerLine;
    for (UIBtlResult_Shardel*& row : rows) {
        delete row;
        row = nullptr;
    }
    resetEffects();
    (void)effectQueue.reset();
}

void BattleResultShardel::resetCounts() {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        gained[kind] = 0;
        // The amount before this battle's gain. kOpen adds gained to it, so if the item manager
        // already held the gain at this call, the total would count it twice.
        held[kind] = items != nullptr ? items->getShardel(kind) : 0;
    }
}

void BattleResultShardel::resetEffects() {
    state = kIdle;
    for (EffectPlayWork*& slot : effectSlots) {
        // The slots only let go of the effects; nothing is stopped or deleted here.
        slot = nullptr;
    }
    // Requests still waiting belong to the last battle's characters.
    (void)effectQueue.reset();
}

void BattleResultShardel::queueShardelEffects(BattleCharWork* character, const std::uint32_t (&amounts)[kKinds],
                                              bool showNow) {
    if (character == nullptr) {
        return;
    }
    // Judged on the full amounts before any are counted down, so the choice stays the same for the
    // whole call.
    const bool allKinds = std::all_of(std::begin(amounts), std::end(amounts), [](std::uint32_t n) { return n != 0; });
    std::uint32_t left[kKinds];
    std::copy(std::begin(amounts), std::end(amounts), left);
    // Each round takes one request from every kind that has something left, so the kinds alternate
    // in the queue: amounts of 2 and 1 give first, second, first. This matters because
    // showDropEffects() plays only the first few requests of a character.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
            std::uint32_t& n = left[kind];
            if (n == 0) {
                continue;
            }
            std::uint32_t effect = 2000;
            // An amount of 15 gives 2002 for ten, 2001 for three, then 2000 twice for the last
            // two. If all kinds were gained, the three use 2000 as well. No step takes more than
            // is left, so the unsigned amount cannot wrap, and the loop ends.
            if (n >= 10) {
                effect = 2002;
                n -= 10;
            } else if (n < 3) {
                n -= 1;
            } else {
                effect = allKinds ? 2000 : 2001;
                n -= 3;
            }
            // Without room the request is dropped; the amount still counts down.
            (void)effectQueue.pushBack(ShardelEffectRequest{character, static_cast<std::uint8_t>(kind), effect});
            changed = true;
        }
    }
    if (showNow) {
        showDropEffects(character);
    }
}

void BattleResultShardel::showDropEffects(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    std::uint32_t busy = 0;
    for (EffectPlayWork*& slot : effectSlots) {
        if (slot != nullptr && slot->isPlaying(false)) {
            ++busy;
        }
    }
    KX3App* app = getApp();
    KX3EffectMgr* effects = app != nullptr ? &app->getEffectMgr() : nullptr;
    const std::uint32_t n = effectQueue.count();
    Zizuz::PArray<ShardelEffectRequest> rest;
    std::uint32_t kept = 0;
    std::uint32_t ofCharacter = 0;
    // Requests of other characters are copied to rest in their order. Those of this character
    // leave the queue whether they are played or not, so a lack of slots drops them instead of
    // delaying them.
    for (std::uint32_t at = 0; at < n; ++at) {
        const ShardelEffectRequest request = effectQueue[at];
        if (request.character != character) {
            (void)rest.pushBack(request);
            ++kept;
            continue;
        }
        // ofCharacter counts requests tried, not effects started, so one that fails still uses up
        // its turn. With all but two slots busy, only the character's first two requests can play.
        if (ofCharacter < kEffectsPerCharacter && ofCharacter + busy < kEffectSlots && isShardEffect(request.effectId)) {
            // The last free slot (an ended effect's slot is free again).
            std::int32_t free = -1;
            for (std::uint32_t s = 0; s < kEffectSlots; ++s) {
                if (effectSlots[s] != nullptr && !effectSlots[s]->isPlaying(false)) {
                    effectSlots[s] = nullptr;
                }
                if (effectSlots[s] == nullptr) {
                    free = static_cast<std::int32_t>(s);
                }
            }
            // The effect appears at the model's centre when it has a centre node, otherwise at the
            // character's own position.
            const CharWork* model = character->chara;
            const Zizuz::Math::Vector3 position = model != nullptr && model->getCenterNode() != nullptr
                                                      ? model->getCenterPosition()
                                                      : character->getPosition();
            EffectPlayWork* play =
                effects != nullptr && free >= 0
                    ? effects->playEffectById(request.effectId, nullptr, &position, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, 0, 0.0f)
                    : nullptr;
            if (play != nullptr) {
                effectSlots[free] = play;
                // Keeps the kind inside the colour table; a kind beyond it would leave the effect
                // in its own colours.
                if (request.kind < kKinds) {
                    const std::uint8_t* rgb = kShardelColours[request.kind];
                    // Bytes become fractions of 1: {128, 80, 0} turns into about 0.50, 0.31 and 0.
                    // The added colour is a fifth of that, about 0.10, 0.06 and 0.
                    const Zizuz::Math::Vector4 colour(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
                    holdColour(play->colour, colour);
                    holdColour(play->addColour, Zizuz::Math::Vector4(colour.getX() * 0.2f, colour.getY() * 0.2f,
                                                                     colour.getZ() * 0.2f, 0.5f));
                }
            }
        }
        ++ofCharacter;
    }
    // True when the character had at least one request. The sound then plays once for the whole
    // group, even if no effect found a slot; otherwise the queue stays as it is and nothing is
    // heard.
    if (kept != n) {
        (void)effectQueue.assign(rest);
        if (app != nullptr) {
            (void)app->playSe(kShardelDropSound, 1.0f);
        }
    }
}

bool BattleResultShardel::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const bool skipping = BattleResultManager::isSkipping();
    switch (state) {
        case kIdle:
            return true;
        case kOpen:
            for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
                rows[kind]->gained = static_cast<std::int32_t>(gained[kind]);
                // Added in 64 bits so that the sum cannot wrap around before it is cut to the cap.
                rows[kind]->total = static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(std::uint64_t{held[kind]} + gained[kind], kTotalCap));
            }
            fadeTo(1.0f, kFadeTime, 0);
            state = kFadingIn;
            break;
        case kFadingIn:
            // Skipping ends the wait for the fade, not the fade itself, which keeps running while
            // the state moves on.
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kSettle;
            }
            break;
        case kSettle:
        case kSettled:
            state = kShowing;
            break;
        case kClose:
            fadeTo(0.0f, kFadeTime, 0);
            state = kFadingOut;
            break;
        case kFadingOut:
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                // Returns before the children are updated, as an idle panel is not drawn either.
                state = kIdle;
                return true;
            }
            break;
        default:
            break;
    }
    // Read after the base update, so the children get this frame's step of the fade.
    const float alpha = getWorldAlpha(true);
    BattleWidgets::updateAtAlpha({plateRight, plate, headingLeft, headingRight, upperLine, lowerLine}, alpha, dt);
    BattleWidgets::updateAtAlpha(rows, alpha, dt);
    return true;
}

void BattleResultShardel::render() {
    if (state == kIdle) {
        return;
    }
    // Drawn from back to front: the plates and lines, then the rows, with the headings last so
    // that the line they sit on does not cover them.
    BattleWidgets::renderEach({plate, plateRight, upperLine, lowerLine});
    BattleWidgets::renderEach(rows);
    BattleWidgets::renderEach({headingLeft, headingRight});
}

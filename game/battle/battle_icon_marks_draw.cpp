// Drawing a fighter's condition icons: over its mini status meter (when the
// battle shows them), side by side with their remaining turns, and the
// marking icon over a marked fighter.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

namespace {

// Decides whether a fighter's icons may be seen this frame and draws them as screen-space
// rectangles. drawMarksOverMeter filters by the fighter's and the battle's state, then hands the
// meter's position to drawIcons, which lays out the entries using the alphas set by
// updateConditionTicker and has drawTurns add the numbers. drawMarkingIcon stands apart from that
// list: it reads the condition flags directly and places one picture at the fighter's projected
// position. Nothing here changes the list.
constexpr float kIconSize = 48.0f;
constexpr float kIconDrop = 14.0f;
constexpr float kEnemyDrop = 12.0f;
constexpr float kTurnsRight = 24.0f;
constexpr float kTurnsDown = 12.0f;
constexpr float kMeterScale = 0.5f;
constexpr std::uint32_t kHiddenObject = 0x40;
constexpr std::uint32_t kOffFieldState = 0x40;
constexpr std::int32_t kCommandState = 3;
constexpr std::int32_t kSceneState = 12;
// The AT bar's actor whose turn shows the marking icons.
constexpr std::uint16_t kMarkingActor = 46;
constexpr std::int32_t kDigitCells = 10;

// The remaining turns in the digit cells of the layout row's strip.
void drawTurns(const BattleUIData* row, const UIScript* ui, std::int32_t turns, float x, float y,
               const float colour[4], float scale) {
    Zizuz::PRendering::PTexture2D* texture = BattleUiRows::image(row, ui);
    if (row == nullptr || texture == nullptr) {
        return;
    }
    using namespace BattleUiRows;
    char text[16];
    std::snprintf(text, sizeof text, "%d", turns);
    // The row's source rectangle covers the cell of digit 0, and the other digits follow to its
    // right at the same width. With a left edge of 100 and a width of 20, digit 3 is read from 160
    // to 180.
    const float cellW = static_cast<float>(row->layout[kSourceRight] - row->layout[kSourceLeft]);
    const float cellH = static_cast<float>(row->layout[kSourceBottom] - row->layout[kSourceTop]);
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    if (cellW <= 0.0f || cellH <= 0.0f || texW <= 0.0f || texH <= 0.0f) {
        return;
    }
    float at = x;
    for (const char* c = text; *c != '\0'; ++c) {
        // A character that is no digit, such as a minus sign, draws nothing but still takes up a
        // cell's width.
        const std::int32_t cell = *c >= '0' && *c <= '9' ? *c - '0' : -1;
        if (cell >= 0 && cell < kDigitCells) {
            const float u0 = (static_cast<float>(row->layout[kSourceLeft]) + static_cast<float>(cell) * cellW) / texW;
            const float v0 = static_cast<float>(row->layout[kSourceTop]) / texH;
            (void)drawTextureRect(texture, at, y, at + cellW * scale, y + cellH * scale, u0, v0, u0 + cellW / texW,
                                  v0 + cellH / texH, 0.0f, colour, nullptr, nullptr, 0);
        }
        at += cellW * scale;
    }
}

// In a Vardan battle the candidates are compared through their owner entry, since the marks belong
// to that entry and not to the listed candidate itself. A null candidate never matches a real
// owner.
bool isTargeted(const BattleProc& battle, const BattleCharWork* owner) {
    for (BattleCharWork* c : battle.targetCandidates) {
        const BattleCharWork* listed = battle.isVardanBattle() && c != nullptr ? c->getOwnerEntry() : c;
        if (listed == owner) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The tests run from the fighter's own state to the battle's, and the first that fails ends the
// drawing. Only after them does the marking icon get its chance, and last the row of condition
// icons.
void BattleIconMarks::drawMarksOverMeter() const {
    const CharWork* chara = owner != nullptr ? owner->chara : nullptr;
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (chara == nullptr || battle == nullptr || hideConditionTickers != 0 || linkSceneFlag != 0) {
        return;
    }
    if ((chara->getObjectFlags() & kHiddenObject) != 0 || !chara->isVisible() || owner->isParked() ||
        owner->isIncapacitated(true)) {
        return;
    }
    // A fighter counts as faded out only when both its fade alpha and its colour's alpha are
    // exactly 0; a partly faded one keeps its icons at full strength.
    if (chara->getFadeAlpha().current == 0.0f && chara->getColor().current.getW() == 0.0f) {
        return;
    }
    const std::uint32_t conditions =
        owner->magicWork != nullptr ? owner->magicWork->getConditionFlags(false) : 0u;
    if ((conditions & COND_CLING) != 0 || (owner->stateFlags & kOffFieldState) != 0 || battle->phase == kSceneState) {
        return;
    }
    const bool commandInput = battle->phase == kCommandState;
    if (!visible && showAllConditionTickers == 0 && !commandInput) {
        return;
    }
    const BattleCharWork* actor = battle->getCurrentActor();
    // Drawn before the target filter below, so during this actor's turn a marked enemy shows the
    // marking icon even when it is not among the targets.
    if (actor != nullptr && actor->getCharId() == kMarkingActor) {
        drawMarkingIcon();
    }
    // While commands are chosen, an enemy's icons appear only if it is a target candidate, which
    // keeps the screen readable. Party members are not filtered, and showAllConditionTickers lifts
    // the limit.
    if (commandInput && showAllConditionTickers == 0 && owner->isEnemy()) {
        if (!battle->isVardanBattle() && battle->targetCandidates.empty()) {
            return;
        }
        if (!isTargeted(*battle, owner)) {
            return;
        }
    }
    BattleMiniStatusMeter::Meter* meter =
        battle->miniMeters != nullptr ? battle->miniMeters->findMeter(owner) : nullptr;
    // The icons take their position from the meter, so a fighter without one shows none.
    if (meter != nullptr) {
        drawIcons(meter->position[0], meter->position[1], kMeterScale, true);
    }
}

void BattleIconMarks::drawIcons(float x, float y, float scale, bool withTurns) const {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    const BattleUIData* layout =
        battle != nullptr && battle->battleTable != nullptr ? battle->battleTable->find(kLayoutRow) : nullptr;
    // Icons stand 14 pixels below y, or 26 for an enemy. This drop is not multiplied by the scale.
    const float drop = kIconDrop + (owner != nullptr && owner->isEnemy() ? kEnemyDrop : 0.0f);
    float n = 0.0f;
    for (const BattleIconMarkEntry& entry : entries) {
        const ConditionSlot* slot = entry.slot;
        // The alpha test leaves out the listed entries that are waiting their turn in the
        // rotation. A skipped entry does not advance n, so the next icon closes up and no gap
        // appears.
        if (slot == nullptr || entry.alpha <= 0.0f || slot->pendingRemoval != 0) {
            continue;
        }
        const std::int32_t icon = conditionIconId(slot->kind, slot->value, slot->isCond2 != 0);
        if (icon == 0) {
            continue;
        }
        float colour[4] = {1.0f, 1.0f, 1.0f, entry.alpha};
        // n counts in unscaled steps of 50: at scale 0.5 the third drawn icon has n = 100 and
        // stands 50 pixels right of the first.
        const float left = x + n * scale + entry.offsetX * kIconStep * scale;
        const float top = y + entry.offsetY + drop;
        (void)app->drawIcon(icon, left, top, kIconSize, kIconSize, colour, scale);
        // Only these two count modes show a number. The digits keep scale 1 and a fixed offset
        // whatever the icon's scale, and they share the icon's colour, so they fade with it.
        if (withTurns && (slot->countMode == 0 || slot->countMode == 1)) {
            drawTurns(layout, battle != nullptr ? battle->ui : nullptr, slot->turns, left + kTurnsRight,
                      top + kTurnsDown, colour, 1.0f);
        }
        n += kIconStep;
    }
}

void BattleIconMarks::drawMarkingIcon() const {
    const CharWork* chara = owner != nullptr ? owner->chara : nullptr;
    const BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (settings == nullptr || chara == nullptr || battle == nullptr || owner->magicWork == nullptr ||
        (owner->magicWork->getCond2Flags() & COND2_MARKING) == 0) {
        return;
    }
    Zizuz::PRendering::PTexture2D* texture = BattleUiRows::image(settings, battle->ui);
    if (texture == nullptr) {
        return;
    }
    // The icon is anchored at half the fighter's height above its position, then moved by the
    // row's pixel offsets. Its size comes from the row alone, so it does not shrink with distance.
    const Zizuz::Math::Vector3 centre = chara->getPosition() + Zizuz::Math::Vector3(0.0f, owner->getHeight() * 0.5f, 0.0f);
    const float world[3] = {centre.getX(), centre.getY(), centre.getZ()};
    float screen[2] = {};
    float depth = 0.0f;
    if (!UIServices::projectToScreen(world, screen, &depth)) {
        return;
    }
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The colour multiplies the picture: a party member's has red at 0.75 and no green, while an
    // enemy's is left unchanged.
    if (battle->isPartyChar(owner)) {
        colour[0] = 0.75f;
        colour[1] = 0.0f;
    }
    const float* tint = owner->magicWork->tint;
    // The icon darkens with its fighter, but only when all three tint components are below 0.5. A
    // party member's colour then becomes 0.375, 0, 0.5; the alpha stays 1.
    if (tint[0] < 0.5f && tint[1] < 0.5f && tint[2] < 0.5f) {
        for (int c = 0; c < 3; ++c) {
            colour[c] *= 0.5f;
        }
    }
    using namespace BattleUiRows;
    const std::int16_t* v = settings->layout;
    const float x = screen[0] + static_cast<float>(v[kPosX]);
    const float y = screen[1] + static_cast<float>(v[kPosY]);
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    if (texW <= 0.0f || texH <= 0.0f) {
        return;
    }
    (void)drawTextureRect(texture, x + static_cast<float>(v[kLeft]), y + static_cast<float>(v[kTop]),
                          x + static_cast<float>(v[kRight]), y + static_cast<float>(v[kBottom]),
                          static_cast<float>(v[kSourceLeft]) / texW, static_cast<float>(v[kSourceTop]) / texH,
                          static_cast<float>(v[kSourceRight]) / texW, static_cast<float>(v[kSourceBottom]) / texH,
                          0.0f, colour, nullptr, nullptr, 0);
}

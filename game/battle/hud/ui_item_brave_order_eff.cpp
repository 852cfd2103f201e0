/*
 * Shows a brave order as a plate with a title, up to two effect lines and a turn counter. The
 * constructor makes the parts once from the party rows, and setOrder later shifts them to the rows
 * of the order's side and writes the lines through formatEffectLine. The texts take the plate as
 * their UI parent, but adopt links every part into one flat list that this object owns, updates,
 * draws and deletes. The running screen effect is looked up again in its shared slot on every
 * update and render, so no pointer to it is kept.
 */
#include "game/battle/hud/ui_item_brave_order_eff.h"

#include <cstdio>
#include <cstring>
#include <numeric>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/missions/table_text_format.h"
#include "game/tables/battle_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

constexpr std::int32_t kOrderEffectSlot = 94;

// A banner line: the text table's format with the value as the kind wants it.
struct LineText {
    // A negative id means the kind has no line; the default case of lineOf returns it that way.
    std::int32_t textId = -1;
    enum Arg { kValue, kPercent, kFraction } arg = kValue;
};

LineText lineOf(const BraveOrderRecord::Effect& effect) {
    switch (effect.effectKind) {
    case 300:
        return {1042, LineText::kValue};
    case 303:
        return {1043, LineText::kPercent};
    case 304:
    case 322:
        return {1044, LineText::kPercent};
    case 305:
        return {effect.effectValue != 0 ? 1045 : 1046, LineText::kPercent};
    case 306:
        return {1047, LineText::kValue};
    case 307:
        return {1048, LineText::kValue};
    case 308:
        return {1049, LineText::kValue};
    case 312:
        return {1050, LineText::kValue};
    case 313:
        return {1051, LineText::kValue};
    case 314:
        return {effect.effectValue != 0 ? 1052 : 1053, LineText::kFraction};
    case 320:
        return {1054, LineText::kPercent};
    case 321:
        return {1055, LineText::kValue};
    case 323:
        return {1045, LineText::kPercent};
    case 326:
        return {1056, LineText::kPercent};
    default:
        return {};
    }
}

// The slot is read through its place on each call, so an effect that was replaced or removed since
// the last frame is never used from a stale pointer.
EffectPlayWork* orderEffect() {
    KX3App* app = getApp();
    EffectPlayWork** place = app != nullptr ? app->getScriptEffectSlotPlace(kOrderEffectSlot) : nullptr;
    return place != nullptr ? *place : nullptr;
}

}  // namespace

// The buffer must hold at least one byte, since it is terminated before the kind is looked up. A
// known kind whose table text is missing still returns true, so it takes up a line in setOrder.
bool UIItem_BraveOrderEff::formatEffectLine(const BraveOrderRecord::Effect& effect, bool enemySide, char* out,
                                            std::uint32_t size) {
    out[0] = '\0';
    const LineText line = lineOf(effect);
    if (line.textId < 0) {
        Zizuz::logPrintf(1, "BraveOrder::Not Supported Effect (%d).\n", effect.effectKind);
        return false;
    }
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* format = texts != nullptr ? texts->find(line.textId) : nullptr;
    PieceText text;
    if (format != nullptr) {
        if (line.arg == LineText::kFraction) {
            // The value as a fraction of 100, reduced.
            const std::uint32_t g = std::gcd(effect.effectValue, 100u);
            // A value of 25 has the divisor 25 and reads 1/4. A value of 0 has the divisor 100 and
            // reads 0/1.
            ParamText fraction;
            fraction.appendf("%d/%d", static_cast<std::int64_t>(effect.effectValue / (g != 0 ? g : 1)),
                             static_cast<std::int64_t>(100 / (g != 0 ? g : 1)));
            text.appendf(format, fraction.c_str());
        } else if (line.arg == LineText::kPercent) {
            // The format receives the share, not the percentage: 150 is passed as 1.5.
            text.appendf(format, static_cast<double>(effect.effectValue) / 100.0);
        } else {
            text.appendf(format, static_cast<std::int64_t>(effect.effectValue));
        }
    }
    // The enemy side's prefix counts towards the size too; a line that is too long is cut but
    // still terminated, and true is returned.
    std::snprintf(out, size, enemySide ? "#779c%s" : "%s", text.c_str());
    return true;
}

UIItem_BraveOrderEff::UIItem_BraveOrderEff(const BattleTable* table, UIScript* ui) : m_table(table) {
    using namespace BattleUiRows;
    const BattleUIData* plate = find(table, kPartyRows[0]);
    if (plate != nullptr) {
        const auto& v = plate->layout;
        bannerSprite = UIItem_Sprite2::create(this, v[kLeft], v[kTop], v[kRight], v[kBottom], v[kSourceLeft],
                                              v[kSourceTop], v[kSourceRight], v[kSourceBottom], 0.0f, 0.0f,
                                              image(plate, ui), 1.0f);
        // The plate is adopted first because the list order is also the drawing order; the texts
        // that follow land on top of it.
        adopt(bannerSprite);
    }
    // Without a plate the texts hang under the banner itself, so the parent is never null.
    UIItem* under = bannerSprite != nullptr ? static_cast<UIItem*>(bannerSprite) : this;
    if (const BattleUIData* row = find(table, kTitleRow)) {
        const Zizuz::Math::Vector2 at = BattleUiRows::position(row);
        titleText = UIItem_Text::create(under, "", row->layout[kLeft], true, false, at.getX(), at.getY(), 1.0f);
        adopt(titleText);
    }
    if (const BattleUIData* row = find(table, kPartyRows[1])) {
        // The lines are made hidden at the origin; setOrder places and shows just those it fills.
        for (UIItem_Text*& line : lineTexts) {
            line = UIItem_Text::create(under, "", row->layout[kLeft], true, true, 0.0f, 0.0f, 1.0f);
            if (line != nullptr) {
                line->drawFlags = 1;
                line->hide();
            }
            adopt(line);
        }
    }
    if (const BattleUIData* row = find(table, kPartyRows[2])) {
        const Zizuz::Math::Vector2 at = BattleUiRows::position(row);
        turnsText = UIItem_Text::create(under, "", row->layout[kLeft], true, true, at.getX(), at.getY(), 1.0f);
        if (turnsText != nullptr) {
            turnsText->align = 2;
        }
        adopt(turnsText);
    }
    // The banner starts fully transparent, so calling show alone does not make it visible; its
    // alpha has to be raised as well.
    fadeTo(0.0f, 0.0f, 0);
    if (bannerSprite == nullptr) {
        hide();
    }
}

// Without a plate this does nothing, which keeps the hidden state set by the constructor.
void UIItem_BraveOrderEff::show() {
    if (bannerSprite != nullptr) {
        UIItem::show();
    }
}

UIItem_BraveOrderEff::~UIItem_BraveOrderEff() {
    UIItem* child = children;
    while (child != nullptr) {
        // The link is read before the child is deleted, as it lives inside the child.
        UIItem* next = child->m_next;
        delete child;
        child = next;
    }
}

// Appends at the end and takes ownership. The child's link is overwritten, so it must not already
// be in another list. Null is accepted, so a failed create can be passed straight in.
void UIItem_BraveOrderEff::adopt(UIItem* child) {
    if (child == nullptr) {
        return;
    }
    child->m_next = nullptr;
    UIItem** place = &children;
    while (*place != nullptr) {
        place = &(*place)->m_next;
    }
    *place = child;
}

void UIItem_BraveOrderEff::setTitle(const char* text) {
    if (titleText != nullptr) {
        titleText->setText(text != nullptr ? text : "", 0.0f);
    }
}

void UIItem_BraveOrderEff::setOrder(const BraveOrderRecord& order) {
    using namespace BattleUiRows;
    const bool enemySide = order.side != 0;
    const std::int32_t* rows = enemySide ? kEnemyRows : kPartyRows;
    const BattleUIData* plate = find(m_table, rows[0]);
    const BattleUIData* lines = find(m_table, rows[1]);
    const BattleUIData* turns = find(m_table, rows[2]);
    if (bannerSprite != nullptr && plate != nullptr) {
        const auto& v = plate->layout;
        // Only the cut within the image changes with the side; the plate keeps the place and size
        // it got from the party row.
        bannerSprite->animateImageUv(0, v[kSourceLeft], v[kSourceTop], v[kSourceRight], v[kSourceBottom], 0.0f, 0);
    }
    if (turnsText != nullptr && turns != nullptr) {
        const Zizuz::Math::Vector2 at = BattleUiRows::position(turns);
        turnsText->moveTo(at.getX(), at.getY(), 0.0f, 0);
    }
    for (UIItem_Text* line : lineTexts) {
        if (line != nullptr) {
            line->hide();
        }
    }
    std::uint32_t written = 0;
    for (const BraveOrderRecord::Effect& effect : order.effects) {
        // Counting written lines instead of effects means a skipped kind leaves no gap: if the
        // first effect has no text, the second moves up to the first line.
        if (effect.effectKind == 0 || written >= kLineCount) {
            continue;
        }
        char text[512];
        if (!formatEffectLine(effect, enemySide, text, sizeof text)) {
            continue;
        }
        UIItem_Text* line = lineTexts[written];
        if (line != nullptr && lines != nullptr) {
            float width = 0.0f;
            float height = 0.0f;
            if (KX3App* app = getApp()) {
                app->measureText(text, line->fontSize, 3, &width, &height);
            }
            const Zizuz::Math::Vector2 at = BattleUiRows::position(lines);
            // The first line is centred on the row's position and the next follows one font size
            // lower. With the row at y 100, a font size of 24 and a measured height of 24, the
            // lines stand at 88 and 112.
            line->moveTo(at.getX(), at.getY() - height * 0.5f + static_cast<float>(written) * line->fontSize, 0.0f,
                         0);
            line->setText(text, 0.0f);
            line->show();
        }
        ++written;
    }
}

// The caller owns shownTurns, the value last displayed. To force a redraw for a new order it must
// hold a different number than turnsLeft, otherwise the call returns early.
void UIItem_BraveOrderEff::updateTurns(std::uint8_t turnsLeft, std::uint8_t& shownTurns) {
    if (turnsText == nullptr || turnsLeft == shownTurns) {
        return;
    }
    shownTurns = turnsLeft;
    char text[8];
    std::snprintf(text, sizeof text, "%d", turnsLeft);
    turnsText->setText(text, 0.0f);
    // Each zero-time call sets the starting pose and the timed call after it runs back to rest, so
    // their order matters. At a font size of 32 the number starts 16 higher and three times as
    // large, then settles over 0.25.
    turnsText->offsetTo(0.0f, -turnsText->fontSize * 0.5f, 0.0f, 0);
    turnsText->offsetTo(0.0f, 0.0f, 0.25f, 2);
    turnsText->scaleTo(3.0f, 3.0f, 0.0f, 0);
    turnsText->scaleTo(1.0f, 1.0f, 0.25f, 2);
    if (turnsLeft <= 1) {
        turnsText->colorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    } else {
        turnsText->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    }
}

bool UIItem_BraveOrderEff::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* child = children; child != nullptr; child = child->m_next) {
        (void)child->update(dt);
    }
    if (EffectPlayWork* effect = orderEffect(); effect != nullptr && effect->isPlaying(false)) {
        // The effect is not a child, so the banner's alpha has to be handed to it each frame for
        // both to fade together.
        const Zizuz::Math::Vector4 c(1.0f, 1.0f, 1.0f, getWorldAlpha(true));
        effect->colour.set(c, 0.0f, 0);
    }
    return true;
}

void UIItem_BraveOrderEff::render() {
    if (isHiddenInTree()) {
        return;
    }
    // Drawn before the children so that it lies beneath the plate, and after the hidden check so
    // that a hidden banner does not draw it here.
    if (EffectPlayWork* effect = orderEffect(); effect != nullptr && effect->isPlaying(false)) {
        effect->drawImmediate(15);
    }
    for (UIItem* child = children; child != nullptr; child = child->m_next) {
        if (!child->isHiddenInTree()) {
            child->render();
        }
    }
}

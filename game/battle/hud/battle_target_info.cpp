// The target window's widgets, the target it shows and the compact panel
// that follows the target marker; the quick display's timed showing.
#include "game/battle/hud/battle_target_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_efficacy.h"
#include "game/battle/hud/target_info_gauge.h"
#include "game/battle/hud/target_info_point.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/draw/windows/window_images.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Shows a chosen character in a compact panel or in the analysis screen, from widgets built in the
// constructor. setTarget stores the character and reopens the compact panel, openCompact fills the
// widgets, and update then puts the panel at the character's place on screen, lays the widgets out
// and hands them the window's alpha before drawText renders them. The state field picks which of
// the two views is updated and drawn. The quick display behind show() has its own character and
// timer, separate from target.
constexpr float kRowStep = 36.0f;
// Height at which the panel opens, until placeCompact finds the target on screen.
constexpr float kCompactTop = 108.0f;
// The four bounds of the area in which placeAtMarker keeps the panel.
constexpr float kScreenLeft = 32.0f;
constexpr float kScreenRight = 1888.0f;
constexpr float kScreenTop = 32.0f;
constexpr float kScreenBottom = 1048.0f;
constexpr std::int32_t kGuideIcon = 163;
constexpr std::int32_t kGuideText = 1060;
constexpr std::int32_t kCloseGuideText = 1061;
constexpr std::int32_t kPartJoinText = 1062;
// First of a run of consecutive text ids, one per ailment, in the order of ailmentTexts.
constexpr std::int32_t kFirstAilmentText = 1017;
// The part character's state flag: its name follows its owner's.
constexpr std::uint32_t kPartCharacter = 0x4000;
constexpr std::uint32_t kWeakCondition = 0x40000000u;
constexpr std::uint32_t kKind16Condition = 16;

// Returns null for a missing row, so a table without it simply leaves the number out. A new number
// is transparent until fadeWidgets gives it the window's alpha.
UIBtlNum* makeNumber(const BattleUIData* row, std::uint32_t digits, UIScript* ui) {
    if (row == nullptr) {
        return nullptr;
    }
    auto* number = new UIBtlNum(digits, row, false, false, nullptr, ui);
    number->fadeTo(0.0f, 0.0f, 0);
    return number;
}

}  // namespace

// Takes an index from 0, while the element member counts from 1 with 0 for none; callers therefore
// pass element - 1. An index out of range gives white.
Vector4 BattleTargetInfo::elementColour(std::int32_t index) {
    static constexpr float kColours[kElements][3] = {{255, 172, 110}, {146, 173, 220}, {219, 146, 157},
                                                    {169, 219, 146}, {180, 188, 199}, {255, 247, 184},
                                                    {255, 255, 255}};
    if (index < 0 || index >= static_cast<std::int32_t>(kElements)) {
        return Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    const float* c = kColours[index];
    return Vector4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
}

// With a null table buildWidgets returns at once, so this object has no widgets.
BattleTargetInfo::BattleTargetInfo() : BattleTargetInfo(nullptr, nullptr, nullptr) {}

BattleTargetInfo::BattleTargetInfo(BattleProc* owner, const BattleTable* table, UIScript* ui)
    : m_owner(owner), m_table(table), m_ui(ui) {
    buildWidgets();
}

// The widgets are deleted while the window they were shown in still exists; the base window is
// released last.
BattleTargetInfo::~BattleTargetInfo() {
    modelView.release();
    releaseBackdrop();
    deleteWidgets();
    TextWindow::release();
}

const BattleUIData* BattleTargetInfo::row(std::int32_t id) const { return BattleUiRows::find(m_table, id); }

// Makes each widget once. Most take their size and image from a table row, and a missing row
// leaves its pointer null, so later code tests before use.
void BattleTargetInfo::buildWidgets() {
    if (m_table == nullptr) {
        return;
    }
    using namespace BattleUiRows;
    Zizuz::PRendering::PTexture2D* window = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f).texture;
    for (std::uint32_t n = 0; n < kPanels; ++n) {
        if (const BattleUIData* r = row(kFirstPanelRow + static_cast<std::int32_t>(n))) {
            panels[n] = UIItem_Frame::createUniform(nullptr, static_cast<std::int16_t>(width(r)),
                                                    static_cast<std::int16_t>(height(r)), 144, 144, 48, 48, 48, 48,
                                                    window, true);
            if (panels[n] != nullptr) {
                panels[n]->moveTo(position(r).getX(), position(r).getY(), 0.0f, 0);
            }
        }
    }
    nameText = UIItem_Text::create(nullptr, "", 36.0f, true, false, 0.0f, 0.0f, 1.0f);
    levelLabel = makeSprite(row(kLevelLabelRow), m_ui, nullptr, 1.0f);
    levelNumber = makeNumber(row(kNumberRow), 7, m_ui);
    // Needs the second panel as its parent and so comes after the loop that makes the panels.
    if (const BattleUIData* r = row(kPanelRuleRow); r != nullptr && panels[1] != nullptr) {
        const auto& l = r->layout;
        panelRule = UIItem_Line::create(panels[1], width(r), height(r), l[kSourceLeft], l[kSourceTop],
                                        static_cast<std::int16_t>(l[kSourceRight]),
                                        static_cast<std::int16_t>(l[kSourceBottom]),
                                        static_cast<std::int16_t>(l[kSourceRight]), image(r, m_ui));
        if (panelRule != nullptr) {
            panelRule->moveTo(position(r).getX(), position(r).getY(), 0.0f, 0);
        }
    }
    // HP, EP, CP: the same order as the low three bits of m_rowBits and the values in fillNumbers.
    const std::int32_t labelRows[3] = {kHpLabelRow, kEpLabelRow, kCpLabelRow};
    for (std::uint32_t n = 0; n < 3; ++n) {
        rowLabels[n] = makeSprite(row(labelRows[n]), m_ui, nullptr, 1.0f);
        rowNumbers[n] = makeNumber(row(kNumberRow), 7, m_ui);
        rowMaxNumbers[n] = makeNumber(row(kNumberRow), 7, m_ui);
        rowSlashes[n] = makeSprite(row(kSlashRow), m_ui, nullptr, 1.0f);
    }
    valueLabel = makeSprite(row(kValueLabelRow), m_ui, nullptr, 1.0f);
    valueNumber = makeNumber(row(kNumberRow), 7, m_ui);
    attributeLabel = makeSprite(row(kAttributeLabelRow), m_ui, nullptr, 1.0f);
    for (std::uint32_t n = 0; n < kAttributes; ++n) {
        attributePoints[n] = new TargetInfoPoint(static_cast<std::uint8_t>(n), this, m_table, m_ui);
    }
    breakPoint = new TargetInfoPoint(TargetInfoPoint::kSpecial, this, m_table, m_ui);
    elementLabel = makeSprite(row(kElementLabelRow), m_ui, nullptr, 1.0f);
    for (std::uint32_t n = 0; n < kElements; ++n) {
        // Icon ids run from 32 for index 0, which agrees with 31 + element in openCompact, where
        // elements count from 1.
        elementGauges[n] = new TargetInfoGauge(32 + static_cast<std::int32_t>(n),
                                               elementColour(static_cast<std::int32_t>(n)), m_table, m_ui);
    }
    // Icon and colour are placeholders; openCompact sets both whenever an element is pending.
    pendingGauge = new TargetInfoGauge(32, Vector4(1.0f, 1.0f, 1.0f, 1.0f), m_table, m_ui);
    if (const BattleUIData* r = row(kPendingGaugeRow)) {
        pendingGauge->moveTo(position(r).getX(), position(r).getY(), 0.0f, 0);
    }
    weaknessPlate = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 88.0f, 32.0f, 832.0f, 88.0f, 920.0f, 120.0f, 0.0f,
                                          0.0f, m_ui != nullptr ? m_ui->getImage(kPlateImage) : nullptr, 1.0f);
    compactRule = makeSprite(row(kCompactRuleRow), m_ui, nullptr, 1.0f);
    shardelLabel = makeSprite(row(kShardelLabelRow), m_ui, nullptr, 1.0f);
    for (UIBtlNum*& number : shardelNumbers) {
        number = makeNumber(row(kNumberRow), 4, m_ui);
    }
    dropLabel = makeSprite(row(kDropLabelRow), m_ui, nullptr, 1.0f);
    ailmentLabel = makeSprite(row(kAilmentLabelRow), m_ui, nullptr, 1.0f);
    for (std::uint32_t q = 0; q < kAilments; ++q) {
        const char* name = getSystemText(kFirstAilmentText + static_cast<std::int32_t>(q));
        ailmentTexts[q] = UIItem_Text::create(nullptr, name != nullptr ? name : "", 31.5f, true, false, 0.0f, 0.0f,
                                              1.0f);
        if (ailmentTexts[q] != nullptr) {
            ailmentTexts[q]->colorTo(0.902f, 0.851f, 0.675f, 1.0f, 0.0f, 0);
            // The last name is squeezed to take less width than the others.
            if (q == kAilments - 1) {
                ailmentTexts[q]->scaleX = 0.75f;
                ailmentTexts[q]->scaleTo(0.8f, 1.0f, 0.0f, 0);
            }
        }
        ailmentNumbers[q] = makeNumber(row(kNumberRow), 3, m_ui);
    }
    const std::int32_t backRows[2] = {kBackdropRowA, kBackdropRowB};
    for (std::uint32_t n = 0; n < 2; ++n) {
        const BattleUIData* r = row(backRows[n]);
        if (r == nullptr) {
            continue;
        }
        const auto& l = r->layout;
        // One to one with the row's source area, unless the first image widens it below.
        float u1 = l[kSourceRight];
        float v1 = l[kSourceBottom];
        if (n == 0) {
            // The first image repeats its texels over the screen.
            u1 = l[kSourceLeft] + 2.2f * width(r);
            v1 = l[kSourceTop] + 2.0f * height(r);
        }
        backdrops[n] = UIItem_Sprite2::create(nullptr, l[kLeft], l[kTop], l[kRight], l[kBottom], l[kSourceLeft],
                                              l[kSourceTop], u1, v1, position(r).getX(), position(r).getY(),
                                              image(r, m_ui), 1.0f);
    }
    guideText = UIItem_Text::create(nullptr, "", 32.0f, true, true, 0.0f, 0.0f, 1.0f);
    if (const char* close = getSystemText(kCloseGuideText)) {
        char expanded[512] = {};
        KX3App* app = getApp();
        // Falls back to the unexpanded text when there is no app or the tags cannot be expanded.
        if (app == nullptr || !app->expandButtonTags(expanded, sizeof expanded, close, false)) {
            std::snprintf(expanded, sizeof expanded, "%s", close);
        }
        closeGuideText = UIItem_Text::create(nullptr, expanded, 32.0f, true, true, 0.0f, 0.0f, 1.0f);
    }
    if (const BattleUIData* r = row(kGuideRuleRow)) {
        const auto& l = r->layout;
        // The source's right value also serves as the length of the rule's end caps.
        const float cap = l[kSourceRight];
        guideRule = UIItem_Line::create(nullptr, width(r), height(r), l[kSourceLeft], l[kSourceTop],
                                        static_cast<std::int16_t>(cap), static_cast<std::int16_t>(l[kSourceBottom]),
                                        static_cast<std::int16_t>(cap), image(r, m_ui));
        if (guideRule != nullptr) {
            const float textWidth = closeGuideText != nullptr ? closeGuideText->getTextSize().getX() : 0.0f;
            // The rule grows with its text and keeps a cap free on both sides: with a cap of 24
            // and a text of 200 it is 248 wide, and the text starts at 24.
            guideRule->setWidth(textWidth + 2.0f * cap, 0.0f, 0);
            guideRule->moveTo(position(r).getX(), position(r).getY(), 0.0f, 0);
            if (closeGuideText != nullptr) {
                // From here the text's position is relative to the rule, and forEachWidget has to
                // visit it before the rule.
                closeGuideText->setParent(guideRule);
                closeGuideText->moveTo(cap, 0.2f * height(r), 0.0f, 0);
            }
        }
    }
    // Has no size and no image: drawCompact just reads its waveOffsetX to move the page icons.
    pageIconWave = UIItem_WaveSprite::create(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                             nullptr, 1.0f);
    if (pageIconWave != nullptr) {
        pageIconWave->setWave(5.0f, 0.0f, 0.35f, true, 3);
    }
}

// Gives each widget pointer to add, null ones included, so add has to accept null. deleteWidgets
// and fadeWidgets both depend on it: a new widget that is missing here is neither deleted, faded
// nor updated.
template <typename F>
void BattleTargetInfo::forEachWidget(F&& add) {
    // Every widget the window owns, the ones with a parent among them first.
    add(static_cast<UIItem*>(panelRule));
    add(static_cast<UIItem*>(closeGuideText));
    for (UIItem_Frame* p : panels) {
        add(static_cast<UIItem*>(p));
    }
    add(static_cast<UIItem*>(nameText));
    add(static_cast<UIItem*>(levelLabel));
    add(levelNumber);
    for (std::uint32_t k = 0; k < 3; ++k) {
        add(static_cast<UIItem*>(rowLabels[k]));
        add(rowNumbers[k]);
        add(rowMaxNumbers[k]);
        add(static_cast<UIItem*>(rowSlashes[k]));
    }
    add(static_cast<UIItem*>(valueLabel));
    add(valueNumber);
    add(static_cast<UIItem*>(attributeLabel));
    for (TargetInfoPoint* p : attributePoints) {
        add(p);
    }
    add(breakPoint);
    add(static_cast<UIItem*>(elementLabel));
    for (TargetInfoGauge* g : elementGauges) {
        add(g);
    }
    add(pendingGauge);
    add(static_cast<UIItem*>(weaknessPlate));
    add(static_cast<UIItem*>(compactRule));
    add(static_cast<UIItem*>(shardelLabel));
    for (UIBtlNum* s : shardelNumbers) {
        add(s);
    }
    add(static_cast<UIItem*>(dropLabel));
    add(static_cast<UIItem*>(ailmentLabel));
    for (std::uint32_t q = 0; q < kAilments; ++q) {
        add(static_cast<UIItem*>(ailmentTexts[q]));
        add(ailmentNumbers[q]);
    }
    for (UIItem_Sprite2* b : backdrops) {
        add(static_cast<UIItem*>(b));
    }
    add(static_cast<UIItem*>(guideText));
    add(static_cast<UIItem*>(pageIconWave));
    add(static_cast<UIItem*>(guideRule));
}

// forEachWidget passes the pointers by value, so the members still point at deleted widgets after
// it and are cleared one by one. A new widget needs its line here too, or a second call would
// delete it twice.
void BattleTargetInfo::deleteWidgets() {
    forEachWidget([](UIItem* item) { delete item; });
    for (UIItem_Frame*& p : panels) {
        p = nullptr;
    }
    nameText = nullptr;
    levelLabel = nullptr;
    levelNumber = nullptr;
    panelRule = nullptr;
    for (std::uint32_t k = 0; k < 3; ++k) {
        rowLabels[k] = nullptr;
        rowNumbers[k] = rowMaxNumbers[k] = nullptr;
        rowSlashes[k] = nullptr;
    }
    valueLabel = attributeLabel = elementLabel = shardelLabel = dropLabel = ailmentLabel = nullptr;
    valueNumber = nullptr;
    for (TargetInfoPoint*& p : attributePoints) {
        p = nullptr;
    }
    breakPoint = nullptr;
    for (TargetInfoGauge*& g : elementGauges) {
        g = nullptr;
    }
    pendingGauge = nullptr;
    weaknessPlate = compactRule = nullptr;
    for (UIBtlNum*& s : shardelNumbers) {
        s = nullptr;
    }
    for (std::uint32_t q = 0; q < kAilments; ++q) {
        ailmentTexts[q] = nullptr;
        ailmentNumbers[q] = nullptr;
    }
    backdrops[0] = backdrops[1] = nullptr;
    guideText = closeGuideText = nullptr;
    guideRule = nullptr;
    pageIconWave = nullptr;
}

bool BattleTargetInfo::isVardan() const { return m_owner != nullptr && m_owner->isVardanBattle(); }

// Outside a battle a character counts as its own owner; null stays null.
BattleCharWork* BattleTargetInfo::ownerOf(BattleCharWork* character) const {
    if (character == nullptr) {
        return nullptr;
    }
    return m_owner != nullptr ? m_owner->getOwnerChar(character) : character;
}

// Null when any link on the way to the acting character is missing, so callers have to test it.
BattleCharWork* BattleTargetInfo::actingChar() const {
    return m_owner != nullptr && m_owner->atManager != nullptr ? m_owner->atManager->currentActor : nullptr;
}

// With no actor or no magicWork a null action is passed on to classifyStatEffects.
std::uint32_t BattleTargetInfo::pendingKinds() const {
    const BattleCharWork* actor = actingChar();
    const MagicData* action = actor != nullptr && actor->magicWork != nullptr ? &actor->magicWork->action : nullptr;
    return BattleProc::classifyStatEffects(action);
}

// Sets fullReveal when the actor carries a quartz with the reveal effect in one of slots 2 to 8.
// The flag is cleared first, so that a former actor's quartz does not count for this one.
void BattleTargetInfo::revealFor(const BattleCharWork* actor) {
    fullReveal = 0;
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (actor == nullptr || items == nullptr) {
        return;
    }
    for (std::uint32_t slot = 2; slot <= 8; ++slot) {
        const std::uint16_t quartz = actor->getSlotQuartz(slot);
        // An empty slot has no item row: nothing to read.
        if (quartz == BattleCharWork::kNoItem) {
            continue;
        }
        ItemEffectEntry effect;
        // One match is enough; the entry itself is not used, just whether it was found.
        if (items->findQuartzItemEffect(quartz, kRevealEffect, &effect)) {
            fullReveal = 1;
            return;
        }
    }
}

// Returns the former target when nothing was switched, because the character is null or already
// shown, and null once a new target was taken. The pending element is stored in both cases, but
// the early return does not refill the panel for it.
BattleCharWork* BattleTargetInfo::setTarget(BattleCharWork* character, std::int32_t pendingElement) {
    BattleCharWork* previous = target;
    // Values outside 1 to kElements, such as the -1 of a cleared panel, become 0 for no element.
    element = pendingElement >= 1 && pendingElement <= static_cast<std::int32_t>(kElements) ? pendingElement : 0;
    if (character == nullptr || character == target) {
        return previous;
    }
    // Has to be set before openCompact, which reads target and returns when it is null.
    target = character;
    revealFor(actingChar());
    // Emptied first, so a character without notes does not keep those of the one before.
    infoEntry = MonsInfo();
    KX3App* app = getApp();
    const MonsDataInfoManager* notes = app != nullptr ? app->getMonsDataInfoManager() : nullptr;
    if (const MonsInfo* info = notes != nullptr ? notes->getInfo(character->getCharData().name.c_str()) : nullptr) {
        infoEntry = *info;
    }
    // openCompact returns at once while the state is kSummary, so the old panel must be closed for
    // the new target to be filled in.
    if (state == kSummary) {
        closeCompact();
    }
    openCompact();
    return nullptr;
}

// Reads the status once and spreads it over the number widgets, skipping those that were not
// built.
void BattleTargetInfo::fillNumbers() {
    if (target == nullptr) {
        return;
    }
    KX3App::CharacterStatus status;
    target->getBattleStatus(status);
    const std::int32_t values[3][2] = {
        {status.hp, status.maxHp}, {status.ep, status.maxEp}, {status.cp, status.maxCp}};
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (rowNumbers[k] != nullptr) {
            rowNumbers[k]->setValue(values[k][0], false, false);
        }
        if (rowMaxNumbers[k] != nullptr) {
            rowMaxNumbers[k]->setValue(values[k][1], false, false);
        }
    }
    if (levelNumber != nullptr) {
        levelNumber->setValue(status.level, false, false);
    }
    if (valueNumber != nullptr) {
        // Held to 9999999, the largest value that fits the seven digits the number was made with.
        valueNumber->setValue(static_cast<std::int32_t>(std::min<std::uint32_t>(status.exp, 9999999)), false, false);
    }
}

// Fills and opens the compact panel for target. It does nothing while the panel is open, so a
// change of target has to go through closeCompact first, as setTarget does.
void BattleTargetInfo::openCompact() {
    if (state == kSummary || target == nullptr) {
        return;
    }
    using namespace BattleUiRows;
    const BattleUIData* size = row(kCompactRow);
    // Size to use when the table has no row for the panel.
    float w = size != nullptr ? width(size) : 600.0f;
    float h = size != nullptr ? height(size) : 200.0f;
    notEnemy = target->isEnemy() ? 0 : 1;
    // Bits 0 to 2 stand for the HP, EP and CP rows. If the pending action touches none of them,
    // the HP row is shown, so there is always at least one.
    m_rowBits = pendingKinds() & 0x7;
    if (m_rowBits == 0) {
        m_rowBits = 1;
    }
    if (notEnemy != 0) {
        // The height follows the number of rows. With the fallback height of 200 and bits 101, two
        // rows are shown, which gives 150 + 36 = 186; a single row gives 150.
        const std::uint32_t rows = static_cast<std::uint32_t>(__builtin_popcount(m_rowBits));
        h = 0.75f * h + kRowStep * static_cast<float>(rows > 1 ? rows - 1 : 0);
    }
    // 2. What the points show.
    const BattleMagic* magic = target->magicWork;
    // Either flag makes the points blink, but just the second one counts for boosted below and
    // changes the gauge.
    const bool weakBlink = magic != nullptr && ((magic->getConditionFlags(false) & kWeakCondition) != 0 ||
                                                (magic->getCond2Flags() & COND2_ELEMENT_WEAK) != 0);
    BattleCharWork* owner = ownerOf(target);
    // Asked of the owner, so a part takes this condition from the character it belongs to.
    const bool allFull = owner != nullptr && owner->hasKind16Condition();
    const bool boosted = magic != nullptr && (magic->getCond2Flags() & COND2_ELEMENT_WEAK) != 0;
    if (!isVardan()) {
        for (std::uint32_t n = 0; n < kAttributes; ++n) {
            if (attributePoints[n] == nullptr) {
                continue;
            }
            // Stays at 255 when the attributes may not be shown.
            std::int32_t count = 255;
            if (allFull) {
                // This condition gives four pips even for attributes the party has not learned.
                count = 4;
            } else if (shows(kRevealAttributes)) {
                const StatusData& data = target->getCharData();
                // Two bytes with the low one first make a signed 16-bit value: the bytes 144 and 1
                // give 144 + 256 = 400.
                const auto value = static_cast<std::int16_t>(data.bytesC[2 * n] | (data.bytesC[2 * n + 1] << 8));
                // 50, 100, 200 and 400 give one to four pips; any other value gives none.
                count = value == 50 ? 1 : value == 100 ? 2 : value == 200 ? 3 : value == 400 ? 4 : 0;
            }
            // The third argument is true when the attribute is visible thanks to the actor's
            // quartz alone and has not been revealed by itself.
            attributePoints[n]->setPips(count, weakBlink, !revealed(kRevealAttributes) && fullReveal != 0, false);
        }
    } else {
        // Giant-robot battles: one count for every point.
        std::int32_t count = 255;
        if (allFull) {
            count = 4;
        } else if (target->isOwnEntry() && m_owner != nullptr && m_owner->enemyOrder.count() != 0) {
            count = TargetInfoPoint::kPipsHidden;
        }
        for (TargetInfoPoint* point : {attributePoints[0], attributePoints[1], attributePoints[2],
                                       attributePoints[3], breakPoint}) {
            if (point == nullptr) {
                continue;
            }
            point->setPips(count, weakBlink, false, false);
            if (point->icon != nullptr) {
                const float grey = count != 0 ? 1.0f : 0.5f;
                point->icon->colorTo(grey, grey, grey, 1.0f, 0.0f, 0);
            }
        }
    }
    // 5. The pending element.
    if (pendingGauge != nullptr) {
        if (element != 0) {
            // The efficacy bytes start at 0 and element at 1; the test above keeps the index from
            // becoming -1.
            const std::int32_t efficacy = target->getCharData().bytesB[element - 1];
            pendingGauge->iconId = 31 + element;
            pendingGauge->setValue(efficacy, boosted);
            const Vector4 colour = elementColour(element - 1);
            if (pendingGauge->bar != nullptr) {
                pendingGauge->bar->colorTo(colour.getX(), colour.getY(), colour.getZ(), 1.0f, 0.0f, 0);
            }
            pendingGauge->show();
            if (weaknessPlate != nullptr) {
                // Read back after setValue, so the plate goes by the value the gauge shows, boost
                // included, and not by the raw byte. It appears above 100 and not at 100 itself.
                const std::int32_t shown = pendingGauge->shownValue();
                if (shown > 100) {
                    const Vector4 plate = BattleEfficacy::colourOf(shown);
                    weaknessPlate->colorTo(plate.getX(), plate.getY(), plate.getZ(), 1.0f, 0.0f, 0);
                    weaknessPlate->show();
                } else {
                    weaknessPlate->hide();
                }
            }
        } else {
            pendingGauge->hide();
            if (weaknessPlate != nullptr) {
                weaknessPlate->hide();
            }
        }
    }
    // 6. The window.
    KX3App* app = getApp();
    (void)create(app != nullptr ? &app->windowLists[0] : nullptr);
    style = 4;
    marginLeft = 48.0f;
    marginTop = 28.0f;
    marginRight = 48.0f;
    marginBottom = 28.0f;
    // The size and margins have to be in place before the steps below, which use them for the
    // start position and the name's width.
    m_width = w;
    m_height = h;
    buildFrame();
    (void)Window::open(0.0f);
    // 7. Where it starts.
    float screen[2] = {960.0f, 540.0f};
    float depth = 0.0f;
    // Without a chara the point keeps its default in the middle, and the panel still gets a start
    // position.
    if (target->chara != nullptr) {
        const auto at = target->chara->getPosition();
        const float point[3] = {at.getX(), at.getY(), at.getZ()};
        (void)UIServices::projectToScreen(point, screen, &depth);
    }
    // The number is the panel's right edge. With a width of 600, a target at x = 960 puts the left
    // edge at 1824 - 600 = 1224, and one at 1200 puts it at 264.
    const float right = screen[0] < 1056.0f ? 1824.0f : 864.0f;
    setPosition(right - m_width, kCompactTop, 0.0f);
    // 8. The name.
    if (nameText != nullptr) {
        // Longer names are cut to fit the buffer, since snprintf never writes past its size.
        char name[160];
        const char* own = target->getDisplayName();
        BattleCharWork* ownerChar = ownerOf(target);
        // A part is shown as its owner's name, the joining text and its own name. A part whose
        // owner is itself or null keeps its plain name.
        if ((target->stateFlags & kPartCharacter) != 0 && ownerChar != nullptr && ownerChar != target) {
            const char* join = getSystemText(kPartJoinText);
            std::snprintf(name, sizeof name, "%s%s%s", ownerChar->getDisplayName(), join != nullptr ? join : "",
                          own != nullptr ? own : "");
        } else {
            std::snprintf(name, sizeof name, "%s", own != nullptr ? own : "");
        }
        nameText->setText(name, m_width - marginLeft - marginRight);
    }
    // 9. The numbers.
    fillNumbers();
    // An enemy's points are drawn at three quarters of their size; layoutCompact reads this scale
    // for their spacing.
    const float scale = notEnemy == 0 ? 0.75f : 1.0f;
    for (TargetInfoPoint* point : attributePoints) {
        if (point != nullptr) {
            point->scaleTo(scale, scale, 0.0f, 0);
        }
    }
    // 10. The guide line of an enemy.
    if (guideText != nullptr) {
        // Stays empty for a target that is not an enemy, which also wipes the line left from an
        // earlier enemy.
        char guide[256] = {};
        if (notEnemy == 0) {
            const char* text = getSystemText(kGuideText);
            std::snprintf(guide, sizeof guide, "#%dI%s", kGuideIcon, text != nullptr ? text : "");
        }
        guideText->fontSize = 24.0f;
        guideText->setText(guide, 0.0f);
    }
    // From here on another openCompact does nothing until the panel is closed or released.
    state = kSummary;
    layoutCompact();
}

// Places every widget of the compact panel from m_position. update calls it each frame after
// placeCompact, so the moves take no time and nothing trails behind the panel.
void BattleTargetInfo::layoutCompact() {
    const float x = m_position[0];
    const float y = m_position[1];
    const float nameX = x + marginLeft;
    const float nameY = y + marginTop;
    if (nameText != nullptr) {
        nameText->moveTo(nameX, nameY, 0.0f, 0);
    }
    float ruleBottom = nameY + 36.0f;
    if (compactRule != nullptr) {
        compactRule->moveTo(x, ruleBottom, 0.0f, 0);
        compactRule->sizeTo(m_width, compactRule->getSize().getY(), 0.0f, 0);
        ruleBottom += compactRule->getSize().getY();
    }
    float rowY = ruleBottom - 3.6f;
    const float labelX = nameX - 7.2f;
    // Left edge of the maximum values. With x = 100, a width of 600 and a right margin of 48 it is
    // 490; a slash 20 wide then stands at 470 and the current value at 344.
    const float maxX = x + m_width - marginRight - 162.0f;
    for (std::uint32_t k = 0; k < 3; ++k) {
        const bool on = (m_rowBits & (1u << k)) != 0;
        for (UIItem* item : {static_cast<UIItem*>(rowLabels[k]), static_cast<UIItem*>(rowNumbers[k]),
                             static_cast<UIItem*>(rowMaxNumbers[k]), static_cast<UIItem*>(rowSlashes[k])}) {
            if (item != nullptr) {
                on ? item->show() : item->hide();
            }
        }
        // A hidden row leaves rowY as it is, so the rows that are shown close up without gaps.
        if (!on) {
            continue;
        }
        const float labelH = rowLabels[k] != nullptr ? rowLabels[k]->getSize().getY() : 32.0f;
        if (rowLabels[k] != nullptr) {
            rowLabels[k]->moveTo(labelX, rowY, 0.0f, 0);
        }
        const float slashW = rowSlashes[k] != nullptr ? rowSlashes[k]->getSize().getX() : 0.0f;
        const float numberH = rowMaxNumbers[k] != nullptr ? rowMaxNumbers[k]->getSize().getY() : 0.0f;
        // Centres the numbers on the label's height: a label of 32 and a number of 24 give an
        // offset of 4.
        const float numberY = rowY + (labelH - numberH) * 0.5f;
        if (rowSlashes[k] != nullptr) {
            rowSlashes[k]->moveTo(maxX - slashW, numberY, 0.0f, 0);
        }
        if (rowMaxNumbers[k] != nullptr) {
            rowMaxNumbers[k]->moveTo(maxX, numberY, 0.0f, 0);
        }
        if (rowNumbers[k] != nullptr) {
            rowNumbers[k]->moveTo(maxX - slashW - 126.0f, numberY, 0.0f, 0);
        }
        rowY += kRowStep;
    }
    // The gauge, the points and the guide line belong to enemies, so the others are finished here.
    if (notEnemy != 0) {
        return;
    }
    // The pending element's gauge takes the place of the attribute points; drawCompact makes the
    // same choice.
    if (element != 0 && pendingGauge != nullptr) {
        pendingGauge->moveTo(x + 213.0f, y + 124.0f, 0.0f, 0);
        if (weaknessPlate != nullptr) {
            weaknessPlate->moveTo(x + 125.0f, y + 124.0f - 3.2f, 0.0f, 0);
        }
    } else {
        const float pointX = x + 0.9f * marginLeft;
        const float pointY = y + marginTop + 83.2f;
        if (breakPoint != nullptr) {
            breakPoint->moveTo(pointX, pointY, 0.0f, 0);
        }
        float at = pointX;
        for (TargetInfoPoint* point : attributePoints) {
            if (point != nullptr) {
                point->moveTo(at, pointY, 0.0f, 0);
                // The step is the width as drawn less an overlap of 8: a point 80 wide at scale
                // 0.75 moves the next one by 52.
                at += point->getSize().getX() * point->getWorldScale().getX() - 8.0f;
            }
        }
    }
    if (guideText != nullptr) {
        const Vector2 size = guideText->getTextSize();
        // Aligned by its bottom right corner, half a margin inside the panel, so its left end
        // moves with the length of the text.
        guideText->moveTo(x + m_width - marginLeft * 0.5f - size.getX(), y + m_height - marginBottom * 0.5f -
                                                                             size.getY(),
                          0.0f, 0);
    }
}

// Moves the panel to the point above the target's head. If the target has no chara or cannot be
// projected, the panel stays where it was.
void BattleTargetInfo::placeCompact() {
    if (target == nullptr || target->chara == nullptr) {
        return;
    }
    const auto at = target->chara->getPosition();
    const float point[3] = {at.getX(), at.getY() + target->chara->getHeight(), at.getZ()};
    float screen[2] = {m_position[0], m_position[1]};
    float depth = 0.0f;
    // Written as a negated test, so a depth that is not a number is refused along with points
    // behind the camera.
    if (!UIServices::projectToScreen(point, screen, &depth) || !(depth > 0.0f)) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    placeAtMarker(screen[0], screen[1], m_width, m_height, &x, &y);
    setPosition(x, y, 0.0f);
}

// Puts the panel's lower left corner 8 to the right of the marker and then holds it inside the
// bounds. A marker at (1700, 150) with a panel of 600 by 200 wants (1708, -50) and gets (1288,
// 32). If the panel is larger than the area, the left and top bounds win, as max is applied last.
void BattleTargetInfo::placeAtMarker(float markerX, float markerY, float width, float height, float* x, float* y) {
    *x = std::max(kScreenLeft, std::min(markerX + 8.0f, kScreenRight - width));
    *y = std::max(kScreenTop, std::min(markerY - height, kScreenBottom - height));
}

// Acts on the compact panel alone; in any other state, such as the analysis screen, it leaves the
// window open. target is kept.
void BattleTargetInfo::closeCompact() {
    if (state != kSummary) {
        return;
    }
    TextWindow::release();
    modelView.release();
    state = kClosed;
}

// Records the request before it is passed on, so panelChar and panelElement hold it even when
// setTarget returns early for the same character.
void BattleTargetInfo::showPanel(BattleCharWork* character, std::int32_t pendingElement) {
    panelChar = character;
    panelElement = pendingElement;
    (void)setTarget(character, pendingElement);
}

// target is cleared after the close. If it stayed set, showing the same character again would
// count as no change and the panel would not reopen.
void BattleTargetInfo::clearPanel() {
    panelChar = nullptr;
    panelElement = -1;
    panelOpen = 0;
    closeCompact();
    target = nullptr;
}

// Switches the target first if it differs, without a pending element, and then opens the analysis
// for whatever target is set. A null character therefore keeps the present one.
void BattleTargetInfo::openDetail(BattleCharWork* character) {
    detailChar = character;
    if (character != nullptr && character != target) {
        (void)setTarget(character, 0);
    }
    openAnalysis(false);
}

// Meant to be asked repeatedly while the caller wants the display. The first call starts the timer
// and returns true, as do later calls until update ends the showing; the next call then returns
// false once and clears done. Another character gets false as long as one is being shown.
bool BattleTargetInfo::show(BattleCharWork* character) {
    if (character == nullptr) {
        return false;
    }
    if (shown == character) {
        return true;
    }
    // Clearing done here makes the false a single answer; a further call for the same character
    // would start a new showing.
    if (done == character) {
        done = nullptr;
        return false;
    }
    if (shown != nullptr) {
        return false;
    }
    shown = character;
    timer = kShowTime;
    return true;
}

void BattleTargetInfo::drawUnknown(float x, float y, float size, bool centred, const char* text) const {
    // The text is measured just when it has to be centred around x.
    const float w = centred ? UIDraw::textWidth(text, size) : 0.0f;
    UIDraw::text(x - w * 0.5f, y, text, BattleEfficacy::kUnknownColour, m_colour[3], size, 1.0f, 0xFF000000u);
}

// Draws the parts that layoutCompact placed. An enemy gets its HP row, if known, and its points or
// gauge; any other target gets the rows chosen by m_rowBits.
void BattleTargetInfo::drawCompact() {
    for (UIItem* item : {static_cast<UIItem*>(nameText), static_cast<UIItem*>(compactRule)}) {
        if (item != nullptr) {
            item->render();
        }
    }
    if (notEnemy == 0) {
        // The HP row, or "?" when the party has not learned it.
        if (shows(kRevealHp)) {
            for (UIItem* item : {static_cast<UIItem*>(rowNumbers[0]), static_cast<UIItem*>(rowSlashes[0]),
                                 static_cast<UIItem*>(rowMaxNumbers[0])}) {
                if (item != nullptr && !isUIItemHidden(item)) {
                    item->render();
                }
            }
        } else if (rowLabels[0] != nullptr && !isUIItemHidden(rowLabels[0])) {
            drawUnknown(m_position[0] + m_width * 0.5f, rowLabels[0]->getWorldPosition(true, true).getY(), 32.0f,
                        true, "?");
        }
        if (isVardan()) {
            if (breakPoint != nullptr) {
                breakPoint->render();
            }
            KX3App* app = getApp();
            if (showPageIcons != 0 && app != nullptr) {
                // Moves the two icons in opposite directions, as the offset is added at the left
                // edge and taken off at the right one.
                const float wave = pageIconWave != nullptr ? pageIconWave->waveOffsetX : 0.0f;
                float colour[4] = {1.0f, 1.0f, 1.0f, m_colour[3]};
                for (std::int32_t action = 4; action <= 5; ++action) {
                    const std::int32_t icon = app->getButtonIcon(action, 0);
                    // Size to start from; getIconSize gets pointers to both values.
                    float iw = 48.0f;
                    float ih = 48.0f;
                    app->getIconSize(icon, &iw, &ih);
                    // Half the icon's width is taken off on either side, so each icon is centred
                    // on its edge of the panel.
                    const float x = action == 4 ? m_position[0] + wave - iw * 0.5f
                                                : m_position[0] + m_width - wave - iw * 0.5f;
                    (void)app->drawIcon(icon, x, m_position[1] + 2.0f * ih, iw, ih, colour, 1.0f);
                }
            }
        } else if (element != 0) {
            if (pendingGauge != nullptr && !isUIItemHidden(pendingGauge)) {
                pendingGauge->render();
            }
            if (weaknessPlate != nullptr && !isUIItemHidden(weaknessPlate)) {
                weaknessPlate->render();
            }
        } else {
            for (TargetInfoPoint* point : attributePoints) {
                if (point != nullptr) {
                    point->render();
                }
            }
        }
        if (guideText != nullptr) {
            guideText->render();
        }
    } else {
        for (std::uint32_t k = 0; k < 3; ++k) {
            for (UIItem* item : {static_cast<UIItem*>(rowNumbers[k]), static_cast<UIItem*>(rowSlashes[k]),
                                 static_cast<UIItem*>(rowMaxNumbers[k]), static_cast<UIItem*>(rowLabels[k])}) {
                if (item != nullptr && !isUIItemHidden(item)) {
                    item->render();
                }
            }
        }
    }
    if (rowLabels[0] != nullptr && !isUIItemHidden(rowLabels[0])) {
        rowLabels[0]->render();
    }
}

// Sets every widget's alpha from the window's each frame and then updates it, so any other fade
// given to a widget here lasts no longer than the next call. With a window alpha of 0.8 the two
// backdrops get 0.4 and 0.6.
void BattleTargetInfo::fadeWidgets(float dt) {
    // The analysis screen's dim images keep part of the window's alpha; its
    // guide line belongs to the compact panel.
    const float alpha = m_colour[3];
    const bool analysis = isAnalysisOpen();
    forEachWidget([&](UIItem* item) {
        // forEachWidget also hands over the widgets that were never built.
        if (item == nullptr) {
            return;
        }
        float shown = alpha;
        if (item == backdrops[0]) {
            shown *= 0.5f;
        } else if (item == backdrops[1]) {
            shown *= 0.75f;
        } else if (item == guideText && analysis) {
            shown = 0.0f;
        }
        item->fadeTo(shown, 0.0f, 0);
        (void)item->update(dt);
    });
}

void BattleTargetInfo::update(float dt) {
    // The quick display's showing runs out by itself.
    if (shown != nullptr) {
        timer -= dt;
        if (timer <= 0.0f) {
            // Remembered so that show() can tell the caller once that the time has run out.
            done = shown;
            shown = nullptr;
            timer = 0.0f;
        }
    }
    // Comes after the quick display's timer, which therefore also runs while the window is closed
    // or the battle is not active.
    if (!isShown() || (m_owner != nullptr && !m_owner->isActive())) {
        return;
    }
    TextWindow::update(dt);
    if (state == kSummary) {
        // Must come before layoutCompact, which works from the position set here; the other way
        // round the widgets would lag a frame behind the frame image.
        placeCompact();
        layoutCompact();
    } else if (isAnalysisOpen()) {
        KX3App* app = getApp();
        Vector3 stick(0.0f, 0.0f, 0.0f);
        if (app != nullptr) {
            bool fromStick = false;
            (void)app->getStickVector(stick, 1, false, 0, &fromStick);
        }
        turnView(stick.getX(), stick.getY());
        const bool capturing = app != nullptr && (app->getSceneCaptureRequest() &
                                                  (KX3App::kCaptureFieldView | KX3App::kCaptureWithDepthOfField)) != 0;
        // The first frame without a capture request marks the view ready and starts a delay of a
        // sixtieth. After that, and while a capture is still pending, the delay counts down.
        if (capturing || ready != 0) {
            readyDelay -= dt;
        } else {
            ready = 1;
            readyDelay = 1.0f / 60.0f;
        }
    }
    modelView.update(dt);
    // Last, so the widgets take up this frame's alpha and places before they are drawn.
    fadeWidgets(dt);
}

// The analysis screen gets no window frame from here.
void BattleTargetInfo::drawBack() {
    if (state == kSummary) {
        TextWindow::drawBack();
    }
}

// Nothing is drawn in the closed state; kDetail and kBusy both show the analysis.
void BattleTargetInfo::drawText() {
    if (state == kSummary) {
        drawCompact();
    } else if (state == kDetail || state == kBusy) {
        drawAnalysis();
    }
}

// Resets the state so that openCompact can open the panel again. The widgets are kept for that and
// are deleted in the destructor.
void BattleTargetInfo::release() {
    state = kClosed;
    TextWindow::release();
}

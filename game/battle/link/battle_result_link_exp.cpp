/*
 * Builds and runs the link experience panel of the battle results: two rows for linked pairs and
 * one marked ALL for other members. setPair gives a row its starting level, experience and gain,
 * advance moves exp to expStart + amount and raises the level, and the row's update copies the
 * values to its digits, gauge and joining line. The panel steps through states: 1 and 2 place the
 * rows and fade in, 4 and 5 count, 7 and 8 fade out. It rests in 3, 6 and 0 until state is set
 * from outside. Nothing is drawn unless the app's kLinksOpenFlag is set.
 */
#include "game/battle/link/battle_result_link_exp.h"

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/tables/battle_table.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

using namespace BattleUiRows;

constexpr float kRowNameSize = 28.0f;
constexpr float kPairSecondNameX = 140.0f;
constexpr float kLinkDigitAdvance = 38.0f;
// Seconds for one point of experience when a row counts without the instant option.
constexpr float kLinkCountStep = 1.0f / 60.0f;
constexpr float kLinkExpFade = 0.125f;
constexpr std::uint16_t kLinkLevelSe = 35753;
constexpr std::uint16_t kLinkSettleSe = 35754;
constexpr std::int32_t kTopLinkLevel = 7;

// Experience needed for a level. Without the app or its table it is 9999, so a row with less
// experience than that gains no level.
std::int32_t threshold(std::int32_t level) {
    const KX3App* app = getApp();
    const LinkAbilityTable* table = app != nullptr ? app->getTables().linkAbility : nullptr;
    return table != nullptr ? table->getLevelExp(static_cast<std::uint8_t>(level)) : 9999;
}

// Bounds the level search in advance. The fallback of 1 means that a pair at level 1 or above
// gains no level without the link data.
std::int32_t persistentMaxLevel() {
    KX3App* app = getApp();
    const LinkDataMgr* data = app != nullptr ? app->getLinkDataMgr() : nullptr;
    return data != nullptr ? data->getMaxLinkLevel() : 1;
}

UIItem_Num* digits(UIItem* parent, float scale) {
    UIItem_Num* n = UIItem_Num::create(parent, 0.0f, 960.0f, 40.0f, 56.0f, kLinkDigitAdvance, 2, 0.0f, 0.0f,
                                       UIServices::systemTexture(UIServices::kImageWindow4), 1.0f);
    if (n != nullptr) {
        n->scaleTo(scale, scale, 0.0f, 0);
    }
    return n;
}

void playSe(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

}  // namespace

UIBtlResult_LinkExp::UIBtlResult_LinkExp(const BattleTable* table, UIScript* ui, bool otherMembers) {
    lvLabel = makeSprite(find(table, 10546), ui, this, 1.0f);
    levelNumber = digits(this, 0.5f);
    if (levelNumber != nullptr) {
        const Vector2 at = BattleUiRows::position(find(table, 10547));
        levelNumber->moveTo(at.getX(), at.getY(), 0.0f, 0);
    }
    const BattleUIData* frameRow = find(table, 10549);
    const BattleUIData* barRow = find(table, 10550);
    // The gauge needs both layout rows. If either is missing expGauge is not created, which is why
    // its users test it for null.
    if (frameRow != nullptr && barRow != nullptr) {
        const float frameTexels[4] = {static_cast<float>(frameRow->layout[kSourceLeft]),
                                      static_cast<float>(frameRow->layout[kSourceTop]),
                                      static_cast<float>(frameRow->layout[kSourceRight]),
                                      static_cast<float>(frameRow->layout[kSourceBottom])};
        const float barTexels[4] = {static_cast<float>(barRow->layout[kSourceLeft]),
                                    static_cast<float>(barRow->layout[kSourceTop]),
                                    static_cast<float>(barRow->layout[kSourceRight]),
                                    static_cast<float>(barRow->layout[kSourceBottom])};
        const Vector2 at = BattleUiRows::position(frameRow);
        expGauge = UIItem_Gauge::create(
            this, width(frameRow), height(frameRow), frameTexels,
            static_cast<float>(frameRow->layout[kSourceLeft] - barRow->layout[kSourceLeft]), 0.0f, width(barRow),
            height(barRow), barTexels, static_cast<std::int16_t>(at.getX()), static_cast<std::int16_t>(at.getY()),
            image(frameRow, ui), 0.0f);
        if (expGauge != nullptr) {
            // The maximum is 1 rather than 0, so the empty gauge still has a range.
            expGauge->setValue(0, 0.0f, 1);
        }
    }
    plusLabel = makeSprite(find(table, 10548), ui, this, 0.0f);
    amountNumber = digits(this, 0.4f);
    if (amountNumber != nullptr) {
        amountNumber->colorTo(0.51f, 1.0f, 0.906f, 1.0f, 0.0f, 0);
        // The digits start out showing m_shownAmount, the value that update compares with amount,
        // so they are rewritten only when the two differ.
        amountNumber->setNumber(m_shownAmount);
    }
    levelUpMark = makeSprite(find(table, 10544), ui, this, 0.0f);
    if (levelUpMark != nullptr) {
        levelUpMark->moveTo(0.0f, 0.0f, 0.0f, 0);
    }
    // Created whether or not its layout row exists; without that row lineW and lineH stay 0, and
    // so do the row's height and cursor area.
    separator = new UIItem_BtlLineV();
    separator->setParent(this);
    float lineW = 0.0f;
    float lineH = 0.0f;
    if (const BattleUIData* lineRow = find(table, 10506)) {
        const std::int16_t* l = lineRow->layout;
        // The line is a tenth longer than its source cell and is moved left by that same tenth: a
        // cell 400 wide gives a lineW of 440 and an x of -40.
        lineW = 1.1f * static_cast<float>(l[kSourceRight] - l[kSourceLeft]);
        lineH = 1.1f * static_cast<float>(l[kSourceBottom] - l[kSourceTop]);
        separator->setData(lineW, lineH, l[kSourceLeft], l[kSourceTop], width(lineRow), l[kPosX], l[kPosY],
                           image(lineRow, ui));
        separator->moveTo(-0.1f * static_cast<float>(l[kSourceRight] - l[kSourceLeft]), 0.0f, 0.0f, 0);
    }
    joinLine = UIItem_Line::create(this, 48.0f, 16.0f, 232.0f, 344.0f, 16, 16, 16,
                                   UIServices::systemTexture(UIServices::kImageWindow4));
    const BattleUIData* headerRow = find(table, 10545);
    // Without the header's layout row the name size stands in, which makes the vertical offset in
    // placeItems 0.
    m_nameRowHeight = headerRow != nullptr ? height(headerRow) : kRowNameSize;
    m_height = lineH;
    if (otherMembers) {
        // Must be set before setPair is called: this id makes setPair keep the ALL text instead of
        // replacing the names, and makes advance refuse to count.
        idA = kOtherMembers;
        nameA = UIItem_Text::create(this, "ALL", kRowNameSize, true, false, 0.0f, 0.0f, 1.0f);
    }
    setCursorRect(0.0f, 0.0f, lineW, lineH);
    // The row stays hidden until setPair shows it.
    hide();
}

UIBtlResult_LinkExp::~UIBtlResult_LinkExp() {
    delete nameA;
    delete nameB;
    delete lvLabel;
    delete levelNumber;
    delete expGauge;
    delete plusLabel;
    delete amountNumber;
    delete levelUpMark;
    delete separator;
    delete joinLine;
}

// Starts a new count and may be called again for another pair. A missing member is stored as
// kNoSide, which keeps advance from counting; if it is the second one, render also leaves out the
// level, gauge and joining line. The ALL row takes the numbers but keeps its id and text.
void UIBtlResult_LinkExp::setPair(const BattleCharWork* a, const BattleCharWork* b, std::int32_t startLevel,
                                  std::int32_t startExp, std::int32_t gain) {
    if (idA != kOtherMembers) {
        idA = a != nullptr ? linkIdOf(*a) : kNoSide;
        idB = b != nullptr ? linkIdOf(*b) : kNoSide;
        // Walks the addresses of the name fields, so that the old text is deleted before its field
        // gets the new one or null.
        for (auto [slot, c] : {std::pair{&nameA, a}, std::pair{&nameB, b}}) {
            delete *slot;
            *slot = c != nullptr ? UIItem_Text::create(this, c->getDisplayName(), kRowNameSize, true, false, 0.0f, 0.0f,
                                                       1.0f)
                                 : nullptr;
        }
    }
    levelStart = level = startLevel;
    exp = expStart = startExp;
    amount = gain;
    total = 0.0f;
    // Clearing done together with the time in total lets advance run again after an earlier count.
    done = 0;
    // The next level is capped at the top one: from level 6 this is the threshold of level 7, and
    // at level 7 it is the same again.
    expNext = threshold(level >= kTopLinkLevel ? kTopLinkLevel : level + 1);
    placeItems();
    show();
}

void UIBtlResult_LinkExp::placeItems() {
    // Centres the names in the height of the header: with a height of 40 and names of 28, y is 6.
    const float y = (m_nameRowHeight - kRowNameSize) / 2;
    if (nameA != nullptr) {
        nameA->moveTo(0.0f, y, 0.0f, 0);
    }
    // The ALL row has no second name, so its amount goes to the left edge and the pair's placing
    // below is passed over.
    if (idA == kOtherMembers) {
        if (amountNumber != nullptr) {
            amountNumber->moveTo(0.0f, y, 0.0f, 0);
        }
        if (plusLabel != nullptr && lvLabel != nullptr) {
            const float labelH = lvLabel->getSize().getY();
            plusLabel->moveTo(plusLabel->getLocalPosition(false).getX(), (m_nameRowHeight - labelH) / 2, 0.0f, 0);
        }
        return;
    }
    if (nameB != nullptr) {
        nameB->moveTo(kPairSecondNameX, y, 0.0f, 0);
    }
    if (amountNumber != nullptr) {
        // The amount starts to the right of the second name's column by the width of the plus
        // sign: a width of 20 gives x = 160.
        const float plusW = plusLabel != nullptr ? plusLabel->getSize().getX() : 0.0f;
        amountNumber->moveTo(plusW + kPairSecondNameX, amountNumber->getLocalPosition(false).getY(), 0.0f, 0);
    }
}

// Returns true only when this call raised the level, not when the count ended; the end is told by
// done. A row without two members, the ALL row and a finished row are left untouched.
bool UIBtlResult_LinkExp::advance(float dt, bool instant) {
    if (idA == kNoSide || idB == kNoSide || idA == kOtherMembers || done != 0) {
        return false;
    }
    const std::int32_t target = expStart + amount;
    // Needed for a gain of 0: the step below would carry exp past the target, and the test for
    // equality would then not end the count.
    if (exp == target) {
        done = 1;
        return false;
    }
    if (!instant) {
        total += dt;
        // A call adds one point at most, and time beyond the step is dropped. A dt of 1/30 second
        // therefore gives one point, not two.
        if (total < kLinkCountStep) {
            return false;
        }
        total = 0.0f;
        exp += 1;
        done = exp == target ? 1 : 0;
    } else {
        total = 0.0f;
        exp = target;
        done = 1;
    }
    bool reached = false;
    // The loop does not stop at the first level reached, so a large gain lands on the highest one.
    // If levels 2, 3 and 4 need 10, 20 and 30, going from 5 to 25 at level 1 ends at level 3. The
    // search stops at the link data's maximum level.
    for (std::int32_t l = level + 1; l <= persistentMaxLevel(); ++l) {
        if (exp >= threshold(l)) {
            level = l;
            reached = true;
        }
    }
    // For each property the call with time 0 sets the starting value and the next one animates
    // away from it, so the pairs must keep their order. A mark 40 high moves from y = 20 to y = 8
    // in one second while it fades out over 1.5 seconds. A second level restarts all of it.
    if (reached && levelUpMark != nullptr) {
        const Vector2 size = levelUpMark->getSize();
        levelUpMark->moveTo(-size.getX() / 2, size.getY() / 2, 0.0f, 0);
        levelUpMark->moveTo(-size.getX() / 2, size.getY() / 2 - 0.3f * size.getY(), 1.0f, 2);
        levelUpMark->fadeTo(1.0f, 0.0f, 0);
        levelUpMark->fadeTo(0.0f, 1.5f, 1);
        levelUpMark->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        levelUpMark->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0);
    }
    // Taken again because level may have changed; update uses it as the upper end of the gauge.
    expNext = threshold(level >= kTopLinkLevel ? kTopLinkLevel : level + 1);
    return reached;
}

bool UIBtlResult_LinkExp::update(float dt) {
    (void)UIItem::update(dt);
    if (levelNumber != nullptr) {
        levelNumber->setNumberText("%d", level);
    }
    if (amountNumber != nullptr && amount != m_shownAmount) {
        m_shownAmount = amount;
        amountNumber->setNumberText("+%d", amount);
        if (plusLabel != nullptr) {
            const Vector2 at = plusLabel->getWorldPosition(true, true);
            amountNumber->moveTo(at.getX() + plusLabel->getSize().getX() +
                                     2.0f * kLinkDigitAdvance * amountNumber->getWorldScale().getX(),
                                 at.getY(), 0.0f, 0);
        }
    }
    // The gauge and the joining line are for real pairs; both ids must be 0 or above.
    if (idA >= 0 && idB >= 0) {
        if (expGauge != nullptr) {
            // The gauge shows progress within the level, not the whole experience. With 25 points,
            // 20 needed for this level and 30 for the next, it shows 5 of 10. At the top level
            // both thresholds are the same, so the gauge is set to 1 of 1, and the fallback of 1
            // covers other empty ranges.
            const std::int32_t floor = threshold(level);
            if (level >= kTopLinkLevel) {
                expGauge->setValue(1, 0.0f, 1);
            } else {
                expGauge->setValue(exp - floor, 0.0f, expNext - floor > 0 ? expNext - floor : 1);
            }
        }
        if (joinLine != nullptr && nameA != nullptr && nameB != nullptr) {
            const Vector2 a = nameA->getLocalPosition(false);
            const Vector2 aSize = nameA->getTextSize();
            const float bx = nameB->getLocalPosition(false).getX();
            joinLine->setWidth(bx - (a.getX() + aSize.getX()), 0.0f, 0);
            joinLine->moveTo(a.getX() + aSize.getX(), a.getY() + (aSize.getY() - joinLine->getSize().getY()) / 2,
                             0.0f, 0);
        }
    }
    const float alpha = getWorldAlpha(true);
    for (UIItem* item : {static_cast<UIItem*>(nameA), static_cast<UIItem*>(nameB), static_cast<UIItem*>(lvLabel),
                         static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(expGauge),
                         static_cast<UIItem*>(plusLabel), static_cast<UIItem*>(amountNumber),
                         static_cast<UIItem*>(levelUpMark), static_cast<UIItem*>(separator),
                         static_cast<UIItem*>(joinLine)}) {
        if (item != nullptr) {
            // The row's alpha is handed to its items on every update, except these three. For
            // levelUpMark that would overwrite the fade started in advance.
            if (item != levelUpMark && item != plusLabel && item != expGauge) {
                item->fadeTo(alpha, 0.0f, 0);
            }
            (void)item->update(dt);
        }
    }
    return true;
}

void UIBtlResult_LinkExp::render() {
    if (isHiddenInTree()) {
        return;
    }
    // The order of the list is the drawing order, with the separator first so that the texts lie
    // over it.
    for (UIItem* item : {static_cast<UIItem*>(separator), static_cast<UIItem*>(nameA),
                         static_cast<UIItem*>(plusLabel), static_cast<UIItem*>(amountNumber)}) {
        if (item != nullptr) {
            item->render();
        }
    }
    // Everything below belongs to a pair with a second member, so a row without one shows just the
    // separator, the first name and the gain.
    if (idB == kNoSide) {
        return;
    }
    for (UIItem* item : {static_cast<UIItem*>(nameB), static_cast<UIItem*>(joinLine), static_cast<UIItem*>(lvLabel),
                         static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(expGauge),
                         static_cast<UIItem*>(levelUpMark)}) {
        if (item != nullptr) {
            item->render();
        }
    }
}

BattleResultLinkExp::BattleResultLinkExp(const BattleTable* table, UIScript* ui) {
    header = makeSprite(find(table, 10545), ui, this, 1.0f);
    background = makeSprite(find(table, 10503), ui, this, 1.0f);
    pairRowA = new UIBtlResult_LinkExp(table, ui, false);
    pairRowB = new UIBtlResult_LinkExp(table, ui, false);
    allRow = new UIBtlResult_LinkExp(table, ui, true);
    for (UIBtlResult_LinkExp* row : {pairRowA, pairRowB, allRow}) {
        row->setParent(this);
    }
    // The ALL row has no members and a fixed gain of 1, shown as +1. This call also shows the row,
    // while the pair rows stay hidden until they get their own setPair.
    allRow->setPair(nullptr, nullptr, 0, 0, 1);
    if (header != nullptr) {
        const float bw = background != nullptr ? background->getSize().getX() : 0.0f;
        // Aligns the header with the background's right edge: widths of 600 and 200 put it at x =
        // 400.
        header->moveTo(bw - header->getSize().getX(), 0.0f, 0.0f, 0);
    }
    // The panel starts transparent, and state 1 fades it in.
    fadeTo(0.0f, 0.0f, 0);
}

BattleResultLinkExp::~BattleResultLinkExp() {
    delete allRow;
    delete pairRowB;
    delete pairRowA;
    delete background;
    delete header;
}

bool BattleResultLinkExp::update(float dt) {
    (void)UIItem::update(dt);
    const bool skipping = BattleResultManager::isSkipping();
    if (skipping) {
        fastForward = 1;
    }
    const KX3App* app = getApp();
    // The states still run while the links are closed, without placing, counting or fading, so
    // code waiting for 3, 6 or 0 is not held up.
    const bool open = app != nullptr && app->checkFlag(kLinksOpenFlag);
    switch (state) {
    case 1: {
        fastForward = 0;
        if (open) {
            const float bw = background != nullptr ? background->getSize().getX() : 0.0f;
            float y = background != nullptr ? background->getSize().getY() : 0.0f;
            // Rows are stacked from the background's lower edge, each shown one adding its height.
            // The advance call with no time adds no points, but marks a row with a gain of 0 as
            // done, so that state 4 passes it by.
            for (UIBtlResult_LinkExp* row : {pairRowA, pairRowB}) {
                // The row's own hidden flag is tested as well, so a row that is hidden merely
                // through a parent still gets its place. A skipped row leaves no gap: with the
                // first one hidden, the second moves up.
                if (row->isHiddenInTree() && (row->getFlags() & kHidden) != 0) {
                    continue;
                }
                (void)row->advance(0.0f, false);
                row->moveTo(0.28f * bw, y, 0.0f, 0);
                y += row->rowHeight();
            }
            allRow->moveTo(0.28f * bw, y, 0.0f, 0);
            fadeTo(1.0f, kLinkExpFade, 0);
        }
        state = 2;
        break;
    }
    case 2:
        if (!open || skipping || !UIItem::isAnimating(this)) {
            state = 3;
        }
        break;
    case 4: {
        fastForward = 0;
        if (!open) {
            state = 6;
            break;
        }
        bool reached = false;
        bool moved = false;
        for (UIBtlResult_LinkExp* row : {pairRowA, pairRowB}) {
            if (row->done == 0) {
                moved = true;
                // advance stands on the left of the || on purpose: the other way round, a level
                // reached by the first row would keep the second from advancing in this update.
                reached = row->advance(0.0f, true) || reached;
            }
        }
        // When a level is reached, state 5 holds for one update and returns to 4, where both rows
        // are now done and the state becomes 6. Without a new level the state stays 4 for one more
        // update, unless the player is skipping, which goes to 6 at once.
        state = reached ? 5 : (!moved || skipping) ? 6 : 4;
        if (!skipping) {
            playSe(state == 5 ? kLinkLevelSe : kLinkSettleSe);
        }
        break;
    }
    case 5:
        state = 4;
        break;
    case 7:
        if (open) {
            fadeTo(0.0f, kLinkExpFade, 0);
        }
        state = 8;
        break;
    case 8:
        // State 0 follows once the fade has ended, or at once when skipping or when the links are
        // closed. It stops both the drawing and the updates of the items.
        if (!open || skipping || !UIItem::isAnimating(this)) {
            state = 0;
        }
        break;
    default:
        break;
    }
    if (state != 0) {
        const float alpha = getWorldAlpha(true);
        for (UIItem* item : {static_cast<UIItem*>(header), static_cast<UIItem*>(background),
                             static_cast<UIItem*>(pairRowA), static_cast<UIItem*>(pairRowB),
                             static_cast<UIItem*>(allRow)}) {
            if (item != nullptr) {
                // The alpha is set before the item's update because the rows pass their own alpha
                // on to their items there; this is how the panel's fade reaches the names and
                // digits in the same frame.
                item->fadeTo(alpha, 0.0f, 0);
                (void)item->update(dt);
            }
        }
    }
    return true;
}

void BattleResultLinkExp::render() {
    const KX3App* app = getApp();
    if (state == 0 || app == nullptr || !app->checkFlag(kLinksOpenFlag)) {
        return;
    }
    // The background is drawn first so that the header and the rows lie over it.
    for (UIItem* item : {static_cast<UIItem*>(background), static_cast<UIItem*>(header),
                         static_cast<UIItem*>(pairRowA), static_cast<UIItem*>(pairRowB),
                         static_cast<UIItem*>(allRow)}) {
        if (item != nullptr) {
            item->render();
        }
    }
}

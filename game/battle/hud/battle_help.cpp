/*
 * Lays out the battle's help hints side by side on a bar that grows with them. Each UIBtlHelp
 * holds one text and its measured size; BattleHelp decides which entries are shown, and a change
 * to a shown entry's text or to the set of shown entries ends in relayout, which places them and
 * sets the bar's width. setLayout swaps the whole set for one of two centred pairs or returns the
 * bar to its home position. Colour and blinking are applied per frame in update.
 */
#include "game/battle/hud/battle_help.h"

#include <algorithm>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"

namespace {

// The game actions whose buttons the automatic-battle and skip hints show.
constexpr std::int32_t kAutoAction = 7;
constexpr std::int32_t kSkipAction = 8;
constexpr std::uint32_t kSkipEntry = 7;

}  // namespace

// ---- UIBtlHelp ----

UIBtlHelp::UIBtlHelp() {
    text = UIItem_Text::create(this, "", kTextSize, true, true, 0.0f, 0.0f, 1.0f);
    fadeTo(0.0f, 0.0f, 0);
    blink.set(0.0f, 0.0f, 0);
}

UIBtlHelp::~UIBtlHelp() { delete text; }

const char* UIBtlHelp::setText(const char* shown, std::int16_t id) {
    if (shown != nullptr) {
        // A text given directly clears the id, so a later call with any non-zero id looks its text
        // up again, even the id used before.
        textId = 0;
    } else {
        // Id 0 or the id already shown keeps the present text and skips the lookup.
        if (id == 0 || id == textId) {
            return text != nullptr ? text->getText() : nullptr;
        }
        textId = id;
        shown = BattleProc::findText(id, true);
    }
    if (text != nullptr) {
        text->assign(shown);
        const Vector2 size = text->getTextSize();
        // The size is set without easing because relayout reads it as this entry's width.
        sizeTo(size.getX(), size.getY(), 0.0f, 0);
        return text->getText();
    }
    return shown;
}

bool UIBtlHelp::update(float dt) {
    (void)UIItem::update(dt);
    if (shown) {
        float a = 1.0f;
        if (blinking) {
            if (blink.isRunning()) {
                (void)blink.update(dt);
            } else {
                // Each finished leg starts the opposite one, so blink swings between 0 and 1 for
                // as long as blinking is set.
                blink.set(blink.current < 1.0f ? 1.0f : 0.0f, kBlinkLeg, 0);
            }
            a = std::clamp(1.0f - blink.current, 0.0f, 1.0f);
        }
        if (text != nullptr) {
            // Only green and blue follow the blink: at brightness 1 and blink 0.25 the colour is
            // (1, 0.75, 0.75), so the text pulses between white and red.
            text->colorTo(brightness, brightness * a, brightness * a, 1.0f, 0.0f, 0);
        }
    }
    if (text != nullptr) {
        (void)text->update(dt);
    }
    return true;
}

void UIBtlHelp::render() {
    if (text != nullptr && !isUIItemHidden(this)) {
        text->render();
    }
}

// ---- BattleHelp ----

BattleHelp::BattleHelp(BattleProc* owner, const BattleTable* table, UIScript* ui)
    : battle(owner), actionButton(&KX3App::getActionButton) {
    using namespace BattleUiRows;
    // Without a table or row there is no strip; the entries then hang from this item and relayout
    // works with a cap of 0.
    const BattleUIData* row = table != nullptr ? find(table, kBarRow) : nullptr;
    if (row != nullptr) {
        const auto& r = row->layout;
        // The row keeps the caps' width in its third texel value and the
        // middle piece's in its fourth.
        strip = UIItem_Line::create(this, width(row), height(row), r[kSourceLeft], r[kSourceTop], r[kSourceRight],
                                    r[kSourceBottom], r[kSourceRight], image(row, ui));
        home = BattleUiRows::position(row);
        moveTo(home.getX(), home.getY(), 0.0f, 0);
    }
    UIItem* parent = strip != nullptr ? static_cast<UIItem*>(strip) : this;
    for (UIBtlHelp*& entry : entries) {
        entry = new UIBtlHelp();
        entry->setParent(parent);
    }
}

BattleHelp::~BattleHelp() {
    // The entries are children of the strip when there is one, so they are deleted before it.
    for (UIBtlHelp*& entry : entries) {
        delete entry;
        entry = nullptr;
    }
    delete strip;
}

const char* BattleHelp::entryText(std::uint32_t index) const {
    const char* shown = index < kEntries && entries[index]->text != nullptr ? entries[index]->text->getText() : nullptr;
    return shown != nullptr ? shown : "";
}

void BattleHelp::showEntry(std::uint32_t index) {
    if (index >= kEntries || entries[index]->shown) {
        return;
    }
    const auto hasButton = [this](std::int32_t action) { return actionButton(action) != kNoPadButton; };
    // Entries 1 and 2 need a button for the automatic battle action and kSkipEntry one for the
    // skip action; with none assigned the hint stays hidden.
    if (((index == 1 || index == 2) && !hasButton(kAutoAction)) || (index == kSkipEntry && !hasButton(kSkipAction))) {
        return;
    }
    UIBtlHelp* entry = entries[index];
    // An entry with a fixed id gets that text back here, replacing one set through setLineText
    // while it was hidden. Id 0 marks an entry whose text comes from outside.
    if (kTextIds[index] != 0 && entry->textId != kTextIds[index]) {
        (void)entry->setText(nullptr, kTextIds[index]);
    }
    entry->shown = true;
    entry->fadeTo(1.0f, 0.0f, 0);
    relayout();
}

void BattleHelp::hideEntry(std::uint32_t index) {
    if (index >= kEntries || !entries[index]->shown) {
        return;
    }
    entries[index]->fadeTo(0.0f, 0.0f, 0);
    // Cleared before relayout, which would otherwise still reserve room for this entry.
    entries[index]->shown = false;
    relayout();
}

void BattleHelp::hideAll() {
    for (std::uint32_t n = 0; n < kEntries; ++n) {
        hideEntry(n);
    }
    if (strip != nullptr) {
        strip->fadeTo(0.0f, 0.0f, 0);
    }
}

void BattleHelp::setLayout(std::int32_t kind) {
    if (kind == mode) {
        return;
    }
    hideAll();
    if (kind == 1 || kind == 2) {
        // Kind 1 shows entries 8 and 9, kind 2 shows 10 and 11; any other kind leaves all entries
        // hidden and moves the bar home.
        const std::uint32_t first = kind == 1 ? 8 : 10;
        for (const std::uint32_t n : {first, first + 1}) {
            showEntry(n);
            if (entries[n]->text != nullptr) {
                entries[n]->text->lineScale = 0.5f;
            }
        }
        // Read after both entries are shown, since each showEntry changes the bar's width through
        // relayout.
        const float barWidth = strip != nullptr ? strip->getTargetWidth() : 0.0f;
        moveTo(kCentreX - barWidth / 2.0f, kLayoutY, 0.0f, 0);
    } else {
        moveTo(home.getX(), home.getY(), 0.0f, 0);
    }
    mode = kind;
}

const char* BattleHelp::setLineText(std::uint32_t index, const char* shown, std::int16_t id) {
    if (index >= kEntries) {
        return shown;
    }
    const char* used = entries[index]->setText(shown, id);
    if (entries[index]->shown) {
        relayout();
    }
    return used;
}

// With a cap of 20 and shown texts 100 and 60 wide, the first entry sits at x 10, the second at
// 110 + kGap, and the bar becomes 2 * 20 + 160 = 200 wide.
void BattleHelp::relayout() {
    const float cap = strip != nullptr ? static_cast<float>(strip->leftWidth) : 0.0f;
    float x = cap / 2.0f;
    const float y = 0.2f * (strip != nullptr ? strip->getSize().getY() : 0.0f);
    float widths = 0.0f;
    for (UIBtlHelp* entry : entries) {
        if (!entry->shown) {
            continue;
        }
        if (entry->getPositionValue().target.getX() != x) {
            entry->moveTo(x, y, 0.0f, 0);
        }
        const float w = entry->getSize().getX();
        x += w + kGap;
        widths += w;
    }
    if (strip == nullptr) {
        return;
    }
    // The test is on total width, so shown entries whose texts are all empty do not keep the bar
    // visible.
    if (widths != 0.0f) {
        strip->fadeTo(1.0f, 0.0f, 0);
        strip->setWidth(2.0f * cap + widths, 0.0f, 0);
    } else {
        strip->fadeTo(0.0f, 0.0f, 0);
    }
}

void BattleHelp::setBrightness(std::uint32_t index, float value) {
    // An entry without text ignores the value; otherwise it reaches the screen in the entry's next
    // update while shown.
    if (index < kEntries && entries[index]->text != nullptr && entries[index]->text->getText() != nullptr &&
        entries[index]->text->getText()[0] != '\0') {
        entries[index]->brightness = value;
    }
}

bool BattleHelp::linkHintBlinks() const {
    if (battle == nullptr || battle->atManager == nullptr || battle->linkMgr == nullptr) {
        return false;
    }
    const BattleCharWork* actor = battle->getCurrentActor();
    // The hint blinks only during the turn of an actor on the player's side who has no link
    // partner.
    return actor != nullptr && !actor->isEnemy() && battle->linkMgr->getLinkPartner(actor, false) == nullptr;
}

bool BattleHelp::update(float dt) {
    (void)UIItem::update(dt);
    if (strip != nullptr) {
        (void)strip->update(dt);
    }
    for (std::uint32_t n = 0; n < kEntries; ++n) {
        if (n == kBlinkEntry) {
            // Set before the entry's own update, so the colour follows the current actor in the
            // same frame.
            entries[n]->blinking = linkHintBlinks();
        }
        (void)entries[n]->update(dt);
    }
    return true;
}

void BattleHelp::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (strip != nullptr) {
        strip->render();
    }
    for (UIBtlHelp* entry : entries) {
        entry->render();
    }
}

/*
 * Shows a fighter's gauges briefly, each with its own alpha, while the widget itself stays opaque.
 * A refresh copies the fighter's numbers into one gauge and starts its fade. The update gives each
 * gauge that still has alpha the next free place in a diagonal stack, then advances them all.
 * Rendering skips the faded ones and draws each bar with its label.
 */
#include "game/battle/hud/ui_btl_mini_status_meter.h"

#include <initializer_list>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_panel_draw.h"

namespace {

// Both tables are indexed by gauge kind. 10090 is left out of the fills because it is the extra
// row given to kind 2 alone.
constexpr std::int32_t kFrames[4] = {10083, 10084, 10085, 10086};
constexpr std::int32_t kFills[4] = {10087, 10088, 10089, 10091};
constexpr std::int32_t kSecondHalf = 10090;
// The fourth gauge greys under the kind-16 condition; bit 0x40 of the
// second condition list raises its alert.
constexpr std::uint32_t kGreyCondition = 16;
constexpr std::uint32_t kAlertBit = 0x40;
// The stack's order: hp, fourth, ep, cp; and the drawing's: cp, ep, fourth, hp.
constexpr std::int32_t kStackOrder[4] = {0, 3, 1, 2};
// The exact reverse of the stack order, so a meter nearer the front of the stack is drawn over
// those behind it.
constexpr std::int32_t kDrawOrder[4] = {2, 1, 3, 0};

// Signed fields are held at 0 before the cast; -5 would otherwise turn into 4294967291.
void valuesOf(const BattleCharWork& c, std::int32_t kind, std::uint32_t& value, std::uint32_t& max) {
    KX3App::CharacterStatus s;
    c.getBattleStatus(s);
    switch (kind) {
        case 0:
            value = static_cast<std::uint32_t>(s.hp < 0 ? 0 : s.hp);
            max = static_cast<std::uint32_t>(s.maxHp < 0 ? 0 : s.maxHp);
            break;
        case 1:
            value = s.ep;
            max = s.maxEp;
            break;
        case 2:
            value = s.cp;
            max = s.maxCp;
            break;
        // The fourth gauge takes its value from dex and its maximum from agl.
        default:
            value = static_cast<std::uint32_t>(s.dex < 0 ? 0 : s.dex);
            max = static_cast<std::uint32_t>(s.agl < 0 ? 0 : s.agl);
            break;
    }
}

}  // namespace

// Each gauge is filled from the fighter at once, if there is one, but left at zero alpha: nothing
// shows before the first refresh.
UIBtlMiniStatusMeter::UIBtlMiniStatusMeter(BattleCharWork* owner, const BattleTable* table, UIScript* ui)
    : character(owner), m_table(table), m_ui(ui) {
    for (std::int32_t k = 0; k < 4; ++k) {
        gauges[k] = new UiBtlStatusMeter(table, ui, kFrames[k], kFills[k], k == 2 ? kSecondHalf : 0, k, 0,
                                         UiBtlStatusMeter::kNoRow, -1);
        gauges[k]->setParent(this);
        if (owner != nullptr) {
            std::uint32_t value = 0;
            std::uint32_t max = 0;
            valuesOf(*owner, k, value, max);
            (void)gauges[k]->setValue(value, max, true, 1.0f);
        }
        gauges[k]->fadeTo(0.0f, 0.0f, 0);
        gauges[k]->clearFlags(UiBtlStatusMeter::kOwnLook);
    }
    fadeTo(1.0f, 0.0f, 0);
}

UIBtlMiniStatusMeter::~UIBtlMiniStatusMeter() {
    for (UiBtlStatusMeter*& gauge : gauges) {
        delete gauge;
        gauge = nullptr;
    }
}

void UIBtlMiniStatusMeter::refresh(std::int32_t kind, std::uint8_t tag, bool persistent,
                                   const UiBtlStatusMeter* shownFrom) {
    UiBtlStatusMeter* meter = gauge(kind);
    // A kind outside 0 to 3 yields no gauge, so this test also guards the tag index at the end.
    if (meter == nullptr || character == nullptr) {
        return;
    }
    std::uint32_t value = 0;
    std::uint32_t max = 0;
    valuesOf(*character, kind, value, max);
    // Grey and alert are worked out again at each refresh of the fourth gauge; without magic work
    // they keep their last state.
    if (kind == 3 && character->magicWork != nullptr) {
        meter->grey = character->magicWork->conditions.holdsActive(kGreyCondition) ? 1 : 0;
        meter->alert = (character->magicWork->getCond2Flags() & kAlertBit) != 0 ? 1 : 0;
    }
    // Puts the bar where the other meter stands now, so the change to the real value starts from
    // what the player already sees. A negative displayed value means there is nothing to take
    // over.
    if (shownFrom != nullptr && shownFrom->displayed() >= 0) {
        (void)meter->setValue(static_cast<std::uint32_t>(shownFrom->displayed()), max, true, 1.0f);
    }
    (void)meter->update(1.0f / 60.0f);
    (void)meter->setValue(value, max, false, 1.0f);
    // A gauge with no maximum takes the numbers but is not brought into view, and its tag stays as
    // it was.
    if (max == 0) {
        return;
    }
    if (!persistent) {
        meter->fadeTo(1.0f, 0.0f, 0);
        // Full alpha is set first, so a refresh during an earlier fade starts the whole show time
        // again: 1.25, or 0.1 with quickFade.
        meter->fadeTo(0.0f, quickFade ? kQuickShowTime : kShowTime, 5);
    } else {
        meter->fadeTo(1.0f, 0.0f, 0);
    }
    // The tag decides the gauge's fate in hideGauges(false): 0 is hidden, any other value stays.
    tags[kind] = tag;
}

void UIBtlMiniStatusMeter::hideGauges(bool all) {
    // With quickFade set nothing is hidden here, even when all are asked for; the short fade is
    // left to finish.
    if (quickFade) {
        return;
    }
    for (std::uint32_t k = 0; k < kGauges; ++k) {
        if (gauges[k] != nullptr && (all || tags[k] == 0)) {
            gauges[k]->fadeTo(0.0f, 0.0f, 0);
        }
    }
}

bool UIBtlMiniStatusMeter::update(float dt) {
    (void)UIItem::update(dt);
    std::uint32_t n = 0;
    // Only gauges with alpha take a place. With hp and ep showing, ep stands at (8, 12); once the
    // fourth appears it takes that place and ep moves on to (16, 24).
    for (const std::int32_t k : kStackOrder) {
        UiBtlStatusMeter* meter = gauges[k];
        if (meter != nullptr && meter->getWorldAlpha(true) > 0.0f) {
            const float x = 8.0f * static_cast<float>(n);
            const float y = 12.0f * static_cast<float>(n);
            // Compared with the target, not the present position, so a meter still on its way does
            // not have its move started anew every frame. The exact comparison holds because these
            // small multiples of 8 and 12 have no rounding.
            if (meter->getPositionValue().target.getX() != x || meter->getPositionValue().target.getY() != y) {
                meter->moveTo(x, y, kStackTime, 0);
            }
            ++n;
        }
    }
    // Faded gauges are advanced too, so their values and fades keep running.
    for (UiBtlStatusMeter* meter : gauges) {
        if (meter != nullptr) {
            (void)meter->update(dt);
        }
    }
    return true;
}

void UIBtlMiniStatusMeter::render() {
    for (const std::int32_t k : kDrawOrder) {
        UiBtlStatusMeter* meter = gauges[k];
        if (meter == nullptr || !(meter->getWorldAlpha(true) > 0.0f)) {
            continue;
        }
        meter->render();
        float colour[4];
        float add[4];
        getWorldColours(*meter, colour, add);
        const Vector2 at = meter->getWorldPosition(true, true);
        // Id 0 stands for no label. A greyed fourth gauge gets its grey mark after, and so over,
        // the usual label.
        for (const std::int32_t id : {kLabelRows[k], k == 3 && meter->grey != 0 ? kGreyLabelRow : 0}) {
            const BattleUIData* row = id != 0 ? BattleUiRows::find(m_table, id) : nullptr;
            if (row == nullptr) {
                continue;
            }
            using namespace BattleUiRows;
            const auto& r = row->layout;
            // The label ends at the meter's x plus the row's offset and grows to the left: a width
            // of 40 and offset 0 at x 100 covers 60 to 100. It uses the meter's colours, so the
            // two fade together.
            drawTexelQuad(image(row, m_ui), at.getX() - width(row) + r[kPosX], at.getY() + r[kPosY], width(row),
                          height(row), r[kSourceLeft], r[kSourceTop], r[kSourceRight] - r[kSourceLeft],
                          r[kSourceBottom] - r[kSourceTop], colour, add);
        }
    }
}

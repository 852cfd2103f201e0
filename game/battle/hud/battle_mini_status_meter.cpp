/*
 * Keeps the small gauges that float over fighters in battle, with a record and a gauge set for
 * each fighter added. The two lie in parallel arrays under the same index, with the first m_count
 * slots in use, so whatever moves one must move the other. setup has to come before add, because a
 * fighter added without a table gets a record but no set. Value changes are recorded from the
 * fighter's status and passed on to its set; each frame update places the sets at the fighters'
 * screen positions, and render draws them with the HP marks on top.
 */
#include "game/battle/hud/battle_mini_status_meter.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/ui_btl_mini_status_meter.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/field/char_work.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

namespace {

// A linked substitute acting for another fighter.
constexpr std::uint32_t kSubstituteFlag = 0x200000;

}  // namespace

// Refuses null, a fighter already listed and a full list, each with false and no change.
bool BattleMiniStatusMeter::add(BattleCharWork* character) {
    if (character == nullptr || findMeter(character) != nullptr || m_count == kCapacity) {
        return false;
    }
    // A slot freed by remove can still hold an old record, so it is cleared first.
    m_meters[m_count] = Meter();
    m_meters[m_count].character = character;
    m_sets[m_count] = m_table != nullptr ? new UIBtlMiniStatusMeter(character, m_table, m_ui) : nullptr;
    if (m_sets[m_count] != nullptr) {
        m_sets[m_count]->setParent(this);
    }
    // The count must go up before the gauges are recorded: recordGauge finds the fighter through
    // findMeter, which looks no further than m_count.
    ++m_count;
    for (std::int32_t gauge = 0; gauge < 3; ++gauge) {
        recordGauge(character, gauge);
    }
    return true;
}

void BattleMiniStatusMeter::remove(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_meters[n].character == character) {
            delete m_sets[n];
            // Closes the gap and keeps the order. With four fighters, removing index 1 moves 2 to
            // 1 and 3 to 2, and slot 3 is freed.
            for (std::uint32_t k = n; k + 1 < m_count; ++k) {
                m_meters[k] = m_meters[k + 1];
                m_sets[k] = m_sets[k + 1];
            }
            // After the shift the last slot still holds a pointer that its neighbour now owns, or
            // the one just deleted. Without the null the destructor, which walks all slots, would
            // delete it again.
            m_sets[m_count - 1] = nullptr;
            --m_count;
            return;
        }
    }
}

void BattleMiniStatusMeter::removeAll() {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        delete m_sets[n];
        m_sets[n] = nullptr;
        m_meters[n] = Meter();
    }
    m_count = 0;
}

// The result points into the array, so don't keep it past a remove, which may put another
// fighter's record at that address.
BattleMiniStatusMeter::Meter* BattleMiniStatusMeter::findMeter(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_meters[n].character == character) {
            return &m_meters[n];
        }
    }
    return nullptr;
}

void BattleMiniStatusMeter::refreshGauge(BattleCharWork* character, std::int32_t gauge, std::int32_t) {
    if (findMeter(character) == nullptr || gauge < 0 || gauge > 2) {
        return;
    }
    // The record is brought up to date before the set is told to show the gauge.
    recordGauge(character, gauge);
    refresh(character, gauge, 0, false);
}

void BattleMiniStatusMeter::recordGauge(BattleCharWork* character, std::int32_t gauge) {
    Meter* meter = findMeter(character);
    if (meter == nullptr || gauge < 0 || gauge > 2) {
        return;
    }
    const BattleCharWork::CharacterStatus& s = character->getStatus();
    // The gauge number picks the row: 0 for HP, 1 for EP, 2 for CP, each as current value and
    // maximum. The callers' range check keeps other numbers from indexing past the table.
    const std::int64_t values[3][2] = {{s.hp, s.maxHp}, {s.ep, s.maxEp}, {s.cp, s.maxCp}};
    meter->value[gauge] = static_cast<std::int32_t>(values[gauge][0]);
    meter->maximum[gauge] = static_cast<std::int32_t>(values[gauge][1]);
    // Counts each recording, even when the values are the same as before; add alone raises it by
    // three.
    ++meter->refreshes;
}

void BattleMiniStatusMeter::showPreview(const BattleCharWork* character, std::uint8_t kind, std::int32_t a,
                                        std::int32_t b) {
    Meter* meter = findMeter(character);
    if (meter == nullptr || kind > 3) {
        return;
    }
    meter->previewKind = kind;
    meter->previewValues[0] = a;
    meter->previewValues[1] = b;
}

// A null fighter clears the previews of all of them. -1 stands for no preview, as kinds 0 to 3 are
// real ones.
void BattleMiniStatusMeter::clearPreviews(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (character == nullptr || m_meters[n].character == character) {
            m_meters[n].previewKind = -1;
        }
    }
}

void BattleMiniStatusMeter::setHeld(const BattleCharWork* character, bool held) {
    Meter* meter = findMeter(character);
    if (meter == nullptr) {
        return;
    }
    meter->held = held ? 1 : 0;
    // Letting go also forgets the kinds that showMeter gathered, so the next hold starts empty.
    if (!held) {
        meter->shownKinds = 0;
    }
}

void BattleMiniStatusMeter::showMeter(const BattleCharWork* character, std::uint8_t kind) {
    Meter* meter = findMeter(character);
    if (meter != nullptr && (kind == 0 || kind == 3)) {
        // One bit for each kind: kind 0 sets 1 and kind 3 sets 8, so both together give 9.
        meter->shownKinds = static_cast<std::uint8_t>(meter->shownKinds | 1u << kind);
    }
}

void BattleMiniStatusMeter::setSlotValue(Meter* meter, std::int32_t value, std::uint32_t slot) {
    if (meter == nullptr || slot > 1) {
        return;
    }
    // The value is a percentage for hpMarkX, kept within 0 to 100: 130 is stored as 100.
    meter->retreatValues[slot] = std::clamp(value, 0, 100);
    meter->markShown[slot] = 1;
}

void BattleMiniStatusMeter::clearHpMark(Meter* meter, std::uint32_t slot) {
    if (meter == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < 2; ++n) {
        // A slot number above 1 means both marks; 0 or 1 clears that one alone.
        if (slot > 1 || slot == n) {
            meter->retreatValues[n] = -1;
            meter->markShown[n] = 0;
        }
    }
}

// ---- The sets over the fighters ----

BattleMiniStatusMeter::~BattleMiniStatusMeter() {
    // Goes over the whole array and not just the first m_count slots, so it relies on free slots
    // holding null.
    for (UIBtlMiniStatusMeter*& set : m_sets) {
        delete set;
        set = nullptr;
    }
}

// The pointers are kept but not deleted here, so what they point to must outlive their use. Sets
// made earlier are not rebuilt with a new table.
void BattleMiniStatusMeter::setup(BattleProc* battle, const BattleTable* table, UIScript* ui) {
    m_battle = battle;
    m_table = table;
    m_ui = ui;
}

UIBtlMiniStatusMeter* BattleMiniStatusMeter::findSet(const BattleCharWork* character) const {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_meters[n].character == character) {
            return m_sets[n];
        }
    }
    return nullptr;
}

void BattleMiniStatusMeter::refresh(BattleCharWork* character, std::int32_t kind, std::uint8_t tag, bool persistent) {
    UIBtlMiniStatusMeter* set = findSet(character);
    if (set == nullptr || kind < 0 || kind > 3) {
        return;
    }
    // A linked substitute shows its owner's values; a member starts from
    // what its status window shows.
    const UiBtlStatusMeter* shown = nullptr;
    BattleStatusManager* windows = m_battle != nullptr ? m_battle->statusManager : nullptr;
    const UIStatusWindow* window = windows != nullptr ? windows->findWindowWidget(character) : nullptr;
    // Windows have gauges for kinds 0 to 2 only, so kind 3 falls through to the substitute test.
    // If neither source applies, shown stays null and the set gets no gauge to start from.
    if (window != nullptr && kind < 3) {
        shown = kind == 0 ? window->hpMeter : kind == 1 ? window->epMeter : window->cpMeter;
    } else if ((character->stateFlags & kSubstituteFlag) != 0 && m_battle != nullptr) {
        const UIBtlMiniStatusMeter* owner = findSet(m_battle->getOwnerChar(character));
        shown = owner != nullptr ? owner->gauge(kind) : nullptr;
    }
    set->refresh(kind, tag, persistent, shown);
}

void BattleMiniStatusMeter::hide(const BattleCharWork* character, bool all) {
    if (UIBtlMiniStatusMeter* set = findSet(character)) {
        set->hideGauges(all);
    }
}

void BattleMiniStatusMeter::setQuickFade(const BattleCharWork* character, bool on) {
    if (UIBtlMiniStatusMeter* set = findSet(character)) {
        set->quickFade = on;
    }
}

bool BattleMiniStatusMeter::update(float dt) {
    (void)UIItem::update(dt);
    const bool robot = m_battle != nullptr && m_battle->isVardanBattle();
    for (std::uint32_t n = 0; n < m_count; ++n) {
        UIBtlMiniStatusMeter* set = m_sets[n];
        BattleCharWork* c = m_meters[n].character;
        if (set == nullptr || c == nullptr) {
            continue;
        }
        bool shown = false;
        // One gauge with some alpha is enough for the set to count as shown.
        for (const UiBtlStatusMeter* gauge : set->gauges) {
            shown = shown || (gauge != nullptr && gauge->getWorldAlpha(true) > 0.0f);
        }
        // Set anew each frame, so the gauges come back as soon as the model does. They are held
        // back while the model is almost fully transparent or has either of the two object flags.
        set->visible = true;
        const CharWork* model = c->chara;
        if (shown && model != nullptr &&
            (model->getColor().current.getW() < 0.01f || (model->getObjectFlags() & (0x1u | 0x40u)) != 0)) {
            set->visible = false;
        }
        Zizuz::Math::Vector3 anchor = c->getPosition();
        if (robot) {
            anchor.setY(anchor.getY() + 4.0f);
        }
        const float point[3] = {anchor.getX(), anchor.getY(), anchor.getZ()};
        float screen[2] = {0.0f, 0.0f};
        float depth = 0.0f;
        // If the projection fails or the point is behind the view, the set keeps its last place
        // instead of jumping.
        if (UIServices::projectToScreen(point, screen, &depth) && depth > 0.0f) {
            // Robot battles put the set 64 below the projected point, others 32 above it: 500
            // becomes 564 or 468. The minimum keeps it from sinking past kLowestY.
            const float y = std::min((robot ? screen[1] + 64.0f : screen[1] - 32.0f), kLowestY);
            set->setScreenOffset(screen[0], y);
            m_meters[n].position[0] = screen[0];
            m_meters[n].position[1] = y;
        }
        (void)set->update(dt);
    }
    return true;
}

// The mark travels 96 pixels, starting 5 left of the gauge: 0 percent gives gaugeX - 5, 50 gives
// gaugeX + 43 and 100 gives gaugeX + 91.
float BattleMiniStatusMeter::hpMarkX(float gaugeX, std::int32_t percent) {
    const float share = std::min(std::max(static_cast<float>(percent) / 100.0f, 0.0f), 1.0f);
    return gaugeX - 5.0f + 96.0f * share;
}

void BattleMiniStatusMeter::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    KX3App* app = getApp();
    for (std::uint32_t n = 0; n < m_count; ++n) {
        UIBtlMiniStatusMeter* set = m_sets[n];
        if (set == nullptr || !set->visible) {
            continue;
        }
        set->render();
        // The HP marks over the HP gauge: a pin and its head.
        const UiBtlStatusMeter* hp = set->gauge(0);
        // The marks hang on the HP gauge, so they are left out while it has no alpha.
        if (app == nullptr || hp == nullptr || !(hp->getWorldAlpha(true) > 0.0f)) {
            continue;
        }
        const Vector2 at = hp->getWorldPosition(true, true);
        float colour[4];
        float add[4];
        // The marks take the gauge's colour and so fade together with it.
        getWorldColours(*hp, colour, add);
        for (std::uint32_t mark = 0; mark < 2; ++mark) {
            if (m_meters[n].markShown[mark] == 0) {
                continue;
            }
            const float x = hpMarkX(at.getX(), m_meters[n].retreatValues[mark]);
            (void)app->drawIcon(static_cast<std::int32_t>(kMarkPin + mark), x, at.getY() - 8.0f, kMarkSize, kMarkSize,
                                colour, kMarkScale);
            (void)app->drawIcon(static_cast<std::int32_t>(kMarkHead + mark), x, at.getY() - 20.0f, kMarkSize,
                                kMarkSize, colour, kMarkScale);
        }
    }
}

// The status windows' widgets of the battle: one per member on its slot of
// the arc (the front line from its last member up, then the reserve), the
// meters following the member's status every frame, the S-break button's
// readiness with its sounds and effects as CP crosses 100 and 200, and the
// turn cursor on the acting member's window.
#include <cmath>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/link/tactics_link_window.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_btl_status_weapon_attribute.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"

namespace {

using Zizuz::Math::Vector2;

// Keeps one UIStatusWindow per party member in m_widgets and pairs it with the member's record in
// windows through the character pointer. update steps the state first, then lays out the windows,
// aims the link lines between them and feeds the meters, while render and renderLinkWindows draw
// what update left. setup has to come first, since update returns early until the battle and the
// table are set. The state value decides which groups are laid out, updated and drawn, so the
// state ranges tested in update and in the two render methods have to stay in step.
constexpr float kSlotPoints[BattleStatusManager::kSlots][2] = {{326.0f, 902.0f}, {384.0f, 790.0f}, {440.0f, 678.0f},
                                                          {492.0f, 566.0f}, {522.0f, 468.0f}, {534.0f, 382.0f},
                                                          {542.0f, 296.0f}, {542.0f, 210.0f}};
// With four reserve members or more slots 4 to 7 move up.
constexpr float kCrowdedY[4] = {488.0f, 407.0f, 326.0f, 245.0f};
// Wraps the play time for the turn cursor's pulse in refreshWindow.
constexpr float kTwoPi = 6.2831853f;

// The member's S-craft when it has one, not sealed, whose cost it can pay.
bool sCraftPayable(const BattleCharWork& member) {
    // Both tests come before the lookup below, which goes through aiWork.
    if (member.sBreakCraftId == BattleCharWork::kNoMagic || member.aiWork == nullptr) {
        return false;
    }
    // A sealed craft counts as not payable whatever the member's points are.
    for (const std::uint16_t id : member.sealedCraftIds) {
        if (id == member.sBreakCraftId) {
            return false;
        }
    }
    // findAction may return null for the id, so the row is checked before the cost is asked.
    const BattleActionRow* craft = member.aiWork->findAction(member.sBreakCraftId);
    return craft != nullptr && member.aiWork->canPayCost(craft, nullptr, 1);
}

// Plays the sound, the 2D effect at the button and the scene effect on the member for one CP
// level. The three are independent: the sound needs just the app, the 2D effect just the effect
// manager, and the scene effect also needs the member's chara.
void playLevel(const UISBreakButton& button, BattleCharWork& member, std::int32_t se, std::uint32_t flat,
               std::uint32_t scene) {
    KX3App* app = getApp();
    if (app != nullptr) {
        (void)app->playSe(se, 1.0f);
    }
    KX3EffectMgr* effects = getEffectMgr();
    if (effects == nullptr) {
        return;
    }
    // The 2D effect takes world coordinates, so the button's place is read with its parents
    // included.
    const Vector2 at = button.getWorldPosition(true, true);
    (void)effects->playEffect2DById(flat, at.getX(), at.getY(), 0.0f, 1.0f, 0);
    if (member.chara != nullptr) {
        (void)effects->playEffectById(scene, member.chara, nullptr, nullptr, nullptr, nullptr, member.chara, nullptr,
                                      BattleStatusManager::kLevelPlayFlags, 0.0f);
    }
}

}  // namespace

// releaseWindows has to run first: it detaches the tactics windows from their characters and so
// needs them still alive. The other widgets made in setup are then deleted and their pointers
// cleared.
BattleStatusManager::~BattleStatusManager() {
    releaseWindows();
    for (TacticsLinkWindow*& window : tacticsWindows) {
        delete window;
        window = nullptr;
    }
    delete slotPlate;
    slotPlate = nullptr;
    for (UIItem_LineV*& line : normalLines) {
        delete line;
        line = nullptr;
    }
}

// May be called again: the tactics windows, the slot plate and the lines are each deleted before
// they are made anew. The status windows are not made here but one at a time in makeWidget. The
// three pointers are kept and never deleted by this class's destructor.
void BattleStatusManager::setup(BattleProc* owner, const BattleTable* table, UIScript* ui) {
    m_battle = owner;
    m_table = table;
    m_ui = ui;
    for (TacticsLinkWindow*& window : tacticsWindows) {
        delete window;
        window = new TacticsLinkWindow(table, ui);
        // Starts both hidden and at zero alpha, so showing the window later takes the flag as well
        // as a fade.
        window->hide();
        window->fadeTo(0.0f, 0.0f, 0);
    }
    delete slotPlate;
    // Child of linkPanel, made at zero alpha.
    slotPlate = BattleUiRows::makeSprite(BattleUiRows::find(table, kSlotPlateRow), ui, &linkPanel, 0.0f);
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        delete normalLines[slot];
        normalLines[slot] = nullptr;
        // Without a table or a row the line stays null, and the methods that use normalLines test
        // for that.
        const BattleUIData* row = table != nullptr ? BattleUiRows::find(table, kLineRows[slot]) : nullptr;
        if (row == nullptr) {
            continue;
        }
        using namespace BattleUiRows;
        const auto& r = row->layout;
        // Lines read the fourth texel value as their caps' length.
        normalLines[slot] = UIItem_LineV::setData(this, width(row), height(row), r[kSourceLeft], r[kSourceTop],
                                                  r[kSourceBottom], r[kSourceRight], image(row, ui));
        // updateLinkLines places the line from the windows' world positions. If it also inherited
        // the manager's position, scale or rotation, these would be applied a second time.
        normalLines[slot]->clearFlags(UIItem::kInheritScale | UIItem::kInheritPosition | UIItem::kInheritRotation);
        // Alpha starts at zero; updateLinkLines raises it once a linked pair has both of its
        // windows.
        normalLines[slot]->fadeTo(0.0f, 0.0f, 0);
    }
}

// Joins the windows of linked front line members with at most two lines, one per pair. Pairs are
// found by walking the windows in order, and a line that got no pair in this pass is faded out at
// the end.
void BattleStatusManager::updateLinkLines() {
    const BattleLinkMgr* links = m_battle->linkMgr;
    bool used[2] = {false, false};
    // Each window visited adds at most two entries, itself and its partner, so twice kWindows is
    // enough room.
    const BattleCharWork* handled[kWindows * 2] = {};
    std::uint32_t handledCount = 0;
    const auto isHandled = [&](const BattleCharWork* c) {
        for (std::uint32_t n = 0; n < handledCount; ++n) {
            if (handled[n] == c) {
                return true;
            }
        }
        return false;
    };
    std::uint32_t slot = 0;
    // With no link manager the loop does not run, both slots stay unused and the lines fade out
    // below.
    for (std::uint32_t n = 0; n < windowCount && links != nullptr && slot < 2; ++n) {
        BattleCharWork* o = windows[n].character;
        // The handled test draws a pair once: when A is linked with B, both are recorded at A's
        // window, and B's window is then passed over.
        if (o == nullptr || !m_battle->activeParty.contains(o) || isHandled(o)) {
            continue;
        }
        handled[handledCount++] = o;
        BattleCharWork* p = links->getLinkPartner(o, false);
        if (p == nullptr) {
            continue;
        }
        handled[handledCount++] = p;
        UIStatusWindow* a = findWindowWidget(o);
        UIStatusWindow* b = findWindowWidget(p);
        UIItem_LineV* line = normalLines[slot];
        if (a == nullptr || b == nullptr || line == nullptr || a->getParent() != this || b->getParent() != this) {
            // The pair still uses up its slot although nothing can be drawn, so a later pair does
            // not take over this line. used stays false and the line fades out.
            ++slot;
            continue;
        }
        Vector2 first = a->getWorldPosition(true, true);
        Vector2 second = b->getWorldPosition(true, true);
        // Puts the window with the smaller y first, so dy is never negative and the angle below
        // stays within 90 degrees either way.
        if (second.getY() < first.getY()) {
            const Vector2 held = first;
            first = second;
            second = held;
        }
        const float dx = second.getX() - first.getX();
        const float dy = second.getY() - first.getY();
        const float length = std::sqrt(dx * dx + dy * dy);
        const Vector2 offset = BattleUiRows::position(BattleUiRows::find(m_table, kLineRows[slot]));
        line->moveTo(first.getX() + offset.getX(), first.getY() + offset.getY(), 0.0f, 0);
        // The line is stretched along its height and then turned, so its unrotated direction is
        // the vertical one.
        line->setHeight(length, 0.0f, 0);
        // Angle from the vertical, hence atan2 with dx first. For two front windows on slots 0 and
        // 1, dx is 326 - 384 = -58 and dy is 902 - 790 = 112, so the length is about 126 and the
        // angle about -27.4 degrees. Windows at the same place give length 0, which must not be
        // divided by.
        const float degrees = length > 0.0f ? std::atan2(dx / length, dy / length) * 180.0f / 3.14159265f : 0.0f;
        // The second line turns by three quarters of the angle: -27.4 degrees would become about
        // -20.5.
        line->rotateTo(slot == 1 ? degrees * 0.75f : degrees, 0.0f, 0);
        // Half brightness as soon as one of the two cannot take part in the link.
        const float shade = o->canTakeLink() && p->canTakeLink() ? 1.0f : 0.5f;
        line->show();
        const Zizuz::Math::Vector4 target = line->getColorValue().target;
        // Compared with the fade's target, not its current value, so a fade already on its way is
        // not started again every frame. The alpha test brings back a line that was fading out.
        if (target.getX() != shade || target.getW() != 1.0f) {
            line->colorTo(shade, shade, shade, 1.0f, 0.125f, 0);
        }
        used[slot] = true;
        ++slot;
    }
    for (std::uint32_t s = 0; s < 2; ++s) {
        UIItem_LineV* line = normalLines[s];
        // The running and alpha tests let one fade-out finish and then leave the line alone,
        // instead of restarting the eighth of a second each frame.
        if (!used[s] && line != nullptr && !line->getColorValue().isRunning() &&
            line->getColorValue().current.getW() > 0.0f) {
            line->fadeTo(0.0f, 0.125f, 0);
        }
    }
}

// Gives the character a widget in the first free place of m_widgets. A second call for the same
// character does nothing, and neither does a call when every place is taken.
void BattleStatusManager::makeWidget(BattleCharWork* character) {
    if (m_table == nullptr || character == nullptr || findWindowWidget(character) != nullptr) {
        return;
    }
    for (UIStatusWindow*& widget : m_widgets) {
        if (widget == nullptr) {
            widget = new UIStatusWindow(m_table, m_ui);
            widget->setParent(this);
            widget->setBattleCharacter(character);
            // Starts in the front form; layout changes it to the reserve form if the member is not
            // in the active party.
            widget->setMode(UIStatusWindow::kFront);
            return;
        }
    }
}

// Deletes the status windows but keeps the tactics windows, which setup made, and merely takes
// their character away. The cleared pointers make the places free for makeWidget.
void BattleStatusManager::releaseWindows() {
    for (UIStatusWindow*& widget : m_widgets) {
        delete widget;
        widget = nullptr;
    }
    for (TacticsLinkWindow* window : tacticsWindows) {
        if (window != nullptr) {
            window->setCharacter(nullptr, 1, 1);
        }
    }
}

void BattleStatusManager::setMarker(const BattleCharWork* character, bool on) {
    if (UIStatusWindow* window = findWindowWidget(character)) {
        window->setMarker(on);
    }
}

// A null character never matches, so callers can pass the character of an empty record and get
// null back.
UIStatusWindow* BattleStatusManager::findWindowWidget(const BattleCharWork* character) const {
    for (UIStatusWindow* widget : m_widgets) {
        if (widget != nullptr && character != nullptr && widget->battleCharacter == character) {
            return widget;
        }
    }
    return nullptr;
}

// Compares the id kept in the widget, not one read from the character, and skips widgets that have
// no character.
UIStatusWindow* BattleStatusManager::findWindowById(std::uint16_t id) const {
    for (UIStatusWindow* widget : m_widgets) {
        if (widget != nullptr && widget->battleCharacter != nullptr && widget->characterId == id) {
            return widget;
        }
    }
    return nullptr;
}

// Fades in a window that is not yet fully opaque. fadeLock is cleared before the fade is
// requested, whereas hideWindow requests its fade first and sets the lock afterwards.
void BattleStatusManager::showWindow(const BattleCharWork* character, float duration) {
    UIStatusWindow* widget = findWindowWidget(character);
    if (widget != nullptr && widget->getColorValue().current.getW() < 1.0f) {
        widget->fadeLock = 0;
        widget->fadeTo(1.0f, duration, 0);
    }
}

// Leaves a window that is already fully transparent alone, its lock included.
void BattleStatusManager::hideWindow(const BattleCharWork* character, float duration) {
    UIStatusWindow* widget = findWindowWidget(character);
    if (widget != nullptr && widget->getColorValue().current.getW() > 0.0f) {
        widget->fadeTo(0.0f, duration, 0);
        widget->fadeLock = 1;
    }
}

// Shows the active party's windows; those of the reserve are not touched here, whereas hideAll
// covers both lists.
void BattleStatusManager::showAll(float duration) {
    if (m_battle == nullptr) {
        return;
    }
    for (BattleCharWork* c : m_battle->activeParty) {
        showWindow(c, duration);
    }
    layoutKind(0);
}

void BattleStatusManager::hideAll(float duration) {
    if (m_battle == nullptr) {
        return;
    }
    for (const BattleCharList* list : {&m_battle->activeParty, &m_battle->reserveParty}) {
        for (BattleCharWork* c : *list) {
            hideWindow(c, duration);
        }
    }
}

// Exchanges the two windows at once on screen and then in the records, so that the record order
// and the places still agree. Does nothing when either member has no widget.
void BattleStatusManager::swapPartyWindows(BattleCharWork* a, BattleCharWork* b) {
    UIStatusWindow* first = findWindowWidget(a);
    UIStatusWindow* second = findWindowWidget(b);
    if (a == b || first == nullptr || second == nullptr) {
        return;
    }
    // Both places are copied before either window moves, or the second would be sent to where it
    // already stands.
    const Zizuz::Math::Vector3 p = first->getPositionValue().current;
    const Zizuz::Math::Vector3 q = second->getPositionValue().current;
    first->moveTo(q.getX(), q.getY(), 0.0f, 0);
    second->moveTo(p.getX(), p.getY(), 0.0f, 0);
    swapWindows(a, b);
}

// Sorts the window records into the given party order by swaps, the front line first and then the
// reserve. With windows A B C and the wanted order C A B, the first swap gives C B A and the
// second C A B. Each window is faded in once it stands in its place.
void BattleStatusManager::syncOrder(const BattleCharList& front, const BattleCharList& reserve) {
    for (const bool inFront : {true, false}) {
        const BattleCharList& wanted = inFront ? front : reserve;
        // The windows of this part in the party order, as the lists stand.
        const auto at = [&](std::uint32_t i) -> BattleCharWork* {
            std::uint32_t k = 0;
            for (std::uint32_t n = 0; n < windowCount; ++n) {
                BattleCharWork* c = windows[n].character;
                const bool isFront = m_battle != nullptr && m_battle->activeParty.contains(c);
                // The order of the tests matters: k goes up just for records of the wanted part,
                // so i counts within the front line or within the reserve, not over all records.
                if (c != nullptr && isFront == inFront && k++ == i) {
                    return c;
                }
            }
            return nullptr;
        };
        // Each step puts one window in place: at most one per window.
        for (std::uint32_t i = 0, steps = 0; i < wanted.count() && steps <= kWindows * 2; ++steps) {
            BattleCharWork* here = at(i);
            if (here == nullptr) {
                break;
            }
            if (here == wanted[i]) {
                showWindow(here, 0.25f);
                ++i;
                continue;
            }
            // A wanted member without a record cannot be swapped in, so its place is passed over.
            if (findStatusWindow(wanted[i]) == nullptr) {
                ++i;
                continue;
            }
            // i stays the same, so the next step checks the swapped place again. swapPartyWindows
            // may return without a swap, and then the step limit ends the loop.
            swapPartyWindows(here, wanted[i]);
        }
    }
}

// Centre point of slot n on the arc; an n past the end is held at the last slot. With n = 5 the
// result is (534, 382), and with four or more in reserve it is (534, 407), since just y is
// replaced.
Vector2 BattleStatusManager::slotPosition(std::uint32_t n, std::uint32_t reserveCount) {
    const std::uint32_t slot = n < kSlots ? n : kSlots - 1;
    float y = kSlotPoints[slot][1];
    if (reserveCount >= 4 && slot >= 4) {
        y = kCrowdedY[slot - 4];
    }
    return Vector2(kSlotPoints[slot][0], y);
}

// Places the windows anew from the records and the active party. With three front members and two
// in reserve, the last front member gets slot 0 and the first slot 2, then the last reserve member
// slot 3 and the other slot 4.
void BattleStatusManager::layout() {
    if (m_battle == nullptr) {
        return;
    }
    UIStatusWindow* front[kWindows] = {};
    UIStatusWindow* reserve[kWindows] = {};
    std::uint32_t frontCount = 0;
    std::uint32_t reserveCount = 0;
    for (std::uint32_t n = 0; n < windowCount; ++n) {
        UIStatusWindow* widget = findWindowWidget(windows[n].character);
        // A record without a widget is left out of both lists and so leaves no gap on the arc.
        if (widget == nullptr) {
            continue;
        }
        if (m_battle->activeParty.contains(windows[n].character)) {
            front[frontCount++] = widget;
        } else {
            reserve[reserveCount++] = widget;
        }
    }
    // Half the size of a frame row, taken off the slot's centre point to get the window's corner.
    const auto halfOf = [&](std::int32_t row) {
        const BattleUIData* data = BattleUiRows::find(m_table, row);
        return Vector2(BattleUiRows::width(data) / 2.0f, BattleUiRows::height(data) / 2.0f);
    };
    const Vector2 frontHalf = halfOf(UIStatusWindow::kFrontFrameRow);
    const Vector2 reserveHalf = halfOf(UIStatusWindow::kReserveFrameRow);
    std::uint32_t slot = 0;
    // Counts an unsigned index down: the test lowers k before the body uses it, and a count of
    // zero skips the loop.
    for (std::uint32_t k = frontCount; k-- > 0; ++slot) {
        // setMode is called when the form really changes, not on each frame.
        if (front[k]->mode != UIStatusWindow::kFront) {
            front[k]->setMode(UIStatusWindow::kFront);
        }
        const Vector2 at = slotPosition(slot, reserveCount);
        front[k]->moveTo(at.getX() - frontHalf.getX(), at.getY() - frontHalf.getY(), 0.0f, 0);
    }
    // slot is not reset, so the reserve goes on right after the last slot of the front line.
    for (std::uint32_t k = reserveCount; k-- > 0; ++slot) {
        if (reserve[k]->mode != UIStatusWindow::kReserve) {
            reserve[k]->setMode(UIStatusWindow::kReserve);
        }
        const Vector2 at = slotPosition(slot, reserveCount);
        reserve[k]->moveTo(at.getX() - reserveHalf.getX(), at.getY() - reserveHalf.getY(), 0.0f, 0);
    }
}

// Feeds one window from its member's current status. The window must have a character; update
// ensures this by calling it just for records whose widget was found.
void BattleStatusManager::refreshWindow(StatusWindow& window, UIStatusWindow& widget, float dt) {
    BattleCharWork* c = window.character;
    (void)widget.update(dt);
    KX3App::CharacterStatus s;
    c->getBattleStatus(s);
    // Negative values are held at 0 before the cast, as -1 would otherwise turn into 4294967295.
    const auto hp = static_cast<std::uint32_t>(s.hp < 0 ? 0 : s.hp);
    const auto maxHp = static_cast<std::uint32_t>(s.maxHp < 0 ? 0 : s.maxHp);
    // Sets the value and then advances the meter by the given step; a meter the widget lacks is
    // skipped. The front HP, EP and CP meters run with twice the frame time, the reserve HP meter
    // with the plain one.
    const auto feed = [](UiBtlStatusMeter* meter, std::uint32_t value, std::uint32_t max, float step) {
        if (meter != nullptr) {
            (void)meter->setValue(value, max, false, 1.0f);
            (void)meter->update(step);
        }
    };
    feed(widget.hpMeter, hp, maxHp, 2.0f * dt);
    feed(widget.reserveHpMeter, hp, maxHp, dt);
    feed(widget.epMeter, s.ep, s.maxEp, 2.0f * dt);
    // Taken before the CP meter is fed and again after it, so the level test below sees what the
    // meter displays pass 100 or 200, not the member's raw CP. Without a meter both are 0 and no
    // level plays.
    const std::int32_t before = widget.cpMeter != nullptr ? widget.cpMeter->displayed() : 0;
    feed(widget.cpMeter, s.cp, s.maxCp, 2.0f * dt);
    const std::int32_t after = widget.cpMeter != nullptr ? widget.cpMeter->displayed() : 0;
    if (UISBreakButton* button = widget.sBreakButton) {
        if (m_battle->isVardanBattle()) {
            button->hide();
        } else {
            // The default for the frame; it stands unless the S-craft can be paid for.
            button->mode = UISBreakButton::kNotUsable;
            if (sCraftPayable(*c)) {
                // Passing from 96 to 103 plays the first level once, since the next frame starts
                // from 103. A level that is passed while the craft is not payable makes no sound.
                if (before < 100 && after >= 100) {
                    playLevel(*button, *c, kFirstLevelSe, kFirstLevel2D, kFirstLevel3D);
                } else if (before < 200 && after >= 200) {
                    playLevel(*button, *c, kSecondLevelSe, kSecondLevel2D, kSecondLevel3D);
                }
                button->mode = (c->workFlags & BattleCharWork::kSBreakRequested) != 0 ? UISBreakButton::kNotUsable
                               : s.cp == s.maxCp                                      ? UISBreakButton::kFull
                                                                                      : UISBreakButton::kUsable;
            }
            const std::int32_t why = c->getSBreakState();
            button->covered = why == 1 || why == 2 || why == 5 || why == 6 ? 1 : 0;
        }
    }
    // The weapon's attributes show during the attribute phase and the
    // member change.
    if (UIBtlStatus_WeaponAttribute* panel = widget.weaponAttributes) {
        panel->robotBattle = m_battle->isVardanBattle() ? 1 : 0;
        // A running fade is left to finish, and the alpha tests below keep a finished one from
        // being asked for again.
        if (!panel->getColorValue().isRunning()) {
            const float alpha = panel->getColorValue().current.getW();
            const bool showing = m_battle->phase == 23 || (state >= kChangeEnter && state <= kChangeActive);
            if (showing && alpha < 1.0f) {
                panel->fadeTo(1.0f, 0.125f, 0);
            } else if (!showing && alpha > 0.0f) {
                panel->fadeTo(0.0f, 0.0f, 0);
            }
        }
    }
    if (UIItem* cursor = widget.turnCursor) {
        const KX3App* app = getApp();
        // The pulse takes a whole number of turns, eight, in each wrap of t, so it does not jump
        // when fmod starts again from 0. The wrap also keeps the float small and precise.
        const float t = app != nullptr ? static_cast<float>(std::fmod(app->getPlayTime(), kTwoPi)) : 0.0f;
        // Swings between 0.5 and 1.0, as the sine is scaled to a quarter around 0.75.
        cursor->fadeTo(std::sin(8.0f * t) * 0.25f + 0.75f, 0.0f, 0);
        const BattleCharWork* actor = m_battle->getCurrentActor();
        const std::int32_t phase = m_battle->phase;
        // The cursor also stands on the owner's window when the actor is its Vardan partner.
        const bool acting = actor != nullptr && (actor == c || ((actor->stateFlags & BattleCharWork::kVardanPartner) != 0 &&
                                                                m_battle->getOwnerChar(const_cast<BattleCharWork*>(actor)) == c));
        if (phase != -1 && phase != 27 && phase != 28 && acting) {
            cursor->show();
        } else {
            cursor->hide();
        }
    }
}

// The state is stepped before anything else reads it, so one frame works with one state
// throughout. Returns true in every case.
bool BattleStatusManager::update(float dt) {
    (void)UIItem::update(dt);
    if (m_battle == nullptr || m_table == nullptr) {
        return true;
    }
    stepState();
    // layout moves windows with zero duration, so running it in the other states would override
    // the places given to them there.
    if (state == kNormal) {
        layout();
    }
    if (state != kLinkActive && state != kChangeActive) {
        updateLinkLines();
    }
    // Comes after updateLinkLines, so a fade requested there already advances in this frame.
    for (UIItem_LineV* line : normalLines) {
        if (line != nullptr) {
            (void)line->update(dt);
        }
    }
    (void)linkPanel.update(dt);
    (void)changePanel.update(dt);
    // The same range is tested in render and renderLinkWindows; widen all three together, or a
    // window is drawn without being updated.
    if (state >= kLinkEnter && state <= kLinkLeave + 1) {
        if (slotPlate != nullptr) {
            (void)slotPlate->update(dt);
        }
        for (TacticsLinkWindow* window : tacticsWindows) {
            if (window != nullptr) {
                (void)window->update(dt);
            }
        }
    }
    for (std::uint32_t n = 0; n < windowCount; ++n) {
        if (UIStatusWindow* widget = findWindowWidget(windows[n].character)) {
            refreshWindow(windows[n], *widget, dt);
        }
    }
    return true;
}

// Draws from back to front: the link lines, the slot plate, then the windows over both.
void BattleStatusManager::render() {
    if (isUIItemHidden(this) || m_battle == nullptr) {
        return;
    }
    if (state < kChangeEnter) {
        for (UIItem_LineV* line : normalLines) {
            if (line != nullptr && line->getWorldAlpha(true) > 0.0f) {
                line->render();
            }
        }
    }
    if (state >= kLinkEnter && state <= kLinkLeave + 1 && slotPlate != nullptr &&
        slotPlate->getWorldAlpha(true) > 0.0f) {
        slotPlate->render();
    }
    // The front line's windows, then the reserve's.
    for (const bool front : {true, false}) {
        for (std::uint32_t n = 0; n < windowCount; ++n) {
            UIStatusWindow* widget = findWindowWidget(windows[n].character);
            // Sorted by the widget's form rather than by the party lists, so each widget with a
            // record is drawn in exactly one of the two passes.
            if (widget != nullptr && (widget->mode == UIStatusWindow::kFront) == front) {
                widget->render();
            }
        }
    }
}

// The tactics windows are not part of render, so the caller has to call this as well and can
// choose what is drawn in between.
void BattleStatusManager::renderLinkWindows() {
    if (state < kLinkEnter || state > kLinkLeave + 1 || isUIItemHidden(this)) {
        return;
    }
    for (TacticsLinkWindow* window : tacticsWindows) {
        if (window != nullptr && !isUIItemHidden(window)) {
            window->render();
        }
    }
}

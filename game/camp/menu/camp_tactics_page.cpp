// The tactics page: the party's battle formation board with a free cursor.
// A member is picked up and put down elsewhere (or onto another member to
// trade places); once the story allows it two front members are linked, or
// a member's link is taken away. The two ability panels beside the board
// show the member in question and its partner.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_member_lists.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_tactics.h"

namespace {

using namespace CampMenuFlow;

constexpr std::uint32_t kRoot = 122;
constexpr std::uint32_t kBoard = 123;
constexpr std::uint32_t kLeftAbility = 124;
constexpr std::uint32_t kRightAbility = 125;
constexpr std::uint32_t kNamePlate = 91;
constexpr std::uint32_t kAttackLevel = 109;
constexpr std::uint32_t kLinkAction = 3;
// Linking is allowed from this point of the story on.
constexpr std::uint32_t kLinkFlag = 1024;
constexpr float kStickReach = 0.1f;
constexpr std::uint16_t kNone = UIItem_Tactics::kNone;

// Values of m_pageState. While moving, the member in hand is the board's pickedChr; while linking,
// the first member is its targetChr.
enum : std::int32_t { kBrowsing = 0, kMoving = 1, kLinking = 2 };

UIItem_Tactics* board(CampMenu& menu) { return dynamic_cast<UIItem_Tactics*>(menu.m_uiPanels[kBoard]); }

UIItem_TacticsAbility* ability(CampMenu& menu, std::uint32_t entry) {
    return dynamic_cast<UIItem_TacticsAbility*>(menu.m_uiPanels[entry]);
}

bool holds(const Zizuz::PArray<std::uint16_t>& list, std::uint16_t id) {
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        if (list[n] == id) {
            return true;
        }
    }
    return false;
}

// Gathers the member lists afresh on each call, so it suits a button press better than a loop.
// Without an app nobody counts as support.
bool isSupport(std::uint16_t id) {
    const KX3App* owner = app();
    return owner != nullptr && CampMembers::gather(*owner).support.contains(id);
}

LinkDataMgr* links() {
    KX3App* owner = app();
    return owner != nullptr ? owner->getLinkDataMgr() : nullptr;
}

// kNone and a missing link manager both give kNoPartner, so callers can pass an empty choice
// straight in.
std::uint16_t partnerOf(std::uint16_t id) {
    const LinkDataMgr* data = links();
    return data != nullptr && id != kNone ? data->getPartnerId(id) : LinkDataMgr::kNoPartner;
}

std::uint16_t memberUnderCursor(UIItem_Tactics& panel) {
    const UIItem_Tactics::Slot* under = panel.slotAt(-1.0f, -1.0f);
    return under != nullptr ? under->id : kNone;
}

// The menu's cursor onto the board's cursor, with the board's alpha.
void placeMenuCursor(CampMenu& menu, UIItem_Tactics& panel) {
    UIItem* cursor = menu.m_stage.slot(CampCharStage::kCursor);
    if (cursor == nullptr) {
        return;
    }
    const UIItem::Vector2 at = panel.getCursorPosition();
    cursor->moveTo(at.getX(), at.getY(), 0.0f, 2);
    cursor->fadeTo(panel.getWorldTargetAlpha(true), 0.0f, 2);
}

// The board's cursor onto the member nearest to it, and the menu's cursor
// with it.
void placeOnNearest(CampMenu& menu, UIItem_Tactics& panel) {
    if (const UIItem_Tactics::Slot* nearest = panel.nearestSlot()) {
        (void)panel.snapCursorTo(nearest->id);
    }
    placeMenuCursor(menu, panel);
}

// Reads the left stick and the four direction buttons as held, so the cursor keeps going for as
// long as they are down.
void moveBoardCursor(UIItem_Tactics& panel) {
    KX3App* owner = app();
    if (owner == nullptr) {
        return;
    }
    Zizuz::Math::Vector3 stick;
    bool fromStick = false;
    (void)owner->getStickVector(stick, 0, false, 0, &fromStick);
    const auto held = [owner](std::uint32_t action) { return owner->isPadAction(action, 0, false); };
    const BoardCursorStep step = boardCursorStep(stick.getX(), stick.getY(), held(kPadUp), held(kPadDown),
                                                 held(kPadLeft), held(kPadRight));
    if (step.analog) {
        panel.moveCursorAnalog(step.x, step.y);
    } else if (step.direction >= 0) {
        panel.moveCursorDir(step.direction);
    }
}

void clearAbility(UIItem_TacticsAbility* panel) {
    if (panel != nullptr) {
        (void)panel->setCharacter(-1);
        panel->m_partner = -1;
        panel->portrait = nullptr;
    }
}

// Without withFace the panel keeps whatever portrait it had. The face comes from the menu's store
// and still belongs to it.
void showAbility(CampMenu& menu, UIItem_TacticsAbility* panel, std::uint16_t id, bool withFace) {
    if (panel == nullptr) {
        return;
    }
    (void)panel->setCharacter(static_cast<std::int16_t>(id));
    if (withFace) {
        panel->portrait = menu.loadBattleFace(static_cast<std::int16_t>(id));
    }
}

void setLinkMarks(UIItem_TacticsAbility* panel, bool on) {
    if (panel != nullptr) {
        panel->m_showPlate = on ? 1 : 0;
        panel->m_showLinkLevel = on ? 1 : 0;
    }
}

// The pick, the link line and the hand's look all let go.
void dropPick(UIItem_Tactics& panel) {
    setFormationPick(&panel, kNone, false);
    panel.m_selectId = -1;
    panel.m_lineFrom = -1;
    panel.m_state = 1;
}

// Stores the same position twice in m_linkPos; restoreCursor reads the first pair. It must run
// before the cursor starts to wander with a pick.
void keepCursor(CampMenu& menu, const UIItem_Tactics& panel) {
    menu.m_linkPos[0] = menu.m_linkPos[2] = panel.cursorX;
    menu.m_linkPos[1] = menu.m_linkPos[3] = panel.cursorY;
}

void restoreCursor(CampMenu& menu, UIItem_Tactics& panel) { panel.setCursorOffset(menu.m_linkPos[0], menu.m_linkPos[1]); }

// Fills the two ability panels, the name plate and the attack level from the page state. The
// member in question is the one in hand, else the first one of a link, else the one under the
// cursor. With 5 in hand and the cursor over 7, the panels show 5.
void showPanels(CampMenu& menu, UIItem_Tactics& panel, std::uint16_t under) {
    const std::int32_t state = menu.m_pageState;
    const std::uint16_t picked = state == kMoving ? panel.pickedChr : kNone;
    const std::uint16_t first = state == kLinking ? panel.targetChr : kNone;
    const std::uint16_t shown = picked != kNone ? picked : first != kNone ? first : under;
    UIItem_TacticsAbility* left = ability(menu, kLeftAbility);
    UIItem_TacticsAbility* right = ability(menu, kRightAbility);
    auto* plate = dynamic_cast<UIItem_CharStatus*>(menu.m_uiPanels[kNamePlate]);
    auto* level = dynamic_cast<UIItem_AttackLevelInfo*>(menu.m_uiPanels[kAttackLevel]);
    // The plate and level widgets take -1 for nobody, so kNone is turned into it here.
    const std::int16_t plateId = shown == kNone ? -1 : static_cast<std::int16_t>(shown);
    if (plate != nullptr) {
        plate->charId = plateId;
    }
    if (level != nullptr) {
        level->charId = plateId;
    }
    if (shown == kNone) {
        // Outside browsing the left panel is left alone.
        if (state == kBrowsing) {
            clearAbility(left);
        }
        clearAbility(right);
        setLinkMarks(left, false);
        return;
    }
    const bool underFront = under != kNone && holds(menu.m_membersFront, under);
    if (state == kBrowsing) {
        showAbility(menu, left, shown, true);
        const std::uint16_t partner = partnerOf(shown);
        // While browsing, a partner is shown only if the member under the cursor stands in the
        // front; for others the right panel is emptied.
        if (partner != LinkDataMgr::kNoPartner && underFront) {
            showAbility(menu, right, partner, true);
            if (right != nullptr) {
                right->m_partner = static_cast<std::int16_t>(shown);
            }
            setLinkMarks(left, true);
        } else {
            clearAbility(right);
            setLinkMarks(left, false);
        }
        return;
    }
    if (state == kMoving) {
        // The portrait is not asked for here: the left panel keeps the one it had when the member
        // was picked up.
        showAbility(menu, left, shown, false);
        const std::uint16_t partner = partnerOf(shown);
        if (partner != LinkDataMgr::kNoPartner) {
            showAbility(menu, right, partner, true);
            if (left != nullptr) {
                left->m_partner = static_cast<std::int16_t>(partner);
            }
            if (right != nullptr) {
                right->m_partner = static_cast<std::int16_t>(shown);
            }
        } else {
            clearAbility(right);
        }
        return;
    }
    showAbility(menu, left, first, true);
    const std::uint16_t firstPartner = partnerOf(first);
    // The right panel previews the member the cursor is on. Over an empty spot or over the first
    // member itself it falls back to the first member's present partner.
    const std::uint16_t other = under != kNone && under != first ? under : firstPartner;
    if (other == kNone) {
        clearAbility(right);
        if (left != nullptr) {
            left->m_partner = -1;
        }
    } else {
        showAbility(menu, right, other, true);
        if (left != nullptr) {
            left->m_partner = static_cast<std::int16_t>(other);
        }
        if (right != nullptr) {
            right->m_partner = static_cast<std::int16_t>(first);
        }
    }
    // The marks on the left panel need a front member under the cursor and a link the first member
    // already has with another front member.
    setLinkMarks(left, underFront && firstPartner != LinkDataMgr::kNoPartner && holds(menu.m_membersFront, firstPartner));
}

// Action 3 in link mode: the member under the cursor links with the first
// one, or the first one chosen again loses its link. True when done.
bool linkOrUnlink(CampMenu& menu, std::uint16_t first, std::uint16_t under) {
    KX3App* owner = app();
    LinkDataMgr* data = links();
    if (owner == nullptr || data == nullptr || first == kNone || under == kNone || !holds(menu.m_membersFront, first) ||
        !holds(menu.m_membersFront, under)) {
        return false;
    }
    if (first == under) {
        // The partner is read before the link is cut, because both members need their status
        // refreshed and the link can't name the partner afterwards.
        const std::uint16_t partner = data->getPartnerId(first);
        if (partner == LinkDataMgr::kNoPartner) {
            return false;
        }
        data->unlink(first);
        owner->refreshCharacterStatus(first);
        owner->refreshCharacterStatus(partner);
        return true;
    }
    const int result = data->link(first, under, false, LinkDataMgr::kNoColour, owner->isTeamModeActive());
    // Results 0 and 3 both count as linked; any other one leaves the page in link mode for another
    // try.
    if (result != 0 && result != 3) {
        return false;
    }
    owner->refreshCharacterStatus(first);
    owner->refreshCharacterStatus(under);
    return true;
}

}  // namespace

namespace CampMenuFlow {

// Turns the stick and buttons into one cursor step. The stick wins once it passes kStickReach, and
// the buttons are then ignored. For example, stick (0.3, 0.4) has length 0.5 and gives an analog
// step of 0.3, -0.4.
BoardCursorStep boardCursorStep(float stickX, float stickY, bool up, bool down, bool left, bool right) {
    BoardCursorStep step;
    // The board's y grows downwards, the stick's upwards.
    const float x = stickX;
    const float y = -stickY;
    if (std::sqrt(x * x + y * y) > kStickReach) {
        step.analog = true;
        step.x = x;
        step.y = y;
        return step;
    }
    // Diagonals are tested first, or up with right would end as plain up. Of opposite buttons held
    // together up beats down, while left beats right unless up or down is also held. -1 means no
    // step.
    step.direction = up && right  ? 4
                     : up && left ? 5
                     : down && left  ? 6
                     : down && right ? 7
                     : up            ? 1
                     : down          ? 3
                     : left          ? 2
                     : right         ? 0
                                     : -1;
    return step;
}

}  // namespace CampMenuFlow

// Sets the board up for a fresh visit: members spread, panels empty, links trimmed, nothing picked
// and the cursor at offset 0. It changes real link data, not just the display.
void CampMenu::prepareTacticsPage() {
    UIItem_Tactics* panel = board(*this);
    if (panel == nullptr) {
        return;
    }
    // Members that stand too close to each other are spread first.
    if (KX3App* owner = app()) {
        std::uint16_t ids[UIItem_Tactics::kMainSlots + UIItem_Tactics::kSubSlots];
        std::uint32_t count = 0;
        const CharacterList& party = owner->getPartyList();
        // The count test keeps ids within the array when the party has more visible members than
        // the board has slots. Hidden and empty entries take no place.
        for (std::uint32_t n = 0; n < party.m_count && count < UIItem_Tactics::kMainSlots + UIItem_Tactics::kSubSlots;
             ++n) {
            const std::uint16_t id = party.m_ids[n];
            if (id != kNone && !owner->check_menu_chr_flag(id, kHiddenFlag, -1)) {
                ids[count++] = id;
            }
        }
        panel->separatePositions(ids, count, kNone);
    }
    panel->refreshSlots();
    for (std::uint32_t entry : {kLeftAbility, kRightAbility}) {
        clearAbility(ability(*this, entry));
    }
    setLinkMarks(ability(*this, kLeftAbility), false);
    // Only pairs of front members keep their links here.
    if (LinkDataMgr* data = links()) {
        // Reserve members lose their link whoever the partner is. The loop over the front then
        // catches partners found in neither list.
        for (std::uint32_t n = 0; n < m_membersReserve.count(); ++n) {
            if (data->getPartnerId(m_membersReserve[n]) != LinkDataMgr::kNoPartner) {
                data->unlink(m_membersReserve[n]);
            }
        }
        for (std::uint32_t n = 0; n < m_membersFront.count(); ++n) {
            const std::uint16_t partner = data->getPartnerId(m_membersFront[n]);
            if (partner != LinkDataMgr::kNoPartner && !holds(m_membersFront, partner)) {
                data->unlink(m_membersFront[n]);
            }
        }
    }
    dropPick(*panel);
    m_pageState = kBrowsing;
    // The board holds a plain pointer to the stage's cursor from here on; leaving the page by
    // cancel sets it back to null.
    panel->highlight = m_stage.slot(CampCharStage::kCursor);
    for (float& value : m_linkPos) {
        value = 0.0f;
    }
    panel->setCursorOffset(0.0f, 0.0f);
}

// Runs one frame: input first, then the menu cursor, then the panels, so what is drawn matches the
// state the input led to. Without a board it goes back to the main page.
bool CampMenu::updateTacticsPage(float) {
    UIItem_Tactics* panel = board(*this);
    if (panel == nullptr) {
        setPage(kMainPage);
        return true;
    }
    const UIItem* root = m_uiPanels[kRoot];
    // Until the root panel rests at x 0 no input is taken. The cursor is placed again every frame,
    // so it follows the board as it moves.
    if (root != nullptr && root->getPosition().getX() != 0.0f) {
        placeOnNearest(*this, *panel);
        if (auto* plate = dynamic_cast<UIItem_CharStatus*>(m_uiPanels[kNamePlate])) {
            plate->charId = -1;
        }
        return true;
    }
    // A request that counts once: the flag is cleared as soon as the cursor has been placed.
    if (m_linkRefresh == 1) {
        placeOnNearest(*this, *panel);
        m_linkRefresh = 0;
    }
    const bool busy = m_uiBusy != 0;
    KX3App* owner = app();
    const bool linkPress = m_stage.checkInput(kLinkAction, 1);
    if (m_pageState == kBrowsing) {
        // Cancel is tested before confirm, so it wins if both come in the same frame.
        if (cancelPressed(busy)) {
            playSe(kSeCancel);
            panel->highlight = nullptr;
            setPage(kMainPage);
            // Returning here keeps the cursor and panel updates below from running for a page that
            // has just been left.
            return true;
        }
        const std::uint16_t under = memberUnderCursor(*panel);
        if (confirmPressed(busy)) {
            if (under != kNone) {
                playSe(kSeDecide);
                // The position is kept before the pick, so that a cancel can bring the cursor back
                // to where it began.
                keepCursor(*this, *panel);
                setFormationPick(panel, under, false);
                panel->m_selectId = static_cast<std::int16_t>(under);
                m_pageState = kMoving;
            } else {
                playSe(kSeRefused);
            }
        } else if (linkPress && owner != nullptr && owner->checkFlag(kLinkFlag)) {
            // Before the story flag is set, the press falls through to the branch below and the
            // cursor just moves. An empty spot is refused with a sound, while a support member is
            // passed over silently.
            if (under == kNone) {
                playSe(kSeRefused);
            } else if (!isSupport(under)) {
                playSe(kSeDecide);
                keepCursor(*this, *panel);
                // The last argument is true for a link pick and false for a move.
                setFormationPick(panel, under, true);
                panel->m_lineFrom = static_cast<std::int16_t>(under);
                panel->m_state = 2;
                m_pageState = kLinking;
            }
        } else {
            moveBoardCursor(*panel);
        }
    } else {
        // With a pick in hand the cursor moves before the buttons are looked at, so a drop or link
        // uses this frame's position. While browsing, a press takes the place of the move.
        moveBoardCursor(*panel);
        if (cancelPressed(busy)) {
            playSe(kSeCancel);
            panel->refreshSlots();
            dropPick(*panel);
            restoreCursor(*this, *panel);
            m_pageState = kBrowsing;
        } else if (confirmPressed(busy)) {
            if (m_pageState == kLinking) {
                // In link mode confirm does nothing but refuse; a link is made or cut with the
                // link action alone.
                playSe(kSeRefused);
            } else if (panel->dropIcon()) {
                // A true result from dropIcon means the member was not put down: it stays in hand
                // and the page stays in kMoving.
                playSe(kSeRefused);
            } else {
                playSe(kSeDecide);
                // After a drop the cursor stays where the member landed, unlike after a cancel or
                // a link, which bring it back.
                dropPick(*panel);
                m_pageState = kBrowsing;
            }
        } else if (m_pageState == kLinking && linkPress) {
            // targetChr is read here, before dropPick clears it. If the link is refused, the first
            // member stays chosen.
            if (linkOrUnlink(*this, panel->targetChr, memberUnderCursor(*panel))) {
                playSe(kSeDecide);
                dropPick(*panel);
                restoreCursor(*this, *panel);
                m_pageState = kBrowsing;
            } else {
                playSe(kSeRefused);
            }
        }
    }
    placeMenuCursor(*this, *panel);
    // The member under the cursor is looked up again, since the cursor may have moved or been put
    // back since the input was read.
    showPanels(*this, *panel, memberUnderCursor(*panel));
    return true;
}

/*
 * Runs a formation board on which party icons are picked up, moved, dropped and swapped, and draws
 * the link ability panel that goes with it. Each member's place is kept by the app in board units,
 * x from -2 to 2 and y from 0 to 3 at 100 pixels a unit, while each slot has a marker node that
 * says where its icon is on screen. Cursor moves shift the marker of the selected member; dropping
 * then swaps two members, pushes the icon clear of a neighbour or refuses, and writes the result
 * back to the app. Swapped markers glide to their new places and stay in a short moving list until
 * update sees them settle. The hit tests on stored places and those on markers can therefore
 * differ while an icon is being carried.
 */
#include "game/ui/ui_tactics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/field_menus.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Members with this menu flag are passed over when nextInDirection searches the party.
constexpr std::uint32_t kTacticsAway = 0x1000000u;
// An icon with this item flag is taken out of the moving list at once.
constexpr std::uint32_t kNoSettle = 0x800u;

// The origin is only a fallback: the callers here filter out slots without a marker first.
UIItem::Vector2 markerPosition(const UIItem_Tactics::Slot& slot) {
    return slot.marker != nullptr ? slot.marker->getWorldPosition(true, true) : UIItem::Vector2(0.0f, 0.0f);
}

}  // namespace

// The panel owns the frame and the slot markers. The moving list only points at slots inside the
// panel, so its entries are cleared and not deleted.
UIItem_Tactics::~UIItem_Tactics() {
    delete frame;
    frame = nullptr;
    for (Slot*& moving : movingEntries) {
        moving = nullptr;
    }
    for (Slot& slot : mainSlots) {
        delete slot.marker;
        slot.marker = nullptr;
    }
    for (Slot& slot : subSlots) {
        delete slot.marker;
        slot.marker = nullptr;
    }
}

UIItem_Tactics* UIItem_Tactics::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_Tactics* panel = new UIItem_Tactics;
    if (panel == nullptr) {
        return nullptr;
    }
    // A missing texture is logged but does not stop creation; the panel is still built and
    // returned.
    if (first == nullptr || second == nullptr) {
        Zizuz::logPrintf(1, "UIItem_Tactics::create Texture not find\n");
    }
    panel->textureA = first;
    panel->textureB = second;
    panel->frame = UIItem_Frame::create(panel, 580, 450, 0, 0, 36, 36, 36, 36, 72, 72,
                                        UIServices::systemTexture(UIServices::kImageWindow1), true);
    if (panel->frame != nullptr) {
        panel->frame->addFlags(kParentAddColour);
        panel->frame->sizeTo(580, 450, 0.0f, 0);
    }
    // Every slot, filled or not, gets its marker node here, so filling a slot later needs only an
    // id and a position.
    for (Slot& slot : panel->mainSlots) {
        slot.marker = UIItem::createNode(panel, 0.0f, 0.0f, 1.0f);
    }
    for (Slot& slot : panel->subSlots) {
        slot.marker = UIItem::createNode(panel, 0.0f, 0.0f, 1.0f);
    }
    panel->setParent(parentItem);
    return panel;
}

// The defaults are written first, so both outputs hold a value even when there is no app to ask.
void UIItem_Tactics::standPosition(std::uint16_t id, float* fx, float* fy) {
    *fx = kDefaultX;
    *fy = kDefaultY;
    const KX3App* app = getApp();
    if (app != nullptr) {
        (void)app->getFormation(id, fx, fy);
    }
}

void UIItem_Tactics::setStandPosition(std::uint16_t id, float fx, float fy) {
    if (KX3App* app = getApp(); app != nullptr) {
        app->setFormation(id, fx, fy);
    }
}

UIItem::Vector2 UIItem_Tactics::getCursorPosition() const {
    const Vector2 at = getTargetWorldPosition(true, true);
    return Vector2(at.getX() + cursorX + 46.0f, at.getY() + cursorY + 33.0f);
}

// Main slots are searched before sub slots. kNone is refused up front because empty slots hold it,
// and the search would otherwise return the first empty slot as a match.
UIItem_Tactics::Slot* UIItem_Tactics::findSlot(std::uint16_t id) {
    if (id == kNone) {
        return nullptr;
    }
    for (Slot& slot : mainSlots) {
        if (slot.id == id) {
            return &slot;
        }
    }
    for (Slot& slot : subSlots) {
        if (slot.id == id) {
            return &slot;
        }
    }
    return nullptr;
}

// Directions 0 to 3 are right, up, left and down; 4 to 7 are the diagonals up-right, up-left,
// down-left and down-right. A diagonal moves 0.025 on each axis, about 0.035 in length, so all
// eight run at nearly the same speed. Other values make a zero move, which still clamps the
// cursor.
void UIItem_Tactics::moveCursorDir(std::int32_t direction) {
    static constexpr float kSteps[8][2] = {{0.035f, 0.0f},     {0.0f, -0.035f},   {-0.035f, 0.0f},
                                           {0.0f, 0.035f},     {0.025f, -0.025f}, {-0.025f, -0.025f},
                                           {-0.025f, 0.025f},  {0.025f, 0.025f}};
    if (direction < 0 || direction > 7) {
        moveCursor(0.0f, 0.0f);
        return;
    }
    moveCursor(kSteps[direction][0], kSteps[direction][1]);
}

// A deflection of 1 moves 0.07 units, or 7 pixels, twice a straight step of moveCursorDir.
void UIItem_Tactics::moveCursorAnalog(float ax, float ay) { moveCursor(0.07f * ax, 0.07f * ay); }

void UIItem_Tactics::moveCursor(float dx, float dy) {
    Slot* carried = m_selectId != -1 ? findSlot(static_cast<std::uint16_t>(m_selectId)) : nullptr;
    // With nothing carried only the cursor moves. It is kept in panel pixels and converted for the
    // clamp: cursorX 200 is board x 0, and a step of 0.035 brings it to 203.5.
    if (carried == nullptr || carried->marker == nullptr) {
        const float cx = std::clamp(cursorX / 100.0f - 2.0f + dx, -2.0f, kCursorMaxX);
        const float cy = std::clamp(cursorY / 100.0f + dy, 0.0f, kCursorMaxY);
        cursorX = (cx + 2.0f) * 100.0f;
        cursorY = cy * 100.0f;
        return;
    }
    const Vector2 before = carried->marker->getWorldPosition(true, true);
    // A carried icon is limited to the board itself, not to the cursor's own maximum.
    const float fx = std::clamp((before.getX() - kBoardLeft) / 100.0f - 2.0f + dx, -2.0f, 2.0f);
    const float fy = std::clamp((before.getY() - kBoardTop) / 100.0f + dy, 0.0f, 3.0f);
    carried->marker->moveTo(boardX(fx), boardY(fy), 0.0f, 0);
    const Vector2 after = carried->marker->getWorldPosition(true, true);
    // The cursor follows by the distance the marker really moved, so it stops with the icon at the
    // board's edge and keeps its offset from it.
    cursorX += after.getX() - before.getX();
    cursorY += after.getY() - before.getY();
}

UIItem::Vector2 UIItem_Tactics::snapCursorTo(std::uint16_t id) {
    Slot* slot = findSlot(id);
    // Without a slot or marker the cursor stays put, and its present screen position is returned.
    if (slot == nullptr || slot->marker == nullptr) {
        const Vector2 at = getWorldPosition(true, true);
        return Vector2(at.getX() + cursorX, at.getY() + cursorY);
    }
    const Vector2 marker = slot->marker->getWorldPosition(true, true);
    const Vector2 origin = getParent() != nullptr ? getParent()->getWorldPosition(true, true) : Vector2(0.0f, 0.0f);
    // The cursor is stored relative to the parent's origin less a fixed offset: a marker 900
    // pixels right of the parent gives cursorX 250.
    cursorX = marker.getX() - origin.getX() - 650.0f;
    cursorY = marker.getY() - origin.getY() - 290.0f;
    return marker;
}

// Finds an icon within 50 pixels of the point, or of the cursor when both arguments are -1. It
// measures to the member's stored place and not to the marker, so a carried icon is still found
// where it was picked up. The first hit wins, main slots before sub slots, even if a later one is
// nearer.
UIItem_Tactics::Slot* UIItem_Tactics::slotAt(float x, float y) {
    if (x == -1.0f && y == -1.0f) {
        x = cursorX;
        y = cursorY;
    }
    x -= 8.0f;
    y -= 16.0f;
    const auto near = [&](Slot& slot) {
        if (slot.id == kNone) {
            return false;
        }
        float fx = 0.0f;
        float fy = 0.0f;
        standPosition(slot.id, &fx, &fy);
        const float dx = boardX(fx) - x;
        const float dy = boardY(fy) - y;
        // Squared distance against 50 * 50, which saves the square root.
        return dx * dx + dy * dy < 2500.0f;
    };
    for (Slot& slot : mainSlots) {
        if (near(slot)) {
            return &slot;
        }
    }
    for (std::uint32_t n = 0; n < usedSubSlots(); ++n) {
        if (near(subSlots[n])) {
            return &subSlots[n];
        }
    }
    return nullptr;
}

// Measures like slotAt but without a reach limit, so it returns null only when the slots it looks
// at are all empty.
UIItem_Tactics::Slot* UIItem_Tactics::nearestSlot() {
    const float x = cursorX - 8.0f;
    const float y = cursorY - 16.0f;
    Slot* nearest = nullptr;
    float best = 0.0f;
    const auto consider = [&](Slot& slot) {
        if (slot.id == kNone) {
            return;
        }
        float fx = 0.0f;
        float fy = 0.0f;
        standPosition(slot.id, &fx, &fy);
        const float dx = boardX(fx) - x;
        const float dy = boardY(fy) - y;
        const float d2 = dx * dx + dy * dy;
        // The null test lets the first candidate in whatever its distance. The strict comparison
        // keeps the earlier slot on a tie.
        if (nearest == nullptr || d2 < best) {
            nearest = &slot;
            best = d2;
        }
    };
    for (Slot& slot : mainSlots) {
        consider(slot);
    }
    for (std::uint32_t n = 0; n < usedSubSlots(); ++n) {
        consider(subSlots[n]);
    }
    return nearest;
}

// Steps to the neighbouring member in slot order, main slots then sub slots. It returns kNone when
// the id is in no slot, and the same id when it is the only one placed.
std::uint16_t UIItem_Tactics::cycleSlot(std::uint16_t id, bool forward) {
    Slot* order[kMainSlots + kSubSlots];
    std::uint32_t n = 0;
    for (Slot& slot : mainSlots) {
        order[n++] = &slot;
    }
    for (Slot& slot : subSlots) {
        order[n++] = &slot;
    }
    std::int32_t occupied = 0;
    std::int32_t place = -1;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (order[k]->id != kNone) {
            ++occupied;
        }
        if (order[k]->id == id) {
            place = static_cast<std::int32_t>(k);
        }
    }
    if (place < 0 || occupied == 0) {
        return kNone;
    }
    std::int32_t p = place;
    for (std::int32_t step = 0; step < occupied; ++step) {
        // The index wraps at the number of filled slots, which relies on those coming first in the
        // order. With four filled, forward from 3 goes to 0 and backward from 0 goes to 3.
        p = forward ? (p + 1 >= occupied ? 0 : p + 1) : (p - 1 < 0 ? occupied - 1 : p - 1);
        if (order[p]->id != kNone) {
            return order[p]->id;
        }
    }
    return kNone;
}

// With a current member the four directions simply walk the slot order: right and up go forward,
// left and down go back. Without one, it searches the party for the nearest member on the asked
// side of the point, and a negative direction accepts every side. A negative x or y means the
// cursor's position.
std::uint16_t UIItem_Tactics::nextInDirection(float x, float y, std::uint16_t currentId, std::int32_t direction) {
    if (currentId != kNone && (direction == 0 || direction == 1)) {
        return cycleSlot(currentId, true);
    }
    if (currentId != kNone && (direction == 2 || direction == 3)) {
        return cycleSlot(currentId, false);
    }
    if (x < 0.0f || y < 0.0f) {
        x = cursorX;
        y = cursorY;
    }
    const KX3App* app = getApp();
    if (app == nullptr) {
        return kNone;
    }
    const CharacterList& party = app->getPartyList();
    std::uint16_t best = kNone;
    float bestDistance = 0.0f;
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        // Absent members, reserves and the current member are not candidates.
        if (id == kNone || id == currentId || app->check_menu_chr_flag(id, kTacticsAway, -1) ||
            app->isReserveMember(id)) {
            continue;
        }
        float fx = 0.0f;
        float fy = 0.0f;
        standPosition(id, &fx, &fy);
        const float dx = boardX(fx) - x;
        // Screen y grows downwards, so this is turned round to make positive mean above the point.
        const float dy = y - boardY(fy);
        // 8 marks a member exactly on the point, which has no side and so fails the test for
        // directions 0 to 3. Otherwise the longer axis decides and a tie goes to the horizontal:
        // dx 30 and dy -40 give 900 against 1600, so side 3, below.
        std::int32_t side = 8;
        if (dx != 0.0f || dy != 0.0f) {
            const bool wide = dx * dx >= dy * dy;
            if (dx >= 0.0f) {
                side = wide ? 0 : (dy >= 0.0f ? 1 : 3);
            } else {
                side = wide ? 2 : (dy >= 0.0f ? 1 : 3);
            }
        }
        if (direction >= 0 && side != direction) {
            continue;
        }
        const float distance = dx * dx + dy * dy;
        if (best == kNone || distance < bestDistance) {
            best = id;
            bestDistance = distance;
        }
    }
    return best;
}

// Collects the icons a drop can collide with: filled slots with a marker, except the selected
// member. The out array must have room for all main and sub slots. Sub slots come first, so
// callers that stop at the first hit prefer them to main slots.
std::uint32_t UIItem_Tactics::otherIcons(Slot** out, std::uint32_t reserves) {
    std::uint32_t count = 0;
    const auto add = [&](Slot& slot) {
        if (slot.id != kNone && static_cast<std::int16_t>(slot.id) != m_selectId && slot.marker != nullptr) {
            out[count++] = &slot;
        }
    };
    // Capped at the array size, because a caller may pass a larger reserve count.
    for (std::uint32_t n = 0; n < std::min(reserves, kSubSlots); ++n) {
        add(subSlots[n]);
    }
    for (Slot& slot : mainSlots) {
        add(slot);
    }
    return count;
}

namespace {

// Measures to the marker on screen, so an icon still gliding counts where it is now and not where
// it will end.
float distanceSquared(const UIItem_Tactics::Slot& slot, float x, float y) {
    const UIItem::Vector2 at = markerPosition(slot);
    const float dx = at.getX() - x;
    const float dy = at.getY() - y;
    return dx * dx + dy * dy;
}

constexpr float kSwapReach = 2500.0f;   // 50 pixels
// Just below the 100 pixels that pushFrom moves an icon away, so a pushed icon does not count as
// crowding the one it left: 10000 against 9604.
constexpr float kKeepApart = 9604.0f;   // 98 pixels

}  // namespace

// Looks for a spot 100 pixels from q, on the line from q through p. It returns true when there is
// no room, and writes the outputs only on success. For q (500, 300) and p (530, 340) the distance
// is 50, so the spot is (560, 380), subject to the board's limits.
bool UIItem_Tactics::pushFrom(float px, float py, float qx, float qy, Slot* const* icons, std::uint32_t count,
                              float* outX, float* outY) const {
    const auto crowded = [&](float x, float y) {
        for (std::uint32_t n = 0; n < count; ++n) {
            if (distanceSquared(*icons[n], x, y) < kKeepApart) {
                return true;
            }
        }
        return false;
    };
    const float dx = px - qx;
    const float dy = py - qy;
    const float length = std::sqrt(dx * dx + dy * dy);
    // When both points coincide there is no direction to follow, so the icon goes straight to the
    // right.
    float x = length > 0.0f ? qx + dx / length * 100.0f : qx + 100.0f;
    float y = length > 0.0f ? qy + dy / length * 100.0f : qy;
    if (crowded(x, y)) {
        return true;
    }
    if (x < kBoardLeft || x > kBoardRight || y < kBoardTop || y > kBoardBottom) {
        x = std::clamp(x, kBoardLeft, kBoardRight);
        y = std::clamp(y, kBoardTop, kBoardBottom);
        // Clamping to the board can bring the spot back towards an icon, even the one it was
        // pushed from, so it is tested again.
        if (crowded(x, y)) {
            return true;
        }
    }
    *outX = x;
    *outY = y;
    return false;
}

// True means the point cannot be used. Within 50 pixels of an icon that is final; between 50 and
// 98 the first such icon decides, and with retry the point passes if pushAway finds another spot,
// left in pushedX and pushedY.
bool UIItem_Tactics::isTooClose(float x, float y, bool retry) {
    Slot* icons[kMainSlots + kSubSlots];
    const std::uint32_t count = otherIcons(icons, usedSubSlots());
    for (std::uint32_t n = 0; n < count; ++n) {
        const float d2 = distanceSquared(*icons[n], x, y);
        if (d2 < kSwapReach) {
            return true;
        }
        if (d2 < kKeepApart) {
            const Vector2 at = markerPosition(*icons[n]);
            return !retry || pushAway(x, y, at.getX(), at.getY());
        }
    }
    return false;
}

// True means no room was found; pushedX and pushedY then keep their earlier values.
bool UIItem_Tactics::pushAway(float px, float py, float qx, float qy) {
    Slot* icons[kMainSlots + kSubSlots];
    const std::uint32_t count = otherIcons(icons, usedSubSlots());
    return pushFrom(px, py, qx, qy, icons, count, &pushedX, &pushedY);
}

// Acts on the first icon within swap reach. With force it only reports the hit and swaps nothing;
// otherwise the result says whether the swap was made.
bool UIItem_Tactics::tryDropOn(float x, float y, bool force) {
    Slot* icons[kMainSlots + kSubSlots];
    const std::uint32_t count = otherIcons(icons, usedSubSlots());
    for (std::uint32_t n = 0; n < count; ++n) {
        if (distanceSquared(*icons[n], x, y) < kSwapReach) {
            return force || swapWithSelected(icons[n]->id);
        }
    }
    return false;
}

// Unlike usedSubSlots, which follows the rank, this follows the reserve count. swapAt and
// isBlocked use it to decide which sub slots take part.
std::uint32_t UIItem_Tactics::reserveIconCount() const {
    const KX3App* app = getApp();
    return app != nullptr ? static_cast<std::uint32_t>(app->getReserveCount()) : 0;
}

bool UIItem_Tactics::swapAt(float x, float y, bool probe) {
    Slot* icons[kMainSlots + kSubSlots];
    const std::uint32_t count = otherIcons(icons, reserveIconCount());
    for (std::uint32_t n = 0; n < count; ++n) {
        if (distanceSquared(*icons[n], x, y) >= kSwapReach) {
            continue;
        }
        // A probe only answers whether an icon is in reach, which lets renderDragCursor ask while
        // drawing without moving anything. When a real swap fails, the search goes on to the next
        // icon.
        if (probe || swapIcons(icons[n]->id)) {
            return true;
        }
    }
    return false;
}

// Without adjust, any icon within 98 pixels blocks the spot. With it, only icons within 50 do, as
// long as a push finds room for the rest.
bool UIItem_Tactics::isBlocked(float x, float y, bool adjust) {
    Slot* icons[kMainSlots + kSubSlots];
    const std::uint32_t count = otherIcons(icons, reserveIconCount());
    for (std::uint32_t n = 0; n < count; ++n) {
        const float d2 = distanceSquared(*icons[n], x, y);
        if (d2 < kSwapReach || (d2 < kKeepApart && !adjust)) {
            return true;
        }
        if (d2 < kKeepApart) {
            const Vector2 at = markerPosition(*icons[n]);
            float pushed[2];
            // Each push starts from the original point and is tested against all the icons, so
            // with several neighbours the last spot found is kept and still clears them all.
            if (pushFrom(x, y, at.getX(), at.getY(), icons, count, &pushed[0], &pushed[1])) {
                return true;
            }
            pushedX = pushed[0];
            pushedY = pushed[1];
        }
    }
    return false;
}

// Returns false when the drop was carried out, as a swap or a placement, and true when it was
// refused or nothing is selected. A refused icon keeps its carried state and its stored place.
bool UIItem_Tactics::dropIcon() {
    // Resets the pushed spot to -1, so that the test below can tell a push found by this drop from
    // one left by an earlier call.
    pushedX = -1.0f;
    pushedY = -1.0f;
    Slot* dragged = m_selectId != -1 ? findSlot(static_cast<std::uint16_t>(m_selectId)) : nullptr;
    if (dragged == nullptr || dragged->marker == nullptr) {
        return true;
    }
    const Vector2 at = dragged->marker->getWorldPosition(true, true);
    float x = at.getX();
    float y = at.getY();
    // Swapping comes first, because isBlocked would refuse any point that close to another icon.
    if (swapAt(x, y, false)) {
        return false;
    }
    if (isBlocked(x, y, true)) {
        return true;
    }
    if (pushedX >= 0.0f && pushedY >= 0.0f) {
        x = pushedX;
        y = pushedY;
    }
    // Back from screen pixels to board units: 250 pixels right of the board's left edge is x =
    // 0.5.
    const float bx = (x - kBoardLeft) / 100.0f - 2.0f;
    const float by = (y - kBoardTop) / 100.0f;
    setStandPosition(dragged->id, bx, by);
    dragged->marker->moveTo(boardX(bx), boardY(by), 0.0f, 0);
    dragged->carried = 0;
    dragged->animating = 0;
    return false;
}

bool UIItem_Tactics::swapIcons(std::uint16_t member) {
    Slot* dragged = m_selectId != -1 ? findSlot(static_cast<std::uint16_t>(m_selectId)) : nullptr;
    Slot* other = findSlot(member);
    if (!swapWithSelected(member)) {
        return false;
    }
    // Both pointers are known to be set here: swapWithSelected succeeds only if it finds the same
    // two slots.
    dragged->carried = 0;
    other->carried = 0;
    return true;
}

// Exchanges the stored places of the two members; each keeps its slot. Both markers then glide to
// their new places and join the moving list, where update watches for them to settle.
bool UIItem_Tactics::swapWithSelected(std::uint16_t id) {
    if (m_selectId == -1) {
        return false;
    }
    Slot* picked = findSlot(static_cast<std::uint16_t>(m_selectId));
    Slot* other = findSlot(id);
    if (picked == nullptr || other == nullptr || picked == other) {
        return false;
    }
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    // Both places are read before either is written, otherwise the second member would get its own
    // place back.
    standPosition(picked->id, &ax, &ay);
    standPosition(other->id, &bx, &by);
    setStandPosition(picked->id, bx, by);
    setStandPosition(other->id, ax, ay);
    std::uint32_t moving = 0;
    for (Slot* slot : {picked, other}) {
        float fx = 0.0f, fy = 0.0f;
        standPosition(slot->id, &fx, &fy);
        if (slot->marker != nullptr) {
            slot->marker->moveTo(boardX(fx), boardY(fy), kSwapTime, 3);
        }
        slot->animating = 1;
        for (; moving < kMoving; ++moving) {
            // Takes a free entry or the one this slot already holds. The second slot's search goes
            // on after the first one's entry; a slot that finds no entry still glides but is not
            // added again.
            if (movingEntries[moving] == nullptr || movingEntries[moving] == slot) {
                movingEntries[moving++] = slot;
                break;
            }
        }
    }
    return true;
}

// Searches outwards from the member's stored place in steps of 0.25 for a spot at least
// kMinimumGap from the others. It stores nothing itself: the caller decides what to do with the
// result. lastY reports the last row tried, also on failure.
bool UIItem_Tactics::searchFreePlace(std::uint16_t id, const std::uint16_t* others, std::uint32_t otherCount,
                                     float* outX, float* outY, float* lastY) const {
    float fx = 0.0f;
    float fy = 0.0f;
    standPosition(id, &fx, &fy);
    // Members in the lower part of the board try the rows below first. From 2.5 the rows run 2.5,
    // 2.75, 3.0 and then turn back through 2.75; upward travel turns at 0.75.
    bool downwards = fy > 2.0f;
    float y = fy;
    for (int row = 0; row < 20; ++row) {
        *lastY = y;
        // Forty tries reach 19 * 0.25 = 4.75 to either side, more than the board's width of 4, so
        // each row is covered from any starting x on the board.
        for (int k = 0; k < 40; ++k) {
            // fx, fx, fx - 0.25, fx + 0.25, fx - 0.5, ...
            const float offset = 0.25f * static_cast<float>((k + 0) / 2);
            const float x = k < 2 ? fx : (k % 2 == 0 ? fx - offset : fx + offset);
            if (x < -2.0f || x > 2.0f) {
                continue;
            }
            bool free = true;
            for (std::uint32_t n = 0; n < otherCount && free; ++n) {
                // The member itself is skipped, so its present place counts as free when nobody
                // else is too near.
                if (others[n] == kNone || others[n] == id) {
                    continue;
                }
                float ox = 0.0f;
                float oy = 0.0f;
                standPosition(others[n], &ox, &oy);
                const float dx = ox - x;
                const float dy = oy - y;
                free = dx * dx + dy * dy >= kMinimumGap * kMinimumGap;
            }
            if (free) {
                *outX = x;
                *outY = y;
                return true;
            }
        }
        if (downwards) {
            if (y < 3.0f) {
                y += 0.25f;
            } else {
                downwards = false;
                y -= 0.25f;
            }
        } else {
            if (y > 0.75f) {
                y -= 0.25f;
            } else {
                downwards = true;
                y += 0.25f;
            }
        }
    }
    return false;
}

// Moves one member to the nearest free place that searchFreePlace offers. It returns false on
// success and true when no place was found or the id is -1. On every path m_selectId ends as -1,
// so calling this drops the current selection.
bool UIItem_Tactics::fixPositionSet(std::int16_t id) {
    m_selectId = id;
    if (id == -1) {
        return true;
    }
    std::uint16_t others[kMainSlots + kSubSlots];
    std::uint32_t count = 0;
    for (const Slot& slot : mainSlots) {
        others[count++] = slot.id;
    }
    for (std::uint32_t n = 0; n < usedSubSlots(); ++n) {
        others[count++] = subSlots[n].id;
    }
    const auto member = static_cast<std::uint16_t>(id);
    float x = 0.0f;
    float y = 0.0f;
    float lastY = 0.0f;
    if (searchFreePlace(member, others, count, &x, &y, &lastY)) {
        float fx = 0.0f;
        float fy = 0.0f;
        standPosition(member, &fx, &fy);
        // A place that was already free comes back unchanged, and is then not written again.
        if (x != fx || y != fy) {
            setStandPosition(member, x, y);
        }
        m_selectId = -1;
        return false;
    }
    float fx = 0.0f;
    float fy = 0.0f;
    standPosition(member, &fx, &fy);
    Zizuz::logPrintf(1, "fixPositionSet m_selectId[%d] , 衝突回避失敗！！！！！！ fx[%f], fy[%f]\n", id,
                     static_cast<double>(fx), static_cast<double>(lastY));
    m_selectId = -1;
    return true;
}

// Settles the listed members in order, storing each move before the next search, so later ones
// avoid the new places of earlier ones. The excluded member is not moved but still counts as an
// obstacle. One that finds no room stays where it is.
void UIItem_Tactics::separatePositions(const std::uint16_t* ids, std::uint32_t count, std::uint16_t excludedId) {
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint16_t id = ids[n];
        if (id == kNone || id == excludedId) {
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        float lastY = 0.0f;
        if (searchFreePlace(id, ids, count, &x, &y, &lastY)) {
            setStandPosition(id, x, y);
        }
    }
}

// The rank is clamped to the array, since callers use the result directly as a loop bound over
// subSlots.
std::uint32_t UIItem_Tactics::usedSubSlots() const {
    const KX3App* app = getApp();
    const std::int32_t rank = app != nullptr ? app->getRankLevel() : 0;
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(rank, 0, static_cast<std::int32_t>(kSubSlots)));
}

void UIItem_Tactics::refreshSlots() { placeFormationMembers(this); }

// Clears and refills the slots, then separates members that stand too close. The slots must be
// refilled before the separation, which reads their ids, and are refreshed again afterwards
// because it may have changed stored places.
void UIItem_Tactics::resetFormation() {
    for (Slot& slot : mainSlots) {
        slot.id = kNone;
        if (slot.marker != nullptr) {
            slot.marker->fadeTo(0.0f, 0.0f, 0);
        }
    }
    for (Slot& slot : subSlots) {
        slot.id = kNone;
        if (slot.marker != nullptr) {
            slot.marker->fadeTo(0.0f, 0.0f, 0);
        }
    }
    refreshSlots();
    // The sub slots are settled before the main ones, so a main member is placed around their
    // final positions.
    for (const Slot& slot : subSlots) {
        (void)fixPositionSet(static_cast<std::int16_t>(slot.id));
    }
    for (const Slot& slot : mainSlots) {
        (void)fixPositionSet(static_cast<std::int16_t>(slot.id));
    }
    refreshSlots();
}

bool UIItem_Tactics::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    advancePulse(pulse, dt);
    const float g = pulseValue(pulse, 0.3f, 0.6f);
    if (highlight != nullptr) {
        highlight->addColorTo(g, g, g, g, 0.0f, 0);
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    for (Slot& slot : mainSlots) {
        if (slot.marker != nullptr) {
            (void)slot.marker->update(dt);
        }
    }
    for (Slot& slot : subSlots) {
        if (slot.marker != nullptr) {
            (void)slot.marker->update(dt);
        }
    }
    // Runs after the markers were updated, so a glide that ended in this call is noticed at once.
    // A finished icon loses its carried and animating marks, and its entry is freed for the next
    // swap.
    for (Slot*& moving : movingEntries) {
        if (moving == nullptr || moving->animating == 0) {
            continue;
        }
        UIItem* icon = moving->marker;
        const bool running = icon != nullptr && !isUIItemHidden(icon) && (icon->getFlags() & kNoSettle) == 0 &&
                             isAnimating(icon);
        if (!running) {
            moving->carried = 0;
            moving->animating = 0;
            moving = nullptr;
        }
    }
    return true;
}

void UIItem_Tactics::drawGrid(float x, float y, const float* colour) {
    // Lines every metre across the 4 x 3 m board.
    PTexture2D* white = UIServices::defaultTexture();
    // The lines take the panel's colour at 30 percent of its opacity, so they fade along with it.
    const float line[4] = {colour[0], colour[1], colour[2], colour[3] * 0.3f};
    for (int k = 0; k <= 4; ++k) {
        // The extra -1 centres the 2 pixel line on its coordinate: the last vertical one starts at
        // x + 437 and covers the edge at 438.
        drawTexelQuad(white, x + 38.0f + 100.0f * static_cast<float>(k) - 1.0f, y + 25.0f, 2.0f, 300.0f, 0.0f, 0.0f,
                    1.0f, 1.0f, line, nullptr);
    }
    for (int k = 0; k <= 3; ++k) {
        drawTexelQuad(white, x + 38.0f, y + 25.0f + 100.0f * static_cast<float>(k) - 1.0f, 400.0f, 2.0f, 0.0f, 0.0f,
                    1.0f, 1.0f, line, nullptr);
    }
}

// Draws reserves first, then main members over them, then icons still moving after a swap on top.
// Reserves have a darker tint. Faces of slots that are not carried follow their marker and the
// panel's opacity.
void UIItem_Tactics::drawFaces(const float* colour, const float* add) {
    const float alpha = colour[3];
    const auto face = [&](const Slot& slot, float x, float y, const float* tint) {
        CampMenu::renderChrFace(static_cast<std::int16_t>(slot.id), x - 17.0f, y - 29.0f, tint, add, 0, 0.8625f,
                                0.8625f, false, 0);
    };
    for (std::uint32_t n = 0; n < usedSubSlots(); ++n) {
        const Slot& slot = subSlots[n];
        if (slot.id == kNone || slot.marker == nullptr) {
            continue;
        }
        // A carried slot shows a half transparent face at the held position; the moving list below
        // adds the solid face at its marker.
        if (slot.carried != 0) {
            const float tint[4] = {0.35f, 0.35f, 0.35f, 0.5f};
            face(slot, heldX, heldY, tint);
        } else {
            const float tint[4] = {0.55f, 0.55f, 0.55f, alpha};
            const Vector2 at = markerPosition(slot);
            face(slot, at.getX(), at.getY(), tint);
        }
    }
    for (const Slot& slot : mainSlots) {
        if (slot.id == kNone || slot.marker == nullptr) {
            continue;
        }
        if (slot.carried != 0) {
            const float tint[4] = {0.55f, 0.55f, 0.55f, 0.5f};
            face(slot, heldX, heldY, tint);
        } else {
            const float tint[4] = {1.0f, 1.0f, 1.0f, alpha};
            const Vector2 at = markerPosition(slot);
            face(slot, at.getX(), at.getY(), tint);
        }
    }
    for (Slot* moving : movingEntries) {
        if (moving == nullptr || moving->carried == 0 || moving->marker == nullptr) {
            continue;
        }
        const UIItem::WorldState& state = moving->marker->getWorldState();
        const float tint[4] = {state.color[0], state.color[1], state.color[2], 1.0f};
        const Vector2 at = markerPosition(*moving);
        face(*moving, at.getX(), at.getY(), tint);
    }
}

// Painter's order: frame and board, grid, link lines, faces, and the drag cursor last, so the
// lines run beneath the faces they join.
void UIItem_Tactics::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    if (frame != nullptr) {
        frame->render();
        float frameColour[4];
        float frameAdd[4];
        getWorldColours(*frame, frameColour, frameAdd);
        const Vector2 at = frame->getWorldState().positionWithOffset();
        PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow5);
        drawNineSliceEx(sheet, at.getX() + 38.0f, at.getY() + 25.0f, 504.0f, 400.0f, 560.0f, 0.0f, 64.0f, 64.0f,
                        64.0f, 64.0f, 64.0f, 64.0f, frameColour, frameAdd);
        drawTexelQuad(sheet, at.getX() + 8.0f, at.getY() + 296.0f, 32.0f, 128.0f, 752.0f, 64.0f, 32.0f, 128.0f,
                    frameColour, frameAdd);
        drawTexelQuad(sheet, at.getX() + 542.0f, at.getY() + 24.0f, 32.0f, 128.0f, 784.0f, 64.0f, 32.0f, 128.0f,
                    frameColour, frameAdd);
    }
    const Vector2 origin = getWorldState().positionWithOffset();
    drawGrid(origin.getX(), origin.getY(), colour);
    renderLinkLines();
    drawFaces(colour, add);
    renderDragCursor();
}

// Draws a strip of the sheet between two points as a quad centred on their midpoint and turned to
// the line's angle. From (100, 100) to (100, 300) the quad is 200 long, centred at (100, 200). v
// picks the 24 texel high strip, and only the panel's opacity tints it.
void UIItem_Tactics::drawBand(float ax, float ay, float bx, float by, float thickness, float v) const {
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow5);
    if (sheet == nullptr) {
        return;
    }
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float tw = UIDraw::textureWidth(sheet);
    const float th = UIDraw::textureHeight(sheet);
    const float colour[4] = {1.0f, 1.0f, 1.0f, getWorldAlpha(true)};
    // The renderer turns a quad's x axis to (cos a, -sin a).
    (void)UIDraw::texture(sheet, (ax + bx) * 0.5f, (ay + by) * 0.5f, -length * 0.5f, -thickness * 0.5f,
                          length * 0.5f, thickness * 0.5f, 772.0f / tw, v / th, 810.0f / tw, (v + 24.0f) / th,
                          std::atan2(-dy, dx), colour, nullptr, 0);
}

namespace {

// An icon's centre on the screen.
UIItem::Vector2 iconCentre(const UIItem_Tactics::Slot& slot) {
    const UIItem::Vector2 at = markerPosition(slot);
    return UIItem::Vector2(at.getX() + 51.0f, at.getY() + 49.0f);
}

}  // namespace

void UIItem_Tactics::renderLinkLines() {
    const KX3App* app = getApp();
    const LinkDataMgr* links = app != nullptr ? app->getLinkDataMgr() : nullptr;
    if (links == nullptr) {
        return;
    }
    const CharacterList& party = app->getPartyList();
    // The loop is left with break and not return, so the blend mode is switched back in every
    // case.
    setPanelAdditiveBlend(true);
    std::uint16_t lastPartner = kNone;
    std::uint32_t drawn = 0;
    for (std::uint32_t n = 0; n < party.m_count && drawn < 2; ++n) {
        const std::uint16_t member = party.m_ids[n];
        const std::uint16_t partner = links->getPartnerId(member);
        // Skips the second end of the pair just drawn, so its line is not added twice. Remembering
        // one partner is enough, because the loop stops after two lines.
        if (member == lastPartner || partner == LinkDataMgr::kNoPartner) {
            continue;
        }
        const Slot* a = findSlot(member);
        const Slot* b = findSlot(partner);
        if (a == nullptr || b == nullptr || a->marker == nullptr || b->marker == nullptr) {
            break;
        }
        const Vector2 from = iconCentre(*a);
        const Vector2 to = iconCentre(*b);
        // The link's line colour chooses between the strips at v 0 and v 24.
        drawBand(from.getX(), from.getY(), to.getX(), to.getY(), 20.0f, links->getLineColour(member) != 0 ? 24.0f : 0.0f);
        lastPartner = partner;
        ++drawn;
    }
    setPanelAdditiveBlend(false);
}

// In state 2 a band runs from the chosen icon to the cursor, and a hint is drawn at the hand. In
// state 1 the hint appears only while the carried icon is within reach of a swap. Without a
// highlight item neither is drawn.
void UIItem_Tactics::renderDragCursor() {
    if (highlight == nullptr) {
        return;
    }
    if (m_state == 2 && m_lineFrom != -1) {
        const Slot* from = findSlot(static_cast<std::uint16_t>(m_lineFrom));
        if (from != nullptr && from->marker != nullptr) {
            const Vector2 start = iconCentre(*from);
            const Vector2 at = getWorldPosition(true, true);
            setPanelAdditiveBlend(true);
            drawBand(start.getX(), start.getY(), at.getX() + cursorX + 52.0f, at.getY() + cursorY + 29.0f, 12.0f,
                     0.0f);
            setPanelAdditiveBlend(false);
        }
    }
    // Negative means no hint; otherwise it is the left texel of the hint's image.
    float u = -1.0f;
    if (m_state == 2) {
        u = 1144.0f;
    } else if (m_state == 1 && m_selectId != -1) {
        const Slot* dragged = findSlot(static_cast<std::uint16_t>(m_selectId));
        if (dragged != nullptr && dragged->marker != nullptr) {
            const Vector2 at = markerPosition(*dragged);
            // Only a probe, so drawing never swaps anything.
            u = swapAt(at.getX(), at.getY(), true) ? 1072.0f : -1.0f;
        }
    }
    if (u < 0.0f) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*highlight, colour, add);
    const Vector2 hand = highlight->getWorldPosition(true, true);
    drawTexelQuad(textureA, hand.getX() + 50.0f - 36.0f, hand.getY() + 80.0f - 16.0f, 72.0f, 32.0f, u, 656.0f, 72.0f,
                  32.0f, colour, add);
}

// ---- Tactics abilities ----

UIItem_TacticsAbility* UIItem_TacticsAbility::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_TacticsAbility* panel = new UIItem_TacticsAbility;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->buildPanel(first, second, "UIItem_TacticsAbility", 32.0f);
    panel->setParent(parentItem);
    return panel;
}

// Stores the character and returns its highest link level, which falls back to 1 without a
// character or link data.
std::int32_t UIItem_TacticsAbility::setCharacter(std::int16_t id, bool) {
    const KX3App* app = getApp();
    const LinkDataMgr* links = app != nullptr ? app->getLinkDataMgr() : nullptr;
    m_linkMaxLv = static_cast<std::int16_t>(
        id == -1 || links == nullptr ? 1 : links->getHighestLinkLevel(static_cast<std::uint32_t>(id)));
    m_charid = id;
    return m_linkMaxLv;
}

// The link level with m_partner if one is set, else with the partner from the link data. It is 0
// when there is no character, no link data or no partner.
std::int32_t UIItem_TacticsAbility::partnerLevel() const {
    const KX3App* app = getApp();
    const LinkDataMgr* links = app != nullptr ? app->getLinkDataMgr() : nullptr;
    if (links == nullptr || m_charid == -1) {
        return 0;
    }
    // Going through 16 unsigned bits avoids sign extension: a stored -2 becomes 65534 and not
    // 4294967294.
    const auto id = static_cast<std::uint32_t>(static_cast<std::uint16_t>(m_charid));
    const std::uint16_t partner =
        m_partner != -1 ? static_cast<std::uint16_t>(m_partner) : links->getPartnerId(id);
    if (partner == LinkDataMgr::kNoPartner) {
        return 0;
    }
    return links->getLinkLevelOrOne(id, partner);
}

void UIItem_TacticsAbility::renderLinkBadge() {
    const UIItem* owner = getParent();
    if (owner == nullptr) {
        return;
    }
    // The badge is placed relative to the parent, so moving this panel within it does not shift
    // the badge; the colours are still this panel's.
    const Vector2 at = owner->getWorldPosition(true, true);
    const float px = at.getX();
    const float py = at.getY();
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    if (m_showPlate != 0) {
        drawTexelQuad(UIServices::systemTexture(UIServices::kImageWindow5), px + 1343.0f, py + 410.0f, 496.0f, 112.0f,
                      1216.0f, 824.0f, 496.0f, 112.0f, colour, add);
    }
    if (m_showLinkLevel != 0) {
        PTexture2D* menu = UIServices::systemTexture(UIServices::kImageLinkMenu);
        const float level = static_cast<float>(partnerLevel());
        drawTexelQuad(menu, px + 1370.0f, py + 435.0f, 224.0f, 48.0f, 800.0f, 0.0f, 224.0f, 48.0f, colour, add);
        drawTexelQuad(menu, px + 1404.0f, py + 443.0f, 104.0f, 32.0f, 504.0f, 728.0f, 104.0f, 32.0f, colour, add);
        // The digits lie side by side, 48 texels each: level 3 is read from 640 + 144 = 784.
        drawTexelQuad(menu, px + 1516.0f, py + 443.0f, 48.0f, 32.0f, 640.0f + 48.0f * level, 728.0f, 48.0f, 32.0f,
                      colour, add);
    }
}

void UIItem_TacticsAbility::renderAbilities() {
    if (m_charid == -1 || frame == nullptr) {
        return;
    }
    const Vector2 at = getWorldState().positionWithOffset();
    drawRows(at.getX(), at.getY(), partnerLevel(), 32.0f, 100.0f, true);
}

// The portrait lies beneath the frame, and the badge and the ability rows are drawn over it.
void UIItem_TacticsAbility::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0) {
        return;
    }
    const Vector2 at = getWorldState().positionWithOffset();
    drawPortrait(at.getX(), at.getY());
    if (frame != nullptr) {
        frame->render();
    }
    renderLinkBadge();
    renderAbilities();
}

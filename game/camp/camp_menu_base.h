// What the three camp-style menus (the camp menu, the shop and the riding
// menu) share over the field-menu base: the two widget lists they update
// and draw each frame, a looping animation clock, the two stage models,
// the party lists as they stood when the menu opened and the leader the
// player will control afterwards. The party globals below are what the
// menus and their panels may show while one of them is open.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_menu_base.h"
#include "game/camp/stick_dead_zone.h"

class UIItem;
class UIItem_3DChar;

class CampMenuBase : public FieldMenuBase {
public:
    // The animation clock wraps below this.
    static constexpr float kTimerWrap = 10.0f;

    CampMenuBase() = default;
    // The list copies and the spare array go; the widgets are the menu's.
    ~CampMenuBase() override;

    // Appended at the tail (a null widget is ignored); the widget's own link
    // is cleared. A widget is in one list at most.
    void addUIItem(UIItem* item);
    void addBackItem(UIItem* item);
    void updateUIItems(float dt);
    void updateBackItems(float dt);
    void renderUIItems();
    void renderBackItems();
    // A shown widget of the foreground list without the never-animating flag
    // whose eased values have not reached their targets.
    bool isAnimating() const;
    // Advances the clock by dt: 10 is taken off once when the sum reaches
    // it, the rest kept in [0, 10) (a large step wraps by its remainder);
    // marks it ticked and returns it.
    float updateTimer(float dt);
    // Clock and tick back to 0, both list copies emptied.
    void resetForOpen();
    // The menus' opening snapshot of the party: the list copies, the leader
    // and the party globals (the camp menus above the application fill it).
    void buildPartyLists();
    // While the alternative party is in use the Infinity links are put back;
    // otherwise a party or fixed list that differs from the copies marks the
    // party changed. The party globals are emptied either way.
    void checkPartyChanged();

    // Both lists forgotten (their widgets deleted by the menu).
    void clearItemLists() {
        m_uiItems = m_backItems = m_uiItemsTail = m_backItemsTail = nullptr;
        ++m_uiItemsVersion;
    }
    UIItem* getUIItems() const { return m_uiItems; }
    UIItem* getBackItems() const { return m_backItems; }
    float getTimer() const { return m_timer; }

    UIItem* m_uiItems = nullptr;
    UIItem* m_backItems = nullptr;
    Zizuz::PArray<std::uint32_t> m_spare;
    float m_timer = 0.0f;
    std::uint8_t m_timerTicked = 0;
    std::uint8_t m_active = 0;
    std::uint8_t m_leaderChanged = 0;
    std::uint8_t m_partyChanged = 0;
    UIItem_3DChar* m_3dChar[2] = {};
    Zizuz::PArray<std::uint16_t> m_partyCopy;
    Zizuz::PArray<std::uint16_t> m_fixedCopy;
    std::int16_t m_leader = -1;
    std::int16_t m_leaderAtOpen = -1;

private:
    UIItem* m_uiItemsTail = nullptr;
    UIItem* m_backItemsTail = nullptr;
    // The foreground list found idle: the widgets' ease-start epoch then
    // (0: not found idle) and the list's version, advanced by every change
    // of its members.
    mutable std::uint64_t m_idleEpoch = 0;
    mutable std::uint32_t m_idleVersion = 0;
    std::uint32_t m_uiItemsVersion = 0;
};

// The party as the open camp-style menu shows it: every member it may show in
// menu order, the fixed members and how many leading ones are front members.
namespace CampParty {
Zizuz::PArray<std::uint16_t>& members();
Zizuz::PArray<std::uint16_t>& fixedMembers();
std::int32_t& frontCount();
// Emptied when the menu closes.
void reset();
}  // namespace CampParty
bool isCampMember(std::uint16_t id);
const Zizuz::PArray<std::uint16_t>& getCampMemberList();
// On the camp member list: a fixed member; one of the first members (the
// front count, at most 4) that is not fixed; neither of the two.
bool isCampFixedMember(std::uint16_t id);
bool isCampFrontMember(std::uint16_t id);
bool isCampReserveMember(std::uint16_t id);

// The camp's battle formation board: every member of the current link team
// has a stand position on a board 4 metres wide and 3 deep; the board shows
// a face marker per party member (four main members and up to four sub
// members), a free cursor, and lets the player pick a member up, move it
// and put it down, markers kept 0.98 m apart. Beside it the tactics
// abilities, listed as the link abilities are.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"
#include "game/ui/ui_link_status.h"

class UIItem_Frame;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_Tactics : public UIItem {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::uint32_t kMainSlots = 4;
    static constexpr std::uint32_t kSubSlots = 4;
    static constexpr std::uint32_t kMoving = 3;
    // The free cursor's reach in metres (x: the float just above 2.8).
    static constexpr float kCursorMaxX = 2.8000002f;
    static constexpr float kCursorMaxY = 3.9f;
    // The board on the screen with the panel at its place (632, 285).
    static constexpr float kBoardLeft = 670.0f;
    static constexpr float kBoardRight = 1070.0f;
    static constexpr float kBoardTop = 310.0f;
    static constexpr float kBoardBottom = 610.0f;
    static constexpr float kMinimumGap = 0.98f;
    static constexpr float kSwapTime = 0.075f;
    // Stand places of a member that has none yet.
    static constexpr float kDefaultX = 0.0f;
    static constexpr float kDefaultY = 1.5f;

    struct Slot {
        UIItem* marker = nullptr;
        std::uint16_t id = kNone;
        std::uint8_t carried = 0;
        std::uint8_t animating = 0;
    };

    ~UIItem_Tactics() override;
    static UIItem_Tactics* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                  Zizuz::PRendering::PTexture2D* textureB);

    // A member's marker in the panel's own units.
    static float boardX(float fx) { return (fx + 2.0f) * 100.0f + 38.0f; }
    static float boardY(float fy) { return fy * 100.0f + 25.0f; }
    // The member's stand position in metres (the default when it has none).
    static void standPosition(std::uint16_t id, float* fx, float* fy);
    static void setStandPosition(std::uint16_t id, float fx, float fy);

    Vector2 getCursorPosition() const override;
    // The hand's offset from the panel, kept by the owner.
    void setCursorOffset(float x, float y) {
        cursorX = x;
        cursorY = y;
    }
    Slot* findSlot(std::uint16_t id);
    void moveCursorDir(std::int32_t direction);
    void moveCursorAnalog(float ax, float ay);
    void moveCursor(float dx, float dy);
    Vector2 snapCursorTo(std::uint16_t id);
    // The cursor when x and y are both -1.
    Slot* slotAt(float x, float y);
    // The shown member whose stored place lies nearest the cursor (tested
    // as slotAt tests it); null with none on the board.
    Slot* nearestSlot();
    std::uint16_t nextInDirection(float x, float y, std::uint16_t currentId, std::int32_t direction);
    std::uint16_t cycleSlot(std::uint16_t id, bool forward);
    bool isTooClose(float x, float y, bool retry);
    // True when it failed.
    bool pushAway(float px, float py, float qx, float qy);
    bool tryDropOn(float x, float y, bool force);
    bool swapWithSelected(std::uint16_t id);

    // ---- Dragging a member's icon with the hand ----
    // The icons of the other members at (x, y): reserve icons first (as
    // many as KX3App::getReserveCount), the first within 50 pixels is
    // swapped with the dragged member (a failed swap tries the next), or
    // with probe only found. True when one was found (probe) or swapped.
    bool swapAt(float x, float y, bool probe);
    // Whether another icon keeps the point: within 50 pixels always, within
    // 98 unless adjust; with adjust the point is pushed to 100 pixels from
    // that icon (clamped to the board), and a free pushed point is kept in
    // pushedX, pushedY.
    bool isBlocked(float x, float y, bool adjust);
    // Ends a move of the dragged member: a swap with a member under its
    // icon, else its place where it was dropped (or pushed to); true when
    // refused.
    bool dropIcon();
    // The dragged member and the member trade places; false without both.
    bool swapIcons(std::uint16_t member);
    // Up to two link lines between partners' icons, additively.
    void renderLinkLines();
    // The drag line from the member the line starts at to the hand, and the
    // hand (held, or open over a member it would swap with).
    void renderDragCursor();
    // Reserve icons that take part in the drag's hit tests.
    std::uint32_t reserveIconCount() const;
    // True when it failed; always clears m_selectId.
    bool fixPositionSet(std::int16_t id);
    void separatePositions(const std::uint16_t* ids, std::uint32_t count, std::uint16_t excludedId);
    // Fills the slots from the party (placeFormationMembers).
    void refreshSlots();
    void resetFormation();
    // The party members the board shows, in slot order.
    std::uint32_t usedSubSlots() const;

    bool update(float dt) override;
    void render() override;

    UIItem_Frame* frame = nullptr;
    Slot* movingEntries[kMoving] = {};
    Slot mainSlots[kMainSlots];
    Slot subSlots[kSubSlots];
    float pulse = 0.0f;
    UIItem* highlight = nullptr;
    float heldX = 0.0f;
    float heldY = 0.0f;
    Zizuz::PRendering::PTexture2D* textureA = nullptr;
    Zizuz::PRendering::PTexture2D* textureB = nullptr;
    float cursorX = 200.0f;
    float cursorY = 150.0f;
    std::int16_t m_selectId = -1;
    float pushedX = 0.0f;
    float pushedY = 0.0f;
    // The pick-up and drop-target state of a moved marker: 0 idle, 1 a
    // marker picked up, 2 a drop target chosen.
    Slot* pickedEntry = nullptr;
    UIItem* heldItem = nullptr;
    std::int32_t grabOrigin[2] = {};
    std::uint32_t pickState = 0;
    std::uint16_t pickedChr = kNone;
    std::uint16_t targetChr = kNone;
    // The hand: 1 over the board, 2 holding a member; other values draw no
    // hand. The member whose icon the drag line starts at (-1: none).
    std::int32_t m_state = 0;
    std::int16_t m_lineFrom = -1;

private:
    // The other members' icons in walking order: the first `reserves` sub
    // slots, then the main slots; empty slots and the picked-up member left
    // out. Their count.
    std::uint32_t otherIcons(Slot** out, std::uint32_t reserves);
    // Pushes (px, py) to 100 from (qx, qy), clamped to the board; true when
    // an icon of the list still lies within 98 of it, else the point.
    bool pushFrom(float px, float py, float qx, float qy, Slot* const* icons, std::uint32_t count, float* outX,
                  float* outY) const;
    // A line of the thickness from a to b, centred on it, from the link line
    // texels of "I_WINDOW5" at row v.
    void drawBand(float ax, float ay, float bx, float by, float thickness, float v) const;
    // A free place for the member in the row band; false when the search
    // found none. Obstacles are the other listed ids' places.
    bool searchFreePlace(std::uint16_t id, const std::uint16_t* others, std::uint32_t otherCount, float* outX,
                         float* outY, float* lastY) const;
    void drawFaces(const float* colour, const float* add);
    void drawGrid(float x, float y, const float* colour);
};

// The party's markers from the stored stand places: the first four present
// members in front at full brightness, then as many reserves as the rank
// level allows, dimmed to 0.55; the others get no place.
void placeFormationMembers(UIItem_Tactics* panel);
// chr kNone clears the pick; with dropTarget the marker under the cursor
// becomes the target, else the one under it is picked up.
void setFormationPick(UIItem_Tactics* panel, std::uint16_t chr, bool dropTarget);

class UIItem_TacticsAbility : public UIItem_LinkAbility {
public:
    static UIItem_TacticsAbility* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                         Zizuz::PRendering::PTexture2D* textureB);
    // The character (-1: none, one level); its highest link level with
    // anyone, which is returned. The force flag changes nothing.
    std::int32_t setCharacter(std::int16_t id, bool force = false);
    // The link level with the partner (m_partner, or the current link
    // partner for -1); 0 without a partner.
    std::int32_t partnerLevel() const;
    void renderLinkBadge();
    void renderAbilities();
    void render() override;

    std::uint8_t m_showPlate = 0;
    std::uint8_t m_showLinkLevel = 0;
    std::int16_t m_partner = -1;
};

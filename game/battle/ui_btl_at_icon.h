// One icon of the AT bar and the strip that holds them. An icon stands for
// a character's next turn (its main icon) or a second place (its second
// icon): a frame, a face and a marker sprite built from layout rows, and
// the model values the bar orders by. The strip keeps the icons in the only
// order the bar knows: sorting rewrites it and the display follows it.
#pragma once

#include <cstdint>

#include "game/battle/at_actor_slots.h"
#include "game/battle/at_part_quads.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class UIItem_Sprite;
class UIScript;
struct BattleUIData;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIBtlAtIcon : public UIItem {
public:
    // iconFlags bits.
    static constexpr std::uint32_t kSecond = 0x1;
    static constexpr std::uint32_t kLocked = 0x2;
    static constexpr std::uint32_t kGrouped = 0x8;
    static constexpr std::uint32_t kSBreakMark = 0x20;
    // Delays are stored up to this.
    static constexpr std::int32_t kMaxDelay = 999;

    UIBtlAtIcon() = default;
    ~UIBtlAtIcon() override;

    // A hidden, transparent icon with its sprites from the rows (a null row
    // makes no sprite) under this icon.
    static UIBtlAtIcon* create(UIScript* ui, const BattleUIData* frameRow, const BattleUIData* faceRow,
                               const BattleUIData* markerRow);

    bool isActive() const { return delay >= 0 || extraDelay >= 0; }
    bool isSecond() const { return (iconFlags & kSecond) != 0; }
    bool isLocked() const { return (iconFlags & kLocked) != 0; }
    // max(delay, 0) + max(extraDelay, 0), at most 999.
    std::int32_t orderKey() const;
    // Unless locked: the value, capped at 999 (negative values as they are).
    // The AT value, beside the widget's own start delay (UIItem::setDelay), which
    // an icon never takes: on an icon the name means this.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    void setDelay(std::int32_t value);
#pragma GCC diagnostic pop
    void setExtraDelay(std::int32_t value);
    // delay = the order key, extraDelay = -1 (also on a locked icon).
    void mergeDelays();
    // The hit animation: additive red back to none over 0.5 seconds and a
    // nudge left along the bar's slant until the next placement.
    void flashHit();
    // The face sprite shows the texture (null: its row's own image).
    void showFace(Zizuz::PRendering::PTexture2D* texture);
    Zizuz::PRendering::PTexture2D* getFaceImage() const { return m_faceImage; }

    // The base update, then the icon's world state kept for its parts (the
    // frame and face take the icon's world alpha); true also while hidden.
    bool update(float dt) override;
    // The update's halves: the icon's own eased values and its marker's
    // fade, then the world state its parts are drawn from.
    void stepOwn(float dt);
    void updateParts(float dt);
    // Nothing for a character off the field; else the frame, then the face.
    void render() override;
    // The marker, which the bar draws over every icon.
    void renderMarker();
    // The face's colour factor (the target highlight).
    void tintFace(float r, float g, float b, float a);
    // The marker's fade (alpha, seconds).
    void fadeMarker(float alpha, float duration);
    // Takes the parts' own values again after one of them was changed.
    void recaptureParts();
    // The world position with offset the icon's parts were last drawn from
    // (its own world state's before its first update).
    Zizuz::Math::Vector2 keptPosition() const {
        return m_worldKept ? m_world.positionWithOffset() : getWorldState().positionWithOffset();
    }

    UIItem_Sprite* frameSprite = nullptr;
    UIItem_Sprite* faceSprite = nullptr;
    UIItem_Sprite* markerSprite = nullptr;
    BattleCharWork* actor = nullptr;
    std::int32_t savedDelay = -1;
    std::int32_t savedRank = -1;
    std::int32_t serial = -1;
    std::int32_t delay = -1;
    std::int32_t extraDelay = -1;
    std::int32_t bonusKind = 0;
    std::uint32_t iconFlags = 0;
    // The rows the sprites came from, for their images and cells.
    const BattleUIData* frameRow = nullptr;
    const BattleUIData* faceRow = nullptr;
    const BattleUIData* markerRow = nullptr;
    UIScript* ui = nullptr;
    // The nudge of flashHit (the frame row's width).
    float hitNudgeWidth = 0.0f;
    // The marker cell last shown (-1: none yet).
    std::int32_t markerCell = -1;

private:
    Zizuz::PRendering::PTexture2D* m_faceImage = nullptr;
    // The icon's world state and colour channels of the frame its parts are
    // drawn from (none before its first update while shown).
    WorldState m_world{};
    Zizuz::Math::Vector4 m_plain = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    bool m_worldKept = false;
    // The frame's, face's and marker's own values, and the marker's alpha.
    AtPartQuads::Part m_parts[3];
    float m_markerAlpha = 0.0f;
    // Whether the marker's fade may still run.
    bool m_markerEasing = false;
    float m_faceTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// The icons of the strip in order, with a fixed capacity.
struct AtIconList {
    static constexpr std::uint32_t kCapacity = 256;
    UIBtlAtIcon* icons[kCapacity] = {};
    std::uint32_t count = 0;

    bool push(UIBtlAtIcon* icon) {
        if (count == kCapacity) {
            return false;
        }
        icons[count++] = icon;
        return true;
    }
    bool contains(const UIBtlAtIcon* icon) const;
    std::int32_t indexOf(const UIBtlAtIcon* icon) const;
    void clear() { count = 0; }
    UIBtlAtIcon* operator[](std::uint32_t n) const { return icons[n]; }
    UIBtlAtIcon* const* begin() const { return icons; }
    UIBtlAtIcon* const* end() const { return icons + count; }
};

class BattleAtManager;

class UIItem_AtIcons : public UIItem {
public:
    explicit UIItem_AtIcons(BattleAtManager* bar) : m_bar(bar) {}
    ~UIItem_AtIcons() override;

    // Appended at the end (the strip owns it, it follows the strip's place
    // and alpha); false when the strip is full.
    bool append(UIBtlAtIcon* icon);
    // The first icon of the character with the second bit as asked; for a
    // giant-robot partner's second icon also the next partner's.
    UIBtlAtIcon* findIcon(const BattleCharWork* character, bool second) const;
    // Deletes every icon of the character, the others keeping their order.
    void removeIconsOf(const BattleCharWork* character);
    void removeAll();

    // The active icons in order by key (keepTop keeps a first icon whose
    // character carries the kind-16 condition in front), then the inactive
    // ones in strip order.
    void sortIcons(bool keepTop);
    // How many icons the last sort found active: the strip's first ones,
    // until the strip changes.
    std::uint32_t sortedActiveCount() const { return m_active.count; }
    // Whether an active icon of that sort was a second icon: without one,
    // each character stands once among the active icons.
    bool sortedActiveSecond() const { return m_activeSecond; }
    // Hand-over of places from main to second icons, and the extra delays
    // spent (run before each new order).
    void settleIcons();
    void sortBySerial();

    // Every icon hidden (the strip keeps its own bit).
    void hide() override;
    // Every icon with a delay of 0 or more shown.
    void show() override;
    // Every icon updated; true without the base update.
    bool update(float dt) override;
    // Last to first, so that the first of the order lies on top.
    void render() override;

    AtIconList strip;

private:
    bool countsAsActive(const UIBtlAtIcon* icon) const;
    static void dropExtraDelay(UIBtlAtIcon* icon);
    void sortByExchange(bool keepTop);
    bool sortByTotalOrder(bool keepTop);
    // settleIcons' lists of each character's second icons by strip place;
    // false when a list is full (the strip is then scanned instead).
    bool addSecondAt(const BattleCharWork* character, std::uint32_t at);
    void removeSecondAt(const BattleCharWork* character, std::uint32_t at);
    // The strip place of the character's first second icon, -1 when none.
    std::int32_t firstSecondOf(const BattleCharWork* owner);

    BattleAtManager* m_bar;
    // The sort's scratch lists, kept to spare allocations.
    AtIconList m_active;
    AtIconList m_inactive;
    std::int32_t m_remembered[AtIconList::kCapacity] = {};
    std::int32_t m_mainIndex[AtIconList::kCapacity] = {};
    std::int32_t m_key[AtIconList::kCapacity] = {};
    std::int32_t m_tie[AtIconList::kCapacity] = {};
    // The characters of a pass over the strip, with the place of each one's
    // first main icon (-1: none) and its second icons' places.
    AtActorSlots m_slots;
    std::int32_t m_mainAt[AtActorSlots::kCapacity] = {};
    static constexpr std::uint32_t kSecondsPerCharacter = 4;
    std::uint8_t m_secondCount[AtActorSlots::kCapacity] = {};
    std::uint8_t m_secondAt[AtActorSlots::kCapacity][kSecondsPerCharacter] = {};
    bool m_secondsScanned = false;
    bool m_activeSecond = false;
};

// A party member's vital state: the level ring (a disc, a ring filling with
// the experience towards the next level and the level in its middle), and
// the character status panel in its four layouts (compact card, tall sheet,
// wide and table target-list cards) with face, bars, numbers and badge.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/ui/ui_item.h"

class UIItem_CircleGauge;
class UIItem_Frame;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_WaveSprite;

class UIItem_CharCircleGuage : public UIItem {
public:
    UIItem_CharCircleGuage() = default;
    ~UIItem_CharCircleGuage() override;

    // 0 small (74 across), 1 large (96 across).
    void init(std::int32_t size);
    // The ring's maximum, and its value eased there (duration 0 jumps).
    void setValue(float ringValue, float maximum, float duration, std::int32_t curve);
    // The character's level in the middle and the ring filled with the
    // experience towards the next level (full at the level cap, empty when
    // the next level needs no more).
    void showLevel(std::uint32_t id, const KX3App::CharacterStatus& status);
    // The drawn height of the level number.
    float numberHeight() const;
    bool update(float dt) override;
    void render() override;

    UIItem_Sprite2* background = nullptr;
    UIItem_CircleGauge* ring = nullptr;
    std::int32_t value = 0;
    std::int32_t sizeKind = 0;
    float numberColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    LerpedValue<float> numberScale;
};

class UIItem_CharStatus : public UIItem {
public:
    enum Layout : std::int16_t { kCompact = 0, kTall = 1, kWide = 2, kTable = 3 };
    static constexpr std::uint32_t kNumberCount = 34;
    static constexpr std::uint32_t kMarkerCount = 10;
    // Option bits.
    static constexpr std::uint16_t kNoBars = 0x1;
    static constexpr std::uint16_t kNoFace = 0x2;
    static constexpr std::uint16_t kLeaderMark = 0x8;
    static constexpr std::uint16_t kBadge = 0x10;
    static constexpr std::uint16_t kFaceOffset = 0x20;
    static constexpr std::uint16_t kFlag16Mark = 0x80;
    // Compare states (badgeKind): the candidate can be equipped, is the item
    // in place, cannot be equipped, there is none.
    static constexpr std::int16_t kCanEquip = 0;
    static constexpr std::int16_t kSameItem = 1;
    static constexpr std::int16_t kCannotEquip = 2;
    static constexpr std::int16_t kNoCandidate = 3;
    // An item given as none, and the slot that the candidate's category picks.
    static constexpr std::int32_t kNotGiven = -2;
    static constexpr std::int32_t kEmptyItem = 9999;
    static constexpr std::int32_t kSlotFromItem = 10;

    UIItem_CharStatus() = default;
    ~UIItem_CharStatus() override;

    static UIItem_CharStatus* create(UIItem* parent, std::int16_t layout);

    // The plate width behind a number of the value (at least 48).
    static float plateWidth(std::int32_t value);

    // Every frame: the ring, the colours of HP, EP and CP, the children,
    // then every number's text from the live status record.
    bool update(float dt) override;
    void render() override;

    // The numbers' texts: placeholders on a sheet without a character, the
    // layout's values, the sheet's equipment differences (subKind 1 or 3)
    // and the table card's comparison arrows.
    void refreshTexts();
    // HP, EP, their maxima and CP by thresholds (x <= max x 20 / 100 is low).
    void refreshNumberColours();
    // The item in place, the candidate and the slot (kSlotFromItem: chosen
    // from the candidate); works out badgeKind and, with kBadge, dims the
    // card whose candidate cannot be equipped.
    void setCompareItems(std::int32_t current, std::int32_t candidate, std::uint16_t slot);
    // The sheet's comparison kind; its difference numbers vanish at once
    // (other layouts ignore it).
    void setCompareKind(std::int16_t kind);
    void drawFace();
    // Name, bars and marks.
    void drawGauges();

    std::int16_t layoutKind = 0;
    std::int16_t subKind = 0;
    std::uint16_t optionBits = 0;
    std::int16_t charId = -1;
    UIItem_Frame* frame = nullptr;
    UIItem_Sprite* spriteA = nullptr;
    UIItem_Sprite* spriteB = nullptr;
    UIItem_Sprite* spriteC = nullptr;
    UIItem_CharCircleGuage* levelRing = nullptr;
    UIItem_Num* numbers[kNumberCount] = {};
    UIItem_WaveSprite* markers[kMarkerCount] = {};
    std::int32_t currentItem = kNotGiven;
    std::int32_t candidateItem = kNotGiven;
    std::int32_t compareSlot = 0;
    std::int16_t badgeKind = 2;

private:
    void buildLayout();
    void buildCompact();
    void buildTall();
    void buildWide();
    void buildTable();
    void refreshRing();
    void writePlaceholders();
    void writeSheetDifferences(const KX3App::CharacterStatus& status);
    void compareTableRow(KX3App::CharacterStatus& status);
    void drawBackground();
};

// Every card of a target list compares the candidate with what its
// character wears in the slot (kSlotFromItem: the candidate's own slot).
class UIItem_TgtListBase;
void setTargetListCompareItem(UIItem_TgtListBase* list, std::int32_t candidate, std::uint16_t slot);

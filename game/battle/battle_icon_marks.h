// The condition icons a fighter shows over its mini status meter and in its
// status window: up to 16 entries, each naming one of its condition slots
// that has an icon, drawn side by side with their remaining turns, and the
// marking icon over a marked fighter. The condition writes add and remove
// entries; the interface's render passes draw them.
#pragma once

#include <cstdint>

class BattleCharWork;
class BattleTable;
struct BattleUIData;
struct ConditionSlot;

// One listed condition: offsets in icon steps (horizontal, x 50) and
// pixels (vertical), its alpha, and its slot (null: a free entry).
struct BattleIconMarkEntry {
    // The ticker's phase (its timer) and the entry's weight.
    float phase = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::uint32_t words[2] = {};
    float alpha = 0.0f;
    std::uint32_t spare = 0;
    ConditionSlot* slot = nullptr;
};

struct BattleIconMarks {
    // The battle-table rows of the marking icon's sheet picture and of the
    // icons' turn numbers.
    static constexpr std::int32_t kSettingsRow = 10004;
    static constexpr std::int32_t kLayoutRow = 10331;
    static constexpr std::uint32_t kCapacity = 16;
    // The place of entry n is n x this (0 also means "none added").
    static constexpr std::uint32_t kEntryStride = 32;
    // Icons stand this far apart at scale 1.
    static constexpr float kIconStep = 50.0f;

    std::uint64_t header = 0;
    BattleCharWork* owner = nullptr;
    BattleIconMarkEntry entries[kCapacity];
    // The marks over the mini status meter show only while set (state 3 and
    // the interface's show byte aside).
    bool visible = true;
    const BattleUIData* settings = nullptr;
    // Counts a second down while four or more entries take turns.
    float tickerTimer = 1.0f;

    // The settings row from the table (none when either is missing).
    void lookUp(const BattleTable* table);
    // The slot listed for the owner: the place of the entry that holds it
    // already, else of the first free entry it takes. A condition without
    // an icon gives 0 and is not listed; with no entry free nothing is
    // listed and the icon id comes back.
    std::uint32_t addIconMark(BattleCharWork* markOwner, ConditionSlot* slot);
    // The entry of the slot taken out; the later ones move up in order.
    void removeIconMark(const ConditionSlot* slot);
    // The listed entries (those with a slot).
    std::uint32_t count() const;
    // The ticker's frame, while the owner stands in the on-field party,
    // the marks are shown, every ticker runs or commands are chosen: with
    // four entries or more they rotate by one each second, the first
    // fading out and the fourth in; three at most show at rest.
    void updateConditionTicker(float dt);
    // The marks over the owner's mini status meter, when the battle shows
    // them now (scale 0.5, with turns).
    void drawMarksOverMeter() const;
    // The drawable icons side by side from (x, y), 50 x scale apart, with
    // the remaining turns of counted conditions when asked.
    void drawIcons(float x, float y, float scale, bool withTurns) const;
    // The marking icon over a marked owner, in its side's colour.
    void drawMarkingIcon() const;
};

// While set (a link scene runs) no fighter's marks over its meter are drawn.
extern std::uint8_t linkSceneFlag;
// While set (the victory sets it) no fighter's condition icons are drawn.
extern std::uint8_t hideConditionTickers;
// While set every fighter's ticker runs.
extern std::uint8_t showAllConditionTickers;

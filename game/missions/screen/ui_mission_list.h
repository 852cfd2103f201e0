// One list of the mission screen, one per tab: active limited missions,
// active master missions, finished limited and finished master missions. A
// container of rows (four shown at a time) with fourteen widgets each, a
// scroll bar, a text for an empty list, the cursor and paging, the scroll
// indicator, and the entries' completed states and row rewards the screen
// collects.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/ui/ui_item.h"

class UIItem_Text;
class UIItem_VScrollbar;

// Frees each of the count inner arrays' storage (a borrowed buffer stays its
// owner's), then the block holding them; the pointer is cleared.
template <class T>
void freeArrayOfArrays(Zizuz::PArray<T>*& arrays, std::uint32_t count) {
    if (arrays == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)arrays[n].reset();
    }
    delete[] arrays;
    arrays = nullptr;
}

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_MissionList : public UIItem {
public:
    static constexpr std::int16_t kPageRows = 4;
    // The face list of a limited mission without characters.
    static constexpr std::int16_t kNoFace = static_cast<std::int16_t>(0xFFF8);
    // The row widgets in their making order.
    enum RowWidget : std::uint32_t {
        kPlate,
        kSeparator,
        kTitle,
        kSecondLine,
        kThirdLine,
        kLabel,
        kCountText,
        kGaugeFrame,
        kGauge,
        kBadge,
        kStamp,
        kNote,
        kCornerMark,
        kNewMark,
        kRowWidgets
    };
    // Tabs: 0 active limited, 1 active master, 2 finished limited, 3
    // finished master.
    static bool isLimitedTab(std::int16_t tab) { return tab == 0 || tab == 2; }

    UIItem_MissionList() = default;
    ~UIItem_MissionList() override;
    UIItem_MissionList(const UIItem_MissionList&) = delete;
    UIItem_MissionList& operator=(const UIItem_MissionList&) = delete;

    // The tab's entries asked of the mission manager, the rows made again.
    void rebuild();
    void clearRows();
    void addRow(std::int32_t index);
    // Every widget, row and list gone.
    void releaseAll();

    // Nothing while the list is empty or scrolling.
    void cursorDown();
    void cursorUp();
    void pageUp();
    void pageDown();
    // The page: min(count, 4).
    std::int16_t pageSize() const { return count < kPageRows ? count : kPageRows; }
    // The entry under the cursor, 0xFFFF for an empty list.
    std::uint16_t currentId() const;

    void drawScrollIndicator();
    // Each completed entry as id + (tab << 16) + (index << 32).
    void collectCompleted(Zizuz::PArray<std::uint64_t>& out) const;
    // The row's reward values appended to out; the row.
    std::int32_t appendRowRewards(std::int32_t row, Zizuz::PArray<std::uint32_t>& out) const;
    // The screen's filling of a row's rewards.
    void setRowRewards(std::int32_t row, const std::uint32_t* values, std::uint32_t n);
    // A reward as the row lists keep it: the item in the low half, the
    // count in the high.
    static std::uint32_t packReward(std::int16_t item, std::uint16_t count) {
        return static_cast<std::uint16_t>(item) | (std::uint32_t{count} << 16);
    }
    // Every row's texts, gauge, marks, rewards and faces from the missions.
    void fillRows();
    // Top, then cursor, back until the entry exists; an empty list leaves
    // the cursor at -1.
    void clampCursor();
    // The characters whose faces a row of a limited list shows.
    const Zizuz::PArray<std::int16_t>* rowFaces(std::int32_t row) const {
        return row >= 0 && static_cast<std::uint32_t>(row) < m_faceListCount ? &m_faceLists[row] : nullptr;
    }
    // The progress numbers a row shows.
    std::uint16_t rowCurrent(std::int32_t row) const {
        return row >= 0 && static_cast<std::uint32_t>(row) < currentValues.count() ? currentValues[row] : 0;
    }
    std::uint16_t rowTotal(std::int32_t row) const {
        return row >= 0 && static_cast<std::uint32_t>(row) < totalValues.count() ? totalValues[row] : 0;
    }

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* texture = nullptr;
    UIItem* container = nullptr;
    UIItem_VScrollbar* scrollBar = nullptr;
    UIItem_Text* emptyText = nullptr;
    Zizuz::PArray<UIItem*> rows;
    Zizuz::PArray<UIItem*> rowWidgets[kRowWidgets];
    Zizuz::PArray<std::uint16_t> ids;
    std::int16_t tab = 0;
    std::int16_t count = 0;
    std::int16_t capacity = 0;
    std::int16_t top = 0;
    std::int16_t cursor = 0;
    std::int16_t prevTop = 0;
    std::uint8_t scrolling = 0;
    float scrollTime = 0.0f;
    float arrowTime = 0.0f;
    // Set each frame by the screen: the cursor wave's value / 12.
    float highlight = 0.0f;
    float pulseTime = 0.0f;
    Zizuz::PArray<std::uint16_t> currentValues;
    Zizuz::PArray<std::uint16_t> totalValues;

    // The texts this widget missed, each reported once.
    MissionScreenText::MissedText m_missedText;

private:
    // The cursor operations' common start: the new mark of the entry under
    // the cursor cleared, the sound, the top remembered; false when the
    // list takes no cursor now.
    bool beginCursorMove();
    void endCursorMove();
    void freeRowLists();
    // One block of arrays each: a row's rewards and its faces.
    bool growRowLists(std::uint32_t rows);
    void fillMasterRow(std::uint32_t row, std::uint16_t id);
    void fillLimitedRow(std::uint32_t row, std::uint16_t slot);
    // What both kinds of row show alike: the progress numbers and gauge, the
    // title line around the mission's name, and the completed, receivable
    // and new marks (the receivable one on badgeTab, the new one on every
    // tab but plainTab).
    void showRowCommon(std::uint32_t row, std::uint16_t current, std::uint16_t target, const char* name,
                       std::uint8_t state, bool isNew, std::int16_t badgeTab, std::int16_t plainTab);
    Zizuz::PArray<std::uint32_t>* m_rowRewards = nullptr;
    std::uint32_t m_rowRewardCount = 0;
    Zizuz::PArray<std::int16_t>* m_faceLists = nullptr;
    std::uint32_t m_faceListCount = 0;
};

// The slot screen of the save menu: 40 cells of five columns and eight rows
// over the slots the save-data manager's job lists, each with the slot's
// thumbnail (or the empty-slot picture), the cursor's slot described beside
// them, and the cursor moved, confirmed and cancelled by the player. The
// thumbnails are textures of the list's own cluster, read from the save
// folder's "thumb%03d.bmp" files while the list is open.
#pragma once

#include <cstdint>

#include "engine/core/cluster.h"
#include "framework/core/lerped_value.h"

class FSaveDataManager;
class KX3App;
class UIScript;

namespace Zizuz::PRendering {
class PTexture2D;
}

class SaveSlotList {
public:
    static constexpr std::int32_t kColumns = 5;
    static constexpr std::int32_t kRowsShown = 8;
    static constexpr std::int32_t kCells = kColumns * kRowsShown;
    static constexpr std::int32_t kThumbnailSlots = 320;
    // The script's items.
    static constexpr std::int32_t kHeaderItem = 0;
    static constexpr std::int32_t kCounterItem = 1;
    static constexpr std::int32_t kKnobItem = 2;
    static constexpr std::int32_t kTrackItem = 3;
    static constexpr std::int32_t kFirstCellItem = 4;
    static constexpr std::int32_t kTitleItem = kFirstCellItem + kCells;
    static constexpr std::int32_t kPlaceItem = kTitleItem + 1;
    static constexpr std::int32_t kDateItem = kTitleItem + 2;
    static constexpr std::int32_t kDetailItem = kTitleItem + 3;
    static constexpr std::int32_t kItemCount = kTitleItem + 4;

    SaveSlotList() = default;
    ~SaveSlotList();
    SaveSlotList(const SaveSlotList&) = delete;
    SaveSlotList& operator=(const SaveSlotList&) = delete;

    // Builds the "save" script, its cells and texts and the empty-slot
    // texture from the picture (a 24-bit BMP; none leaves the cells plain);
    // false when the script cannot be made.
    bool init(FSaveDataManager* manager, KX3App* app, const std::uint8_t* emptyPicture, std::uint32_t emptySize);
    void release();

    // Puts the cursor on the newest save of slots 0-249 of the job's list,
    // loads the thumbnails and fades the list in.
    void open();
    // Fades every item out.
    void fadeOut(float time);
    // Reads every slot's thumbnail again (the old ones released); a picture
    // that does not decode ends the loading.
    void loadThumbnails();
    void releaseThumbnails();
    // One update of the player's input while the manager's job waits for a
    // choice (the choice and a cancel go to the manager as its command);
    // the display is refreshed after it.
    void update(float dt);
    // The display of the cursor, cells and the cursor's slot.
    void refresh(float dt);
    void updateScript(float dt);
    void render();
    // A job finished: the thumbnails are read again at the next update.
    void requestThumbnailRefresh() { m_refreshThumbnails = true; }
    bool isWaitingForOverwriteAnswer() const { return m_waitingForAnswer; }

    std::int32_t getColumn() const { return m_column; }
    std::int32_t getCursorRow() const { return m_cursorRow; }
    std::int32_t getScrollRow() const { return m_scrollRow; }
    std::int32_t getListIndex() const { return m_column + kColumns * (m_cursorRow + m_scrollRow); }
    std::int32_t getSlotNumber() const;
    std::int32_t getFirstSlot() const;
    std::int32_t getSlotCount() const;
    float getPulse() const;
    UIScript* getScript() const { return m_script; }
    Zizuz::PRendering::PTexture2D* getThumbnail(std::int32_t slot) const {
        return slot >= 0 && slot < kThumbnailSlots ? m_thumbnails[slot] : nullptr;
    }
    std::int32_t getThumbnailCount() const;
    // Whether the slot's entry has a title (a save is there).
    bool hasSave(std::int32_t slot) const;
    // Whether a game save (slots 0-249) is among the slots the manager's job
    // lists, in the records it last read.
    static bool listsGameSave(const FSaveDataManager* manager);
    // Sets the pulse's phase (0-1), as a picture taken at a chosen moment needs.
    void setPulsePhase(float phase) { m_pulsePhase = phase; }

private:
    void choose();
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    std::int32_t lastScrollRow() const;
    void showCell(std::int32_t cell, std::int32_t listIndex, bool underCursor, float pulse, float alpha);
    void showDetails(float alpha);
    void setText(std::int32_t item, const char* text);
    void setCellTexture(std::int32_t cell, Zizuz::PRendering::PTexture2D* texture);

    FSaveDataManager* m_manager = nullptr;
    KX3App* m_app = nullptr;
    Zizuz::PCluster m_textures;
    Zizuz::PRendering::PTexture2D* m_thumbnails[kThumbnailSlots] = {};
    Zizuz::PRendering::PTexture2D* m_emptyTexture = nullptr;
    Zizuz::PRendering::PTexture2D* m_cellTextures[kCells] = {};
    UIScript* m_script = nullptr;
    std::int32_t m_column = 0;
    std::int32_t m_cursorRow = 0;
    std::int32_t m_scrollRow = 0;
    bool m_refreshThumbnails = false;
    bool m_waitingForAnswer = false;
    float m_pulsePhase = 0.0f;
    // The whole list's opacity: the fades run on it, and every item's alpha
    // is its own times this.
    LerpedValue<float> m_alpha;
};

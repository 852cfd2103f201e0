/*
 * Shows the save-data manager's slots as a scrolling grid of thumbnails beside the details of the
 * slot under the cursor, and turns input into commands for the manager. The manager's slot base
 * and count must be set before open, which places the cursor and loads the pictures. update then
 * handles input and ends in refresh, which rewrites the widgets from the cursor, the scroll row,
 * the fade and the manager's slot table. The fade itself advances only in updateScript, so both
 * updates are needed before render shows the right picture.
 */
#include "game/title/screens/save_slot_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/app/save_data_manager.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/title/save_thumbnail.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "platform/os/file.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Steps exceed the cell size by 5, which is the gap between cells. The track height fits eight
// rows: 7 * 95 + 90 = 755.
constexpr float kCellLeft = 422.0f;
constexpr float kCellTop = 182.0f;
constexpr float kCellStepX = 165.0f;
constexpr float kCellStepY = 95.0f;
constexpr float kCellWidth = 160.0f;
constexpr float kCellHeight = 90.0f;
constexpr float kTrackX = 1247.0f;
constexpr float kTrackHeight = 755.0f;
constexpr float kTrackAlpha = 0.2f;
constexpr float kTextX = 1275.0f;
constexpr float kTextWidth = 560.0f;
constexpr std::int32_t kEmptyText = 785;
constexpr std::int32_t kOverwriteQuestion = 1589;
constexpr std::uint16_t kSeConfirm = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeCursor = 35005;
constexpr std::int32_t kActionConfirm = 1000;
constexpr std::int32_t kActionCancel = 1001;
constexpr std::uint32_t kPadUp = 12;
constexpr std::uint32_t kPadRight = 13;
constexpr std::uint32_t kPadDown = 14;
constexpr std::uint32_t kPadLeft = 15;
constexpr std::uint32_t kRepeat = 2;
// Slots from 250 up are left out when open looks for the newest save and when listsGameSave looks
// for one.
constexpr std::int32_t kGameSaveSlots = 250;
constexpr float kFadeTime = 0.2f;
constexpr std::int32_t kEaseOut = 2;
// Thumbnails are 160 x 90 pictures of about 43 KB: a file far larger is not
// one of ours and is not read.
constexpr std::uint64_t kThumbnailFileLimit = 4u << 20;

struct ModeText {
    std::int32_t header;
    std::int32_t rowTotal;
};
// Indexed by the manager's job kind. At five cells to a row, 50, 57 and 64 rows hold 250, 285 and
// 320 slots; refresh sizes and places the scroll knob by them.
constexpr ModeText kModeTexts[3] = {{863, 50}, {864, 57}, {865, 64}};

// Little-endian, put together byte by byte so that the record needs no alignment: the bytes 0xE8
// 0x07 give 2024.
std::uint16_t u16At(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// Whether record a was saved after record b, their times compared in the
// order of file times: year, month, day, hour, minute, second, millisecond.
bool savedAfter(const std::uint8_t* a, const std::uint8_t* b) {
    // Word 2 is left out because it is the day of the week, as in a Windows SYSTEMTIME, and would
    // spoil the order. The first differing word decides.
    for (int field : {0, 1, 3, 4, 5, 6, 7}) {
        const std::uint16_t x = u16At(a + kSaveSlotTimeOffset + 2 * field);
        const std::uint16_t y = u16At(b + kSaveSlotTimeOffset + 2 * field);
        if (x != y) {
            return x > y;
        }
    }
    return false;
}

// A text field of a record, bounded by its size.
void copyField(char* out, std::size_t outSize, const std::uint8_t* record, std::uint32_t offset, std::uint32_t size) {
    std::size_t n = 0;
    const auto* field = reinterpret_cast<const char*>(record + offset);
    // The field may fill its whole size without a terminator, so the size ends the copy too.
    // Callers pass a buffer one byte larger, which leaves room for the final zero; outSize must
    // not be 0.
    while (n < size && n + 1 < outSize && field[n] != '\0') {
        out[n] = field[n];
        ++n;
    }
    out[n] = '\0';
}

// The whole file into a new engine-heap buffer; 0 when it is missing,
// unreadable or larger than a thumbnail can be.
std::uint32_t readThumbnailFile(const char* path, std::uint8_t** bytes) {
    *bytes = nullptr;
    Platform::FileHandle file = Platform::kInvalidFileHandle;
    if (Platform::openFileForReading(path, &file) != Platform::FileStatus::Ok) {
        return 0;
    }
    std::uint64_t size = 0;
    std::uint32_t got = 0;
    // The limit is tested before anything is allocated, and it also keeps the later cast of the
    // size to 32 bits lossless.
    if (!Platform::getFileSize(file, &size) || size == 0 || size > kThumbnailFileLimit) {
        if (size > kThumbnailFileLimit) {
            frameworkLog(1, "SaveSlotList: %s is too large for a thumbnail\n", path);
        }
        Platform::closeFile(file);
        return 0;
    }
    auto* buffer = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(static_cast<std::size_t>(size)));
    // A short read counts as a failure, so the decoder never gets a partly filled buffer. On
    // success the buffer belongs to the caller, who must free it with the same PMemoryBase
    // operator delete.
    if (buffer == nullptr || !Platform::readFile(file, buffer, static_cast<std::uint32_t>(size), &got) || got != size) {
        Zizuz::PMemoryBase::operator delete(buffer);
        Platform::closeFile(file);
        return 0;
    }
    Platform::closeFile(file);
    *bytes = buffer;
    return got;
}

// Clears the caller's pointer, so a second release does nothing. Sprites must have let go of the
// texture before this is called.
void releaseTexture(Zizuz::PCluster& cluster, PTexture2D*& texture) {
    if (texture != nullptr) {
        texture->releaseResources();
        (void)cluster.deleteObject(static_cast<Zizuz::PBase*>(texture));
        texture = nullptr;
    }
}

}  // namespace

SaveSlotList::~SaveSlotList() { release(); }

// Can be called again, since it releases what an earlier call built. Only a missing script makes
// it fail: without an empty picture or some widget the list still works, because later code tests
// for null.
bool SaveSlotList::init(FSaveDataManager* manager, KX3App* app, const std::uint8_t* emptyPicture,
                        std::uint32_t emptySize) {
    release();
    m_manager = manager;
    m_app = app;
    m_script = new UIScript(kItemCount, "save");
    if (m_script == nullptr) {
        return false;
    }
    if (emptyPicture != nullptr && emptySize != 0) {
        m_emptyTexture = decodeThumbnail(emptyPicture, emptySize, m_textures);
    }
    // An item that the script accepts belongs to it and goes when the script is deleted; a refused
    // one is deleted here, as nothing else would hold it.
    auto place = [this](std::int32_t index, UIItem* item) {
        if (item != nullptr && !m_script->setItem(index, item, -1, -1)) {
            delete item;
        }
    };
    place(kHeaderItem, UIItem_Text::create(nullptr, "", 40.0f, true, false, 422.0f, 122.0f, 1.0f));
    place(kCounterItem, UIItem_Text::create(nullptr, "", 24.0f, true, false, 1158.0f, 158.0f, 1.0f));
    // The knob is made one unit high so that the vertical scale refresh gives it is its height.
    place(kKnobItem, UIItem_Sprite::create(nullptr, 0, 0, 8, 1, 0, 0, 1, 1, kTrackX, kCellTop, nullptr, 1.0f));
    place(kTrackItem, UIItem_Sprite::create(nullptr, 0, 0, 8, kTrackHeight, 0, 0, 1, 1, kTrackX, kCellTop, nullptr,
                                            kTrackAlpha));
    for (std::int32_t cell = 0; cell < kCells; ++cell) {
        // Cells run row by row. With five columns, cell 7 is column 2 of row 1, at x = 422 + 330 =
        // 752 and y = 182 + 95 = 277.
        const float x = kCellLeft + kCellStepX * static_cast<float>(cell % kColumns);
        const float y = kCellTop + kCellStepY * static_cast<float>(cell / kColumns);
        place(kFirstCellItem + cell,
              UIItem_Sprite::create(nullptr, 0, 0, kCellWidth, kCellHeight, 0, 0, 1, 1, x, y, nullptr, 0.0f));
        // Needs the item already placed, since the texture is set through the script. The cell
        // keeps alpha 0 until refresh shows it.
        setCellTexture(cell, m_emptyTexture);
    }
    place(kDateItem, UIItem_Text::create(nullptr, "", 24.0f, true, false, kTextX, 182.0f, 1.0f));
    place(kTitleItem, UIItem_Text::create(nullptr, "", 32.0f, true, false, kTextX, 211.0f, 1.0f));
    place(kPlaceItem, UIItem_Text::create(nullptr, "", 45.0f, true, false, kTextX, 248.0f, 1.0f));
    UIItem_Text* detail = UIItem_Text::create(nullptr, "", 38.0f, true, true, kTextX, 298.0f, 1.0f);
    if (detail != nullptr) {
        detail->wrapWidth = static_cast<std::int32_t>(kTextWidth);
    }
    place(kDetailItem, detail);
    m_alpha.set(0.0f, 0.0f, 0);
    return true;
}

// The order matters: releaseThumbnails needs the script to move the cells back to the empty
// picture, and the script must go before that picture because its sprites still use it. Zeroing
// m_cellTextures stops a later init from matching stale pointers.
void SaveSlotList::release() {
    releaseThumbnails();
    delete m_script;
    m_script = nullptr;
    std::memset(m_cellTextures, 0, sizeof m_cellTextures);
    releaseTexture(m_textures, m_emptyTexture);
}

std::int32_t SaveSlotList::getFirstSlot() const { return m_manager != nullptr ? m_manager->getSlotBase() : 0; }

std::int32_t SaveSlotList::getSlotCount() const { return m_manager != nullptr ? m_manager->getSlotCount() : 0; }

// Turns the position in the list into a slot of the whole table: with base 285, index 3 is slot
// 288. Table and thumbnail lookups need this number, while the manager is given the bare list
// index.
std::int32_t SaveSlotList::getSlotNumber() const { return getFirstSlot() + getListIndex(); }

std::int32_t SaveSlotList::getThumbnailCount() const {
    std::int32_t n = 0;
    for (const PTexture2D* texture : m_thumbnails) {
        n += texture != nullptr ? 1 : 0;
    }
    return n;
}

// A slot counts as used when the first byte of its title is not zero. The range tests come before
// the table is read, so a negative or too large slot is simply unused.
bool SaveSlotList::hasSave(std::int32_t slot) const {
    const std::uint8_t* table = m_manager != nullptr ? m_manager->getSlotTable() : nullptr;
    return table != nullptr && slot >= 0 && slot < m_manager->getSlotTableCount() &&
           table[std::size_t{kSaveSlotRecordSize} * slot + kSaveSlotTitleOffset] != 0;
}

// Looks only at the range the manager has at the moment, so the base and count must be set first.
// A range that starts at 285 gives false whatever it holds.
bool SaveSlotList::listsGameSave(const FSaveDataManager* manager) {
    const std::uint8_t* table = manager != nullptr ? manager->getSlotTable() : nullptr;
    if (table == nullptr) {
        return false;
    }
    const std::int32_t first = manager->getSlotBase();
    for (std::int32_t n = 0; n < manager->getSlotCount(); ++n) {
        const std::int32_t slot = first + n;
        if (slot >= 0 && slot < kGameSaveSlots && slot < manager->getSlotTableCount() &&
            table[std::size_t{kSaveSlotRecordSize} * slot + kSaveSlotTitleOffset] != 0) {
            return true;
        }
    }
    return false;
}

// The highest row that may stand at the top with the last row still at the bottom. For 250 slots
// in five columns and eight shown rows it is 249 / 5 - 7 = 42; 30 slots give 5 - 7, raised to 0,
// so a short list does not scroll.
std::int32_t SaveSlotList::lastScrollRow() const {
    const std::int32_t last = (getSlotCount() - 1) / kColumns - (kRowsShown - 1);
    return last > 0 ? last : 0;
}

// Starts on the newest ordinary save, or on the first cell when the range has none.
void SaveSlotList::open() {
    m_column = 0;
    m_cursorRow = 0;
    m_scrollRow = 0;
    m_waitingForAnswer = false;
    m_refreshThumbnails = false;
    const std::uint8_t* table = m_manager != nullptr ? m_manager->getSlotTable() : nullptr;
    const std::int32_t first = getFirstSlot();
    std::int32_t newest = -1;
    const std::uint8_t* newestRecord = nullptr;
    for (std::int32_t index = 0; table != nullptr && index < getSlotCount(); ++index) {
        const std::int32_t slot = first + index;
        if (slot < 0 || slot >= kGameSaveSlots || slot >= m_manager->getSlotTableCount()) {
            continue;
        }
        const std::uint8_t* record = table + std::size_t{kSaveSlotRecordSize} * slot;
        // The first of equal times wins.
        if (record[kSaveSlotTitleOffset] != 0 && (newestRecord == nullptr || savedAfter(record, newestRecord))) {
            newest = index;
            newestRecord = record;
        }
    }
    if (newest >= 0) {
        m_column = newest % kColumns;
        const std::int32_t row = newest / kColumns;
        // A row beyond the shown ones puts the cursor on the bottom row and scrolls by the rest:
        // index 43 is column 3 of row 8, so the cursor row is 7 and the scroll row 1.
        m_cursorRow = row >= kRowsShown ? kRowsShown - 1 : row;
        m_scrollRow = row - m_cursorRow;
    }
    loadThumbnails();
    // The first call drops the alpha to 0 at once, so the fade-in starts from nothing even if an
    // earlier fade-out was still under way.
    m_alpha.set(0.0f, 0.0f, 0);
    m_alpha.set(1.0f, kFadeTime, kEaseOut);
    // Fills the widgets for the new position before anything is drawn; a step of 0 leaves the
    // pulse where it is.
    refresh(0.0f);
}

// Changes only the target of m_alpha. The widgets follow when updateScript steps it and refresh
// copies it to them.
void SaveSlotList::fadeOut(float time) { m_alpha.set(0.0f, time, kEaseOut); }

void SaveSlotList::setCellTexture(std::int32_t cell, PTexture2D* texture) {
    // A null texture is not skipped, because m_cellTextures is also null when nothing has been set
    // yet.
    if (m_cellTextures[cell] == texture && texture != nullptr) {
        return;
    }
    UIItem* item = m_script != nullptr ? m_script->getItem(kFirstCellItem + cell) : nullptr;
    if (CustomSprite* sprite = item != nullptr ? item->getSprite() : nullptr) {
        sprite->setTexture(texture);
    }
    m_cellTextures[cell] = texture;
}

void SaveSlotList::releaseThumbnails() {
    // No cell may draw a texture that is gone.
    for (std::int32_t cell = 0; cell < kCells; ++cell) {
        if (m_cellTextures[cell] != m_emptyTexture) {
            setCellTexture(cell, m_emptyTexture);
        }
    }
    for (PTexture2D*& texture : m_thumbnails) {
        releaseTexture(m_textures, texture);
    }
}

// Reads the files again from the start, on open and after a refresh request. Pictures are stored
// by slot number, not by list index, so they do not depend on the listed range; slot 7 reads
// thumb007.bmp.
void SaveSlotList::loadThumbnails() {
    releaseThumbnails();
    const char* folder = m_manager != nullptr ? m_manager->getSaveFolder() : nullptr;
    const std::int32_t slots = m_manager != nullptr ? m_manager->getSlotTableCount() : 0;
    for (std::int32_t slot = 0; folder != nullptr && slot < slots && slot < kThumbnailSlots; ++slot) {
        char name[32];
        std::snprintf(name, sizeof name, "thumb%03d.bmp", slot);
        char path[kSavePathSize];
        std::uint8_t* bytes = nullptr;
        const std::uint32_t size = buildSavePath(path, folder, name) ? readThumbnailFile(path, &bytes) : 0;
        // A missing or unreadable file costs only its own slot, which then shows the empty
        // picture.
        if (size == 0) {
            continue;
        }
        m_thumbnails[slot] = decodeThumbnail(bytes, size, m_textures);
        Zizuz::PMemoryBase::operator delete(bytes);
        if (m_thumbnails[slot] == nullptr) {
            break;
        }
    }
}

float SaveSlotList::getPulse() const {
    constexpr float kTwoPi = 6.2831853f;
    return 0.4f + 0.6f * (0.5f + 0.5f * std::sin(kTwoPi * m_pulsePhase));
}

// The index goes in before the command, so that the manager acts on the right slot when it sees
// the command.
void SaveSlotList::choose() {
    if (m_manager != nullptr) {
        m_manager->setSlotIndex(getListIndex());
        m_manager->setCommand(FSaveDataManager::kRunFileOperation);
    }
}

// From the first column it goes to the last one of the row above. Scrolling cannot pass 0 here:
// with the cursor on the top shown row and a row above it, m_scrollRow is at least 1.
void SaveSlotList::moveLeft() {
    const std::int32_t index = getListIndex();
    if (index <= 0) {
        return;
    }
    const std::int32_t next = index - 1;
    m_column = next % kColumns;
    if (next / kColumns != index / kColumns) {
        if (m_cursorRow > 0) {
            --m_cursorRow;
        } else {
            --m_scrollRow;
        }
    }
}

void SaveSlotList::moveRight() {
    const std::int32_t index = getListIndex();
    if (index + 1 >= getSlotCount()) {
        return;
    }
    const std::int32_t next = index + 1;
    if (next / kColumns != index / kColumns) {
        if (m_cursorRow < kRowsShown - 1) {
            ++m_cursorRow;
        } else if (m_scrollRow < lastScrollRow()) {
            ++m_scrollRow;
        } else {
            return;
        }
    }
    // Written last, so that the early return above leaves the whole position unchanged.
    m_column = next % kColumns;
}

// Keeps the column, since a row above another is always full.
void SaveSlotList::moveUp() {
    if (m_cursorRow > 0) {
        --m_cursorRow;
    } else if (m_scrollRow > 0) {
        --m_scrollRow;
    }
}

// Moves the cursor until it reaches the bottom shown row and from there scrolls the list under it;
// both stop at the last row.
void SaveSlotList::moveDown() {
    const std::int32_t count = getSlotCount();
    if (m_cursorRow == kRowsShown - 1) {
        if (m_scrollRow < lastScrollRow()) {
            ++m_scrollRow;
        }
    } else if (m_cursorRow + m_scrollRow < (count - 1) / kColumns) {
        ++m_cursorRow;
    }
    // The last row may be shorter. With 12 slots in five columns, going down from index 9 would
    // give 14, so the column becomes 11 % 5 = 1 and the cursor lands on index 11.
    if (getListIndex() > count - 1) {
        m_column = (count - 1) % kColumns;
    }
}

void SaveSlotList::update(float dt) {
    KX3App* app = m_app;
    if (app == nullptr || m_manager == nullptr) {
        return;
    }
    // While the overwrite question is open the list takes no other input. An answer of -1 means
    // none yet, 1 starts the save, and any other just returns to the list.
    if (m_waitingForAnswer) {
        const std::int32_t answer = app->getChoiceResult(true);
        if (answer != -1) {
            if (answer == 1) {
                choose();
            }
            m_waitingForAnswer = false;
        }
    } else if (app->checkAction(kActionCancel, 1)) {
        m_manager->setCommand(FSaveDataManager::kGiveUp);
        (void)app->playSe(kSeCancel, 1.0f);
    } else if (app->checkAction(kActionConfirm, 1)) {
        // Job kind 0 is saving, the only kind that asks first, and only when the slot is used; the
        // others pass the choice on at once.
        if (m_manager->getJobKind() == 0 && hasSave(getSlotNumber())) {
            app->showYesNo(getSystemText(kOverwriteQuestion), true, 3, false, nullptr, nullptr, -1);
            m_waitingForAnswer = true;
        } else {
            choose();
        }
        (void)app->playSe(kSeConfirm, 1.0f);
    } else if (app->isPadAction(kPadLeft, kRepeat, true)) {
        moveLeft();
        (void)app->playSe(kSeCursor, 1.0f);
    } else if (app->isPadAction(kPadRight, kRepeat, true)) {
        moveRight();
        (void)app->playSe(kSeCursor, 1.0f);
    } else if (app->isPadAction(kPadUp, kRepeat, true)) {
        moveUp();
        (void)app->playSe(kSeCursor, 1.0f);
    } else if (app->isPadAction(kPadDown, kRepeat, true)) {
        moveDown();
        (void)app->playSe(kSeCursor, 1.0f);
    }
    // The manager's callback only sets the flag; the textures are replaced here, and before
    // refresh, so that the cells pick up the new ones in the same update.
    if (m_refreshThumbnails) {
        m_refreshThumbnails = false;
        loadThumbnails();
    }
    refresh(dt);
}

// Sets the text only when it differs, since refresh calls this on each update. The item must be a
// text widget, as the cast is not checked, and text must not be null.
void SaveSlotList::setText(std::int32_t item, const char* text) {
    auto* widget = m_script != nullptr ? static_cast<UIItem_Text*>(m_script->getItem(item)) : nullptr;
    if (widget != nullptr && std::strcmp(widget->getText() != nullptr ? widget->getText() : "", text) != 0) {
        widget->setText(text, 1920.0f);
    }
}

void SaveSlotList::showCell(std::int32_t cell, std::int32_t listIndex, bool underCursor, float pulse, float alpha) {
    UIItem* item = m_script->getItem(kFirstCellItem + cell);
    if (item == nullptr) {
        return;
    }
    // Cells past the end of the list are hidden by alpha 0; they keep their texture.
    if (listIndex >= getSlotCount()) {
        item->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
        item->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        return;
    }
    PTexture2D* thumbnail = getThumbnail(getFirstSlot() + listIndex);
    setCellTexture(cell, thumbnail != nullptr ? thumbnail : m_emptyTexture);
    // The look depends on the picture, not on the slot table: a save without a thumbnail is drawn
    // like an empty slot. Halfway through a fade, an empty cell away from the cursor gets 0.3 *
    // 0.5 = 0.15.
    float cellAlpha = thumbnail != nullptr ? 1.0f : 0.3f;
    if (underCursor) {
        cellAlpha = 1.0f;
        item->addColorTo(0.5f * pulse, 0.5f * pulse, 0.4f * pulse, 0.0f, 0.0f, 0);
    } else {
        // Must be reset, because the cell may have been highlighted in the last update.
        item->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    if (thumbnail != nullptr) {
        item->colorTo(1.0f, 1.0f, 1.0f, cellAlpha * alpha, 0.0f, 0);
    } else {
        item->colorTo(0.4f, 0.4f, 0.5f, cellAlpha * alpha, 0.0f, 0);
    }
}

void SaveSlotList::showDetails(float alpha) {
    const std::int32_t slot = getSlotNumber();
    const std::uint8_t* table = m_manager->getSlotTable();
    const bool saved = hasSave(slot);
    char title[kSaveSlotTitleSize + 1] = {};
    char place[kSaveSlotSubtitleSize + 1] = {};
    char detail[kSaveSlotDetailSize + 1] = {};
    char date[48] = {};
    // hasSave has already shown that the table exists and the slot lies inside it, so the record
    // can be read without further tests.
    if (saved) {
        const std::uint8_t* record = table + std::size_t{kSaveSlotRecordSize} * slot;
        copyField(title, sizeof title, record, kSaveSlotTitleOffset, kSaveSlotTitleSize);
        copyField(place, sizeof place, record, kSaveSlotSubtitleOffset, kSaveSlotSubtitleSize);
        copyField(detail, sizeof detail, record, kSaveSlotDetailOffset, kSaveSlotDetailSize);
        const std::uint8_t* t = record + kSaveSlotTimeOffset;
        // Offset 4, the day of the week, is skipped. Even six five-digit values with their
        // separators need 35 characters, so the date fits.
        std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d:%02d", u16At(t), u16At(t + 2), u16At(t + 6),
                      u16At(t + 8), u16At(t + 10), u16At(t + 12));
    } else {
        const char* empty = getSystemText(kEmptyText);
        std::snprintf(title, sizeof title, "%s", empty != nullptr ? empty : "");
    }
    setText(kTitleItem, title);
    setText(kPlaceItem, place);
    setText(kDateItem, date);
    setText(kDetailItem, detail);
    // An unused slot gets the same dim 0.4, 0.4, 0.5 as an empty cell, with the list's fade as its
    // alpha.
    const float shade = saved ? 1.0f : 0.4f;
    for (std::int32_t item : {kTitleItem, kPlaceItem, kDateItem, kDetailItem}) {
        if (UIItem* widget = m_script->getItem(item)) {
            widget->colorTo(shade, shade, saved ? 1.0f : 0.5f, alpha, 0.0f, 0);
        }
    }
}

// Writes the fade into the widgets with zero-length changes, so what is drawn follows m_alpha
// alone.
void SaveSlotList::refresh(float dt) {
    if (m_script == nullptr || m_manager == nullptr) {
        return;
    }
    const float alpha = m_alpha.current;
    // 1, 2: header and counter.
    const std::int32_t mode = m_manager->getJobKind();
    // A job kind outside 0 to 2 falls back to the first entry instead of reading past the array.
    const ModeText& modeText = kModeTexts[mode >= 0 && mode < 3 ? mode : 0];
    const char* header = getSystemText(modeText.header);
    setText(kHeaderItem, header != nullptr ? header : "");
    char counter[16];
    // Shows slot numbers, not list positions: the first of 30 slots from 285 reads 285/314. The
    // remainders keep both numbers to three digits.
    std::snprintf(counter, sizeof counter, "%03d/%03d", getSlotNumber() % 1000,
                  (getFirstSlot() + getSlotCount() - 1) % 1000);
    setText(kCounterItem, counter);
    for (std::int32_t item : {kHeaderItem, kCounterItem}) {
        if (UIItem* widget = m_script->getItem(item)) {
            widget->fadeTo(alpha, 0.0f, 0);
        }
    }
    // 3: the knob over the track.
    const auto rows = static_cast<float>(modeText.rowTotal);
    if (UIItem* knob = m_script->getItem(kKnobItem)) {
        // With 50 rows the knob is 755 * 8 / 50 = 120.8 high. At the last scroll row, 42, its top
        // is 182 + 634.2 = 816.2 and its bottom 937, exactly the end of the track.
        knob->moveTo(kTrackX, kCellTop + kTrackHeight * static_cast<float>(m_scrollRow) / rows, 0.0f, 0);
        knob->scaleTo(1.0f, kTrackHeight * static_cast<float>(kRowsShown) / rows, 0.0f, 0);
        knob->fadeTo(alpha, 0.0f, 0);
    }
    if (UIItem* track = m_script->getItem(kTrackItem)) {
        track->fadeTo(kTrackAlpha * alpha, 0.0f, 0);
    }
    // 4: the pulse.
    m_pulsePhase += dt;
    // Keeps the phase from 0 up to but not including 1, so it loses no precision while the list
    // stays open: 0.9 plus 0.2 becomes 0.1.
    m_pulsePhase -= std::floor(m_pulsePhase);
    const float pulse = getPulse();
    // 5, 6.
    const std::int32_t cursor = getListIndex();
    for (std::int32_t cell = 0; cell < kCells; ++cell) {
        // The cells stay in place and the slots move through them: at scroll row 3 with five
        // columns, cell 0 shows list index 15.
        const std::int32_t index = cell + kColumns * m_scrollRow;
        showCell(cell, index, index == cursor, pulse, alpha);
    }
    showDetails(alpha);
}

// Steps the fade apart from the input, so the list can fade without taking any. The new alpha
// reaches the widgets at the next refresh.
void SaveSlotList::updateScript(float dt) {
    m_alpha.update(dt);
    if (m_script != nullptr) {
        m_script->update(dt);
    }
}

// Draws nothing before the first open or once a fade-out has reached 0.
void SaveSlotList::render() {
    if (m_script != nullptr && m_alpha.current > 0.0f) {
        (void)m_script->render(false);
    }
}

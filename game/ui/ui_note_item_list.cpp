/*
 * Builds and steers a two-level list: main rows and, beside them, a sub-list for the group a main
 * row opens. Rows are added to two fixed arrays, each entry with a plate sprite and a label as the
 * plate's child, so init has to run first to supply the sheet the plates are cut from. listMode
 * says which list holds the cursor, and the selected entry is that list's top index plus its
 * cursor row. The cursor moves, decide and cancel are refused while the list is busy; the moves
 * and cancel mark the current entry seen before they change anything.
 */
#include "game/ui/ui_note_item_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kAnchorX = 394.0f;
constexpr float kAnchorY = 64.0f;
// The second listMode stands this far right of the main list while shown.
constexpr float kSubOffset = 470.0f;
// Counted in characters, not bytes, and applied only to labels of 28 characters or more.
constexpr std::uint32_t kCutLength = 24;

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte letter
// counts once. Null counts as 0.
std::uint32_t countCharacters(const char* text) {
    std::uint32_t n = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        n += (static_cast<unsigned char>(*c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The bytes of the first characters of a UTF-8 text.
std::size_t prefixBytes(const char* text, std::uint32_t characters) {
    std::size_t at = 0;
    std::uint32_t seen = 0;
    for (; text[at] != '\0'; ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            // Stopping at the lead byte after the last wanted character keeps that character's own
            // continuation bytes. For "aéb" and 2 characters the loop ends at byte 3, on the "b",
            // so "é" is not split.
            if (seen == characters) {
                break;
            }
            ++seen;
        }
    }
    return at;
}

}  // namespace

UIItem_NoteItemList::~UIItem_NoteItemList() { clearLists(); }

// Both scroll bar anchors start fully faded out.
void UIItem_NoteItemList::init(PTexture2D* texture) {
    sheet = texture;
    for (UIItem* anchor : {&scrollBarAnchor, &subScrollBarAnchor}) {
        anchor->setParent(this);
        anchor->moveTo(kAnchorX, kAnchorY, 0.0f, 0);
        anchor->fadeTo(0.0f, 0.0f, 0);
    }
}

// Up to 18 characters keep full width, 19 and 20 get 0.9, and 21 or more get 0.8.
float UIItem_NoteItemList::squeezeFor(std::uint32_t characters) {
    if (characters < 19) {
        return 1.0f;
    }
    return characters <= 20 ? 0.9f : 0.8f;
}

std::uint16_t UIItem_NoteItemList::getRowId(const Entry* entry) {
    return entry != nullptr && entry->row != nullptr ? entry->row->at(0) : kNoId;
}

// The key that holds the item id depends on the entry's kind. Kinds not listed, such as 1 and 13,
// give kNoId even when they have a row, which is how findEntryToSelect passes over them in help
// mode.
std::uint16_t UIItem_NoteItemList::getEntryItemId(const Entry* entry) {
    if (entry == nullptr || entry->row == nullptr) {
        return kNoId;
    }
    switch (entry->kind) {
    case 2:
    case 3:
    case 5:
    case 7: return entry->row->at(0);
    case 4: return entry->row->at(10);
    case 6: return entry->row->at(8);
    case 9:
    case 11: return entry->row->at(32);
    case 8:
    case 10:
    case 12: return entry->row->at(2);
    default: return kNoId;
    }
}

// List 0 is the main list, any other value the extra rows. The result points into the array, so it
// refers to a blank entry after clearLists; it is null when the list is full.
UIItem_NoteItemList::Entry* UIItem_NoteItemList::addRow(std::int32_t list, const char* text, std::int16_t kind,
                                                       const NoteListRow* row, bool dim, std::uint16_t group,
                                                       const void* data, std::uint16_t flags) {
    const bool second = list != 0;
    Entry* rows = second ? extraEntries : this->entries;
    std::uint32_t& count = second ? extraCount : entryCount;
    if (count == kCapacity) {
        Zizuz::logPrintf(1, "UIItem_NoteItemList::addRow list full\n");
        return nullptr;
    }
    Entry& entry = rows[count];
    entry = Entry();
    entry.kind = kind;
    if (row != nullptr) {
        entry.keys = *row;
        // The entry points at its own copy of the keys, so a member-wise copy of an Entry would
        // still point into the slot it came from. Without a row the pointer stays null, which the
        // readers of keys test for.
        entry.row = &entry.keys;
    }
    entry.group = group;
    entry.data = data;
    entry.flags = flags;
    dim = dim || (flags & NoteEntry::kUndiscovered) != 0;
    const std::uint16_t rowId = getRowId(&entry);
    // left and band are the plate's corner in the sheet; each plate is a 464 by 72 piece, and
    // nearly all variants differ only by band.
    float left = 720.0f;
    float band = second ? 144.0f : 72.0f;
    bool hiddenPlate = false;
    if (!second && helpMode == 0) {
        if ((kind == 1 || kind == 8) && rowId == kNoId) {
            band = 0.0f;
        } else if (kind == 6 || kind == 7) {
            // Kind 6 keeps the deciding value in key 8, kind 7 in key 0. Only the value 48 gets a
            // visible plate here; the other rows show just their label.
            const std::uint16_t value = kind == 6 ? entry.row != nullptr ? entry.row->at(8) : kNoId : rowId;
            band = value == 48 ? 0.0f : 144.0f;
            hiddenPlate = value != 48;
        }
    } else if (!second) {
        band = 360.0f;
        if (kind == 13 && rowId == kNoId) {
            left = 1426.0f;
            band = 192.0f;
        }
    } else if (helpMode == 1) {
        band = 432.0f;
    } else if (kind == 3) {
        // This flags is the row's key 2 and hides the parameter of the same name. Bits 0x6 win
        // over 0x10: 0x14 gives band 288, 0x10 alone 216, neither 144.
        const std::uint16_t flags = entry.row != nullptr ? entry.row->at(2) : 0;
        band = (flags & 0x6) != 0 ? 288.0f : ((flags & 0x10) != 0 ? 216.0f : 144.0f);
    }
    // Rows are the list's own children; extra rows wait unseen until their
    // group opens.
    const float y = second ? 0.0f : mainRowY(static_cast<std::int32_t>(count));
    entry.plate = UIItem_Sprite::create(this, 0, 0, 464, 72, left, band, left + 464.0f, band + 72.0f, 0.0f, y, sheet,
                                        hiddenPlate || second ? 0.0f : 1.0f);
    if (entry.plate != nullptr && dim) {
        entry.plate->colorTo(0.65f, 0.65f, 0.65f, 1.0f, 0.0f, 0);
    }
    // Long labels are squeezed by their length, the longest cut.
    const char* shown = text != nullptr ? text : "";
    // Declared outside the block below because shown may point into it until the label is created.
    // 24 UTF-8 characters take at most 96 bytes, which leaves room for the ending.
    char cut[160];
    const std::uint32_t characters = countCharacters(shown);
    const bool squeezes = second || kind == 6 || kind == 7;
    float scale = squeezes ? squeezeFor(characters) : 1.0f;
    // 28 characters or more become the first 24 plus system text 521. Labels of 21 to 27
    // characters stay whole and are only squeezed to 0.8.
    if (squeezes && characters >= 28) {
        const std::size_t bytes = std::min(prefixBytes(shown, kCutLength), sizeof cut - 1);
        std::memcpy(cut, shown, bytes);
        std::snprintf(cut + bytes, sizeof cut - bytes, "%s", getSystemText(521));
        shown = cut;
        scale = 0.8f;
    }
    const float textX = second || (helpMode == 1 && kind != 12 && kind != 13) ? 114.0f : 236.0f;
    entry.label = UIItem_Text::create(entry.plate, shown, 32.0f, false, false, textX, (72.0f - 32.0f) / 2.0f, 1.0f);
    if (entry.label != nullptr) {
        entry.label->textApp = getApp();
        entry.label->scaleX = scale;
        if (second) {
            entry.label->colorTo(0.125f, 0.196f, 0.251f, 1.0f, 0.0f, 0);
        } else {
            entry.label->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        }
    }
    // Raised last: until here count is the new row's own index, which mainRowY used for its
    // position.
    ++count;
    return &entry;
}

bool UIItem_NoteItemList::firstIsHeader() const {
    return entryCount > 0 && (entries[0].flags & NoteEntry::kHeader) != 0;
}

// Every row after a header row sits 6 lower, the header itself does not. The flag is read from
// entry 0, so the header has to be added first.
float UIItem_NoteItemList::mainRowY(std::int32_t index) const {
    float y = kMainPitch * static_cast<float>(index);
    if (index > 0 && firstIsHeader()) {
        y += 6.0f;
    }
    return y;
}

// Each label goes before the plate it hangs on. Zeroing subCount also puts the old pointers in
// subEntries out of reach, since reads are checked against it.
void UIItem_NoteItemList::clearLists() {
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        delete entries[n].label;
        delete entries[n].plate;
        entries[n] = Entry();
    }
    for (std::uint32_t n = 0; n < extraCount; ++n) {
        delete extraEntries[n].label;
        delete extraEntries[n].plate;
        extraEntries[n] = Entry();
    }
    entryCount = extraCount = subCount = 0;
    rowsAtRest = RowsAtRest{};
}

void UIItem_NoteItemList::clear() {
    clearLists();
    listMode = 0;
    transition = 0;
    transitionDelay = 0.0f;
    cursorRow = topRow = subCursorRow = 0;
    subTopRow = 0;
    marker = subMarker = -1;
}

// The cursor row counts from the top of the visible window: topRow 3 and cursorRow 2 select entry
// 5. An index outside the list gives null, as in an empty list.
UIItem_NoteItemList::Entry* UIItem_NoteItemList::getCurrentListEntry() {
    if (listMode == 0) {
        const std::int32_t at = topRow + cursorRow;
        return at >= 0 && static_cast<std::uint32_t>(at) < entryCount ? &entries[at] : nullptr;
    }
    if (listMode == 1) {
        const std::int32_t at = subTopRow + subCursorRow;
        return at >= 0 && static_cast<std::uint32_t>(at) < subCount ? subEntries[at] : nullptr;
    }
    return nullptr;
}

// Looks at no read flag: it is true when the main list's cursor is on a kind 1 or 13 row without
// an id, or on a kind 6 row whose key 8 is 48.
bool UIItem_NoteItemList::isUnreadEntry() {
    if (listMode != 0) {
        return false;
    }
    const Entry* entry = getCurrentListEntry();
    if (entry == nullptr) {
        return false;
    }
    if ((entry->kind == 1 || entry->kind == 13) && getRowId(entry) == kNoId) {
        return true;
    }
    return entry->kind == 6 && entry->row != nullptr && entry->row->at(8) == 48;
}

// Help mode takes the first extra row with an item id. Otherwise the id remembered for the section
// is looked up, in the main rows for sections 0, 4 and 5 and in the extra rows for the rest; only
// section 0 has fallbacks.
UIItem_NoteItemList::Entry* UIItem_NoteItemList::findEntryToSelect(std::int32_t section) {
    if (helpMode == 1) {
        for (std::uint32_t n = 0; n < extraCount; ++n) {
            if (getEntryItemId(&extraEntries[n]) != kNoId) {
                return &extraEntries[n];
            }
        }
        return nullptr;
    }
    const KX3App* app = getApp();
    std::int32_t remembered = app != nullptr ? app->noteMemory.entryOf(section) : NoteMemory::kNoEntry;
    const auto findIn = [](Entry* entries, std::uint32_t count, std::int32_t id) -> Entry* {
        for (std::uint32_t n = 0; n < count; ++n) {
            // The remembered id is narrowed to 16 bits to match the keys, so -1 is compared as
            // 65535.
            if (getEntryItemId(&entries[n]) == static_cast<std::uint16_t>(id)) {
                return &entries[n];
            }
        }
        return nullptr;
    };
    if (section == 4 || section == 5) {
        return findIn(entries, entryCount, remembered);
    }
    if (section != 0) {
        return findIn(extraEntries, extraCount, remembered);
    }
    if (remembered == NoteMemory::kNoEntry) {
        remembered = -1;
    }
    if (remembered != -1) {
        if (Entry* entry = findIn(entries, entryCount, remembered)) {
            return entry;
        }
        // The remembered entry is no longer listed, so work value 92 picks the id: 1 looks for 0,
        // 2 for 1, 4 for 2, anything else for 255.
        const std::int32_t route = app != nullptr ? app->getWork(92) : 0;
        const std::int32_t code = route == 1 ? 0 : (route == 2 ? 1 : (route == 4 ? 2 : 255));
        return findIn(entries, entryCount, code);
    }
    // Nothing is remembered for section 0: take the first row without an id of kind 1, or the
    // first of kind 6 or 7 that carries 48.
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        const Entry& entry = entries[n];
        if (entry.kind == 1 && getRowId(&entry) == kNoId) {
            return &entries[n];
        }
        if (entry.kind == 6 && entry.row != nullptr && entry.row->at(8) == 48) {
            return &entries[n];
        }
        if (entry.kind == 7 && getRowId(&entry) == 48) {
            return &entries[n];
        }
    }
    return nullptr;
}

std::uint32_t UIItem_NoteItemList::openSub(std::uint16_t id) {
    openGroup(id);
    return subCount;
}

void UIItem_NoteItemList::startTransition(std::int16_t kind) {
    // The update runs the steps: 1 opens the sub-list, 3 closes it.
    transition = kind;
    // Switched when the movement starts, not when it ends, so getCurrentListEntry already answers
    // for the list being moved to.
    listMode = kind == 1 ? 1 : 0;
}

// Returns -1 while busy, 0 when there is nothing for the caller to do (including when a sub-list
// was opened), and 1 or 2 for a choice, depending on the entry's kind and key.
std::int32_t UIItem_NoteItemList::decide() {
    if (busy()) {
        return -1;
    }
    if (listMode == 1) {
        return 1;
    }
    const Entry* entry = getCurrentListEntry();
    if (entry == nullptr) {
        return 0;
    }
    const std::uint16_t rowId = getRowId(entry);
    switch (entry->kind) {
    case 1:
    case 13:
        // A row without an id never reaches openSub, and a group with no rows leaves the cursor in
        // the main list.
        if (rowId != kNoId && openSub(rowId) != 0) {
            listMode = 1;
            startTransition(1);
        }
        return 0;
    case 2: return rowId == kNoId ? 2 : 1;
    case 6: return entry->row != nullptr && entry->row->at(8) == 48 ? 2 : 1;
    case 7: return rowId == 48 ? 1 : 0;
    default: return 0;
    }
}

// Returns -1 while busy, 0 when it only closed the sub-list, and 1 when the cursor was already in
// the main list and the caller has to act.
std::int32_t UIItem_NoteItemList::cancel() {
    if (busy()) {
        return -1;
    }
    // Done while listMode still names the list being left.
    markSeen(0);
    if (listMode == 1) {
        listMode = 0;
        startTransition(3);
        return 0;
    }
    return 1;
}

// n is the number of entries, v the rows shown. The cursor first walks down the window, then the
// window scrolls by one, and at the end it wraps to the start only if fresh is set. With n 10 and
// v 6, row stops at 5 while top climbs from 0 to 4.
void UIItem_NoteItemList::moveDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh) {
    if (row < v - 1 && row + 1 != n) {
        row = static_cast<std::int16_t>(std::min(n - 1, row + 1));
    } else if (top < n - v) {
        ++top;
    } else if (fresh) {
        row = 0;
        top = 0;
    }
    // With n 0 the step above would give row -1.
    row = std::max<std::int16_t>(row, 0);
}

void UIItem_NoteItemList::moveUp(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh) {
    if (row >= 1) {
        --row;
    } else if (top > 0) {
        --top;
    } else if (fresh) {
        // Wraps to the last entry: n 10 and v 6 give row 5 and top 4, entry 9; n 3 gives row 2 and
        // top 0.
        row = static_cast<std::int16_t>(std::min(n - 1, std::max(v - 1, 0)));
        top = static_cast<std::int16_t>(std::max(0, n - v));
    }
    row = std::max<std::int16_t>(row, 0);
}

// Shifts the window by a page and keeps the cursor's row in it; only with the window already at
// the top does the cursor jump to the first row.
void UIItem_NoteItemList::pageUp(std::int16_t& row, std::int16_t& top, std::int32_t v) {
    if (top > 0) {
        top = static_cast<std::int16_t>(std::max(0, top - v));
    } else {
        row = 0;
    }
}

// The last page is kept full. With n 10, v 6, top 0 and row 2, the first press gives top 4 (entry
// 6) and the next row 5 (entry 9). A list shorter than the window goes straight to its last row.
void UIItem_NoteItemList::pageDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v) {
    if (n < v) {
        row = static_cast<std::int16_t>(std::max(0, n - 1));
        top = 0;
    } else if (top == n - v) {
        row = static_cast<std::int16_t>(v - 1);
    } else {
        top = static_cast<std::int16_t>(std::min(top + v, n - v));
    }
}

// Runs one of the movement rules on the list that holds the cursor. The result is false only while
// busy; it is true even if the cursor could not move.
template <typename Move>
bool UIItem_NoteItemList::move(Move moveFn) {
    if (busy()) {
        return false;
    }
    markSeen(0);
    if (listMode == 0) {
        const std::int16_t before = topRow;
        moveFn(cursorRow, topRow, static_cast<std::int32_t>(entryCount), static_cast<std::int32_t>(visibleRows));
        const std::int16_t after = topRow;
        // The rule has written the new top directly; the old one is put back so that scrollMain
        // starts from the top still shown and gets the new one as its target. The cursor row keeps
        // its new value.
        topRow = before;
        scrollMain(after, false, true);
    } else {
        const std::int16_t before = subTopRow;
        moveFn(subCursorRow, subTopRow, static_cast<std::int32_t>(subCount), static_cast<std::int32_t>(kSubRows));
        const std::int16_t after = subTopRow;
        subTopRow = before;
        scrollSub(after, false, true);
    }
    return true;
}

bool UIItem_NoteItemList::cursorDown() {
    KX3App* app = getApp();
    // Feeds the wrap at the list's end, which moveDown allows only when this is set.
    const bool fresh = app != nullptr && app->isPadAction(14, 1, true);
    return move([fresh](std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v) {
        if (n > 0) {
            moveDown(row, top, n, v, fresh);
        }
    });
}

bool UIItem_NoteItemList::cursorUp() {
    KX3App* app = getApp();
    const bool fresh = app != nullptr && app->isPadAction(12, 1, true);
    return move([fresh](std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v) {
        if (n > 0) {
            moveUp(row, top, n, v, fresh);
        }
    });
}

// Paging never wraps, so unlike up and down it does not ask the pad.
bool UIItem_NoteItemList::cursorLeft() {
    return move([](std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v) {
        if (n > 0) {
            pageUp(row, top, v);
        }
    });
}

bool UIItem_NoteItemList::cursorRight() {
    return move([](std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v) {
        if (n > 0) {
            pageDown(row, top, n, v);
        }
    });
}

void UIItem_NoteItemList::refreshMain(std::int16_t top) { scrollMain(top, false, true); }

void UIItem_NoteItemList::refreshSub(std::int16_t top) { scrollSub(top, false, true); }

void UIItem_NoteItemList::markSeen(std::int32_t markMode) {
    // Leaving an entry marks it viewed (bit 1).
    (void)markMode;
    markRead(0x2);
}

// The cursor stands 40 left of the row's corner and 32 below it.
UIItem::Vector2 UIItem_NoteItemList::getCursorPosition() const {
    const Vector2 at = getWorldPosition(true, true);
    // During a transition the place is worked out from the row number rather than read from the
    // row's sprite.
    if (transition == 1) {
        return Vector2(at.getX() - 40.0f, at.getY() + static_cast<float>(subCursorRow) * kSubPitch + 62.0f + 32.0f);
    }
    if (transition == 3) {
        return Vector2(at.getX() - 40.0f, at.getY() + mainRowY(cursorRow) + 32.0f);
    }
    const UIItem* item = nullptr;
    if (listMode == 0) {
        const std::int32_t index = topRow + cursorRow;
        item = index >= 0 && static_cast<std::uint32_t>(index) < entryCount ? entries[index].plate : nullptr;
    } else {
        const std::int32_t index = subTopRow + subCursorRow;
        item = index >= 0 && static_cast<std::uint32_t>(index) < subCount ? subItems[index] : nullptr;
    }
    // With no row under the cursor, the list's own corner is used.
    const Vector2 place = item != nullptr ? item->getWorldPosition(true, true) : at;
    return Vector2(place.getX() - 40.0f, place.getY() + 32.0f);
}


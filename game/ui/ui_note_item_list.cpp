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
// The second level stands this far right of the main list while shown.
constexpr float kSubOffset = 470.0f;
constexpr std::uint32_t kCutLength = 24;
constexpr std::uint16_t kMonsterSeen = 0x2;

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

void UIItem_NoteItemList::init(PTexture2D* texture) {
    sheet = texture;
    for (UIItem* anchor : {&mainAnchor, &subAnchor}) {
        anchor->setParent(this);
        anchor->moveTo(kAnchorX, kAnchorY, 0.0f, 0);
        anchor->fadeTo(0.0f, 0.0f, 0);
    }
}

float UIItem_NoteItemList::squeezeFor(std::uint32_t characters) {
    if (characters < 19) {
        return 1.0f;
    }
    return characters <= 20 ? 0.9f : 0.8f;
}

std::uint16_t UIItem_NoteItemList::getRowId(const Entry* entry) {
    return entry != nullptr && entry->row != nullptr ? entry->row->words[0] : kNoId;
}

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

bool UIItem_NoteItemList::addRow(std::int32_t list, const char* text, std::int16_t kind, const NoteListRow* row,
                                 bool dim, std::uint16_t group) {
    const bool second = list != 0;
    Entry* entries = second ? secondEntries : mainEntries;
    std::uint32_t& count = second ? secondCount : mainCount;
    if (count == kCapacity) {
        Zizuz::logPrintf(1, "UIItem_NoteItemList::addRow list full\n");
        return false;
    }
    Entry& entry = entries[count];
    entry = Entry();
    entry.kind = kind;
    entry.row = row;
    entry.group = group;
    const std::uint16_t rowId = getRowId(&entry);
    float left = 720.0f;
    float band = second ? 144.0f : 72.0f;
    bool hiddenPlate = false;
    if (!second && mode == 0) {
        if ((kind == 1 || kind == 8) && rowId == kNoId) {
            band = 0.0f;
        } else if (kind == 6 || kind == 7) {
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
    } else if (mode == 1) {
        band = 432.0f;
    } else if (kind == 3) {
        const std::uint16_t flags = entry.row != nullptr ? entry.row->at(2) : 0;
        band = (flags & 0x6) != 0 ? 288.0f : ((flags & 0x10) != 0 ? 216.0f : 144.0f);
    }
    UIItem* anchor = second ? &subAnchor : &mainAnchor;
    const float y = second ? 0.0f : mainRowY(static_cast<std::int32_t>(count));
    entry.plate = UIItem_Sprite::create(anchor, 0, 0, 464, 72, left, band, left + 464.0f, band + 72.0f, 0.0f, y, sheet,
                                        hiddenPlate ? 0.0f : 1.0f);
    if (entry.plate != nullptr && dim) {
        entry.plate->colorTo(0.65f, 0.65f, 0.65f, 1.0f, 0.0f, 0);
    }
    // Long labels are squeezed by their length, the longest cut.
    const char* shown = text != nullptr ? text : "";
    char cut[160];
    const std::uint32_t characters = countCharacters(shown);
    const bool squeezes = second || kind == 6 || kind == 7;
    float scale = squeezes ? squeezeFor(characters) : 1.0f;
    if (squeezes && characters >= 28) {
        const std::size_t bytes = std::min(prefixBytes(shown, kCutLength), sizeof cut - 1);
        std::memcpy(cut, shown, bytes);
        std::snprintf(cut + bytes, sizeof cut - bytes, "%s", getSystemText(521));
        shown = cut;
        scale = 0.8f;
    }
    const float textX = second || (mode == 1 && kind != 12 && kind != 13) ? 114.0f : 236.0f;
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
    ++count;
    return true;
}

float UIItem_NoteItemList::mainRowY(std::int32_t index) const {
    float y = kMainPitch * static_cast<float>(index);
    if (index > 0 && mainCount > 0 && mainEntries[0].plate != nullptr && (mainEntries[0].plate->getFlags() & 0x2) != 0) {
        y += 6.0f;
    }
    return y;
}

void UIItem_NoteItemList::clearLists() {
    for (std::uint32_t n = 0; n < mainCount; ++n) {
        delete mainEntries[n].label;
        delete mainEntries[n].plate;
        mainEntries[n] = Entry();
    }
    for (std::uint32_t n = 0; n < secondCount; ++n) {
        delete secondEntries[n].label;
        delete secondEntries[n].plate;
        secondEntries[n] = Entry();
    }
    mainCount = secondCount = subCount = 0;
}

void UIItem_NoteItemList::clear() {
    clearLists();
    level = 0;
    transition = 0;
    transitionTime = 0.0f;
    mainRow = mainTop = subRow = 0;
    subTop = 0;
    marker = subMarker = -1;
}

UIItem_NoteItemList::Entry* UIItem_NoteItemList::getCurrentListEntry() {
    if (level == 0) {
        const std::int32_t at = mainTop + mainRow;
        return at >= 0 && static_cast<std::uint32_t>(at) < mainCount ? &mainEntries[at] : nullptr;
    }
    if (level == 1) {
        const std::int32_t at = subTop + subRow;
        return at >= 0 && static_cast<std::uint32_t>(at) < subCount ? subEntries[at] : nullptr;
    }
    return nullptr;
}

bool UIItem_NoteItemList::isUnreadEntry() {
    if (level != 0) {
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

UIItem_NoteItemList::Entry* UIItem_NoteItemList::findEntryToSelect(std::int32_t section) {
    if (mode == 1) {
        for (std::uint32_t n = 0; n < secondCount; ++n) {
            if (getEntryItemId(&secondEntries[n]) != kNoId) {
                return &secondEntries[n];
            }
        }
        return nullptr;
    }
    const KX3App* app = getApp();
    std::int32_t remembered = app != nullptr ? app->noteMemory.entryOf(section) : NoteMemory::kNoEntry;
    const auto findIn = [](Entry* entries, std::uint32_t count, std::int32_t id) -> Entry* {
        for (std::uint32_t n = 0; n < count; ++n) {
            if (getEntryItemId(&entries[n]) == static_cast<std::uint16_t>(id)) {
                return &entries[n];
            }
        }
        return nullptr;
    };
    if (section == 4 || section == 5) {
        return findIn(mainEntries, mainCount, remembered);
    }
    if (section != 0) {
        return findIn(secondEntries, secondCount, remembered);
    }
    if (remembered == NoteMemory::kNoEntry) {
        remembered = -1;
    }
    if (remembered != -1) {
        if (Entry* entry = findIn(mainEntries, mainCount, remembered)) {
            return entry;
        }
        const std::int32_t route = app != nullptr ? app->getWork(92) : 0;
        const std::int32_t code = route == 1 ? 0 : (route == 2 ? 1 : (route == 4 ? 2 : 255));
        return findIn(mainEntries, mainCount, code);
    }
    for (std::uint32_t n = 0; n < mainCount; ++n) {
        const Entry& entry = mainEntries[n];
        if (entry.kind == 1 && getRowId(&entry) == kNoId) {
            return &mainEntries[n];
        }
        if (entry.kind == 6 && entry.row != nullptr && entry.row->at(8) == 48) {
            return &mainEntries[n];
        }
        if (entry.kind == 7 && getRowId(&entry) == 48) {
            return &mainEntries[n];
        }
    }
    return nullptr;
}

std::uint32_t UIItem_NoteItemList::openSub(std::uint16_t id) {
    subCount = 0;
    for (std::uint32_t n = 0; n < secondCount; ++n) {
        if (secondEntries[n].group == id) {
            subEntries[subCount] = &secondEntries[n];
            subItems[subCount] = secondEntries[n].plate;
            ++subCount;
        }
    }
    subRow = 0;
    subTop = 0;
    refreshSub(0);
    return subCount;
}

void UIItem_NoteItemList::startTransition(std::int16_t kind) {
    transition = kind;
    transitionTime = kTransitionTime;
    if (kind == 1) {
        subAnchor.moveTo(kAnchorX + kSubOffset, kAnchorY, 0.0f, 0);
        subAnchor.moveTo(kAnchorX, kAnchorY, kTransitionTime, 2);
        subAnchor.fadeTo(1.0f, kTransitionTime, 2);
    } else {
        subAnchor.moveTo(kAnchorX + kSubOffset, kAnchorY, kTransitionTime, 2);
        subAnchor.fadeTo(0.0f, kTransitionTime, 2);
    }
}

std::int32_t UIItem_NoteItemList::decide() {
    if (busy()) {
        return -1;
    }
    if (level == 1) {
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
        if (rowId != kNoId && openSub(rowId) != 0) {
            level = 1;
            startTransition(1);
        }
        return 0;
    case 2: return rowId == kNoId ? 2 : 1;
    case 6: return entry->row != nullptr && entry->row->at(8) == 48 ? 2 : 1;
    case 7: return rowId == 48 ? 1 : 0;
    default: return 0;
    }
}

std::int32_t UIItem_NoteItemList::cancel() {
    if (busy()) {
        return -1;
    }
    markSeen(0);
    if (level == 1) {
        level = 0;
        startTransition(3);
        return 0;
    }
    return 1;
}

void UIItem_NoteItemList::moveDown(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh) {
    if (row < v - 1 && row + 1 != n) {
        row = static_cast<std::int16_t>(std::min(n - 1, row + 1));
    } else if (top < n - v) {
        ++top;
    } else if (fresh) {
        row = 0;
        top = 0;
    }
    row = std::max<std::int16_t>(row, 0);
}

void UIItem_NoteItemList::moveUp(std::int16_t& row, std::int16_t& top, std::int32_t n, std::int32_t v, bool fresh) {
    if (row >= 1) {
        --row;
    } else if (top > 0) {
        --top;
    } else if (fresh) {
        row = static_cast<std::int16_t>(std::min(n - 1, std::max(v - 1, 0)));
        top = static_cast<std::int16_t>(std::max(0, n - v));
    }
    row = std::max<std::int16_t>(row, 0);
}

void UIItem_NoteItemList::pageUp(std::int16_t& row, std::int16_t& top, std::int32_t v) {
    if (top > 0) {
        top = static_cast<std::int16_t>(std::max(0, top - v));
    } else {
        row = 0;
    }
}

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

template <typename Move>
bool UIItem_NoteItemList::move(Move moveFn) {
    if (busy()) {
        return false;
    }
    markSeen(0);
    if (level == 0) {
        moveFn(mainRow, mainTop, static_cast<std::int32_t>(mainCount), static_cast<std::int32_t>(mainVisible));
        refreshMain(mainTop);
    } else {
        moveFn(subRow, subTop, static_cast<std::int32_t>(subCount), static_cast<std::int32_t>(kSubRows));
        refreshSub(subTop);
    }
    return true;
}

bool UIItem_NoteItemList::cursorDown() {
    KX3App* app = getApp();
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

void UIItem_NoteItemList::refreshMain(std::int16_t top) {
    mainTop = top;
    for (std::uint32_t n = 0; n < mainCount; ++n) {
        UIItem_Sprite* plate = mainEntries[n].plate;
        if (plate == nullptr) {
            continue;
        }
        const std::int32_t shownAt = static_cast<std::int32_t>(n) - top;
        plate->moveTo(0.0f, mainRowY(shownAt), 0.0f, 0);
        if (shownAt < 0 || shownAt >= mainVisible) {
            plate->hide();
        } else {
            plate->show();
        }
    }
}

void UIItem_NoteItemList::refreshSub(std::int16_t top) {
    subTop = top;
    for (std::uint32_t n = 0; n < secondCount; ++n) {
        if (secondEntries[n].plate != nullptr) {
            secondEntries[n].plate->hide();
        }
    }
    for (std::uint32_t n = 0; n < subCount; ++n) {
        UIItem_Sprite* plate = subItems[n];
        if (plate == nullptr) {
            continue;
        }
        const std::int32_t shownAt = static_cast<std::int32_t>(n) - top;
        plate->moveTo(0.0f, 62.0f + kSubPitch * static_cast<float>(shownAt), 0.0f, 0);
        if (shownAt >= 0 && shownAt < kSubRows) {
            plate->show();
        }
    }
}

void UIItem_NoteItemList::markSeen(std::int32_t markMode) {
    (void)markMode;
    KX3App* app = getApp();
    const Entry* entry = getCurrentListEntry();
    if (app == nullptr || entry == nullptr) {
        return;
    }
    const std::uint16_t id = getEntryItemId(entry);
    if (entry->kind == 2 && id != kNoId) {
        // Monster notes: seen once the cursor has been on them.
        if (id >= KX3App::kMonsterNoteCount) {
            Zizuz::logPrintf(1, "error m_battleNoteFlag2 over\n");
            return;
        }
        app->setMonsterNoteBits(id, kMonsterSeen);
    } else if (entry->kind == 6 && id != kNoId) {
        app->setCharacterNoteBits(id, kMonsterSeen);
    }
}

UIItem::Vector2 UIItem_NoteItemList::getCursorPosition() const {
    const Vector2 at = getWorldPosition(true, true);
    if (transition == 1) {
        return Vector2(at.getX() - 40.0f, at.getY() + static_cast<float>(subRow) * kSubPitch + 62.0f + 32.0f);
    }
    if (transition == 3) {
        return Vector2(at.getX() - 40.0f, at.getY() + mainRowY(mainRow) + 32.0f);
    }
    const UIItem* item = nullptr;
    if (level == 0) {
        const std::int32_t index = mainTop + mainRow;
        item = index >= 0 && static_cast<std::uint32_t>(index) < mainCount ? mainEntries[index].plate : nullptr;
    } else {
        const std::int32_t index = subTop + subRow;
        item = index >= 0 && static_cast<std::uint32_t>(index) < subCount ? subItems[index] : nullptr;
    }
    const Vector2 place = item != nullptr ? item->getWorldPosition(true, true) : at;
    return Vector2(place.getX() - 40.0f, place.getY() + 32.0f);
}

bool UIItem_NoteItemList::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (transitionTime > 0.0f) {
        transitionTime = std::max(0.0f, transitionTime - dt);
        if (transitionTime == 0.0f) {
            transition = 0;
        }
    }
    for (UIItem* anchor : {&mainAnchor, &subAnchor}) {
        (void)anchor->update(dt);
    }
    for (std::uint32_t n = 0; n < mainCount; ++n) {
        for (UIItem* child : {static_cast<UIItem*>(mainEntries[n].plate), static_cast<UIItem*>(mainEntries[n].label)}) {
            if (child != nullptr) {
                (void)child->update(dt);
            }
        }
    }
    for (std::uint32_t n = 0; n < secondCount; ++n) {
        for (UIItem* child :
             {static_cast<UIItem*>(secondEntries[n].plate), static_cast<UIItem*>(secondEntries[n].label)}) {
            if (child != nullptr) {
                (void)child->update(dt);
            }
        }
    }
    return true;
}

void UIItem_NoteItemList::render() {
    if (isUIItemHidden(this) || getWorldAlpha(true) <= 0.0f) {
        return;
    }
    for (std::uint32_t n = 0; n < mainCount; ++n) {
        if (mainEntries[n].plate != nullptr) {
            mainEntries[n].plate->render();
        }
        if (mainEntries[n].label != nullptr) {
            mainEntries[n].label->render();
        }
    }
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (subEntries[n]->plate != nullptr) {
            subEntries[n]->plate->render();
        }
        if (subEntries[n]->label != nullptr) {
            subEntries[n]->label->render();
        }
    }
}

// The notebook's cook and fishing character lists.
#include "game/ui/ui_note_char_list.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/script/script_thread.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"

namespace {

// The characters who may be asked to fish, in the list's order.
constexpr std::uint16_t kFishCandidates[] = {29, 0, 10, 11, 12, 14, 13, 1, 4, 7, 23, 26, 46, 47};
constexpr std::int16_t kCookRows = 11;
constexpr std::int16_t kFishRows = 6;

void runFlagHook(KX3App& app, const char* function) {
    if (KX3Script* script = app.getSystemScript(); script != nullptr) {
        (void)runScriptFunction(script, function, 0xFFFF);
    }
}

// A missing table or name gives an empty string, so the character still gets a row.
const char* nameOf(const KX3App& app, std::uint16_t id) {
    const NameTable* names = app.getTables().name;
    const char* name = names != nullptr ? names->findName(id) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

void NoteCharList::openList(std::int16_t maxRows, float width, float x, float y) {
    UI_ListMenu& menu = list->menu;
    // The window shrinks to a short list but keeps at least one row: 3 items with a limit of 11
    // show 3 rows, 3 * 50 + 30 = 180 high, and an empty list is 80 high.
    menu.visibleRows = static_cast<std::int16_t>(std::min<std::int32_t>(maxRows, std::max(1, menu.getCount())));
    menu.rowPitch = 50;
    menu.rowHeight = 28;
    menu.textColor = 0xFF8198BBu;
    menu.textScale = 1.2f;
    menu.m_flags |= 0x3800u;
    list->sizeTo(width, static_cast<float>(menu.visibleRows) * 50.0f + 30.0f, 0.0f, 0);
    list->moveTo(x, y, 0.0f, 0);
    (void)menu.open(0.2f);
    (void)menu.setNoInput(false);
}

void NoteCharList::fillCookChars() {
    KX3App* app = getApp();
    if (list == nullptr || app == nullptr) {
        return;
    }
    list->menu.clearItems();
    // Runs before the loop because the flag tests below depend on what the script sets.
    runFlagHook(*app, "FC_SetCookCharFlag");
    const NoteCookTable* table = app->getTables().noteCook;
    std::int32_t previous = -1;
    for (std::uint32_t n = 0; table != nullptr && n < table->coolVoices.count(); ++n) {
        const NoteCookTable::CoolVoiceData& entry = table->coolVoices[n];
        if (!entry.used) {
            continue;
        }
        const std::int32_t id = entry.charId;
        // Only the previous used entry is compared, so one character's entries must stand together
        // in the table: ids 3, 3, 5 give two rows.
        if (id != previous && app->check_menu_chr_flag(entry.charId, kCanCook, -1)) {
            list->menu.addItem(nameOf(*app, entry.charId), id, 0, 0);
        }
        // Remembered even when the character may not cook, so the flag is tested once for a run of
        // equal ids.
        previous = id;
    }
    openList(kCookRows, 456.0f, 520.0f, 124.0f);
}

void NoteCharList::fillFishChars() {
    KX3App* app = getApp();
    if (list == nullptr || app == nullptr) {
        return;
    }
    list->menu.clearItems();
    runFlagHook(*app, "FC_SetFishCharFlag");
    for (const std::uint16_t id : kFishCandidates) {
        if (app->check_menu_chr_flag(id, kCanFish, -1)) {
            list->menu.addItem(nameOf(*app, id), id, 0, 0);
        }
    }
    // Padding keeps the window at six rows, 330 high. The kEmptyRow value tells such a row from a
    // character's; with more than six anglers no padding is added and the window still shows six.
    while (list->menu.getCount() < kFishRows) {
        list->menu.addItem("", kEmptyRow, 0, 0);
    }
    openList(kFishRows, 450.0f, 524.0f, 130.0f);
}

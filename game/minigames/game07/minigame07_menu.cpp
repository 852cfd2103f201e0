/*
 * Builds and runs the mini-game's menus on a single list that is refilled each time one is opened.
 * Input goes through the list for every kind, but the main menu hides it and draws its own rows
 * and gliding cursor from the atlas. A choice is stored as the chosen entry's value and stays
 * there until MiniGame07's flow picks it up and resets it. Closing also starts the game's block
 * timer, so the flow reacts only after the fade. The character lists add a help window that
 * belongs to the application.
 */
#include "game/minigames/game07/minigame07_menu.h"

#include <algorithm>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/windows/text_window.h"
#include "game/minigames/game07/mg07_atlas.h"
#include "game/minigames/game07/mg07_table_data.h"
#include "game/minigames/game07/minigame07.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/draw/sprite_renderer.h"

namespace {

constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeBuzzer = 35004;
constexpr std::int32_t kMenuConfirm = 1000;
constexpr std::int32_t kMenuCancel = 1001;
constexpr float kMenuFade = 0.2f;
constexpr float kListWidth = 348.0f;
constexpr float kCursorTime = 0.05f;
// The application's window frame picture.
constexpr std::uint32_t kWindowImage = 3;

}  // namespace

MiniGame07_Menu::MiniGame07_Menu(MiniGame07* owner, UIItem* root, Zizuz::PRendering::PTexture2D* atlas)
    : game(owner), m_atlas(atlas) {
    KX3App* app = getApp();
    list = UIItem_List::create(root, kListWidth, 400.0f, 36, 36, 44, 28, 0, 0, 0.0f, 0.0f,
                               app != nullptr ? app->getSystemTexture(kWindowImage) : nullptr, nullptr, 0.0f);
}

MiniGame07_Menu::~MiniGame07_Menu() { releaseItems(); }

// Clears the pointer after deleting, since the other methods take a null list to mean there is no
// menu, and a second call then deletes nothing.
void MiniGame07_Menu::releaseItems() {
    delete list;
    list = nullptr;
    MiniGameUIMgrBase::releaseItems();
}

std::int32_t MiniGame07_Menu::getCount() const { return list != nullptr ? list->menu.getCount() : 0; }

// Gives an empty string for a missing row or text, so draw can pass the result on without testing
// it.
const char* MiniGame07_Menu::labelOf(std::int32_t row) const {
    const ListMenuEntry* entry = list != nullptr ? list->menu.getEntry(row) : nullptr;
    return entry != nullptr && entry->text != nullptr ? entry->text : "";
}

// The text id doubles as the entry's value, which is what the flow's choose methods switch on. A
// text missing from the table leaves a blank row that can still be chosen.
void MiniGame07_Menu::addText(std::int32_t id, std::uint32_t flags) {
    const char* text = game->table != nullptr ? game->table->getText(id) : nullptr;
    list->menu.addItem(text != nullptr ? text : "", id, flags, 0);
}

// Lists the opponents that can be fought now: used rows other than the player's own character,
// with a known name and the unlock flag set. The entry's value is the character id.
void MiniGame07_Menu::fillOpponents() {
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const std::int32_t own = app != nullptr ? app->getWork(MiniGame07::kPlayerWork) : -1;
    if (game->table == nullptr) {
        return;
    }
    for (const MG07TableData::Chr& row : game->table->characters) {
        if (!row.used || row.id == own) {
            continue;
        }
        const char* name = names != nullptr ? names->findName(row.id) : nullptr;
        if (name == nullptr || app == nullptr || !app->checkFlag(row.unlockFlag)) {
            continue;
        }
        char label[256];
        // Id 3925 is tested by itself next to isExtraCharacter, so that it gets the EX prefix too.
        // A label longer than 255 bytes is cut off by snprintf.
        if (row.id == 3925 || MG07TableData::isExtraCharacter(row.id)) {
            (void)std::snprintf(label, sizeof label, "EX:%s", name);
        } else {
            (void)std::snprintf(label, sizeof label, "%s", name);
        }
        // Beaten opponents stay in the list and can be fought again; their clear flag only changes
        // the entry's flags.
        list->menu.addItem(label, row.id, app->checkFlag(row.clearFlag) ? kBeatenOpponent : kOpponentEntry, 0);
    }
}

// Uses the pick flag, not the unlock flag of the opponent list, and keeps the character now in
// use, so the player can choose it again.
void MiniGame07_Menu::fillOwnCharacters() {
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    if (game->table == nullptr || app == nullptr) {
        return;
    }
    for (const MG07TableData::Chr& row : game->table->characters) {
        const char* name = names != nullptr ? names->findName(row.id) : nullptr;
        if (row.used && name != nullptr && app->checkFlag(row.pickFlag)) {
            list->menu.addItem(name, row.id, 0, 0);
        }
    }
}

// Shows a one-line help text in the application's shared help window. Without an application or
// the text the list opens with no help.
void MiniGame07_Menu::openHelp(std::int32_t textId) {
    KX3App* app = getApp();
    const char* text = game->table != nullptr ? game->table->getText(textId) : nullptr;
    if (app == nullptr || text == nullptr) {
        return;
    }
    TextWindow& help = app->helpWindow;
    // The system style's frame and margins, in the application's window
    // list as its other dialogs, which the field steps every frame.
    (void)help.create(&app->windowLists[0]);
    // The width is measured on text 10 even when text 13 is shown, so both character lists get a
    // help window of the same width. The shown text itself is measured only if text 10 is missing.
    const char* measured = game->table->getText(10);
    std::int32_t width = 0;
    std::int32_t height = 0;
    (void)app->getPlainTextWidth(measured != nullptr ? measured : text, help.textSize, &width, &height, 3);
    help.setText(text);
    // The size has to be set before buildFrame, which makes the frame from it.
    help.m_width = static_cast<float>(width) + help.marginLeft + help.marginRight;
    help.m_height = help.textSize + help.marginTop + help.marginBottom;
    help.setPosition(0.0f, 140.0f, 0.0f);
    help.buildFrame();
    (void)help.open(kMenuFade);
    help.setActive(false);
}

void MiniGame07_Menu::fadeAll(float alpha) {
    if (list != nullptr) {
        list->fadeTo(alpha, kMenuFade, 3);
    }
    rowAlphaTarget = alpha;
}

// Starts the glide from where the cursor is now, so a second move during a glide carries on
// without a jump. Row 0 lies at 640 and row 2 at 12 * 64 = 768, matching the rows in draw.
void MiniGame07_Menu::moveCursorSprite(std::int32_t row) {
    cursorFromY = cursorY;
    cursorToY = static_cast<float>((row + 10) * 64);
    cursorTime = 0.0f;
}

// Refills the list for the given kind, sizes and places it, and fades it in. A negative x or y
// centres the window on that axis of the 1920 by 1080 screen.
void MiniGame07_Menu::open(std::int32_t openKind, std::int32_t x, std::int32_t y) {
    if (list == nullptr) {
        return;
    }
    kind = openKind;
    list->menu.clearItems();
    list->menu.setOrigin(44.0f, 28.0f, 44.0f, 28.0f);
    const std::int32_t gameMode = game->mode;
    switch (kind) {
        case kMain: {
            addText(0, 0);
            KX3App* app = getApp();
            // The solo row appears only once its flag is set, which makes four or five rows.
            if (app != nullptr && app->checkFlag(MiniGame07::kSoloFlag)) {
                addText(11, 0);
            }
            addText(12, 0);
            addText(1, 0);
            addText(2, gameMode == 2 || gameMode == 3 ? kDisabled : 0);
            break;
        }
        case kAfterMatch:
            addText(3, 0);
            addText(4, 0);
            addText(5, 0);
            break;
        case kAfterSpecial:
            addText(6, 0);
            // In modes 2 and 3 the special match is offered until it has been taken once; after
            // that the row is shown but refused.
            addText(7, (gameMode == 2 || gameMode == 3) && game->specialMatch ? kDisabled : 0);
            addText(8, 0);
            break;
        case kOpponent:
            fillOpponents();
            openHelp(10);
            break;
        case kOwnCharacter:
            fillOwnCharacters();
            openHelp(13);
            break;
        default:
            addText(14, 0);
            addText(15, 0);
            addText(16, 0);
            addText(17, 0);
            break;
    }
    const bool characters = kind == kOpponent || kind == kOwnCharacter;
    std::int32_t characterRows = 0;
    if (game->table != nullptr) {
        characterRows = static_cast<std::int32_t>(game->table->characters.count());
    }
    // The number of visible rows follows the size of the table, capped at kMaxRows, not the number
    // of entries that passed the filters.
    const auto visible = static_cast<std::int16_t>(characters ? std::min(characterRows, kMaxRows) : 13);
    // The window's frame is made for the size the rows measure; the
    // character lists keep their fixed width.
    list->menu.openList(0, 0, 0, true, visible, true);
    if (characters) {
        list->menu.m_width = kListWidth;
        list->menu.buildFrame();
    }
    list->setCursor(0, 0);
    const float width = list->menu.m_width;
    const float height = list->menu.m_height;
    float px = static_cast<float>(x);
    float py = static_cast<float>(y);
    // Only the two menus after a match use the caller's x. The others are centred: a character
    // list 348 wide starts at (1920 - 348) / 2 = 786.
    if (kind != kAfterMatch && kind != kAfterSpecial) {
        px = -1.0f;
    }
    if (px < 0.0f) {
        px = (1920.0f - width) / 2.0f;
    }
    if (py < 0.0f) {
        py = (1080.0f - height) / 2.0f;
    }
    list->moveTo(px, py, 0.0f, 0);
    list->show();
    list->fadeTo(1.0f, kMenuFade, 3);
    // The list is hidden but keeps its entries and cursor, which update and draw go on using for
    // the main menu.
    if (kind == kMain) {
        list->hide();
        rowAlphaTarget = 1.0f;
        moveCursorSprite(list->menu.getCursorIndex());
    }
    opened = true;
    // Clears any earlier choice, so the flow can't take it for an answer to this menu.
    selection = kNothing;
    cancellable = kind == kOpponent || kind == kOwnCharacter || kind == kPause;
}

// Handles one input per step in the order cancel, confirm, cursor, then advances the fades. Cancel
// in a menu that can't be cancelled falls through to the other tests.
bool MiniGame07_Menu::update(float dt) {
    KX3App* app = getApp();
    bool moved = false;
    if (opened && app != nullptr && list != nullptr) {
        if (app->checkAction(kMenuCancel, 1) && cancellable) {
            (void)app->playSe(kSeCancel, 1.0f);
            selection = kCancelled;
            close();
        } else if (app->checkAction(kMenuConfirm, 1)) {
            const ListMenuEntry* entry = list->getSelectedEntry();
            // An empty list or an entry with flag bit 2 set sounds the buzzer and leaves the menu
            // open.
            if (entry == nullptr || (entry->flags & 2u) != 0) {
                (void)app->playSe(kSeBuzzer, 1.0f);
                selection = kNothing;
            } else {
                (void)app->playSe(kSeDecide, 1.0f);
                // Stored before close, which doesn't touch the selection.
                selection = static_cast<std::int32_t>(entry->value);
                close();
            }
        } else if (app->isPadAction(12, 2, true)) {
            list->menu.cursorUp();
            moved = true;
        } else if (app->isPadAction(14, 2, true)) {
            list->menu.cursorDown();
            moved = true;
        } else if (app->isPadAction(15, 2, true)) {
            list->menu.pageUp();
            moved = true;
        } else if (app->isPadAction(13, 2, true)) {
            list->menu.pageDown();
            moved = true;
        }
    }
    if (list != nullptr) {
        (void)list->update(dt);
    }
    if (opened && moved && list != nullptr) {
        const std::int32_t row = list->menu.getCursorIndex();
        if (row >= 0 && row < getCount()) {
            moveCursorSprite(row);
        }
    }
    // The main menu's rows fade over 0.2 s, its cursor moves over 0.05 s.
    const float fadeStep = dt / kMenuFade;
    // Moves towards the target without passing it: with dt 0.05 the step is 0.25, so a full fade
    // takes four updates.
    rowAlpha = rowAlpha < rowAlphaTarget ? std::min(rowAlpha + fadeStep, rowAlphaTarget)
                                         : std::max(rowAlpha - fadeStep, rowAlphaTarget);
    cursorTime = std::min(cursorTime + dt, kCursorTime);
    // Halfway through a move from 640 to 704 this gives 672. Once cursorTime is capped the ratio
    // stays 1 and the cursor rests on its target.
    cursorY = cursorFromY + (cursorToY - cursorFromY) * (cursorTime / kCursorTime);
    return true;
}

// Ends a menu after a choice or cancel. The block timer equals the fade time, so the flow doesn't
// go on until the menu has faded out.
void MiniGame07_Menu::close() {
    fadeAll(0.0f);
    game->menuBlockTimer = 0.2f;
    game->menuBlocked = true;
    opened = false;
    if (KX3App* app = getApp(); app != nullptr && app->helpWindow.isShown()) {
        // Set before closing, so that the window is released when its fade ends; openHelp creates
        // it anew for the next list.
        app->helpWindow.m_flags |= Window::kReleaseWhenClosed;
        app->helpWindow.close(kMenuFade);
    }
}

// Fades the menu without starting the block timer, for the flow, which has already waited for it
// by the time it takes a choice.
void MiniGame07_Menu::hide() {
    fadeAll(0.0f);
    opened = false;
}

void MiniGame07_Menu::draw() {
    if (list == nullptr) {
        return;
    }
    KX3App* app = getApp();
    if (kind != kMain) {
        list->render();
    } else if (rowAlpha > 0.0f && m_atlas != nullptr) {
        // Row pictures are 80 high but only 64 apart, so neighbours overlap by 16. Rows, cursor
        // and labels are therefore drawn in three passes, which keeps the labels on top.
        const std::int32_t count = std::min(getCount(), 5);
        const float s = Mg07Atlas::kSize;
        const float colour[4] = {1.0f, 1.0f, 1.0f, rowAlpha};
        const float* row = Mg07Atlas::kMenuRow;
        for (std::int32_t r = 0; r < count; ++r) {
            const auto y = static_cast<float>(640 + 64 * r);
            (void)drawTextureRect(m_atlas, 800.0f, y, 1120.0f, y + 80.0f, row[0] / s, row[1] / s, row[2] / s,
                                  row[3] / s, 0.0f, colour, nullptr, nullptr, 0);
        }
        const float* c = Mg07Atlas::kMenuCursor;
        (void)drawTextureRect(m_atlas, 800.0f, cursorY, 1120.0f, cursorY + 80.0f, c[0] / s, c[1] / s, c[2] / s, c[3] / s,
                              0.0f, colour, nullptr, nullptr, 0);
        for (std::int32_t r = 0; r < count && app != nullptr; ++r) {
            app->drawTextAt(876, 660 + 64 * r, labelOf(r), 0xff808080u, 0.0f, rowAlpha, 36.0f, 1.0f, 0, 0.0f, 0, false,
                            false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            1.0f, 3);
        }
    }
    // Outside the kind test, so a help window still fading out is drawn even after another menu
    // has opened.
    if (app != nullptr && app->helpWindow.isShown()) {
        app->helpWindow.render();
    }
}

// The card game's title: its art, the four-entry menu and the opponent
// list, the way to the help and deck menus and back, and its manager row.
#include "game/minigames/card/minigame08_title.h"

#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/minigame_rows.h"
#include "game/minigames/mg08_select_menu.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

namespace {

// Runs the title as a state machine: update advances state, then lets updateMenu read the pad and
// move the widgets. The two meet in menuResult, which is -1 while nothing is chosen, -2 after a
// cancel and otherwise the chosen entry's value; it is set in one call and acted on in the next.
// One list widget, menu, serves both as the main menu and as the opponent list, with menuKind
// telling which. Leaving stores the chosen opponent, or 0, in resultWork.
constexpr const char* kTitleTextureNames[3] = {"I_MG08_TITLE00", "I_MG08_TITLE01", "I_MG08_TITLE02"};
constexpr const char* kTitleEffect = "minigame/mini08_titleback.eff";
// The art pieces take I_MG08_TITLE01 once their flag is set.
constexpr std::uint16_t kArtFlags[3] = {28105, 28102, 28099};
constexpr std::int32_t kOpponentPrompt = 187;
constexpr std::int32_t kUnnamedOpponent = 188;
// As wide as one menu bar, so the shift lands on the picture beside it in the texture.
constexpr float kBarShift = 320.0f;
constexpr std::uint32_t kTitlePadUp = 12;
constexpr std::uint32_t kTitlePadRight = 13;
constexpr std::uint32_t kTitlePadDown = 14;
constexpr std::uint32_t kTitlePadLeft = 15;

KX3App* titleApp() { return getApp(); }

FieldMap* titleField() {
    KX3App* app = getApp();
    return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

// The id goes through an unsigned 16-bit type; the ids used here, such as 35003, fit that but
// would be too big for a signed one.
void titleSe(std::int32_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

// Without an app this is false, so the states that wait for a fade go on instead of waiting
// forever.
bool titleFadeRuns() {
    KX3App* app = getApp();
    return app != nullptr && (app->isFadeState(0, 1) || app->isFadeState(0, 2));
}

// Shows the item before fading it in, since a hidden one has to be made visible again. Fading to 0
// doesn't hide it; it stays shown with no opacity.
void fadeItem(UIItem* item, float alpha, float duration) {
    if (item != nullptr) {
        if (alpha > 0.0f) {
            item->show();
        }
        item->fadeTo(alpha, duration, 0);
    }
}

template <class T>
void deleteTitleItem(T*& item) {
    delete item;
    item = nullptr;
}

void updateTitleItem(UIItem* item, float dt) {
    if (item != nullptr) {
        (void)item->update(dt);
    }
}

void renderTitleItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

}  // namespace

// The list is made once here, not in init, and starts fully transparent until openMenu fades it
// in.
MiniGame08Title::MiniGame08Title() {
    menu = UIItem_List::create(nullptr, 92.0f, 90.0f, 0, 0, 36, 36, 72, 72, 0.0f, 0.0f,
                               UIServices::systemTexture(UIServices::kImageWindow1), nullptr, 1.0f);
    if (menu != nullptr) {
        menu->fadeTo(0.0f, 0.0f, 0);
    }
}

MiniGame08Title::~MiniGame08Title() {
    release();
    deleteTitleItem(menu);
}

// Loads the textures first, because the sprites made below take their pictures from them. A
// texture that fails to load leaves a null pointer, and a missing effect or script is only logged,
// so the title still starts.
void MiniGame08Title::init(std::int32_t) {
    KX3App* app = titleApp();
    for (std::uint32_t n = 0; n < 3; ++n) {
        titleTextureHandles[n] =
            app != nullptr ? app->getTextureMgr().loadTexture(kTitleTextureNames[n], nullptr, 0, -1) : nullptr;
        titleTextures[n] = titleTextureHandles[n] != nullptr ? titleTextureHandles[n]->texture : nullptr;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        // Bars are 54 high, both in the texture and on screen. Bar 2 takes its picture from 1505 +
        // 108 = 1613 down and stands at 690 + 108 = 798.
        const float v = 1505.0f + 54.0f * static_cast<float>(i);
        menuBars[i] = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 320.0f, 54.0f, 0.0f, v, 320.0f, v + 54.0f, 1350.0f,
                                            690.0f + 54.0f * static_cast<float>(i), titleTextures[0], 0.0f);
    }
    menuCursor = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 640.0f, 54.0f, 0.0f, 1450.0f, 640.0f, 1504.0f, 1225.0f,
                                       690.0f, titleTextures[0], 0.0f);
    struct Art {
        float w, h, u, v, x, y;
    };
    static constexpr Art kArt[3] = {{1200.0f, 1100.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                                    {788.0f, 940.0f, 1262.0f, 1108.0f, 0.0f, 140.0f},
                                    {1200.0f, 940.0f, 0.0f, 1108.0f, 280.0f, 140.0f}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Art& a = kArt[i];
        // Without an app each piece counts as locked and uses the third texture.
        const bool unlocked = app != nullptr && app->checkFlag(kArtFlags[i]);
        artSprites[i] = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, a.w, a.h, a.u, a.v, a.u + a.w, a.v + a.h, a.x, a.y,
                                              titleTextures[unlocked ? 1 : 2], 0.0f);
    }
    background = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f,
                                       titleTextures[0], 1.0f);
    logo = UIItem_Sprite::create(nullptr, -606.0f, -148.0f, 606.0f, 148.0f, 0.0f, 1090.0f, 1212.0f, 1386.0f, 1316.0f,
                                 352.0f, titleTextures[0], 1.0f);
    highlightBar(0);
    backEffect = UIItem_Effect::create(nullptr);
    if (backEffect != nullptr) {
        if (!backEffect->loadEffect(kTitleEffect)) {
            frameworkLog(1, "MiniGame08Title: \"%s\" could not be loaded; no background effect.\n", kTitleEffect);
        }
        backEffect->hide();
    }
    table = new Mg08DataTable();
    if (!script.load()) {
        frameworkLog(1, "MiniGame08Title: \"%s\" could not be loaded.\n", Mg08Script::kPath);
    }
    state = 0;
    timer = 0.0f;
}

// Gives one bar its highlighted picture and the others the plain one. The shift is a fraction of
// the texture's width: in a texture 1280 wide, 320 pixels are 0.25. A row matching no bar would
// leave all four plain.
void MiniGame08Title::highlightBar(std::int32_t row) {
    const float width = UIDraw::textureWidth(titleTextures[0]);
    for (std::int32_t i = 0; i < 4; ++i) {
        if (menuBars[i] != nullptr && menuBars[i]->getSprite() != nullptr) {
            menuBars[i]->getSprite()->setUV(1.0f, 1.0f, i == row ? kBarShift / width : 0.0f, 0.0f);
        }
    }
    // updateMenu compares the cursor with this, so the highlight and cursor sprite are touched
    // only when the row changes.
    shownRow = row;
}

std::uint32_t MiniGame08Title::addOpponents() {
    KX3App* app = titleApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    std::uint32_t count = 0;
    // This also covers a missing app, which leaves names null; the loop below uses app without
    // testing it.
    if (table == nullptr || names == nullptr) {
        return 0;
    }
    for (const Mg08ChrListData& row : table->chrList) {
        if (names->find(row.chrId) == nullptr || !app->checkFlag(static_cast<std::uint16_t>(row.showFlag))) {
            continue;
        }
        const char* name = app->checkFlag(static_cast<std::uint16_t>(row.nameFlag)) ? names->findName(row.chrId)
                                                                                     : table->findText(kUnnamedOpponent);
        // Both styles contain 4; a character whose markFlag is set gets 8 on top of it.
        const std::uint32_t style = app->checkFlag(static_cast<std::uint16_t>(row.markFlag)) ? 12u : 4u;
        menu->menu.addItem(name != nullptr ? name : "", row.chrId, style, 0);
        ++count;
    }
    return count;
}

// Refills and shows the list as either menu, then resets the result so that an old choice isn't
// acted on again. animate matters for the main menu alone: it slides the art in, otherwise the art
// and logo just fade.
void MiniGame08Title::openMenu(std::int16_t kind, bool animate) {
    if (menu == nullptr) {
        return;
    }
    KX3App* app = titleApp();
    menuKind = kind;
    menu->menu.clearItems();
    menu->setCursorRect(44.0f, 28.0f, 44.0f, 28.0f);
    std::uint32_t entries = 0;
    if (kind == kMainMenu) {
        // The texts are empty because draw doesn't render the list in the main menu; the four bars
        // are seen instead. The list still supplies the cursor and the values, in the order
        // kOpponents to kQuit.
        for (std::int32_t value = kOpponents; value <= kQuit; ++value) {
            menu->menu.addItem("", value, 0, 0);
        }
        entries = 4;
        highlightBar(0);
    } else {
        entries = addOpponents();
        if (app != nullptr) {
            const char* prompt = table != nullptr ? table->findText(kOpponentPrompt) : nullptr;
            (void)app->showSystemMessage(prompt != nullptr ? prompt : "", 3, false);
            app->setSystemMessageText(prompt != nullptr ? prompt : "", -1, 140);
        }
    }
    // The opponent list shows at most 16 rows and at least 1: 20 opponents give 16, and none at
    // all gives an empty list one row high.
    const std::int16_t rows = kind == kMainMenu ? 13 : static_cast<std::int16_t>(entries < 16 ? entries : 16);
    menu->menu.openList(0, 0, 0, true, rows > 0 ? rows : 1, true);
    if (kind != kMainMenu) {
        // Must come before the moveTo below, which centres the list by this width: (1920 - 348) /
        // 2 = 786.
        menu->menu.m_width = 348.0f;
    }
    menu->setCursor(0, 0);
    menu->moveTo((1920.0f - menu->menu.m_width) / 2.0f, kind == kMainMenu ? 760.0f : 250.0f, 0.0f, 0);
    fadeItem(menu, 1.0f, 0.2f);
    if (kind == kMainMenu) {
        menu->show();
        for (UIItem_Sprite* bar : menuBars) {
            fadeItem(bar, 1.0f, 0.2f);
        }
        fadeItem(background, 1.0f, 0.2f);
        if (menuCursor != nullptr) {
            menuCursor->moveTo(1225.0f, 690.0f + 54.0f * static_cast<float>(menu->menu.getCursorIndex()), 0.0f, 0);
            fadeItem(menuCursor, 1.0f, 0.2f);
        }
        if (!animate) {
            for (UIItem_Sprite* art : artSprites) {
                fadeItem(art, 1.0f, 0.2f);
            }
            fadeItem(logo, 1.0f, 0.2f);
        } else {
            slideIn();
        }
        // The effect restarts only if it was hidden, as hideAll leaves it. Coming back from the
        // opponent list it is still playing and carries on without a jump.
        if (backEffect != nullptr && isUIItemHidden(backEffect)) {
            backEffect->show();
            backEffect->playScreen(-1, nullptr, 0);
            backEffect->moveTo(960.0f, 400.0f, 0.0f, 0);
        }
    }
    menuActive = 1;
    menuResult = -1;
    // Only the opponent list can be cancelled; from the main menu the way out is the quit entry.
    menuCancelable = kind == kOpponentList ? 1 : 0;
}

// Each move is a pair of calls: one of zero duration to jump to the start, and one that travels
// from there. The second piece, for example, starts at x -200 and reaches 0 in 0.45 seconds, while
// the logo shrinks from 2.4 times its size.
void MiniGame08Title::slideIn() {
    struct Slide {
        float fromX, fromY, toX, toY;
    };
    static constexpr Slide kSlides[3] = {
        {0.0f, -200.0f, 0.0f, 0.0f}, {-200.0f, 140.0f, 0.0f, 140.0f}, {280.0f, 340.0f, 280.0f, 140.0f}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (UIItem_Sprite* art = artSprites[i]; art != nullptr) {
            art->show();
            art->fadeTo(0.0f, 0.0f, 0);
            art->fadeTo(1.0f, 0.2f, 0);
            art->moveTo(kSlides[i].fromX, kSlides[i].fromY, 0.0f, 0);
            art->moveTo(kSlides[i].toX, kSlides[i].toY, 0.45f, 1);
        }
    }
    if (logo != nullptr) {
        logo->show();
        logo->fadeTo(0.0f, 0.0f, 0);
        logo->fadeTo(1.0f, 0.2f, 0);
        logo->scaleTo(2.4f, 2.4f, 0.0f, 0);
        logo->scaleTo(1.0f, 1.0f, 0.45f, 1);
    }
}

// Handles at most one input per call, with cancel and confirm ahead of cursor moves. The widgets
// are updated even when the menu is inactive, because fades started by closeMenu or hideAll still
// have to finish.
void MiniGame08Title::updateMenu(float dt) {
    KX3App* app = titleApp();
    if (menuActive != 0 && menu != nullptr && app != nullptr) {
        if (menuCancelable != 0 && app->checkAction(1001, 1)) {
            titleSe(35003);
            menuResult = -2;
            closeMenu();
        } else if (app->checkAction(1000, 1)) {
            const ListMenuEntry* entry = menu->menu.getCount() > 0 ? menu->getSelectedEntry() : nullptr;
            // An empty list or a disabled entry plays a different sound, and the menu stays open
            // with no result.
            if (entry == nullptr || (entry->flags & ListMenuEntry::kDisabled) != 0) {
                titleSe(35004);
                menuResult = -1;
            } else {
                titleSe(35002);
                menuResult = static_cast<std::int16_t>(entry->value);
                closeMenu();
            }
        } else if (app->isPadAction(kTitlePadUp, 2, true)) {
            menu->menu.cursorUp();
        } else if (app->isPadAction(kTitlePadDown, 2, true)) {
            menu->menu.cursorDown();
        } else if (app->isPadAction(kTitlePadLeft, 2, true)) {
            menu->menu.pageUp();
        } else if (app->isPadAction(kTitlePadRight, 2, true)) {
            menu->menu.pageDown();
        }
    }
    updateTitleItem(menu, dt);
    // Tested again because the input above may have closed the menu. The highlight then stays on
    // the chosen row while it fades out.
    if (menuActive != 0 && menu != nullptr) {
        const std::int32_t row = menu->menu.getCursorIndex();
        if (row != shownRow && row >= 0 && row < static_cast<std::int32_t>(menu->menu.getCount())) {
            if (menuCursor != nullptr) {
                menuCursor->moveTo(1225.0f, 690.0f + 54.0f * static_cast<float>(row), 0.05f, 3);
            }
            highlightBar(row);
        }
    }
    for (UIItem_Sprite* bar : menuBars) {
        updateTitleItem(bar, dt);
    }
    for (UIItem_Sprite* art : artSprites) {
        updateTitleItem(art, dt);
    }
    updateTitleItem(menuCursor, dt);
    updateTitleItem(background, dt);
    updateTitleItem(logo, dt);
    updateTitleItem(backEffect, dt);
}

// Takes away only what belongs to choosing: the list, the bars, the cursor and an open prompt.
// Background, art and logo stay for the opponent list, and menuResult is kept for update to read.
void MiniGame08Title::closeMenu() {
    fadeItem(menu, 0.0f, 0.2f);
    for (UIItem_Sprite* bar : menuBars) {
        fadeItem(bar, 0.0f, 0.2f);
    }
    fadeItem(menuCursor, 0.0f, 0.2f);
    menuActive = 0;
    if (KX3App* app = titleApp(); app != nullptr && app->isSystemMessageOpen(false)) {
        app->closeSystemMessage();
    }
}

// Clears the whole title for the help and deck menus or for leaving. The effect is stopped and
// hidden at once, and being hidden is what makes openMenu start it again.
void MiniGame08Title::hideAll() {
    fadeItem(menu, 0.0f, 0.2f);
    fadeItem(background, 0.0f, 0.2f);
    fadeItem(menuCursor, 0.0f, 0.2f);
    for (UIItem_Sprite* art : artSprites) {
        fadeItem(art, 0.0f, 0.2f);
    }
    for (UIItem_Sprite* bar : menuBars) {
        fadeItem(bar, 0.0f, 0.2f);
    }
    fadeItem(logo, 0.0f, 0.2f);
    menuActive = 0;
    if (backEffect != nullptr) {
        backEffect->stop();
        backEffect->hide();
    }
}

// Returns 1 while the title goes on and 0 when it is over. States 1 to 4 are the menus and the
// chosen opponent, 5 to 8 the trip to the deck menu, 9 to 12 the same trip to the help menu, and
// 13 and 14 the exit.
std::int32_t MiniGame08Title::update(float dt) {
    KX3App* app = titleApp();
    FieldMap* field = titleField();
    Mg08SelectMenu* decks = field != nullptr ? field->getHeapMembers().mg08SelectMenu : nullptr;
    HelpMenu* help = field != nullptr ? field->getHeapMembers().helpMenu : nullptr;
    switch (state) {
        case 0:
            openMenu(kMainMenu, true);
            if (app != nullptr) {
                app->fadeIn(0, 0, 0.3f, 1.0f);
            }
            state = 1;
            break;
        case 1:
            if (menuResult < 0) {
                break;
            }
            if (menuResult == kOpponents) {
                openMenu(kOpponentList, false);
                state = 2;
            } else if (menuResult == kHelp || menuResult == kDecks) {
                // The menu that was asked for has to exist before the fade-out starts, since
                // states 5 and 9 lead on to opening it.
                if ((menuResult == kHelp ? help != nullptr : decks != nullptr) && app != nullptr) {
                    app->fadeOut(4, 0, 0.0f, 1.0f);
                    state = menuResult == kHelp ? 9 : 5;
                } else {
                    // Nothing to open here: back to the menu rather than
                    // waiting with it closed.
                    frameworkLog(1, "MiniGame08Title: the field has no %s menu.\n",
                                 menuResult == kHelp ? "help" : "deck");
                    openMenu(kMainMenu, false);
                }
            } else if (menuResult == kQuit) {
                state = 13;
            }
            break;
        case 2:
            if (menuResult >= 0) {
                if (app != nullptr) {
                    app->fadeOut(0, 0, 0.3f, 1.0f);
                }
                state = 3;
            } else if (menuResult == -2) {
                closeMenu();
                state = 4;
            }
            break;
        // Waits for the screen fade before the result is stored, so the title doesn't end in the
        // middle of it. The value stored is the character id from the list.
        case 3:
            if (titleFadeRuns()) {
                break;
            }
            if (app != nullptr) {
                app->storeWork(resultWork, menuResult);
            }
            return 0;
        case 4:
            // The main menu comes back once the cursor sprite has faded out completely. A missing
            // sprite counts as faded, so it can't hold the title here.
            if (menuCursor == nullptr || !(menuCursor->getWorldAlpha(false) > 0.0f)) {
                openMenu(kMainMenu, false);
                state = 1;
            }
            break;
        case 5:
        case 9:
            if (!titleFadeRuns()) {
                hideAll();
                // Either wait is longer than the 0.2 second fades hideAll has just started, so the
                // title's pieces are gone before the other menu opens.
                timer = state == 5 ? 0.45f : 0.3f;
                state = state == 5 ? 6 : 10;
            }
            break;
        case 6:
            timer -= dt;
            if (timer < 0.0f) {
                if (decks != nullptr) {
                    decks->mode = Mg08SelectMenu::kEdit;
                    decks->open();
                }
                state = 7;
            }
            break;
        case 10:
            timer -= dt;
            if (timer < 0.0f) {
                if (help != nullptr) {
                    (void)help->open(false, 2);
                }
                state = 11;
            }
            break;
        case 7:
        case 11:
            // Waits while the other menu is open. A missing menu counts as closed, which brings
            // the title back.
            if (state == 7 ? (decks != nullptr && decks->isOpen()) : (help != nullptr && help->isOpen())) {
                break;
            }
            openMenu(kMainMenu, true);
            timer = state == 7 ? 0.45f : 0.3f;
            state = state == 7 ? 8 : 12;
            break;
        case 8:
        case 12:
            // The main menu was already opened in the state before, so its entrance plays during
            // this wait, ahead of the fade-in.
            if (timer > 0.0f) {
                timer -= dt;
                break;
            }
            if (app != nullptr) {
                app->fadeIn(4, 0, 0.0f, 1.0f);
            }
            state = 1;
            break;
        case 13:
            hideAll();
            if (app != nullptr) {
                app->fadeOut(0, 0, 0.5f, 1.0f);
            }
            state = 14;
            break;
        case 14:
            // Returns without updateMenu, so no input is taken during the last fade.
            if (titleFadeRuns()) {
                return 1;
            }
            if (app != nullptr) {
                // 0 records that the title was left without an opponent.
                app->storeWork(resultWork, 0);
            }
            return 0;
        default: state = 1; break;
    }
    updateMenu(dt);
    return 1;
}

// Renders from back to front, with the cursor sprite beneath the bars and the opponent list on top
// of everything. Nothing is drawn while menuKind is negative or after release has deleted the
// list.
void MiniGame08Title::draw() {
    if (menu == nullptr || menuKind < 0) {
        return;
    }
    renderTitleItem(background);
    if (menuKind == kMainMenu) {
        renderTitleItem(menuCursor);
    }
    renderTitleItem(backEffect);
    for (UIItem_Sprite* bar : menuBars) {
        renderTitleItem(bar);
    }
    for (UIItem_Sprite* art : artSprites) {
        renderTitleItem(art);
    }
    renderTitleItem(logo);
    if (menuKind != kMainMenu) {
        renderTitleItem(menu);
    }
}

// Frees everything the title holds, sprites before the textures they were made with. Pointers are
// cleared on the way, so a second call finds nothing left to free, as happens when the row's
// release is followed by its destroy.
void MiniGame08Title::release() {
    if (backEffect != nullptr) {
        backEffect->stop();
    }
    for (UIItem_Sprite*& bar : menuBars) {
        deleteTitleItem(bar);
    }
    for (UIItem_Sprite*& art : artSprites) {
        deleteTitleItem(art);
    }
    deleteTitleItem(menuCursor);
    deleteTitleItem(menu);
    deleteTitleItem(background);
    deleteTitleItem(logo);
    deleteTitleItem(backEffect);
    deleteTitleItem(table);
    // Texture handles go back through the app's texture manager and are not deleted here, so this
    // part needs the app.
    if (KX3App* app = titleApp(); app != nullptr) {
        for (TextureEntry*& entry : titleTextureHandles) {
            if (entry != nullptr) {
                app->getTextureMgr().releaseTexture(entry);
                entry = nullptr;
            }
        }
    }
    for (auto*& texture : titleTextures) {
        texture = nullptr;
    }
    script.release();
}

void MiniGame08Title::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg08TitleState", state);
    // Negative values are written as unsigned: a menuResult of -1 appears as 4294967295 and -2 as
    // 4294967294.
    writer.addU32("mg08TitleMenuKind", static_cast<std::uint32_t>(menuKind));
    writer.addU32("mg08TitleResult", static_cast<std::uint32_t>(menuResult));
    writer.addU32("mg08TitleRow", static_cast<std::uint32_t>(shownRow));
    // The opponent list's entries while it shows: who is listed, marked or not.
    if (menuKind == kOpponentList && menu != nullptr) {
        const std::int32_t count = menu->menu.getCount();
        writer.addU32("mg08TitleOpponents", static_cast<std::uint32_t>(count));
        for (std::int32_t n = 0; n < count; ++n) {
            if (const ListMenuEntry* entry = menu->menu.getEntry(n)) {
                writer.addU32("mg08TitleOpponent", static_cast<std::uint32_t>(entry->value));
                writer.addU32("mg08TitleOpponentStyle", entry->flags);
            }
        }
    }
}

// Registers the title under its game id. The row is static because its address is handed over and
// has to stay valid after this function returns; it is built once, on the first call.
void installMiniGame08Title() {
    static const MinigameRow row = [] {
        MinigameRow r;
        // The other entries cast the void pointer straight back to MiniGame08Title, so they may
        // only be given an object made by this one.
        r.create = []() -> void* { return new MiniGame08Title(); };
        r.destroy = [](void* game) { delete static_cast<MiniGame08Title*>(game); };
        r.setUp = [](void* game, std::int32_t argument) { static_cast<MiniGame08Title*>(game)->init(argument); };
        r.stepScript = [](void* game, float dt) { return static_cast<MiniGame08Title*>(game)->update(dt); };
        r.draw = [](void* game) { static_cast<MiniGame08Title*>(game)->draw(); };
        r.release = [](void* game, bool) {
            static_cast<MiniGame08Title*>(game)->release();
            return true;
        };
        r.writeFrameState = [](void* game, FrameStateWriter& writer) {
            static_cast<const MiniGame08Title*>(game)->writeFrameState(writer);
        };
        return r;
    }();
    setMinigameRow(MiniGame08Title::kGameId, &row);
}

// The help menu's widgets, its opening, page changes, closing and release.
#include "game/menu/note/help_menu.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/menu/note/note_menu_input.h"
#include "game/title/now_loading_renderer.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

using NoteInput::kCursorTime;
using NoteInput::kFadeTime;
using NoteInput::kInputDelay;

// Builds one widget tree at init and reuses it for each opening: a root, a dimming backdrop and,
// per page, a group holding a list and an info panel. open fills the three lists, refuses if the
// requested page is empty, and otherwise resets the alphas and lets changePage fade that page in.
// From then on m_page decides whether the menu runs, since update and render return at once while
// it is kClosedPage. close empties the pages and hands control back to the field but keeps the
// widgets, which term or the destructor deletes. Drawing walks the flat drawList in the order
// buildWidgets filled it.
constexpr const char* kSheetName = "I_NOTETEX1";
constexpr const char* kBaseName = "I_NOTETEX2";
constexpr const char* kCardIconName = "I_NOTE_IC_CARD";

// The title's texel cell of each page.
constexpr float kTitleCells[HelpMenuScreen::kPageCount][4] = {
    {0.0f, 768.0f, 304.0f, 864.0f}, {0.0f, 864.0f, 304.0f, 960.0f}, {1425.0f, 95.0f, 1729.0f, 191.0f}};

PTexture2D* textureOf(TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

}  // namespace

HelpMenuScreen::HelpMenuScreen() = default;

HelpMenuScreen::~HelpMenuScreen() { releaseWidgets(); }

int HelpMenuScreen::init() {
    buildWidgets();
    return 0;
}

int HelpMenuScreen::term() {
    releaseWidgets();
    return 0;
}

// Null covers both a name that was not asked for and one whose load failed, because buildWidgets
// keeps no entry without a texture. textureOf passes that null on, so callers need no check of
// their own.
TextureEntry* HelpMenuScreen::findLoaded(const char* name) const {
    for (TextureEntry* entry : loadedTextures) {
        if (entry != nullptr && entry->name != nullptr && _stricmp(entry->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

void HelpMenuScreen::buildWidgets() {
    KX3App* app = getApp();
    if (app != nullptr) {
        const char* loads[][2] = {{kSheetName, "I_SYSTEM"}, {kBaseName, "I_SYSTEM"}, {kCardIconName, "I_NOTE_ICONS"}};
        for (const auto& load : loads) {
            // An entry can come back without a texture. It is released at once, so loadedTextures
            // holds usable entries and releaseTextures gives back each kept one.
            TextureEntry* entry = app->getTextureMgr().loadTexture(load[0], load[1], 0, -1);
            if (entry != nullptr && entry->texture != nullptr) {
                (void)loadedTextures.pushBack(entry);
            } else if (entry != nullptr) {
                app->getTextureMgr().releaseTexture(entry);
            }
        }
    }
    PTexture2D* sheet = textureOf(findLoaded(kSheetName));
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);

    root = UIItem::createNode(nullptr, 192.0f, 96.0f, 0.0f);
    (void)root->setName("noteOya");
    backdrop = UIItem_Sprite2::create(root, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0, white, 0.5f);
    if (backdrop != nullptr) {
        // The root sits at 192, 96. Without its position the 1920 by 1080 backdrop stays at the
        // screen's origin and covers the whole picture.
        backdrop->clearFlags(UIItem::kInheritPosition);
        backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0);
    }
    for (std::int32_t page = 0; page < kPageCount; ++page) {
        pageGroups[page] = UIItem::createNode(root, 0.0f, 0.0f, 0.0f);
        pageLists[page] = new UIItem_NoteItemList();
        pageLists[page]->setParent(pageGroups[page]);
        pageLists[page]->moveTo(2.0f, 116.0f, 0.0f, 0);
        pageLists[page]->init(sheet);
        pageInfos[page] = new UIItem_NoteInfo();
        pageInfos[page]->setParent(pageGroups[page]);
        pageInfos[page]->moveTo(464.0f, 86.0f, 0.0f, 0);
        (void)pageInfos[page]->init(sheet);
    }
    noteBase = UIItem_Sprite2::create(root, 0, 0, 1584, 944, 0, 0, 1584, 944, 0, 0, textureOf(findLoaded(kBaseName)),
                                      1.0f);
    pageTitle = UIItem_Sprite2::create(root, 0, 0, 304, 96, 0, 0, 304, 96, 48, 32, sheet, 1.0f);
    // It has no parent, so the root's fade does not carry it. It starts transparent and hidden,
    // and update brings it in separately.
    cursor = UIItem_WaveSprite::create(nullptr, 0, -32, 96, 32, 0, 384, 96, 448, 0, 0,
                                       UIServices::systemTexture(UIServices::kImageWindow1), 0.0f);
    if (cursor != nullptr) {
        cursor->setWave(12.0f, 0.0f, 0.65f, true, 3);
        cursor->hide();
    }

    // The order of filling is the drawing order: backdrop at the back, cursor in front. Four
    // items, three per page and the cursor make 4 + 9 + 1 = 14, exactly kDrawListCapacity, so
    // another widget needs the capacity raised with it. Widgets that are null keep their slot and
    // are skipped by update and render.
    drawCount = 0;
    UIItem* order[] = {root, backdrop, noteBase, pageTitle};
    for (UIItem* item : order) {
        drawList[drawCount++] = item;
    }
    for (std::int32_t page = 0; page < kPageCount; ++page) {
        drawList[drawCount++] = pageGroups[page];
        drawList[drawCount++] = pageLists[page];
        drawList[drawCount++] = pageInfos[page];
    }
    drawList[drawCount++] = cursor;
}

void HelpMenuScreen::releaseTextures() {
    KX3App* app = getApp();
    for (TextureEntry* entry : loadedTextures) {
        if (app != nullptr && entry != nullptr) {
            app->getTextureMgr().releaseTexture(entry);
        }
    }
    (void)loadedTextures.reset();
}

// Page widgets go before their groups and the root goes last, so no child outlives its parent.
void HelpMenuScreen::releaseWidgets() {
    releaseTextures();
    for (std::int32_t page = 0; page < kPageCount; ++page) {
        deleteItem(pageInfos[page]);
        deleteItem(pageLists[page]);
        deleteItem(pageGroups[page]);
    }
    deleteItem(cursor);
    deleteItem(pageTitle);
    deleteItem(noteBase);
    deleteItem(backdrop);
    deleteItem(root);
    // The pointers in drawList are stale from here on; the zero count keeps update and render from
    // reaching them.
    drawCount = 0;
}

bool HelpMenuScreen::fillPage(std::int16_t page) {
    UIItem_NoteItemList* list = pageLists[page];
    if (list == nullptr) {
        return false;
    }
    list->helpMode = 1;
    list->buildList(page);
    return list->entryCount != 0;
}

// This is more than a query: it rebuilds the page's list in help mode, and the list stays filled
// until it is cleared or built again.
bool HelpMenuScreen::hasEntries(std::int16_t page) {
    if (page < 0 || page > kLastPage) {
        return false;
    }
    return fillPage(page);
}

void HelpMenuScreen::clearPages() {
    for (std::int32_t page = 0; page < kPageCount; ++page) {
        if (pageLists[page] != nullptr) {
            pageLists[page]->clear();
        }
        if (pageInfos[page] != nullptr) {
            pageInfos[page]->releasePage(true);
        }
    }
}

// The three lists are filled even though one page is shown. The order matters: the availability
// test comes before the field, the saved state and the visible widgets are touched, so a refusal
// has just the lists and infos to undo. If page 1 lists nothing, open(…, 1) returns false and the
// menu stays as it was.
bool HelpMenuScreen::open(bool fromCampMenu, std::int16_t page) {
    KX3App* app = getApp();
    if (page < 0 || page > kLastPage || app == nullptr || root == nullptr) {
        return false;
    }
    for (std::int16_t each = 0; each < kPageCount; ++each) {
        pageAvailable[each] = fillPage(each);
        if (UIItem_NoteInfo* info = pageInfos[each]; info != nullptr) {
            info->mode = 1;
            info->setEntry(pageLists[each]->findEntryToSelect(each), each);
            info->summarySelected = 0;
        }
    }
    m_deckMenu.step = DeckMenuHandOff::kNone;
    if (!pageAvailable[page]) {
        clearPages();
        return false;
    }
    app->getNowLoadingRenderer().setMode(0);
    fromCamp = fromCampMenu;
    app->restartHoldCounts();
    // Opened from the camp menu, the saved state, the field and the scene capture are left alone.
    // close tests the same fromCamp, which keeps beginMenu and endMenu paired.
    if (!fromCamp) {
        clearSavedState();
        if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
            field->beginMenu(*this);
        }
        app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    }
    if (pageTitle != nullptr) {
        TextureEntry* sheet = findLoaded(kSheetName);
        pageTitle->setImage(0, sheet != nullptr ? sheet->texture : UIServices::systemTexture(UIServices::kImageWhite),
                            false);
        pageTitle->moveTo(48.0f, 32.0f, 0.0f, 0);
        pageTitle->sizeTo(304.0f, 96.0f, 0.0f, 0);
        // Each cell is as large as the sprite, 304 by 96 texels, so the title is drawn unscaled:
        // page 2 runs from 1425 to 1729 and from 95 to 191.
        const float* cell = kTitleCells[page];
        pageTitle->animateImageUv(0, cell[0], cell[1], cell[2], cell[3], 0.0f, 0);
        pageTitle->fadeTo(1.0f, 0.0f, 0);
    }
    // Hidden with alpha exactly 0 is the state update looks for before it fades the cursor in.
    cursor->hide();
    cursor->fadeTo(0.0f, 0.0f, 0);
    root->fadeTo(0.0f, 0.0f, 0);
    // The groups start transparent, so a page left half faded by an earlier opening does not show
    // beside the new one.
    for (UIItem* group : pageGroups) {
        group->fadeTo(0.0f, 0.0f, 0);
    }
    root->show();
    root->fadeTo(1.0f, kFadeTime, 2);
    m_open = true;
    m_closeRequested = false;
    // This sets m_page, which is what lets update and render run. It comes after the resets above
    // because it starts the page's own fade from 0.
    changePage(page);
    pageInfos[1]->iconImage = nullptr;
    pageInfos[2]->iconImage = findLoaded(kCardIconName);
    for (std::int32_t& focus : focusStates) {
        focus = kListFocus;
    }
    return true;
}

void HelpMenuScreen::fadeOutPage(std::int16_t page) {
    if (page < 0 || page > kLastPage) {
        return;
    }
    // The zero-time fade sets the starting value, so the page leaves from full alpha even if its
    // fade-in was still running.
    pageGroups[page]->fadeTo(1.0f, 0.0f, 0);
    pageGroups[page]->fadeTo(0.0f, kFadeTime, 3);
}

// Takes a valid page without checking; changePage tests the range first.
void HelpMenuScreen::fadeInPage(std::int16_t page) {
    pageGroups[page]->fadeTo(0.0f, 0.0f, 0);
    pageGroups[page]->fadeTo(1.0f, kFadeTime, 3);
}

void HelpMenuScreen::moveCursorTo(const UIItem* target) {
    if (cursor == nullptr || target == nullptr) {
        return;
    }
    const UIItem::Vector2 at = target->getCursorPosition();
    cursor->moveTo(at.getX(), at.getY(), kCursorTime, 2);
}

// The new page is stored before its range is tested, so an invalid one still fades the old page
// out and becomes current, with nothing shown in its place. When the menu was closed, the old
// value is no page index and fadeOutPage ignores it.
void HelpMenuScreen::changePage(std::int16_t page) {
    fadeOutPage(m_page);
    m_page = page;
    if (page < 0 || page > kLastPage) {
        return;
    }
    fadeInPage(page);
    moveCursorTo(pageLists[page]);
    pageLists[page]->transitionDelay = kInputDelay;
}

// On a menu already closed the base class gives the result. Otherwise the pages are emptied and
// the field is released while m_page still names the open page; its number is then copied, since
// fadeOutPage needs it after m_page is overwritten.
int HelpMenuScreen::close() {
    if (m_page == kClosedPage) {
        return FieldMenuBase::close();
    }
    clearPages();
    if (!fromCamp) {
        if (KX3App* app = getApp(); app != nullptr) {
            if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
                field->endMenu(*this);
            }
        }
    }
    const std::int16_t old = m_page;
    m_page = kClosedPage;
    m_open = false;
    m_deckMenu.step = DeckMenuHandOff::kNone;
    fadeOutPage(old);
    return 0;
}

void HelpMenuScreen::render() {
    if (m_page == kClosedPage) {
        return;
    }
    for (std::uint32_t n = 0; n < drawCount; ++n) {
        if (drawList[n] != nullptr) {
            drawList[n]->render();
        }
    }
}

// The notebook's widgets, its opening with the choice of pages and of the
// protagonist, the page changes, the protagonist switch, the book selection
// from the camp menu, the closing and the release.
#include "game/menu/note/note_menu.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/menu/note/note_menu_input.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_tables.h"
#include "game/title/now_loading_renderer.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

using NoteInput::kCursorTime;
using NoteInput::kFadeTime;
using NoteInput::kInputDelay;

// Builds the notebook's widgets once and prepares them anew at each opening. open works out which
// pages are available, picks the protagonist, fills the lists, and then lets prepareOpen load
// images and set the draw order, resetAppearance reset the alphas, and changePage show the first
// page. After that stepPage, switchCharacter and selectBook change what is shown, with m_page,
// pageAvailable and the app's noteMemory and noteCharacter as the shared state. close clears the
// pages and ends the field's menu, or passes on to closeEventBook when the event reader is open.
// The widgets last until term or the destructor.
constexpr const char* kNoteSheet = "I_NOTETEX1";
constexpr const char* kCovers[NoteMenuScreen::kPortraits] = {"I_NOTE_NOTE0_TALVO", "I_NOTE_NOTE0_BRANN",
                                                             "I_NOTE_NOTE0_CADOC"};
constexpr const char* kTabIconNames[NoteMenuScreen::kTabIcons] = {
    "I_NOTE_IC_BTL", "I_NOTE_IC_MAIN", "I_NOTE_IC_RECIPE", "I_NOTE_IC_FISH", "I_NOTE_IC_FRIEND", "I_NOTE_IC_CARD"};
constexpr std::uint32_t kBarredFlag = 856;
// The first of a run of flags: the page number is added to it, so page 0 reads 880 and the next
// page 881.
constexpr std::uint32_t kFirstHiddenPageFlag = 880;
constexpr std::uint32_t kGroupWork = 92;
constexpr std::uint32_t kMergedRoutesFlag = 26693;
constexpr std::uint8_t kBookCategory = 132;
constexpr std::int32_t kCounterCaption = 550;
constexpr std::uint16_t kPageSound = 35019;

PTexture2D* textureOf(const TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

// Deleting null does nothing and the pointer is nulled afterwards, so releaseWidgets can run from
// term and again from the destructor.
template <typename T>
void dropNoteWidget(T*& item) {
    delete item;
    item = nullptr;
}

FieldMap* noteField(KX3App& app) { return static_cast<FieldMap*>(app.getFieldMap()); }

}  // namespace

NoteMenuScreen::NoteMenuScreen() = default;

NoteMenuScreen::~NoteMenuScreen() { releaseWidgets(); }

int NoteMenuScreen::init() {
    buildWidgets();
    return 0;
}

int NoteMenuScreen::term() {
    releaseWidgets();
    return 0;
}

// Tab icons can be found after prepareOpen has loaded them; before that, and after
// releaseTabIcons, their names give null.
TextureEntry* NoteMenuScreen::findTexture(const char* name) const {
    for (TextureEntry* entry : loadedTextures) {
        if (entry != nullptr && entry->name != nullptr && _stricmp(entry->name, name) == 0) {
            return entry;
        }
    }
    for (TextureEntry* entry : tabIcons) {
        if (entry != nullptr && entry->name != nullptr && _stricmp(entry->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// Null items, repeats and items beyond the capacity are dropped silently. The first time an item
// is added fixes its place in the drawing order.
void NoteMenuScreen::addToDrawList(UIItem* item) {
    if (item == nullptr || drawCount == kDrawListCapacity) {
        return;
    }
    for (std::uint32_t n = 0; n < drawCount; ++n) {
        if (drawList[n] == item) {
            return;
        }
    }
    drawList[drawCount++] = item;
}

void NoteMenuScreen::buildWidgets() {
    KX3App* app = getApp();
    if (app != nullptr) {
        TextureEntry* entry = app->getTextureMgr().loadTexture(kNoteSheet, "I_SYSTEM", 0, -1);
        if (entry != nullptr && entry->texture != nullptr) {
            (void)loadedTextures.pushBack(entry);
        } else if (entry != nullptr) {
            app->getTextureMgr().releaseTexture(entry);
        }
    }
    PTexture2D* sheet = textureOf(findTexture(kNoteSheet));
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);

    root = UIItem::createNode(nullptr, 192.0f, 96.0f, 0.0f);
    (void)root->setName("noteOya");
    // Without a parent it keeps to the screen's origin and is not moved or faded with the root.
    // Its source rectangle of 0 to 1 is read as fractions, so whichever picture showCapturedScene
    // sets fills it whole.
    backdrop = UIItem_Sprite2::create(nullptr, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0, white, 1.0f);
    if (backdrop != nullptr) {
        backdrop->uvNormalized = 1;
    }
    cover = UIItem_Sprite2::create(root, 0, 0, 1584, 944, 0, 0, 1584, 944, 0, 0, white, 1.0f);
    (void)cover->setName("uiNoteBase");
    pageTitle = UIItem_Sprite::create(root, 0, 0, 304, 96, 0, 0, 304, 96, 96, 48, sheet, 1.0f);
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        // Tabs stand 126 apart from x 542, so tab 2 is at 794. layoutTabs repeats these numbers
        // and has to change with them.
        tabs[n] = UIItem_Sprite2::create(root, 0, 0, 126, 80, 0, 0, 126, 80, 542.0f + 126.0f * static_cast<float>(n),
                                         47, sheet, 1.0f);
        (void)tabs[n]->setName("m_uiNoteTabs");
    }
    for (std::int32_t n = 0; n < kPortraits; ++n) {
        portraits[n] = UIItem_Sprite2::create(root, 0, 0, 120, 160, 0, 0, 120, 160, 1455,
                                              40.0f + 135.0f * static_cast<float>(n), sheet, 0.0f);
        portraits[n]->hide();
    }
    hintGroup = UIItem::createNode(root, 0.0f, 0.0f, 1.0f);
    float width = 0.0f;
    float height = 0.0f;
    previousHint = UIItem_WaveSprite::createButtonArrow(hintGroup, 4, false, &width, &height);
    if (previousHint != nullptr) {
        previousHint->moveTo(488.0f, 72.0f, 0.0f, 0);
        previousHint->setWave(6.0f, 0.0f, 1.0f, true, 3);
    }
    nextHint = UIItem_WaveSprite::createButtonArrow(hintGroup, 5, false, &width, &height);
    if (nextHint != nullptr) {
        nextHint->moveTo(1434.0f, 72.0f, 0.0f, 0);
        nextHint->setWave(-6.0f, 0.0f, 1.0f, true, 3);
    }
    cursor = UIItem_WaveSprite::create(root, 0, -32, 96, 32, 0, 384, 96, 448, 0, 0,
                                       UIServices::systemTexture(UIServices::kImageWindow1), 1.0f);
    // The cursor is a child of the root but does not add its position; otherwise the root's offset
    // would shift the place moveCursorTo gives it.
    cursor->clearFlags(UIItem::kInheritPosition);
    cursor->setWave(12.0f, 0.0f, 0.65f, true, 3);
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        pageGroups[n] = UIItem::createNode(root, 0.0f, 0.0f, 0.0f);
        pageLists[n] = new UIItem_NoteItemList();
        pageLists[n]->setParent(pageGroups[n]);
        pageLists[n]->moveTo(2.0f, 116.0f, 0.0f, 0);
        pageLists[n]->init(sheet);
        pageInfos[n] = new UIItem_NoteInfo();
        pageInfos[n]->setParent(pageGroups[n]);
        pageInfos[n]->moveTo(464.0f, 116.0f, 0.0f, 0);
        (void)pageInfos[n]->init(sheet);
    }
    counter = new UIItem_Counter();
    counter->setTitle(getSystemText(kCounterCaption));
    counter->minValue = 1;
    counter->setRange(1, 99);
    counter->createFrame();
    counter->fadeTo(0.0f, 0.0f, 0);
    // The cook window takes the recipe page's info, so it is created after that panel and dropped
    // before it in releaseWidgets.
    cookWindow = UIItem_CookWindow::create(nullptr, sheet, pageInfos[kRecipePage]);
    if (cookWindow != nullptr) {
        cookWindow->fadeTo(0.0f, 0.0f, 0);
    }
    (void)pageInfos[kRecipePage]->createList(pageGroups[kRecipePage]);
    (void)pageInfos[kFishPage]->createList(pageGroups[kFishPage]);
}

// The info panels point at these entries, so their iconImage is nulled along with them. The array
// is left all null, which makes a repeated call harmless and lets prepareOpen fill it again.
void NoteMenuScreen::releaseTabIcons() {
    KX3App* app = getApp();
    for (TextureEntry*& icon : tabIcons) {
        if (icon != nullptr && app != nullptr) {
            app->getTextureMgr().releaseTexture(icon);
        }
        icon = nullptr;
    }
    for (UIItem_NoteInfo* info : pageInfos) {
        if (info != nullptr) {
            info->iconImage = nullptr;
        }
    }
}

// loadNoteCover keeps no pointer to the entry it loads, so the covers are given up by name, and
// each of the three is tried.
void NoteMenuScreen::detachCovers() {
    if (KX3App* app = getApp(); app != nullptr) {
        for (const char* name : kCovers) {
            app->getTextureMgr().detachNamedEntry(name);
        }
    }
}

// Children are dropped before what they hang from: the page widgets before their group, the arrows
// before hintGroup, and the root last. The count is zeroed at the end because drawList still holds
// the old pointers.
void NoteMenuScreen::releaseWidgets() {
    releaseTabIcons();
    if (KX3App* app = getApp(); app != nullptr) {
        if (bookTexture != nullptr) {
            app->getTextureMgr().releaseTexture(bookTexture);
            bookTexture = nullptr;
        }
        for (TextureEntry* entry : loadedTextures) {
            app->getTextureMgr().releaseTexture(entry);
        }
    }
    (void)loadedTextures.reset();
    detachCovers();
    dropNoteWidget(cookWindow);
    dropNoteWidget(counter);
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        dropNoteWidget(pageInfos[n]);
        dropNoteWidget(pageLists[n]);
        dropNoteWidget(pageGroups[n]);
        dropNoteWidget(tabs[n]);
    }
    for (UIItem_Sprite2*& portrait : portraits) {
        dropNoteWidget(portrait);
    }
    dropNoteWidget(cursor);
    dropNoteWidget(previousHint);
    dropNoteWidget(nextHint);
    dropNoteWidget(hintGroup);
    dropNoteWidget(pageTitle);
    dropNoteWidget(cover);
    dropNoteWidget(backdrop);
    dropNoteWidget(root);
    drawCount = 0;
}

bool NoteMenuScreen::isRouteMerged() const {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    if (app->isInfinityActive()) {
        return true;
    }
    // The alternative groups' team lists are empty once the routes have met.
    return app->checkFlag(kMergedRoutesFlag) && app->getMenuVariant(false) == 0;
}

// Bit n of the result stands for protagonist n, as the portraits use it. Just the low three bits
// of the work value go in, and without an app the mask is 0, meaning nobody.
std::uint32_t NoteMenuScreen::groupMask() const {
    const KX3App* app = getApp();
    return app != nullptr ? app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(kGroupWork)) & 0x7u) : 0;
}

// Three rules by page. Pages up to the recipes are open unless their flag is set, the fish page
// asks a flag chosen by the current group, and what remains depends on the items held. Whether the
// page lists anything is not tested here; open does that afterwards.
bool NoteMenuScreen::isPageAvailable(std::int32_t page) const {
    const KX3App* app = getApp();
    if (app == nullptr || page < 0 || page >= kPageCount) {
        return false;
    }
    if (page <= kRecipePage) {
        return !app->checkFlag(kFirstHiddenPageFlag + static_cast<std::uint32_t>(page));
    }
    if (page == kFishPage) {
        // The group value picks the flag, so the page can be shut for one group and open for
        // another. Any other value leaves it open.
        switch (app->getWork(kGroupWork)) {
            case 2: return !app->checkFlag(893);
            case 1: return !app->checkFlag(894);
            case 4: return !app->checkFlag(895);
            default: return true;
        }
    }
    const ItemTable* items = app->getTables().item;
    const ItemManager* held = app->getItemManager();
    if (items == nullptr || held == nullptr) {
        return false;
    }
    // One held item of the book category is enough, so the search ends at the first.
    for (const ItemData& item : items->items) {
        if (item.used && item.action.category == kBookCategory && held->getPartyItemCount(item.action.id) > 0) {
            return true;
        }
    }
    return false;
}

// A mask with a single bit decides alone: 4 gives protagonist 2. With several bits and merged
// routes the remembered protagonist stays, except that 2 is dropped when its bit is missing. For
// mask 3, remembered 2 and work 1, the result is 0. Before the routes merge, the work value
// decides. When no rule applies, -1 leaves both stored values as they are.
void NoteMenuScreen::chooseCharacter() {
    KX3App* app = getApp();
    const std::int32_t work = app->getWork(kGroupWork);
    const std::uint32_t mask = groupMask();
    std::int32_t chosen = -1;
    if (mask == 1 || mask == 2 || mask == 4) {
        chosen = mask == 1 ? 0 : mask == 2 ? 1 : 2;
    } else if (isRouteMerged()) {
        if (app->noteCharacter != 2) {
            chosen = app->noteCharacter;
        } else if ((mask & 4u) == 0) {
            chosen = work == 2 ? 1 : work == 1 ? 0 : -1;
        }
    } else {
        chosen = work == 2 ? 1 : work == 1 ? 0 : work == 4 ? 2 : -1;
    }
    if (chosen >= 0) {
        noteCharacter = chosen;
        app->noteCharacter = chosen;
    }
}

void NoteMenuScreen::clearPages() {
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        if (pageLists[n] != nullptr) {
            pageLists[n]->clear();
        }
        if (pageInfos[n] != nullptr) {
            pageInfos[n]->releasePage(true);
        }
    }
}

// placed counts the portraits shown so far, so the column has no gaps. With mask 5, portraits 0
// and 2 stand at y 40 and 175, although portrait 2 takes its picture from row 320. The current
// protagonist uses the other texel column and stands 18 further right.
void NoteMenuScreen::layoutPortraits() {
    const KX3App* app = getApp();
    const std::uint32_t mask = groupMask();
    const std::int32_t shown = app != nullptr ? app->noteCharacter : 0;
    std::int32_t placed = 0;
    for (std::int32_t n = 0; n < kPortraits; ++n) {
        if ((mask & (1u << n)) == 0 || portraits[n] == nullptr) {
            continue;
        }
        const float v = 160.0f * static_cast<float>(n);
        const float u = n == shown ? 1184.0f : 1304.0f;
        portraits[n]->animateImageUv(0, u, v, u + 120.0f, v + 160.0f, 0.0f, 0);
        portraits[n]->moveTo(n == shown ? 1473.0f : 1455.0f, 40.0f + 135.0f * static_cast<float>(placed), 0.0f, 0);
        ++placed;
    }
}

// An unknown character leaves the cover as it is, while a failed load gives the default texture.
// Size and texel rectangle are set each time because the event reader changes both.
void NoteMenuScreen::loadNoteCover(std::int32_t character) {
    KX3App* app = getApp();
    if (app == nullptr || cover == nullptr || character < 0 || character >= kPortraits) {
        return;
    }
    TextureEntry* entry = app->getTextureMgr().loadTexture(kCovers[character], kCovers[character], 0, -1);
    PTexture2D* texture = entry != nullptr && entry->texture != nullptr ? entry->texture : UIServices::defaultTexture();
    cover->setImage(0, texture, false);
    cover->sizeTo(1584.0f, 944.0f, 0.0f, 0);
    cover->animateImageUv(0, 0.0f, 0.0f, 1584.0f, 944.0f, 0.0f, 0);
}

void NoteMenuScreen::showCapturedScene() {
    if (backdrop == nullptr) {
        return;
    }
    PTexture2D* capture = UIServices::sceneCaptureTexture();
    backdrop->setImage(0, capture != nullptr ? capture : UIServices::defaultTexture(), false);
}

// Runs after open has accepted the page, as it loads icons and replaces the draw list. The root's
// position is set again because the event reader moves it.
void NoteMenuScreen::prepareOpen() {
    KX3App* app = getApp();
    root->moveTo(192.0f, 96.0f, 0.0f, 0);
    if (!fromCamp) {
        showCapturedScene();
    }
    loadNoteCover(app->noteCharacter);
    drawCount = 0;
    addToDrawList(root);
    if (!fromCamp) {
        addToDrawList(backdrop);
    }
    // Added before the cover, so the cover is drawn over the portraits. The backdrop is missing
    // from the list when the camp menu is the caller.
    for (UIItem_Sprite2* portrait : portraits) {
        addToDrawList(portrait);
    }
    addToDrawList(cover);
    for (UIItem_Sprite2* tab : tabs) {
        addToDrawList(tab);
    }
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        addToDrawList(pageGroups[n]);
        addToDrawList(pageLists[n]);
        addToDrawList(pageInfos[n]);
    }
    addToDrawList(counter);
    addToDrawList(cookWindow);
    addToDrawList(pageTitle);
    addToDrawList(hintGroup);
    addToDrawList(previousHint);
    addToDrawList(nextHint);
    addToDrawList(cursor);
    // The old icons must go first, or the loop below would overwrite entries that were not
    // released.
    releaseTabIcons();
    for (std::int32_t n = 0; n < kTabIcons; ++n) {
        TextureEntry* entry = app->getTextureMgr().loadTexture(kTabIconNames[n], "I_NOTE_ICONS", 0, -1);
        if (entry != nullptr && entry->texture == nullptr) {
            app->getTextureMgr().releaseTexture(entry);
            entry = nullptr;
        }
        tabIcons[n] = entry;
    }
    // These lookups read the icons loaded just above. An icon that failed to load gives null and
    // its page goes without.
    pageInfos[0]->iconImage = findTexture("I_NOTE_IC_MAIN");
    pageInfos[1]->iconImage = nullptr;
    pageInfos[2]->iconImage = findTexture("I_NOTE_IC_CARD");
    pageInfos[3]->iconImage = findTexture("I_NOTE_IC_FRIEND");
    pageInfos[4]->iconImage = findTexture("I_NOTE_IC_RECIPE");
    pageInfos[5]->iconImage = findTexture("I_NOTE_IC_FISH");
    pageInfos[6]->iconImage = nullptr;
    for (std::int32_t& focus : focusStates) {
        focus = kListFocus;
    }
}

// Brings back what the event reader hides or moves: title, tabs, cursor, hints, and the book
// page's list and info. The page groups are set to 0, so it has to run before changePage fades one
// in.
void NoteMenuScreen::resetAppearance() {
    for (UIItem* group : pageGroups) {
        group->fadeTo(0.0f, 0.0f, 0);
    }
    root->show();
    root->fadeTo(0.0f, 0.0f, 0);
    root->fadeTo(1.0f, kFadeTime, 2);
    pageTitle->show();
    pageTitle->fadeTo(1.0f, 0.0f, 0);
    for (UIItem_Sprite2* tab : tabs) {
        tab->fadeTo(1.0f, 0.0f, 0);
    }
    cursor->fadeTo(1.0f, 0.0f, 0);
    hintGroup->fadeTo(1.0f, 0.0f, 0);
    pageLists[kBookPage]->fadeTo(1.0f, 0.0f, 0);
    pageInfos[kBookPage]->moveTo(464.0f, 116.0f, 0.0f, 0);
    const bool merged = isRouteMerged();
    const std::uint32_t mask = groupMask();
    // Portraits appear once the routes have merged, and then for the protagonists in the mask; the
    // rest are hidden and transparent.
    for (std::int32_t n = 0; n < kPortraits; ++n) {
        if (merged && (mask & (1u << n)) != 0) {
            portraits[n]->show();
            portraits[n]->fadeTo(1.0f, 0.0f, 0);
        } else {
            portraits[n]->hide();
            portraits[n]->fadeTo(0.0f, 0.0f, 0);
        }
    }
}

// A negative page means the remembered one, or the first available page if that cannot be shown.
// False leaves the notebook closed, with the field's beginMenu not yet called.
bool NoteMenuScreen::open(bool fromCampMenu, std::int16_t page) {
    KX3App* app = getApp();
    if (app == nullptr || root == nullptr || page > kBookPage) {
        return false;
    }
    app->getNowLoadingRenderer().setMode(0);
    if (app->checkFlag(kBarredFlag)) {
        return false;
    }
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        // The page asked for skips the flags and the item check but not the entry count below. A
        // book page requested with nothing to list is set to true here, then to false, and the
        // opening is refused.
        pageAvailable[n] = n == page || isPageAvailable(n);
    }
    chooseCharacter();
    if (isRouteMerged()) {
        layoutPortraits();
    }
    bool any = false;
    // The lists are built for each page up front because an empty one shuts its tab, and the tabs
    // are laid out when the first page is shown.
    for (std::int16_t n = 0; n < kPageCount; ++n) {
        pageLists[n]->helpMode = 0;
        pageLists[n]->buildList(n);
        if (pageLists[n]->entryCount == 0) {
            pageAvailable[n] = false;
        }
        any = any || pageAvailable[n];
        pageInfos[n]->mode = 0;
        pageInfos[n]->setEntry(pageLists[n]->findEntryToSelect(n), n);
        pageInfos[n]->summarySelected = 0;
    }
    // A requested page must itself be available; with a negative page any available one will do.
    // The lists and infos were filled above, so they are cleared on the way out.
    if (!any || (page >= 0 && !pageAvailable[page])) {
        clearPages();
        releaseTabIcons();
        detachCovers();
        return false;
    }
    NoteMemory& memory = app->noteMemory;
    // The test above guarantees at least one available page, so the loop finds a valid number.
    if (memory.lastPage < 0 || memory.lastPage >= kPageCount || !pageAvailable[memory.lastPage]) {
        for (std::int16_t n = 0; n < kPageCount; ++n) {
            if (pageAvailable[n]) {
                memory.lastPage = n;
                break;
            }
        }
    }
    app->restartHoldCounts();
    infoFocused = false;
    fromCamp = fromCampMenu;
    if (!fromCamp) {
        app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
        clearSavedState();
        if (FieldMap* field = noteField(*app); field != nullptr) {
            field->beginMenu(*this);
        }
    }
    // The order is fixed: prepareOpen sets images and draw list, resetAppearance sets the alphas,
    // and changePage starts the fade of one page on top of them.
    prepareOpen();
    resetAppearance();
    m_open = true;
    m_closeRequested = false;
    // Makes changePage treat this as an opening, with no old page to fade out or to mark for
    // release.
    m_page = kClosedPage;
    changePage(page >= 0 ? page : memory.lastPage);
    return true;
}

void NoteMenuScreen::fadeOutPage(std::int16_t page) {
    if (page < 0 || page >= kPageCount) {
        return;
    }
    // Starts from full alpha, so a page left during its fade-in still fades out completely.
    pageGroups[page]->fadeTo(1.0f, 0.0f, 0);
    pageGroups[page]->fadeTo(0.0f, kFadeTime, 3);
}

// Expects a valid page, which changePage has tested. The titles lie 96 texels apart in the sheet,
// so page 2 shows rows 192 to 288.
void NoteMenuScreen::showPage(std::int16_t page) {
    KX3App* app = getApp();
    const float v = 96.0f * static_cast<float>(page);
    if (pageTitle->sprite != nullptr && pageTitle->sprite->m_texture != nullptr) {
        PTexture2D* sheet = pageTitle->sprite->m_texture;
        (void)setQuadInt(pageTitle->sprite, 0, 0, 304, 96, 0.0f, v, 304.0f, v + 96.0f, sheet);
    }
    pageGroups[page]->fadeTo(0.0f, 0.0f, 0);
    pageGroups[page]->fadeTo(1.0f, kFadeTime, 3);
    moveCursorTo(pageLists[page]);
    pageLists[page]->transitionDelay = kInputDelay;
    if (page == kStoryPage) {
        // Coming back cancels the release that changePage marked on leaving, before the images are
        // loaded again. The character page does the same.
        pendingStoryRelease = false;
        pageInfos[kStoryPage]->loadMainImages();
    } else if (page == kCharacterPage) {
        pendingCharacterRelease = false;
        pageInfos[kCharacterPage]->loadCardImages();
    } else if (page == kRecipePage && app != nullptr) {
        // The counterpart is releaseCookCharacterList, which close calls whether or not the
        // recipes were visited.
        app->setCookCharacterList();
    }
}

void NoteMenuScreen::layoutTabs(std::int16_t page) {
    if (nextHint != nullptr) {
        nextHint->moveTo(1434.0f, 72.0f, 0.0f, 0);
    }
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        UIItem_Sprite2* tab = tabs[n];
        const float x = 126.0f * static_cast<float>(n);
        tab->moveTo(542.0f + x, 47.0f, 0.0f, 0);
        tab->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        // Unavailable pages share one blank cell. The others take their own column, from the lower
        // row for the current page and the upper row for the rest: tab 2 spans 1036 to 1162, at
        // 582 when current and 502 when not.
        if (!pageAvailable[n]) {
            tab->animateImageUv(0, 1666.0f, 502.0f, 1792.0f, 582.0f, 0.0f, 0);
        } else if (n == page) {
            tab->animateImageUv(0, 784.0f + x, 582.0f, 910.0f + x, 662.0f, 0.0f, 0);
        } else {
            tab->animateImageUv(0, 784.0f + x, 502.0f, 910.0f + x, 582.0f, 0.0f, 0);
        }
    }
}

// Serves page turns as well as opening and closing. Opening comes in with no old page and closing
// with no new one, and the range checks in fadeOutPage and below skip the missing half.
void NoteMenuScreen::changePage(std::int16_t page) {
    const std::int16_t old = m_page;
    m_page = page;
    fadeOutPage(old);
    if (old == kStoryPage) {
        // Marked instead of released at once, since the old page is still fading out with these
        // images.
        pendingStoryRelease = true;
    } else if (old == kCharacterPage) {
        pendingCharacterRelease = true;
    }
    if (page >= 0 && page < kPageCount) {
        showPage(page);
    }
    if (page < 0) {
        return;
    }
    if (KX3App* app = getApp(); app != nullptr && page < kPageCount) {
        // Remembered for the next opening without a given page. Closing does not get this far, so
        // the last page read is kept.
        app->noteMemory.lastPage = page;
    }
    layoutTabs(page);
}

void NoteMenuScreen::stepPage(std::int32_t direction) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(kPageSound, 1.0f);
    }
    std::int32_t page = m_page;
    for (std::int32_t n = 0; n < kPageCount; ++n) {
        // Adding kPageCount keeps the remainder from going negative: one step back from page 0
        // gives the last page. After kPageCount steps the search is back where it started, so a
        // sole available page leaves the notebook unchanged.
        page = (page + direction + kPageCount) % kPageCount;
        if (pageAvailable[page]) {
            break;
        }
    }
    if (page != m_page && pageAvailable[page]) {
        changePage(static_cast<std::int16_t>(page));
    }
}

// The page arrows are hidden while the info has the focus. An unchanged focus returns early and
// leaves their alpha alone.
void NoteMenuScreen::setInfoFocus(bool focused) {
    if (infoFocused == focused) {
        return;
    }
    infoFocused = focused;
    hintGroup->fadeTo(focused ? 0.0f : 1.0f, 0.0f, 0);
}

void NoteMenuScreen::switchCharacter() {
    KX3App* app = getApp();
    (void)app->playSe(kPageSound, 1.0f);
    const std::uint32_t mask = groupMask();
    // An empty mask would make the loop endless, so it is skipped and the protagonist stays. With
    // mask 5 the step from 0 passes over 1 and stops at 2; from 2 it wraps to 0.
    if (mask != 0) {
        do {
            noteCharacter = (noteCharacter + 1) % kPortraits;
        } while ((mask & (1u << noteCharacter)) == 0);
    }
    // The old cover is detached before the new one is loaded. The new protagonist is then stored
    // in the app, where layoutPortraits reads it at the end.
    detachCovers();
    loadNoteCover(noteCharacter);
    app->noteCharacter = noteCharacter;
    UIItem_NoteItemList& story = *pageLists[kStoryPage];
    UIItem_NoteInfo& storyInfo = *pageInfos[kStoryPage];
    // Just the story page is rebuilt for the new protagonist. It is emptied before buildList fills
    // it, and the info gets its entry once the list can name one to select.
    story.clear();
    storyInfo.releasePage(true);
    storyInfo.loadMainImages();
    // Out of range on purpose: unless a page change writes it again, the next opening falls back
    // to the first available page.
    app->noteMemory.lastPage = -1;
    story.buildList(kStoryPage);
    story.saveMainPosition(kStoryPage);
    story.saveSubPosition(kStoryPage);
    storyInfo.setEntry(story.findEntryToSelect(kStoryPage), kStoryPage);
    focusStates[kStoryPage] = kListFocus;
    app->restartHoldCounts();
    setInfoFocus(false);
    if (m_page == kBookPage) {
        moveCursorTo(pageLists[kBookPage]);
        focusStates[kBookPage] = kListFocus;
    }
    layoutPortraits();
}

void NoteMenuScreen::moveCursorTo(const UIItem* target) {
    if (cursor == nullptr || target == nullptr) {
        return;
    }
    const UIItem::Vector2 at = target->getCursorPosition();
    cursor->moveTo(at.getX(), at.getY(), kCursorTime, 2);
}

// Needs the notebook open, with its lists built. It jumps straight to reading the book, leaving
// the state a player reaches by choosing it: list entered, focus on the info and the page arrows
// hidden.
bool NoteMenuScreen::selectBook(std::uint16_t itemId) {
    KX3App* app = getApp();
    const NoteBookTable* books = app != nullptr ? app->getTables().noteBook : nullptr;
    if (books == nullptr || m_page == kClosedPage) {
        return false;
    }
    // The list finds a book by its key, the row's second value.
    bool found = false;
    for (const BookData& book : books->books) {
        // The first used row with this item decides. If the list does not hold its key, the search
        // still ends and the notebook stays as it was.
        if (book.used && book.itemId == itemId) {
            found = pageLists[kBookPage]->selectByKey(book.value2);
            break;
        }
    }
    if (!found) {
        return false;
    }
    UIItem_NoteItemList& list = *pageLists[kBookPage];
    moveCursorTo(&list);
    (void)list.decide();
    focusStates[kBookPage] = kInfoFocus;
    infoFocused = true;
    hintGroup->fadeTo(0.0f, 0.0f, 0);
    list.saveSubPosition(kBookPage);
    // Read after decide, so it is the row the list has entered; the cursor then goes from the list
    // to the panel.
    pageInfos[kBookPage]->setEntry(list.getCurrentListEntry(), kBookPage);
    moveCursorTo(pageInfos[kBookPage]);
    return true;
}

// Three cases: already closed goes to the base class, the event reader has its own closing, and
// the notebook is taken down here. The field gets endMenu under the same fromCamp condition as its
// beginMenu in open.
int NoteMenuScreen::close() {
    if (m_page == kClosedPage) {
        return FieldMenuBase::close();
    }
    if (m_page == kReaderPage) {
        closeEventBook();
        return 0;
    }
    KX3App* app = getApp();
    clearPages();
    releaseTabIcons();
    detachCovers();
    if (!fromCamp && app != nullptr) {
        if (FieldMap* field = noteField(*app); field != nullptr) {
            field->endMenu(*this);
        }
    }
    // Fades the last page out, sets m_page to closed, and marks the story or character images for
    // release if one of those pages was open.
    changePage(kClosedPage);
    if (app != nullptr) {
        app->releaseCookCharacterList();
    }
    // Empties the draw list; the next opening fills it again through prepareOpen or openEventBook.
    drawCount = 0;
    m_open = false;
    m_deckMenu.step = DeckMenuHandOff::kNone;
    return 0;
}

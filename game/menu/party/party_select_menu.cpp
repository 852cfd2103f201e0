// The party menu's life: its widgets, the open with its effects, images and
// saved fade, the closing slide and the close that gives everything back.
#include "game/menu/party/party_select_menu.h"

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/script/kx3_script.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_extra_order.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// The menu variant indexes this table, and the entries are not in number order: variant 1 is
// ui_camp03 and variant 2 is ui_camp01. open() turns any variant outside 0 to 3 into 0, so a
// longer table also needs that range widened.
constexpr const char* kEffects[] = {"system/ui_camp00.eff", "system/ui_camp03.eff", "system/ui_camp01.eff",
                                    "system/ui_camp02.eff"};
constexpr std::int32_t kCaptureFixedFilter = 2;
// A bit of the app's state flags. In this file it is only cleared, and only on the path of open()
// that finds nothing to edit.
constexpr std::uint32_t kMenuHoldBit = 0x20000;

}  // namespace

// Empties the lists and marks the snapshot as not valid. The plain numbers (works, flags, leader,
// row and merge data) keep their old values, so valid at 0 is the only sign that they are stale.
void WorldSnapshot::clear() {
    for (IdList& list : teams) {
        (void)list.reset();
    }
    for (IdList& list : savedTeams) {
        (void)list.reset();
    }
    for (std::uint32_t n = 0; n < 8; ++n) {
        (void)rows[n].reset();
        (void)rowsAtOpen[n].reset();
        (void)linkPartner[n].reset();
        // The extra slots are no list: their reset writes the empty id 0xFFFF and turns both slots
        // back on.
        extraSlots[n].reset();
    }
    valid = 0;
}

PartySelectMenuScreen::PartySelectMenuScreen() {
    m_fadeC.set(1.0f, 0.0f, 0);
}

// Deletes widgets only. The menu images are given back by closeMenu() or releaseUi().
PartySelectMenuScreen::~PartySelectMenuScreen() { deleteWidgets(); }

KX3App* PartySelectMenuScreen::app() const { return getApp(); }

// Null when there is no app or no map, so callers test the result. The static_cast checks nothing:
// the app's field map has to be a FieldMap.
FieldMap* PartySelectMenuScreen::field() const {
    KX3App* a = getApp();
    return a != nullptr ? static_cast<FieldMap*>(a->getFieldMap()) : nullptr;
}

// Without an app a flag reads as not set and a work as 0, so the rules built on them need no null
// test of their own. The number is cut to 16 bits, so flag 65536 would read as flag 0.
bool PartySelectMenuScreen::flag(std::uint32_t n) const {
    KX3App* a = getApp();
    return a != nullptr && a->checkFlag(static_cast<std::uint16_t>(n));
}

std::int32_t PartySelectMenuScreen::work(std::uint32_t n) const {
    KX3App* a = getApp();
    return a != nullptr ? a->getWork(n) : 0;
}

void PartySelectMenuScreen::playSe(std::uint16_t id) const {
    if (KX3App* a = getApp()) {
        (void)a->playSe(id, 1.0f);
    }
}

PTexture2D* PartySelectMenuScreen::systemSheet() const {
    KX3App* a = getApp();
    return a != nullptr ? a->getSystemTexture(UIServices::kImageWindow4) : nullptr;
}

// Never returns null: a missing text comes back as an empty string that can go straight into a
// text widget.
const char* PartySelectMenuScreen::tableText(std::int32_t id) {
    KX3App* a = getApp();
    const TextTable* texts = a != nullptr ? a->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    // Only the last missing id is remembered. One text asked for in every frame logs a single
    // line, while two missing texts asked for in turn log each time.
    if (text == nullptr && id != m_missingText) {
        frameworkLog(1, "PartySelectMenu: the text %d is missing\n", id);
        m_missingText = id;
    }
    return text != nullptr ? text : "";
}

// These accessors rely on the slot numbers that createUi() fills. A static_cast to the wrong class
// would go unnoticed, so a widget that moves to another slot there has to move here too. A slot
// that was not created stays null through the cast. The row is checked because row numbers can be
// -1 for none, and slot 8 onwards holds other classes.
UIItem_Frame* PartySelectMenuScreen::rowFrame(std::int32_t row) const {
    return row >= 0 && row < 8 ? static_cast<UIItem_Frame*>(m_widgets[row]) : nullptr;
}
UIItem_WaveSprite* PartySelectMenuScreen::cursorSprite() const {
    return static_cast<UIItem_WaveSprite*>(m_widgets[8]);
}
UIItem_CharStatusOverview* PartySelectMenuScreen::overview() const {
    return static_cast<UIItem_CharStatusOverview*>(m_widgets[10]);
}
UIItem_ExtraOrderList* PartySelectMenuScreen::candidateList() const {
    return static_cast<UIItem_ExtraOrderList*>(m_widgets[13]);
}
UIItem_ExtraOrderInfo* PartySelectMenuScreen::candidateInfo() const {
    return static_cast<UIItem_ExtraOrderInfo*>(m_widgets[14]);
}
UIItem_SRaidInfo* PartySelectMenuScreen::raidInfo() const { return static_cast<UIItem_SRaidInfo*>(m_widgets[15]); }
UIItem_Text* PartySelectMenuScreen::captionText() const { return static_cast<UIItem_Text*>(m_widgets[12]); }
UIItem_Text* PartySelectMenuScreen::helpText() const { return static_cast<UIItem_Text*>(m_widgets[16]); }
UIItem_Text* PartySelectMenuScreen::titleText() const { return static_cast<UIItem_Text*>(m_widgets[20]); }

// Builds the widget tree once per screen object; opening and closing reuse it. A second call
// without releaseUi() in between would overwrite the pointers and leak the first set.
int PartySelectMenuScreen::createUi() {
    PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    PTexture2D* sheet = systemSheet();
    if (sheet == nullptr) {
        sheet = UIServices::defaultTexture();
    }
    m_rootItem = UIItem::createNode(nullptr, 0.0f, 0.0f, 0.0f);
    // Rows, cursor, raid info, title line and scroll bars hang on the panel, which startClose()
    // slides and fades. The help text, overview and candidate widgets hang on the root and do not
    // follow that slide.
    m_panelItem = UIItem::createNode(m_rootItem, 0.0f, 0.0f, 1.0f);
    for (std::uint32_t row = 0; row < 8; ++row) {
        m_widgets[row] = UIItem_Frame::createUniform(m_panelItem, 1016, 99, 0, 0, 36, 36, 72, 72, window, false);
    }
    m_widgets[8] = UIItem_WaveSprite::create(m_panelItem, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, sheet, 1.0f);
    if (auto* cursor = cursorSprite()) {
        cursor->setWave(12.0f, 0.0f, 0.65f, true, 3);
    }
    // This one has no parent, so neither the root nor the panel moves or fades it, and only its
    // place in m_widgets gets it deleted.
    m_widgets[9] = UIItem_WaveSprite::create(nullptr, 0, 0, 16, 16, 0, 0, 16, 16, 0, 0, sheet, 1.0f);
    if (auto* wave = static_cast<UIItem_WaveSprite*>(m_widgets[9])) {
        wave->setWave(1.0f, 0.0f, 0.75f, true, 3);
    }
    m_widgets[10] = UIItem_CharStatusOverview::create(m_rootItem);
    // The caption's frame is a child of the first row's frame and the caption text a child of that
    // frame, so slot 0 has to be filled before 11, and 11 before 12.
    m_widgets[11] = UIItem_Frame::createUniform(m_widgets[0], 48, 48, 0, 0, 48, 48, 0, 0, window, false);
    m_widgets[12] = UIItem_Text::create(m_widgets[11], "", 24.0f, true, true, 48.0f, 34.0f, 1.0f);
    m_widgets[13] = UIItem_ExtraOrderList::create(m_rootItem);
    m_widgets[14] = UIItem_ExtraOrderInfo::create(m_rootItem);
    m_widgets[15] = UIItem_SRaidInfo::create(m_panelItem);
    m_widgets[16] = UIItem_Text::create(m_rootItem, "", 22.0f, true, true, 1808.0f, 88.0f, 1.0f);
    m_widgets[17] = UIItem_Sprite::create(m_rootItem, 0, 0, 1928, 112, 1992, 304, 2008, 320, -4, 0, sheet, 1.0f);
    m_widgets[18] = UIItem_Sprite::create(m_rootItem, 0, 0, 1928, 32, 1992, 320, 2008, 352, -4, 112, sheet, 1.0f);
    m_widgets[19] = UIItem_Line::create(m_panelItem, 480.0f, 48.0f, 0.0f, 0.0f, 16, 16, 16, sheet);
    m_widgets[20] = UIItem_Text::create(m_widgets[19], "", 28.0f, true, true, 40.0f, 8.0f, 1.0f);
    m_backgroundSprite = UIItem_Sprite::create(m_rootItem, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0,
                                               UIServices::defaultTexture(), 1.0f);
    if (m_backgroundSprite != nullptr) {
        if (CustomSprite* sprite = m_backgroundSprite->getSprite()) {
            sprite->m_renderFlags |= 0x20;
        }
    }
    m_effectA = UIItem_Effect::create(m_rootItem);
    m_effectB = UIItem_Effect::create(m_rootItem);
    m_scrollBarA = UIItem_VScrollbar::create(m_panelItem);
    m_scrollBarB = UIItem_VScrollbar::create(m_panelItem);
    // The caption and the title, each with its holder, start at alpha 0, so nothing empty shows
    // before there is a text for them.
    for (UIItem* item : {m_widgets[11], m_widgets[12], m_widgets[19], m_widgets[20]}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, 0.0f, 0);
        }
    }
    if (UIItem_CharStatusOverview* panel = overview()) {
        panel->setHidden(true, true);
    }
    if (UIItem_ExtraOrderList* list = candidateList()) {
        list->setHidden(true, true);
    }
    if (UIItem_ExtraOrderInfo* info = candidateInfo()) {
        info->setHidden(true, true);
    }
    return 0;
}

// Every pointer is set to null after its delete, so the destructor's call after releaseUi() finds
// nothing left to delete.
void PartySelectMenuScreen::deleteWidgets() {
    for (UIItem*& item : m_widgets) {
        delete item;
        item = nullptr;
    }
    // The panel and the root come last because the items before them were created as their
    // children.
    for (UIItem* item : {static_cast<UIItem*>(m_backgroundSprite), static_cast<UIItem*>(m_effectA),
                         static_cast<UIItem*>(m_effectB), static_cast<UIItem*>(m_scrollBarA),
                         static_cast<UIItem*>(m_scrollBarB), m_panelItem, m_rootItem}) {
        delete item;
    }
    m_backgroundSprite = nullptr;
    m_effectA = m_effectB = nullptr;
    m_scrollBarA = m_scrollBarB = nullptr;
    m_panelItem = m_rootItem = nullptr;
}

void PartySelectMenuScreen::releaseUi() {
    deleteWidgets();
    // closeMenu() clears the same mark when it releases the images, so a release after a normal
    // close does not give the entries back twice.
    if (m_menuImageGroup != 0) {
        if (KX3App* a = app()) {
            for (TextureEntry*& entry : m_menuEntries) {
                if (entry != nullptr) {
                    a->getTextureMgr().releaseTexture(entry);
                }
                entry = nullptr;
            }
        }
        m_menuImageGroup = 0;
    }
    m_menuImage0 = m_menuImage1 = nullptr;
}

// Takes everything the menu needs first and builds the rows last. A false result therefore has two
// meanings: the menu was already open or there is no app, and nothing was touched; or team_menu()
// found nothing to edit, and what was taken has been given back.
bool PartySelectMenuScreen::open(std::uint8_t captureBackground, std::uint8_t openOptions) {
    KX3App* a = app();
    if (a == nullptr || m_state != kClosed) {
        return false;
    }
    m_frameCount = 0;
    a->resetFlag(915);
    checkOptionFlags();
    FieldMap* map = field();
    clearSavedState();
    // The map is told before the rows are built. Each beginMenu() needs its endMenu(), which comes
    // from the failure path below or from closeMenu().
    if (map != nullptr) {
        map->beginMenu(*this);
    }
    // Cleared until the new copy is complete, so a mark left from an earlier opening cannot put an
    // old fade back.
    m_fadeSaved = 0;
    m_hookThread.init();
    KX3Script* system = a->getSystemScript();
    // Looked up once per opening; the stored answer serves until the next one.
    m_hasShowCharInfoHook = system != nullptr && system->hasFunction("FC_TSMenu_ShowCharInfo") ? 1 : 0;
    bool effectsStarted = false;
    if (!flag(903)) {
        const std::int32_t variant = a->getMenuVariant(false);
        const std::int32_t v = variant >= 0 && variant < 4 ? variant : 0;
        // Flag 905 counts only while infinityActive() holds; 910 and 904 count by themselves.
        const bool dungeonFirst = flag(910) || flag(904) || (flag(905) && infinityActive());
        // The two effects are table entry 0 and the variant's entry, and only their order changes.
        // With variant 2, effect A gets ui_camp01 and B gets ui_camp00; with dungeonFirst set they
        // swap. Variant 0 loads ui_camp00 into both.
        const std::int32_t entries[2] = {dungeonFirst ? 0 : v, dungeonFirst ? v : 0};
        UIItem_Effect* effects[2] = {m_effectA, m_effectB};
        for (std::uint32_t n = 0; n < 2; ++n) {
            if (effects[n] != nullptr && effects[n]->loadEffect(kEffects[entries[n]])) {
                // The middle of the 1920 by 1080 area that the background sprite covers.
                effects[n]->moveTo(960.0f, 540.0f, 0.0f, 0);
                effects[n]->playScreen(-1, nullptr, 0x1000000);
            }
        }
        effectsStarted = true;
    }
    TextureMgr& textures = a->getTextureMgr();
    m_menuEntries[0] = textures.loadTexture("I_PTMENU0", "I_PTMENU", 0, -1);
    m_menuEntries[1] = textures.loadTexture("I_PTMENU1", "I_PTMENU", 0, -1);
    m_menuImage0 = m_menuEntries[0] != nullptr ? m_menuEntries[0]->texture : nullptr;
    m_menuImage1 = m_menuEntries[1] != nullptr ? m_menuEntries[1]->texture : nullptr;
    // One loaded image is enough to set the mark. The release loops test each entry, so a
    // half-loaded pair is given back correctly.
    m_menuImageGroup = m_menuEntries[0] != nullptr || m_menuEntries[1] != nullptr ? 1 : 0;
    m_captureBackground = captureBackground;
    if (captureBackground != 0) {
        a->requestSceneCapture(kCaptureFixedFilter);
    }
    (void)m_tempList.reset();
    Zizuz::logPrintf(2, "backup fade\n");
    const KX3App::FadeChannels& fades = a->getFadeChannels();
    // Filled by position, so this order has to match the fields of SavedFade. Several neighbours
    // share a type, and a swap there would compile without an error.
    m_savedFade = SavedFade{fades.kind[0], fades.elapsed[0], fades.duration[0], fades.state[0],
                            fades.done[0],  fades.amount[0],  fades.start[0]};
    m_fadeSaved = 1;
    m_openOptions = openOptions;
    FieldMenuBase::open();
    m_state = kEditing;
    if (!team_menu(true, true, false)) {
        // Nothing to edit: everything the open took is given back, in the
        // reverse order, and the script's hold bit goes with it.
        m_state = kClosed;
        // Drops the copy, so restoreSavedFade() does nothing after an opening that failed.
        m_fadeSaved = 0;
        if (captureBackground != 0) {
            a->clearSceneCaptureRequest(kCaptureFixedFilter);
        }
        for (TextureEntry*& entry : m_menuEntries) {
            if (entry != nullptr) {
                textures.releaseTexture(entry);
            }
            entry = nullptr;
        }
        m_menuImage0 = m_menuImage1 = nullptr;
        m_menuImageGroup = 0;
        // With flag 903 set no effect was loaded, so there is none to stop.
        if (effectsStarted) {
            for (UIItem_Effect* effect : {m_effectA, m_effectB}) {
                if (effect != nullptr) {
                    effect->stop();
                    effect->releaseEffect();
                }
            }
        }
        // Uses the map pointer fetched at the top, so the map that got beginMenu() is the one that
        // gets endMenu().
        if (map != nullptr) {
            map->endMenu(*this);
        }
        // FieldMenuBase::open() has already run by now, so the open mark has to be taken back by
        // hand.
        m_open = false;
        a->setStateFlags(a->getStateFlags() & ~kMenuHoldBit);
        return false;
    }
    if (UIItem_CharStatusOverview* panel = overview()) {
        panel->setPage(0);
    }
    // Whatever state the row build left behind, a successful opening ends in editing.
    m_state = kEditing;
    return true;
}

// Starts the closing animation and nothing else. Images, effects and lists stay until closeMenu()
// runs, so the rows can still be drawn while they slide out.
void PartySelectMenuScreen::startClose() {
    // A repeated call must not restart the slide, and a menu waiting to close at render must not
    // fall back to closing.
    if (m_state == kClosed || m_state == kCloseAtRender || m_state == kClosing) {
        return;
    }
    m_state = kClosing;
    if (m_panelItem != nullptr) {
        // The call with duration 0 sets the starting value and the next one runs from it: alpha 1
        // to 0 and x from 0 to -128, both over 0.2 seconds. Without the first call an unfinished
        // opening animation would give a different start.
        m_panelItem->fadeTo(1.0f, 0.0f, 0);
        m_panelItem->fadeTo(0.0f, 0.2f, 2);
        m_panelItem->moveTo(0.0f, 0.0f, 0.0f, 0);
        m_panelItem->moveTo(-128.0f, 0.0f, 0.2f, 2);
    }
    m_slideB.set(0.0f, 0.0f, 0);
    m_slideB.set(-48.0f, 0.2f, 2);
}

int PartySelectMenuScreen::close() {
    if (m_state != kClosed) {
        closeMenu();
    }
    m_open = false;
    return 0;
}

// Does the whole teardown whatever the state is; close() adds the test for an open menu. The
// widgets themselves survive for the next opening.
void PartySelectMenuScreen::closeMenu() {
    KX3App* a = app();
    FieldMap* map = field();
    if (map != nullptr) {
        map->endMenu(*this);
    }
    for (UIItem_Effect* effect : {m_effectA, m_effectB}) {
        if (effect != nullptr) {
            // Stopped first and then released; the effect items stay and load again at the next
            // open.
            effect->stop();
            effect->releaseEffect();
        }
    }
    if (UIItem_SRaidInfo* info = raidInfo()) {
        info->setSource(nullptr, nullptr);
    }
    (void)m_tempList.reset();
    if (m_menuImageGroup != 0 && a != nullptr) {
        for (TextureEntry*& entry : m_menuEntries) {
            if (entry != nullptr) {
                a->getTextureMgr().releaseTexture(entry);
            }
            entry = nullptr;
        }
        m_menuImageGroup = 0;
    }
    m_menuImage0 = m_menuImage1 = nullptr;
    if (a != nullptr) {
        a->releaseSpriteList();
    }
    m_worldSnapshot[0].clear();
    m_worldSnapshot[1].clear();
    // The script hook goes with flag 903, the same flag that makes open() skip the effects.
    if (flag(903) && a != nullptr) {
        (void)runScriptFunction(a->getSystemScript(), "FC_FieldTeamExpDropRelease", kNone);
    }
    // From here on getChosenChrId() answers kNone, so a caller that wants the choice has to read
    // it before the menu closes.
    m_chosenChrId = kNone;
    m_levelCap = 0;
    m_levelCapActive = 0;
    for (std::uint32_t n = 0; n < 15; ++n) {
        (void)m_savedTeams[n].reset();
    }
    for (std::uint32_t n = 0; n < 8; ++n) {
        (void)m_rows[n].reset();
        (void)m_rowsAtOpen[n].reset();
        (void)m_linkPartner[n].reset();
    }
    (void)m_countedList.reset();
    // Selection is on again for the next opening, so setSelectEnabled(false) lasts for one opening
    // at most.
    m_selectEnabled = 1;
    if (m_rootItem != nullptr) {
        m_rootItem->fadeTo(0.0f, 0.2f, 2);
    }
    m_rosterTeam = -1;
    m_otherWorldShown = 0;
    m_changesCaptionShown = 0;
    m_hookThread.finish();
    m_rowCount = 0;
    m_state = kClosed;
    m_open = false;
}

void PartySelectMenuScreen::refreshOverview() {
    if (UIItem_CharStatusOverview* panel = overview()) {
        panel->setCharacter(m_cursorChrId, true);
    }
}

// A cheap fingerprint of the menu: two equal results mean, short of a hash collision, the same
// state, cursor, held character and row contents.
PartySelectMenu::Progress PartySelectMenuScreen::getProgress() const {
    // Start value and multiplier of 32-bit FNV-1a, here fed whole 16-bit ids instead of single
    // bytes. The unsigned product wraps, as the hash needs.
    std::uint32_t hash = 2166136261u;
    for (std::int32_t row = 0; row < m_rowCount && row < 8; ++row) {
        for (const MemberSlot& slot : m_rows[row]) {
            hash = (hash ^ slot.id) * 16777619u;
        }
        // Closes each row, so the split between rows counts as well: rows {1, 2} and {3} hash
        // differently from {1} and {2, 3}.
        hash = (hash ^ 0xFEu) * 16777619u;
    }
    // Row and slot share one number: row 2, slot 3 gives 2 * 256 + 3 = 515. The mask keeps a
    // negative slot from overwriting the row bits.
    return {m_state, m_cursorRow << 8 | (m_cursorSlot & 0xFF), m_pickedChrId, hash};
}

// Writes channel 0 back as open() copied it and leaves the other channels alone. The mark stays
// set, so a second call writes the same values again.
void PartySelectMenuScreen::restoreSavedFade() {
    KX3App* a = app();
    if (a == nullptr || m_fadeSaved == 0) {
        return;
    }
    KX3App::FadeChannels& fades = a->getFadeChannels();
    fades.kind[0] = m_savedFade.kind;
    fades.elapsed[0] = m_savedFade.elapsed;
    fades.duration[0] = m_savedFade.duration;
    fades.state[0] = m_savedFade.state;
    fades.done[0] = m_savedFade.done;
    fades.amount[0] = m_savedFade.amount;
    fades.start[0] = m_savedFade.start;
}

namespace {

// The widgets are built right here, before any open(), because open() expects them and does not
// create them. The caller receives the new object and owns it.
PartySelectMenu* makePartySelectMenu() {
    auto* menu = new PartySelectMenuScreen();
    (void)menu->createUi();
    return menu;
}

}  // namespace

void installPartySelectMenu() { PartySelectMenu::setMaker(&makePartySelectMenu); }

void uninstallPartySelectMenu() { PartySelectMenu::setMaker(nullptr); }

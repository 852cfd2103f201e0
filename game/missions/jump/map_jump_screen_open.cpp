// The map-jump screen's opening, its lists' filling and its closing.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/missions/map_jump_table.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_wave.h"

using namespace MapJumpScreenValues;

namespace {

// Checked on a first open only; a reopen after a region switch goes ahead even when the flag is
// set.
constexpr std::uint16_t kOpenRefusedFlag = 10491;
constexpr std::uint16_t kOpenSound = 35001;
constexpr float kListFade = 0.2f;
constexpr float kPopupFade = 0.2f;
// The framework action of the confirm action (1000).
constexpr std::uint32_t kConfirmButton = 2;
constexpr std::int32_t kEaseOut = 2;
constexpr std::int16_t kVisibleRows = 16;
// Rows move by the list's own up, down and page keys; choosing and leaving
// are the screen's.
constexpr std::uint8_t kCursorKeys = ListMenu::kInputUp | ListMenu::kInputDown | ListMenu::kInputPageUp |
                                     ListMenu::kInputPageDown;

}  // namespace

// The lists read the region and the table through their owner and draw no rows without one, so the
// link is made before anything can open them.
MapJumpScreen::MapJumpScreen(KX3App* app) : MapJump(app) {
    for (ShortCutMenu& list : m_lists) {
        list.setOwner(this);
    }
}

// The qualified name binds the call to this class's release, which also runs the base release
// before it frees the wave and the overview.
MapJumpScreen::~MapJumpScreen() { MapJumpScreen::release(); }

// Gives null when the current field is of another kind or there is none, so callers test the
// result before using it.
FieldMap* MapJumpScreen::fieldMap() const { return dynamic_cast<FieldMap*>(getField()); }

void MapJumpScreen::setFieldCovered(bool covered) {
    if (FieldMap* field = fieldMap()) {
        field->getRenderState().hideScene = covered ? 1 : 0;
    }
}

void MapJumpScreen::init() {
    MapJump::init();
    // Deleting the old wave first lets init run again without leaking it; on the first run the
    // pointer is expected to be null, which delete accepts.
    delete m_wave;
    m_wave = UIItem_WaveSprite::create(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr,
                                       0.0f);
    if (m_wave != nullptr) {
        m_wave->setWave(4.0f, 0.0f, 0.8f, true, 3);
    }
}

// Moves the wave's offset down by 2, so an offset of 3 gives 1. Without a wave the result is 0.
float MapJumpScreen::getWave() const { return m_wave != nullptr ? m_wave->waveOffsetX - 2.0f : 0.0f; }

void MapJumpScreen::release() {
    MapJump::release();
    delete m_wave;
    m_wave = nullptr;
    m_overview.release(*this);
}

// Empties the slot before filling it, so loading over a held picture gives the old one back first.
// Without an app the slot stays null. The format takes one unsigned number: "I_JMP%03u" with 7
// asks for I_JMP007.
void MapJumpScreen::loadPicture(TextureEntry*& slot, const char* format, std::uint32_t number, bool async) {
    releasePicture(slot);
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The longest name built here is I_JMPS with ten digits, 16 characters, which leaves room to
    // spare.
    char name[32];
    (void)snprintf_s(name, sizeof name, format, static_cast<unsigned>(number));
    TextureMgr& textures = app->getTextureMgr();
    slot = async ? textures.loadTextureAsync(name, nullptr, 0, -1, 0.0f) : textures.loadTexture(name, nullptr, 0, -1);
}

// The slot ends up null on every path, even without an app, so a second call on the same slot does
// nothing.
void MapJumpScreen::releasePicture(TextureEntry*& slot) {
    if (slot != nullptr && getApp() != nullptr) {
        getApp()->getTextureMgr().releaseTexture(slot);
    }
    slot = nullptr;
}

// Runs in two ways. A first open checks the refusing flag, records where it started, and resets
// clocks, tabs and field HUD. A reopen, which update() makes after a tab switch, keeps all of that
// and rebuilds the lists and the region picture. Both end in the kLists state.
void MapJumpScreen::open(bool reopen, bool skipHooks, std::uint8_t mode) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (!reopen) {
        if (flag(kOpenRefusedFlag)) {
            return;
        }
        if (!skipHooks) {
            runHook("FC_MapJumpState");
        }
        // Tested after the hook, so a region that the script sets there still counts. Region 0
        // means there is nothing to open.
        if (region == 0) {
            return;
        }
    }
    if (!skipHooks) {
        runHook("FC_MapJumpState2");
    }
    if (!reopen) {
        openRegion = region;
        openGroup = group;
        for (std::uint8_t& present : regionTabs.present) {
            present = 0;
        }
    }
    // A false result leaves before the state, the pictures and the lists are touched.
    if (!buildGroupList(reopen)) {
        return;
    }
    placeNaviIcons();
    FieldMap* field = fieldMap();
    setFieldCovered(mode == 0);
    releasePicture(m_overlay);
    m_overlayOpacity.set(0.0f, 0.0f, 0);
    // beginMenu is called on a first open in mode 0, and close() makes the matching endMenu call
    // when displayMode is 0. Change the two conditions together.
    if (!reopen && mode == 0 && field != nullptr) {
        clearSavedState();
        field->beginMenu(*this);
        app->requestSceneCapture(2);
    }
    cursorGroup = 0;
    // A value unlike the cursor's own 0 makes the next updateGroupChange see a change, even when
    // the cursor rests on nothing.
    prevCursorGroup = kNoCursor;
    cursorDestination = 0;
    prevCursorDestination = kNoCursor;
    groupEnabled = 0;
    destinationEnabled = 0;
    state = kLists;
    // Both lists start invisible and off to the left; fillFirstList then eases the first one in,
    // while the second waits for openSecondList.
    for (ShortCutMenu& list : m_lists) {
        list.opacity.set(0.0f, 0.0f, 0);
        list.xPosition.set(-48.0f, 0.0f, 0);
    }
    // A reopen leaves the clocks and the header alone, so a region switch does not replay the
    // opening slide.
    if (!reopen) {
        m_openTime = 0.0f;
        m_previewClock = 0.0f;
        m_animationClock = 0.0f;
        m_headerSlide.easeFrom(-128.0f, 0.0f, 0.2f, kEaseOut);
        m_frontOpacity.set(1.0f, 0.0f, 0);
    }
    releasePicture(m_groupPreview);
    releasePicture(m_destinationPreview);
    // An image chosen earlier wins over the region's own: shownImage 4 with region 2 shows
    // I_JMP004. Numbers outside 1 to 13 have no picture and leave the slot empty.
    const std::uint16_t picture = shownImage != 0 ? shownImage : region;
    // Touches the front slot only. update() flips frontPicture before it reopens, so the previous
    // region's picture stays alive in the other slot while the new one fades in.
    releasePicture(m_regionPictures[frontPicture]);
    if (picture >= 1 && picture <= 13) {
        loadPicture(m_regionPictures[frontPicture], "I_JMP%03u", picture, false);
    }
    // The two sheets are the same for all regions, so they are loaded once and kept across reopens
    // until closeMenus releases them.
    if (m_sheet == nullptr) {
        loadPicture(m_sheet, "I_JMP%03u", 0, false);
    }
    if (m_markerSheet == nullptr) {
        m_markerSheet = app->getTextureMgr().loadTexture("I_JMP000B", nullptr, 0, -1);
    }
    // A list whose window exists is emptied; otherwise its window (the
    // frame it draws) is made in the window layer.
    for (ShortCutMenu& list : m_lists) {
        if (list.hasMesh()) {
            list.clearItems();
        } else {
            (void)list.create(&app->windowLists[0]);
            list.textSize = 32.0f;
        }
        list.inputMask = kCursorKeys;
    }
    fillFirstList();
    std::uint32_t top = 0;
    std::uint32_t row = 0;
    findCursorStart(top, row);
    // The start row goes in after fillFirstList has emptied, filled and opened the list.
    // updateMarkMasks comes after that because it reads the cursor just placed.
    m_lists[0].scrollTop = static_cast<std::int16_t>(top);
    m_lists[0].cursorRow = static_cast<std::int16_t>(row);
    updateMarkMasks();
    if (!reopen) {
        std::uint16_t tabRegion = region;
        // In local mode the tabs start from the region that the open group belongs to; if the
        // table knows none, the plain region stands.
        if (flag(kLocalModeFlag) && getTable() != nullptr) {
            if (const MapJumpRegionData* r = getTable()->findRegionByGroup(group)) {
                tabRegion = r->id;
            }
        }
        regionTabs.build(tabRegion, getTable(), app);
        if (field != nullptr) {
            field->m_actionPopup.close(kPopupFade);
            field->m_buttonPopup.close(kPopupFade);
            field->stopCharaMarks();
            field->hideMinimap();
            field->hideFieldHud(0.4f, 255);
        }
        // The press that opened the screen does not confirm inside it.
        if (app->getActionHoldFrames(kConfirmButton) != 0) {
            app->setActionHoldFrames(kConfirmButton, 2);
        }
        (void)app->playSe(kOpenSound, 1.0f);
    }
    // close() reads this to decide whether the field's menu has to be ended, and updateListInput
    // offers the overview for 0 only.
    displayMode = reopen ? 0 : mode;
}

// A flat list shows the destinations of the open group; otherwise each row is a group. A disabled
// row gets the value -1 but keeps its id as the extra number: a disabled destination 120 is stored
// as -1 and 120, so drawing can grey it and still find its table row.
void MapJumpScreen::fillFirstList() {
    ShortCutMenu& list = m_lists[0];
    list.clearItems();
    list.listsGroups = 0;
    const MapJumpTable* table = getTable();
    if (table == nullptr) {
        return;
    }
    if (isFlatList()) {
        if (const GroupRecord* g = findOpenGroup()) {
            for (std::uint32_t n = 0; n < g->entryCount; ++n) {
                const GroupEntry& e = g->entries[n];
                const MapJumpData* d = table->findDestination(e.destination);
                list.addItem(d != nullptr ? d->name : "", e.enabled != 0 ? e.destination : -1, 0, e.destination);
            }
        }
    } else {
        for (std::uint32_t n = 0; n < getGroupCount(); ++n) {
            const GroupRecord* g = getListedGroup(n);
            const MapJumpData* h = table->findGroupHeader(g->groupId);
            list.addItem(h != nullptr ? h->name : "", g->enabled != 0 ? g->groupId : -1, 0, g->groupId);
        }
        list.listsGroups = 1;
    }
    secondListOpen = 0;
    list.visibleRows = kVisibleRows;
    list.openAt(0, 160, false);
    list.setFrozen(false);
    // Just one of the two lists is unfrozen at a time; openSecondList and closeSecondList swap
    // them.
    m_lists[1].setFrozen(true);
    list.xPosition.easeFrom(76.0f, 124.0f, kListFade, kEaseOut);
    list.opacity.easeFrom(0.0f, 1.0f, kListFade, kEaseOut);
}

// Shows the destinations of the group under the first list's cursor. Without a group or a table
// the list stays empty and secondListOpen is not set, so the first list keeps the input.
void MapJumpScreen::openSecondList() {
    ShortCutMenu& list = m_lists[1];
    const GroupRecord* g = getListedGroup(static_cast<std::uint32_t>(m_lists[0].getCursorIndex()));
    const MapJumpTable* table = getTable();
    list.clearItems();
    if (g == nullptr || table == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < g->entryCount; ++n) {
        const GroupEntry& e = g->entries[n];
        const MapJumpData* d = table->findDestination(e.destination);
        list.addItem(d != nullptr ? d->name : "", e.enabled != 0 ? e.destination : -1, 0, 0);
    }
    const MapJumpData* h = table->findGroupHeader(g->groupId);
    list.setTitleText(h != nullptr ? h->name : "");
    list.listsGroups = 0;
    list.visibleRows = kVisibleRows;
    list.marginTop = 64.0f;
    list.scrollTop = 0;
    list.cursorRow = 0;
    list.openAt(0, 168, false);
    list.xPosition.easeFrom(100.0f, 148.0f, kListFade, kEaseOut);
    list.opacity.easeFrom(0.0f, 1.0f, kListFade, kEaseOut);
    // From here on trackCursor takes the destination from the second list and the group from the
    // first.
    secondListOpen = 1;
    m_lists[0].setFrozen(true);
    list.setFrozen(false);
}

// Hands input back at once while the list is still fading. Its rows are not cleared here, so they
// can be drawn until the fade ends; the next opening clears them.
void MapJumpScreen::closeSecondList() {
    ShortCutMenu& list = m_lists[1];
    list.xPosition.set(100.0f, kListFade, kEaseOut);
    list.opacity.set(0.0f, kListFade, kEaseOut);
    secondListOpen = 0;
    m_lists[0].setFrozen(false);
    list.setFrozen(true);
}

// The marks of both lists depend on the first list's cursor, so this must run again whenever that
// cursor reaches another group or the second list opens.
void MapJumpScreen::updateMarkMasks() {
    MarkMasks first;
    MarkMasks second;
    computeMarkMasks(static_cast<std::uint32_t>(m_lists[0].getCursorIndex()), first, second);
    MarkMasks* masks[] = {&first, &second};
    for (std::uint32_t n = 0; n < 2; ++n) {
        m_lists[n].newMarkMask = masks[n]->newMark;
        m_lists[n].markAMask = masks[n]->markA;
        m_lists[n].markBMask = masks[n]->markB;
    }
}

void MapJumpScreen::setListsInput(bool on) {
    for (ShortCutMenu& list : m_lists) {
        list.setActive(on);
    }
}

// Gives the scene, the HUD and the minimap back to the field and frees lists and pictures. It
// leaves the state alone, so callers set kClosed themselves, and it keeps cursorDestination, which
// finishJump still needs afterwards.
int MapJumpScreen::close() {
    KX3App* app = getApp();
    FieldMap* field = fieldMap();
    setFieldCovered(false);
    if (field != nullptr) {
        field->showMinimap();
        field->showFieldHud(0.4f, 255);
        field->resetInteractionTarget();
    }
    closeMenus();
    if (displayMode == 0 && field != nullptr) {
        field->endMenu(*this);
    }
    if (field != nullptr) {
        field->m_menuCloseDelay = 0.5f;
        field->setRiderRunAnimations();
    }
    (void)app;
    return 0;
}

void MapJumpScreen::closeMenus() {
    for (ShortCutMenu& list : m_lists) {
        if (list.hasMesh() || list.getCount() != 0) {
            list.release();
        }
    }
    // Both region slots are released because after a tab switch each can hold a picture.
    TextureEntry** slots[] = {&m_sheet, &m_markerSheet, &m_regionPictures[0], &m_regionPictures[1],
                              &m_overlay, &m_groupPreview, &m_destinationPreview};
    for (TextureEntry** slot : slots) {
        releasePicture(*slot);
    }
}

// Runs the function on the system script directly and ignores its result; values a script changes
// are read back from the screen's own fields.
void MapJumpScreen::runHook(const char* name) {
    KX3App* app = getApp();
    if (app != nullptr && app->getSystemScript() != nullptr) {
        (void)runScriptFunction(app->getSystemScript(), name, 0xFFFF);
    }
}

// Unlike runHook this starts the function as an event of the field, so without a FieldMap nothing
// runs.
void MapJumpScreen::startFieldHook(const char* name) {
    KX3App* app = getApp();
    FieldMap* field = fieldMap();
    if (app != nullptr && field != nullptr && app->getSystemScript() != nullptr) {
        (void)field->startEventFunction(app->getSystemScript(), name);
    }
}

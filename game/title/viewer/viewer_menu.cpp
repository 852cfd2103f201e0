/*
 * Runs the viewer's menu: nine rows, of which eight open a list and the last asks for the end.
 * build() makes the widgets, setChara() fills the rows from the tables and the worn items, and
 * update() moves the widgets on and runs the current state. A choice is handed out as a request
 * code that lasts until the next update(), so the owner has to read it each frame. What is listed,
 * new or seen comes from ViewerProgress over the system save data, and markSeen() writes back to
 * it.
 */
#include "game/title/viewer/viewer_menu.h"

#include <algorithm>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/viewer_progress.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/draw/sprite_renderer.h"
#include "game/title/viewer/viewer_math.h"
#include "game/title/viewer/viewer_widgets.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace CharaViewer {

namespace {

constexpr std::int32_t kMenuConfirm = 1000;
constexpr std::int32_t kMenuCancel = 1001;
constexpr std::uint32_t kMenuUp = 12;
constexpr std::uint32_t kMenuPageDown = 13;
constexpr std::uint32_t kMenuDown = 14;
constexpr std::uint32_t kMenuPageUp = 15;
constexpr std::uint32_t kMenuPressed = 1;
constexpr std::uint32_t kMenuRepeat = 2;
constexpr std::uint16_t kMenuSeMove = 35005;
constexpr std::uint16_t kMenuSeDecide = 35002;
constexpr std::uint16_t kMenuSeCancel = 35003;
constexpr std::uint16_t kMenuSeRefused = 35004;
constexpr std::uint16_t kMenuSeDress = 35017;
constexpr std::int32_t kTextNone = 141;
constexpr std::int32_t kTextNoCostume = 1326;
constexpr std::int32_t kTextEnd = 1312;
constexpr std::int32_t kTextClash = 378;
// Heights within the menu for character, costume, three attachments, colour, action, map and end.
// The code below uses these row numbers as plain numbers, so a row put in between shifts them all.
constexpr float kRowY[Menu::kRows] = {82, 171, 260, 326, 393, 483, 565, 646, 727};
constexpr std::int32_t kVisibleRows = 13;
constexpr float kRowTextWidth = 440.0f;
// The system sheet the pointer is cut from.
constexpr std::uint32_t kPointerSheet = 3;
constexpr float kCursorBarX = 66.0f;
// The bar starts this far above the row's text: row 0 at 82 puts it at 65.
constexpr float kCursorBarRise = 17.0f;
constexpr float kPointerLeft = 133.0f;
constexpr float kPointerRise = 34.0f;
constexpr float kPointerTime = 0.075f;
// In VR the menu lies at 0.9 of its size, moved up and left on the plane.
constexpr float kVrMenuScale = 0.9f;
constexpr float kVrMenuX = -150.0f;
constexpr float kVrMenuY = 120.0f;
// Categories of the dressing items, by the row kinds 1-5.
constexpr std::uint8_t kCostumeCategory = 193;
constexpr std::uint8_t kAttachmentCategory = 194;
constexpr std::uint8_t kColorCategory = 195;
// Equip test answers that list an item.
constexpr std::int32_t kEquipOk = 1;
// Lists an item just as kEquipOk does, while kEquipClash counts for attachments alone.
constexpr std::int32_t kEquipWorn = -3;
constexpr std::int32_t kEquipClash = -5;

KX3App* menuApp() { return getApp(); }

void playMenuSe(std::uint16_t id) {
    if (KX3App* a = menuApp(); a != nullptr) {
        (void)a->playSe(id, 1.0f);
    }
}

const char* menuText(std::int32_t id) {
    const char* text = getSystemText(id);
    return text != nullptr ? text : "";
}

// Kinds are row numbers. Rows 2 to 4 share one category, so the three attachment rows draw on the
// same items.
std::uint8_t categoryOfKind(std::int32_t kind) {
    return kind == 1 ? kCostumeCategory : kind == 5 ? kColorCategory : kAttachmentCategory;
}

}  // namespace

// Indexed by the menu's states, so the order must match them. The last place holds stateIdle()
// again, for a state that does nothing.
const Menu::Stack::Handler Menu::kHandlers[kStateCount] = {
    &Menu::stateIdle,       &Menu::stateOpening,        &Menu::stateClosed,    &Menu::stateNavigate,
    &Menu::stateCharaList,  &Menu::stateCostumeList,    &Menu::stateAttachmentList,
    &Menu::stateColorList,  &Menu::stateActionList,     &Menu::stateMapList,   &Menu::stateIdle,
};

// Draws at the mark's world position; build() makes the row's text its parent, so the offset given
// there is counted from that text.
void Menu::NewIcon::render() {
    KX3App* a = menuApp();
    if (a == nullptr || isUIItemHidden(this)) {
        return;
    }
    const Vector2 at = getWorldPosition(true, true);
    const Vector4 colour = getWorldColor(true);
    const float c[4] = {colour.getX(), colour.getY(), colour.getZ(), colour.getW()};
    a->drawNewMark(at.getX(), at.getY(), c, 0.875f);
}

Menu::Menu() {
    // -1 stands for no remembered cursor; openList() then leaves the cursor where the list put it.
    for (auto& position : m_listPositions) {
        position[0] = position[1] = -1;
    }
    m_stack.reset(kIdle);
}

Menu::~Menu() { destroyWidgets(); }

// Each mark goes before the text that is its parent, so that it never points at a deleted one. The
// pointers are cleared, so a second call deletes nothing.
void Menu::destroyWidgets() {
    for (std::int32_t n = 0; n < kRows; ++n) {
        delete m_newMarks[n];
        m_newMarks[n] = nullptr;
        delete m_rowTexts[n];
        m_rowTexts[n] = nullptr;
    }
    delete m_list;
    m_list = nullptr;
    delete m_pointer;
    m_pointer = nullptr;
    delete m_cursorBar;
    m_cursorBar = nullptr;
    delete m_panel;
    m_panel = nullptr;
}

const DataTable* Menu::table() const { return menuApp() != nullptr ? menuApp()->getTables().charaViewer : nullptr; }

// ViewerProgress counts characters by table index while m_charaId is the table's id, and the two
// need not be equal. -1 when there is no table or no such character.
std::int32_t Menu::charaIndex() const {
    const DataTable* rows = table();
    return rows != nullptr ? rows->indexOfChara(m_charaId) : -1;
}

// Makes the widgets, fills the rows for charaId and leaves the menu at (80, 110). A second call
// needs destroyWidgets() first, because the widget pointers are simply overwritten. The image is
// kept but not deleted here.
void Menu::build(Zizuz::PRendering::PTexture2D* image, std::int32_t charaId) {
    m_image = image;
    m_panel = UIItem_Sprite::create(this, 0, 0, 560, 809, 0, 0, 560, 809, 0, 0, image, 1.0f);
    m_list = UIItem_List::create(this, 570, 500, 0, 0, 36, 36, 72, 72, 560, 0, nullptr, nullptr, 1.0f);
    if (m_list != nullptr) {
        m_list->fadeTo(0.0f, 0.0f, 0);
        m_list->hide();
    }
    m_cursorBar = UIItem_Sprite::create(this, 0, 0, 480, 71, 0, 814, 480, 885, kCursorBarX, kRowY[0] - kCursorBarRise,
                                        image, 1.0f);
    for (std::int32_t n = 0; n < kRows; ++n) {
        m_rowTexts[n] = UIItem_Text::create(this, "", 42.0f, true, false, 85.0f, kRowY[n], 1.0f);
        m_newMarks[n] = new NewIcon();
        if (m_rowTexts[n] != nullptr) {
            m_newMarks[n]->setParent(m_rowTexts[n]);
        }
        m_newMarks[n]->moveTo(-64.0f, 4.0f, 0.0f, 0);
    }
    setRowText(8, menuText(kTextEnd));
    KX3App* a = menuApp();
    m_pointer = UIItem_WaveSprite::create(this, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0,
                                          a != nullptr ? a->getSystemTexture(kPointerSheet) : nullptr, 1.0f);
    if (m_pointer != nullptr) {
        m_pointer->setWave(12.0f, 0.0f, 1.0f, true, 3);
        // It keeps its own place on the screen, not the menu's.
        m_pointer->clearFlags(kInheritPosition);
        m_pointer->show();
    }
    setChara(charaId);
    const DataTable* rows = table();
    const DataTable::MapParam* current = rows != nullptr && menuApp() != nullptr
                                             ? rows->findMap(menuApp()->getCurrentMapName())
                                             : nullptr;
    // The index is the distance of the map's row from the first one, so the third row gives 2. A
    // current map that is not in the table falls back to 0.
    m_selections[5] = current != nullptr ? static_cast<std::int32_t>(current - &rows->mapParams[0]) : 0;
    if (rows != nullptr && static_cast<std::uint32_t>(m_selections[5]) < rows->mapParams.count()) {
        setRowText(7, rows->mapParams[static_cast<std::uint32_t>(m_selections[5])].displayName.text());
    }
    // Row 8 has nothing that could be new, so this hides its mark for good.
    for (std::int32_t n = 0; n < kRows; ++n) {
        refreshNewIcon(n);
    }
    moveTo(80.0f, 110.0f, 0.0f, 0);
}

void Menu::setRowText(std::int32_t row, const char* text) {
    if (row >= 0 && row < kRows && m_rowTexts[row] != nullptr) {
        // A longer name is squeezed into the row.
        m_rowTexts[row]->setText(text != nullptr ? text : "", kRowTextWidth);
    }
}

// Never null: a missing row, widget or text gives an empty string.
const char* Menu::rowText(std::int32_t row) const {
    return row >= 0 && row < kRows && m_rowTexts[row] != nullptr && m_rowTexts[row]->getText() != nullptr
               ? m_rowTexts[row]->getText()
               : "";
}

// An empty slot and an item without data are treated alike: the costume row says so in words and
// the other rows go blank.
void Menu::showItemName(std::int32_t row, std::uint16_t item) {
    ItemManager* items = menuApp() != nullptr ? menuApp()->getItemManager() : nullptr;
    const ItemData* data = items != nullptr && item != kEmpty ? items->getItemData(item) : nullptr;
    if (data != nullptr) {
        setRowText(row, data->action.name.text());
    } else {
        setRowText(row, row == 1 ? menuText(kTextNoCostume) : "");
    }
}

// Refills rows 0 to 6 for another character; an id that is not in the table changes nothing. The
// map row and its remembered cursor stay, since they do not depend on the character.
void Menu::setChara(std::int32_t id) {
    const DataTable* rows = table();
    const std::int32_t index = rows != nullptr ? rows->indexOfChara(id) : -1;
    if (index < 0) {
        return;
    }
    KX3App* a = menuApp();
    const DataTable::CharaParam& row = rows->charaParams[static_cast<std::uint32_t>(index)];
    const ViewerProgress progress(a->getSystemSaveData());
    setRowText(0, progress.shownName(row, static_cast<std::uint32_t>(index)));
    m_charaId = id;
    // The cursors kept for these rows belong to the former character's lists, whose entries may
    // differ, so they are forgotten.
    for (std::int32_t n = 1; n <= 6; ++n) {
        setRowText(n, "");
        m_listPositions[n][0] = m_listPositions[n][1] = -1;
    }
    ItemManager* items = a->getItemManager();
    // Ids outside 0 to 63 are not looked up and count as wearing nothing.
    const auto worn = [&](std::uint32_t slot) -> std::uint16_t {
        return items != nullptr && id >= 0 && id < 64 ? items->getEquip(static_cast<std::uint32_t>(id), slot) : kEmpty;
    };
    m_costume = worn(5);
    showItemName(1, m_costume);
    // m_selections holds the attachments at 0 to 2, the colour at 3, the action at 4 and the map
    // at 5; the costume lives apart in m_costume.
    for (std::uint32_t kind = 0; kind < 3; ++kind) {
        m_selections[kind] = worn(6 + kind);
        showItemName(static_cast<std::int32_t>(2 + kind), static_cast<std::uint16_t>(m_selections[kind]));
    }
    m_selections[3] = worn(9);
    showItemName(5, static_cast<std::uint16_t>(m_selections[3]));
    if (row.actions.count() != 0) {
        setRowText(6, row.actions[0]->displayName.text());
        m_selections[4] = 0;
    }
    for (std::int32_t n = 1; n <= 6; ++n) {
        refreshNewIcon(n);
    }
}

// Costume is slot 5 and colour slot 9; the attachment rows count on from 6, so row 3 gives 6 + (3
// - 2) = 7.
std::uint32_t Menu::slotOfRow(std::int32_t row) const { return row == 1 ? 5 : row == 5 ? 9 : 6 + (row - 2); }

// Tells whether this row's list would hold an obtained item not yet seen. The tests match those in
// fillList(), so a mark on the row has a marked entry behind it; the two must change together.
bool Menu::hasNewItem(std::int32_t kind) const {
    KX3App* a = menuApp();
    ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
    if (items == nullptr || m_charaId < 0 || kind < 1 || kind > 5) {
        return false;
    }
    const ViewerProgress progress(a->getSystemSaveData());
    const std::uint8_t category = categoryOfKind(kind);
    const std::uint32_t slot = slotOfRow(kind);
    for (std::uint16_t id = 0; id < ViewerProgress::kItems; ++id) {
        const ItemData* data = items->getItemData(id, 0, true);
        if (data == nullptr || data->action.category != category || !progress.isItemObtained(id) ||
            progress.isItemSeen(id)) {
            continue;
        }
        const std::int32_t test = items->canEquip(static_cast<std::uint32_t>(m_charaId), id, slot, true);
        if (test == kEquipOk || test == kEquipWorn || (category == kAttachmentCategory && test == kEquipClash)) {
            return true;
        }
    }
    return false;
}

// Works the mark out afresh from the progress data, so it has to be called after that data
// changes. Each search stops at its first new entry, and a row without a case ends up hidden.
void Menu::refreshNewIcon(std::int32_t row) {
    if (row < 0 || row >= kRows || m_newMarks[row] == nullptr) {
        return;
    }
    KX3App* a = menuApp();
    const DataTable* rows = table();
    bool shown = false;
    if (a != nullptr && rows != nullptr) {
        const ViewerProgress progress(a->getSystemSaveData());
        if (row == 0) {
            for (std::uint32_t i = 0; i < rows->charaParams.count() && !shown; ++i) {
                shown = progress.isCharaListed(rows->charaParams[i], i) && !progress.isCharaSeen(i);
            }
        } else if (row >= 1 && row <= 5) {
            shown = hasNewItem(row);
        } else if (row == 6) {
            const std::int32_t index = charaIndex();
            if (index >= 0) {
                const DataTable::CharaParam& chara = rows->charaParams[static_cast<std::uint32_t>(index)];
                for (std::uint32_t j = 0; j < chara.actions.count() && !shown; ++j) {
                    shown = progress.isActionListed(*chara.actions[j], static_cast<std::uint32_t>(index), j) &&
                            progress.isActionNew(static_cast<std::uint32_t>(index), j);
                }
            }
        } else if (row == 7) {
            for (std::uint32_t i = 0; i < rows->mapParams.count() && !shown; ++i) {
                shown = progress.isMapListed(rows->mapParams[i], i) && progress.isMapNew(i);
            }
        }
    }
    if (shown) {
        m_newMarks[row]->show();
    } else {
        m_newMarks[row]->hide();
    }
}

bool Menu::isNewIconShown(std::int32_t row) const {
    return row >= 0 && row < kRows && m_newMarks[row] != nullptr && (m_newMarks[row]->getFlags() & kHidden) == 0;
}

// The index is checked against the shown character's own actions, because a character may have
// fewer of them or none.
bool Menu::selectedActionWarns() const {
    const DataTable* rows = table();
    const std::int32_t index = charaIndex();
    if (rows == nullptr || index < 0) {
        return false;
    }
    const DataTable::CharaParam& chara = rows->charaParams[static_cast<std::uint32_t>(index)];
    return m_selections[4] >= 0 && static_cast<std::uint32_t>(m_selections[4]) < chara.actions.count() &&
           chara.actions[static_cast<std::uint32_t>(m_selections[4])]->vrWarning != 0;
}

// The bar belongs to the menu and jumps at once. The pointer does not inherit the menu's position,
// so it is given the row's world position; it glides there when a time is passed, and 0 places it
// directly.
void Menu::placeCursor(float pointerTime) {
    if (m_cursorBar != nullptr) {
        m_cursorBar->moveTo(kCursorBarX, kRowY[m_row] - kCursorBarRise, 0.0f, 0);
    }
    if (m_pointer != nullptr && m_rowTexts[m_row] != nullptr) {
        const Vector2 at = m_rowTexts[m_row]->getWorldPosition(true, true);
        m_pointer->moveTo(at.getX() - kPointerLeft, at.getY() - kPointerRise, pointerTime, pointerTime > 0.0f ? 2 : 0);
    }
}

// Input is allowed from here, but it is read in stateNavigate() and the list states, so no row
// reacts until the opening has ended.
void Menu::open() {
    show();
    placeCursor(0.0f);
    m_stack.replace(kOpening);
    m_inputEnabled = true;
}

// Input goes off at once, while the fade out still has to run. stateClosed() asks for no other
// state, so the menu stays there until open().
void Menu::close() {
    m_inputEnabled = false;
    m_stack.replace(kClosed);
}

bool Menu::update(float dt) {
    // Cleared before anything else, so a request is seen for one update and cannot be carried out
    // twice.
    m_requestCode = 0;
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* part : {static_cast<UIItem*>(m_panel), static_cast<UIItem*>(m_cursorBar),
                         static_cast<UIItem*>(m_pointer)}) {
        if (part != nullptr) {
            (void)part->update(dt);
        }
    }
    for (std::int32_t n = 0; n < kRows; ++n) {
        if (m_rowTexts[n] != nullptr) {
            (void)m_rowTexts[n]->update(dt);
        }
        if (m_newMarks[n] != nullptr) {
            (void)m_newMarks[n]->update(dt);
        }
    }
    if (m_list != nullptr) {
        (void)m_list->update(dt);
    }
    KX3App* a = menuApp();
    // An open message takes confirm and cancel for itself and the states do not run, so the press
    // that closes the clash message does not also choose an entry in the list behind it.
    if (a != nullptr && a->isSystemMessageOpen(false)) {
        if (a->checkAction(kMenuConfirm, kMenuPressed) || a->checkAction(kMenuCancel, kMenuPressed)) {
            a->closeSystemMessage();
        }
        return true;
    }
    m_stack.run(dt);
    return true;
}

// The list is drawn last so that it lies over the rows.
void Menu::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    for (UIItem* part : {static_cast<UIItem*>(m_panel), static_cast<UIItem*>(m_cursorBar),
                         static_cast<UIItem*>(m_pointer)}) {
        if (part != nullptr) {
            part->render();
        }
    }
    for (std::int32_t n = 0; n < kRows; ++n) {
        if (m_rowTexts[n] != nullptr) {
            m_rowTexts[n]->render();
        }
        if (m_newMarks[n] != nullptr) {
            m_newMarks[n]->render();
        }
    }
    if (m_list != nullptr && !isUIItemHidden(m_list)) {
        m_list->render();
    }
}

// Draws in the same order as render(), but on the plane from viewerPlane(). In VR that plane is
// moved and shrunk first; on a flat screen it is used unchanged.
void Menu::render3D(const float plane[16]) {
    if (isUIItemHidden(this)) {
        return;
    }
    KX3App* a = menuApp();
    const FieldScene* field = a != nullptr ? a->getFieldMap() : nullptr;
    float placed[16];
    if (field != nullptr && field->isVrMode()) {
        // A widget at x 100 comes to -150 + 100 * 0.9 = -60 on the plane.
        placeOnPlane(plane, kVrMenuX, kVrMenuY, kVrMenuScale, placed);
    } else {
        std::copy(plane, plane + 16, placed);
    }
    // Items that draw at their world position (the new marks, the list's
    // window) take the plane as the sprite camera.
    const SpriteCameraGuard camera;
    setSpriteCamera(placed);
    renderOnPlane(m_panel, placed);
    renderOnPlane(m_cursorBar, placed);
    renderOnPlane(m_pointer, placed);
    for (std::int32_t n = 0; n < kRows; ++n) {
        renderOnPlane(m_rowTexts[n], placed);
        if (m_newMarks[n] != nullptr) {
            m_newMarks[n]->render();
        }
    }
    if (m_list != nullptr && !isUIItemHidden(m_list)) {
        m_list->render();
    }
}

void Menu::stateIdle(float) {}

// The calls with time 0 set the starting values from which the second calls run: transparent to
// opaque, and x 50 to 80, both in 0.2 seconds.
void Menu::stateOpening(float) {
    if (m_stack.isFirstFrame()) {
        fadeTo(0.0f, 0.0f, 0);
        fadeTo(1.0f, 0.2f, 2);
        moveTo(50.0f, 110.0f, 0.0f, 0);
        moveTo(80.0f, 110.0f, 0.2f, 1);
        return;
    }
    if (isUIItemHidden(this) || (getFlags() & 0x800) != 0 || !UIItem::isAnimating(this)) {
        m_stack.replace(kNavigate);
    }
}

// The opening in reverse, back to x 50. hide() is not called here, so the menu ends up transparent
// and not hidden.
void Menu::stateClosed(float) {
    if (m_stack.isFirstFrame()) {
        fadeTo(1.0f, 0.0f, 0);
        fadeTo(0.0f, 0.2f, 1);
        moveTo(80.0f, 110.0f, 0.0f, 0);
        moveTo(50.0f, 110.0f, 0.2f, 1);
    }
}

void Menu::stateNavigate(float) {
    KX3App* a = menuApp();
    // The opening has slid the menu by 30 since open() placed the pointer, and the pointer does
    // not follow the menu, so it is placed again. The way back from a list comes through here too.
    if (m_stack.isFirstFrame()) {
        placeCursor(kPointerTime);
    }
    if (!m_inputEnabled || a == nullptr) {
        return;
    }
    const std::int32_t before = m_row;
    // One action is taken a frame, movement before confirm. Both ends wrap: up from row 0 goes to
    // 8, and down from 8 goes to 0.
    if (a->isPadAction(kMenuUp, kMenuRepeat, true)) {
        playMenuSe(kMenuSeMove);
        m_row = m_row == 0 ? kRows - 1 : m_row - 1;
    } else if (a->isPadAction(kMenuDown, kMenuRepeat, true)) {
        playMenuSe(kMenuSeMove);
        m_row = m_row == kRows - 1 ? 0 : m_row + 1;
    } else if (a->checkAction(kMenuConfirm, kMenuPressed)) {
        playMenuSe(kMenuSeDecide);
        // The three attachment rows share one state, which learns its row from m_listRow, so that
        // is set before the state is asked for. The kIdle at the end fills the place of row 8,
        // which is handled apart.
        static constexpr State kListOfRow[kRows] = {kCharaList,      kCostumeList,   kAttachmentList,
                                                   kAttachmentList, kAttachmentList, kColorList,
                                                   kActionList,     kMapList,        kIdle};
        if (m_row == 8) {
            m_requestCode = 9;
        } else {
            m_listRow = m_row;
            m_stack.replace(kListOfRow[m_row]);
        }
    }
    if (m_row != before) {
        placeCursor(kPointerTime);
    }
}

// The value of an entry is what decideRow() and markSeen() read back: a character id in row 0, an
// item id in rows 1 to 5 with -1 for none, and a table index in rows 6 and 7.
void Menu::fillList(std::int32_t row) {
    KX3App* a = menuApp();
    const DataTable* rows = table();
    if (m_list == nullptr || a == nullptr || rows == nullptr) {
        return;
    }
    ListMenu& list = m_list->menu;
    list.clearItems();
    const ViewerProgress progress(a->getSystemSaveData());
    if (row == 0) {
        for (std::uint32_t i = 0; i < rows->charaParams.count(); ++i) {
            const DataTable::CharaParam& chara = rows->charaParams[i];
            if (progress.isCharaListed(chara, i)) {
                list.addItem(progress.shownName(chara, i), chara.id, progress.isCharaSeen(i) ? 0 : kNewEntry, 0);
            }
        }
    } else if (row >= 1 && row <= 5) {
        list.addItem(menuText(kTextNone), -1, 0, 0);
        ItemManager* items = a->getItemManager();
        const std::uint8_t category = categoryOfKind(row == 1 ? 1 : row == 5 ? 5 : 2);
        for (std::uint16_t id = 0; items != nullptr && m_charaId >= 0 && id < ViewerProgress::kItems; ++id) {
            const ItemData* data = items->getItemData(id, 0, true);
            if (data == nullptr || data->action.category != category || !progress.isItemObtained(id)) {
                continue;
            }
            const std::int32_t test = items->canEquip(static_cast<std::uint32_t>(m_charaId), id, slotOfRow(row), true);
            std::uint32_t flags = progress.isItemSeen(id) ? 0 : kNewEntry;
            // A clashing attachment is still listed, with a flag, and decideRow() refuses it; an
            // item that fails for another reason is left out.
            if (category == kAttachmentCategory && test == kEquipClash) {
                flags |= kClashEntry;
            } else if (test != kEquipOk && test != kEquipWorn) {
                continue;
            }
            list.addItem(data->action.name.text(), id, flags, 0);
        }
    } else if (row == 6) {
        const std::int32_t index = charaIndex();
        if (index >= 0) {
            const DataTable::CharaParam& chara = rows->charaParams[static_cast<std::uint32_t>(index)];
            // j counts unlisted actions as well, so the values stay table indexes: with action 1
            // unlisted, the entries carry 0 and 2.
            for (std::uint32_t j = 0; j < chara.actions.count(); ++j) {
                if (progress.isActionListed(*chara.actions[j], static_cast<std::uint32_t>(index), j)) {
                    list.addItem(chara.actions[j]->displayName.text(), j,
                                 progress.isActionNew(static_cast<std::uint32_t>(index), j) ? kNewEntry : 0, 0);
                }
            }
        }
    } else if (row == 7) {
        for (std::uint32_t i = 0; i < rows->mapParams.count(); ++i) {
            if (progress.isMapListed(rows->mapParams[i], i)) {
                list.addItem(rows->mapParams[i].displayName.text(), i, progress.isMapNew(i) ? kNewEntry : 0, 0);
            }
        }
    }
}

// Needs m_list, which listState() has checked, and a filled list, since the restored cursor refers
// to its entries.
void Menu::openList() {
    m_list->show();
    m_list->menu.openList(0, 0, 0, true, kVisibleRows, false);
    if (m_listPositions[m_listRow][0] >= 0) {
        m_list->setCursor(m_listPositions[m_listRow][0], m_listPositions[m_listRow][1]);
    }
    m_list->fadeTo(1.0f, 0.2f, 2);
}

// The entry under the cursor counts as seen on leaving, chosen or not. It is marked before the
// row's icon is refreshed, because the icon is worked out from the same progress data.
void Menu::closeList() {
    markSeen(m_list->getSelectedEntry(), m_listRow);
    refreshNewIcon(m_listRow);
    // These rows share their items, so an item seen in row 2 may have been the last new one for
    // rows 3 and 4.
    if (m_listRow >= 2 && m_listRow <= 4) {
        refreshNewIcon(2);
        refreshNewIcon(3);
        refreshNewIcon(4);
    }
    m_list->fadeTo(0.0f, 0.2f, 1);
    m_list->hide();
}

// Row 0 carries a character id, which has to be turned into an index first; the other rows pass
// their value on as it is. The entry for none has -1 and is not recorded.
void Menu::markSeen(const ListMenuEntry* entry, std::int32_t row) {
    KX3App* a = menuApp();
    if (entry == nullptr || a == nullptr) {
        return;
    }
    ViewerProgress progress(a->getSystemSaveData());
    const DataTable* rows = table();
    if (row == 0 && rows != nullptr) {
        const std::int32_t index = rows->indexOfChara(static_cast<std::int32_t>(entry->value));
        if (index >= 0) {
            progress.markCharaSeen(static_cast<std::uint32_t>(index));
        }
    } else if (row >= 1 && row <= 5 && entry->value >= 0) {
        progress.markItemSeen(static_cast<std::uint32_t>(entry->value));
    } else if (row == 6 && entry->value >= 0) {
        const std::int32_t index = charaIndex();
        if (index >= 0) {
            progress.markActionSeen(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(entry->value));
        }
    } else if (row == 7 && entry->value >= 0) {
        progress.markMapSeen(static_cast<std::uint32_t>(entry->value));
    }
    // The entry itself is changed as well, so the open list loses the mark without being filled
    // again.
    const_cast<ListMenuEntry*>(entry)->flags &= ~kNewEntry;
}

// Answers 1 for confirm, 2 for cancel and 0 for anything else. A movement wins over both within
// the same frame.
std::int32_t Menu::listInput() {
    KX3App* a = menuApp();
    if (!m_inputEnabled || a == nullptr || m_list == nullptr) {
        return 0;
    }
    // Taken before the cursor moves, because the entry being left is the one that becomes seen.
    const ListMenuEntry* before = m_list->getSelectedEntry();
    ListMenu& list = m_list->menu;
    bool moved = true;
    if (a->isPadAction(kMenuUp, kMenuRepeat, true)) {
        list.cursorUp();
    } else if (a->isPadAction(kMenuDown, kMenuRepeat, true)) {
        list.cursorDown();
    } else if (a->isPadAction(kMenuPageUp, kMenuRepeat, true)) {
        list.pageUp();
    } else if (a->isPadAction(kMenuPageDown, kMenuRepeat, true)) {
        list.pageDown();
    } else {
        moved = false;
    }
    if (moved) {
        markSeen(before, m_listRow);
        return 0;
    }
    if (a->checkAction(kMenuConfirm, kMenuPressed)) {
        return 1;
    }
    if (a->checkAction(kMenuCancel, kMenuPressed)) {
        return 2;
    }
    // Reached on a frame without a press: the cursor is stored here so that openList() can return
    // to it.
    std::int16_t cursor[2];
    list.getCursor(cursor);
    m_listPositions[m_listRow][0] = cursor[0];
    m_listPositions[m_listRow][1] = cursor[1];
    return 0;
}

// True closes the list, false keeps it open. The requests are 1 for a character, 2 for the
// costume, 3 to 5 for the attachments, 6 for the colour, 7 for an action and 8 for a map;
// stateNavigate() adds 9 for the end.
bool Menu::decideRow(const ListMenuEntry& entry, std::int32_t row) {
    KX3App* a = menuApp();
    const std::int64_t value = entry.value;
    if (row == 0) {
        playMenuSe(kMenuSeDecide);
        if (value != m_charaId) {
            setChara(static_cast<std::int32_t>(value));
            m_requestCode = 1;
        }
        return true;
    }
    if (row >= 1 && row <= 5) {
        const std::uint16_t item = value < 0 ? kEmpty : static_cast<std::uint16_t>(value);
        // Taking an attachment off cannot clash, so the entry for none skips the test. On a clash
        // nothing worn or shown changes; the message opens and update() holds the list until it is
        // closed.
        if (row >= 2 && row <= 4 && item != kEmpty) {
            ItemManager* items = a != nullptr ? a->getItemManager() : nullptr;
            if (items != nullptr && m_charaId >= 0 &&
                items->canEquip(static_cast<std::uint32_t>(m_charaId), item, slotOfRow(row), false) == kEquipClash) {
                playMenuSe(kMenuSeRefused);
                a->setSystemMessageText(menuText(kTextClash), -1, -1);
                return false;
            }
        }
        playMenuSe(kMenuSeDress);
        showItemName(row, item);
        if (row == 1) {
            m_costume = item;
            m_requestCode = 2;
        } else if (row == 5) {
            m_selections[3] = item;
            m_requestCode = 6;
        } else {
            // Row 3 writes m_selections[1] and asks for 3 + 1 = 4.
            m_selections[row - 2] = item;
            m_requestCode = 3 + (row - 2);
        }
        return true;
    }
    // An action is asked for even when it is the one already selected, so it can be played again;
    // a character or a map makes a request when it differs from the current one.
    if (row == 6) {
        playMenuSe(kMenuSeDecide);
        setRowText(6, entry.text);
        m_selections[4] = static_cast<std::int32_t>(value);
        m_requestCode = 7;
        return true;
    }
    playMenuSe(kMenuSeDecide);
    if (value != m_selections[5]) {
        setRowText(7, entry.text);
        m_selections[5] = static_cast<std::int32_t>(value);
        m_requestCode = 8;
    }
    return true;
}

// Shared body of the list states. The first frame fills and opens the list and reads no input, so
// the confirm that opened it is not taken as a choice as well.
void Menu::listState(float, std::int32_t row) {
    if (m_list == nullptr) {
        m_stack.replace(kNavigate);
        return;
    }
    if (m_stack.isFirstFrame()) {
        m_listRow = row;
        fillList(row);
        openList();
        return;
    }
    const std::int32_t input = listInput();
    if (input == 2) {
        playMenuSe(kMenuSeCancel);
        closeList();
        m_stack.replace(kNavigate);
    } else if (input == 1) {
        const ListMenuEntry* entry = m_list->getSelectedEntry();
        // With m_canDecide off, a choice is refused with a sound, but the list stays open and can
        // still be moved through or cancelled.
        if (entry == nullptr || !m_canDecide) {
            playMenuSe(kMenuSeRefused);
            return;
        }
        if (decideRow(*entry, row)) {
            closeList();
            m_stack.replace(kNavigate);
        }
    }
}

void Menu::stateCharaList(float dt) { listState(dt, 0); }
void Menu::stateCostumeList(float dt) { listState(dt, 1); }
// stateNavigate() has stored which of the three rows was confirmed; a value outside 2 to 4 falls
// back to the first attachment row.
void Menu::stateAttachmentList(float dt) { listState(dt, m_listRow >= 2 && m_listRow <= 4 ? m_listRow : 2); }
void Menu::stateColorList(float dt) { listState(dt, 5); }
void Menu::stateActionList(float dt) { listState(dt, 6); }
void Menu::stateMapList(float dt) { listState(dt, 7); }

}  // namespace CharaViewer

// The character viewer's side menu: nine rows (character, costume, three
// attachments, colour, action, map, end), each opening the shared list from
// which the player picks a value. The menu changes nothing itself: it keeps
// the choice and reports a request code for one frame, which the viewer
// applies. New marks show on rows holding what the player has not looked
// at yet; what the cursor passes is recorded as seen in the system data.
#pragma once

#include <cstdint>

#include "game/tables/chara_viewer_table.h"
#include "game/title/viewer/viewer_state_stack.h"
#include "game/ui/ui_item.h"

class UIItem_List;
class UIItem_Sprite;
class UIItem_WaveSprite;
class UIItem_Text;
struct ListMenuEntry;

namespace CharaViewer {

class Menu : public UIItem {
public:
    enum State : std::int32_t {
        kIdle,
        kOpening,
        kClosed,
        kNavigate,
        kCharaList,
        kCostumeList,
        kAttachmentList,
        kColorList,
        kActionList,
        kMapList,
        kIdleAfter,
        kStateCount
    };
    static constexpr std::int32_t kRows = 9;
    static constexpr std::uint16_t kEmpty = 9999;
    // The entry flag of a new entry, and of an attachment that clashes.
    static constexpr std::uint32_t kNewEntry = 0x10000000;
    static constexpr std::uint32_t kClashEntry = 0x1;

    // The "new" mark of a row: the application's mark at its world place.
    class NewIcon : public UIItem {
    public:
        void render() override;
    };

    Menu();
    ~Menu() override;

    void build(Zizuz::PRendering::PTexture2D* image, std::int32_t charaId);
    void open();
    void close();
    bool update(float dt) override;
    void render() override;
    // The children on the viewer's plane, in their list order; in VR the
    // menu lies smaller and further up and left on it.
    void render3D(const float plane[16]);
    void destroyWidgets();

    std::int32_t requestCode() const { return m_requestCode; }
    std::int32_t charaId() const { return m_charaId; }
    std::uint16_t costume() const { return m_costume; }
    std::uint16_t selectedAttachment(std::uint32_t kind) const {
        return kind < 3 ? static_cast<std::uint16_t>(m_selections[kind]) : kEmpty;
    }
    std::uint16_t color() const { return static_cast<std::uint16_t>(m_selections[3]); }
    std::int32_t selectedAction() const { return m_selections[4]; }
    std::int32_t selectedMap() const { return m_selections[5]; }
    bool selectedActionWarns() const;
    std::int32_t getState() const { return m_stack.getCurrent(); }
    std::int32_t getRow() const { return m_row; }
    bool isShown() const { return getState() != kClosed; }
    bool isOpenOrNavigating() const { return getState() == kOpening || getState() == kNavigate; }
    bool isNavigable() const { return getState() == kClosed || getState() == kNavigate; }
    void setInputEnabled(bool on) { m_inputEnabled = on; }
    void setCanDecide(bool on) { m_canDecide = on; }

    void setChara(std::int32_t id);
    // Kind 1 costume, 2-4 attachments, 5 colour.
    bool hasNewItem(std::int32_t kind) const;
    void refreshNewIcon(std::int32_t row);
    bool isNewIconShown(std::int32_t row) const;
    const char* rowText(std::int32_t row) const;
    UIItem_List* getList() const { return m_list; }
    UIItem_Sprite* getCursorBar() const { return m_cursorBar; }
    UIItem_WaveSprite* getPointer() const { return m_pointer; }

private:
    using Stack = ViewerStateStack<Menu>;
    static const Stack::Handler kHandlers[kStateCount];

    const DataTable* table() const;
    std::int32_t charaIndex() const;
    void setRowText(std::int32_t row, const char* text);
    // The cursor bar onto the row at once, the pointer onto it over the time.
    void placeCursor(float pointerTime);
    void showItemName(std::int32_t row, std::uint16_t item);
    void fillList(std::int32_t row);
    void openList();
    void closeList();
    void markSeen(const ListMenuEntry* entry, std::int32_t row);
    // 0 nothing, 1 decide, 2 cancel.
    std::int32_t listInput();
    void listState(float dt, std::int32_t row);
    bool decideRow(const ListMenuEntry& entry, std::int32_t row);
    std::uint32_t slotOfRow(std::int32_t row) const;

    void stateIdle(float dt);
    void stateOpening(float dt);
    void stateClosed(float dt);
    void stateNavigate(float dt);
    void stateCharaList(float dt);
    void stateCostumeList(float dt);
    void stateAttachmentList(float dt);
    void stateColorList(float dt);
    void stateActionList(float dt);
    void stateMapList(float dt);

    Zizuz::PRendering::PTexture2D* m_image = nullptr;
    UIItem_Sprite* m_panel = nullptr;
    UIItem_Sprite* m_cursorBar = nullptr;
    UIItem_WaveSprite* m_pointer = nullptr;
    UIItem_Text* m_rowTexts[kRows] = {};
    NewIcon* m_newMarks[kRows] = {};
    Stack m_stack{this, kHandlers, kStateCount};
    std::int32_t m_row = 0;
    std::int32_t m_requestCode = 0;
    std::int32_t m_charaId = -1;
    std::uint16_t m_costume = kEmpty;
    std::int32_t m_selections[6] = {kEmpty, kEmpty, kEmpty, kEmpty, 0, 0};
    std::int16_t m_listPositions[kRows][2];
    UIItem_List* m_list = nullptr;
    std::int32_t m_listRow = -1;
    bool m_inputEnabled = false;
    bool m_canDecide = true;
};

}  // namespace CharaViewer

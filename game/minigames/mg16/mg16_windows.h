// The stage shooter's menu windows: a nine-slice frame over a scrolling
// pattern with a grid of text cells, a highlight line and a bobbing arrow
// on the cursor row; a list menu inside takes the cursor, the decision and
// the cancel. The help window adds a full-screen dimmer and two pictures and
// shows one help page per topic the player has unlocked.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/draw/windows/list_menu.h"
#include "game/ui/ui_frame.h"

class UIItem_Sprite2;
class UIItem_Text;
class UIItem_WaveSprite;
struct TextureEntry;

namespace Mg16 {

class UIItem_MG16Window : public UIItem_Frame {
public:
    // Texts wider than this are squeezed to it, and count as it when sized.
    static constexpr float kMaxCellWidth = 640.0f;
    // Nothing is drawn under this widget flag.
    static constexpr std::uint32_t kNotDrawn = 0x200000;

    struct Row {
        Zizuz::PArray<UIItem_Text*> cells;
    };

    UIItem_MG16Window();
    ~UIItem_MG16Window() override;

    virtual void resetLayout();
    // The frame, and with a pattern texture the pattern, highlight line and
    // cursor arrow; the window under the parent.
    virtual void build(UIItem* parent, Zizuz::PRendering::PTexture2D* frameTexture,
                       Zizuz::PRendering::PTexture2D* patternTexture);
    // Lays the rows out, places the window and fades it in; nothing while
    // fully open or without rows.
    virtual void open(float x, float y, bool flag);
    // Hides the window at once and closes the list; nothing while closed.
    virtual void close();
    virtual void setSizeNow(float w, float h);

    // One row: a text cell per string (count of them), its selection and a
    // list entry of the first string and the value.
    void addRow(std::int32_t value, const char* const* cells, std::uint32_t count, std::int32_t selected);
    // Every row, the list and the layout.
    void clear();
    bool isOpen() const { return fade.current > 0.0f; }
    // Open or fading in.
    bool isShowing() const { return isOpen() || fade.target > 0.0f; }
    // The list's cursor entry's value (-1 without one).
    std::int64_t cursorValue() const;
    bool update(float dt) override;
    void render() override;

    float scroll = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float textHeight = 0.0f;
    UIItem_Sprite2* pattern = nullptr;
    UIItem_Line* highlightLine = nullptr;
    UIItem_WaveSprite* cursorArrow = nullptr;
    LerpedValue<float> fade;
    Zizuz::PArray<Row*> rows;
    Zizuz::PArray<std::uint32_t> columnOffsets;
    Zizuz::PArray<std::int32_t> selections;
    float rowGap = 4.0f;
    bool hasCursor = false;
    bool hasChoices = false;
    float firstColumnWidth = 0.0f;
    float otherColumnWidth = 0.0f;
    std::uint32_t columnCount = 0;
    std::uint32_t rowCount = 0;
    bool openFlag = false;
    ListMenu list;

private:
    void releaseRows();
};

class UIItem_MG16WindowHelp : public UIItem_MG16Window {
public:
    UIItem_MG16WindowHelp();
    ~UIItem_MG16WindowHelp() override;

    // The window, then the dimmer and both pictures under the parent (the
    // owner lists and deletes those three).
    void build(UIItem* parent, Zizuz::PRendering::PTexture2D* frameTexture,
               Zizuz::PRendering::PTexture2D* patternTexture) override;
    // The unlocked topics as rows, then the window's open.
    void open(float x, float y, bool flag) override;
    void close() override;
    // The picture of a page kind; the current kind loads nothing, a kind
    // without a page leaves the page empty.
    void setPage(std::uint32_t kind, bool async);
    void clearPage();
    void showPictures();
    void hidePictures();
    bool update(float dt) override;
    void render() override;

    // The picture name of a page kind ("_X" under the alternate layout for
    // kinds 1 and 2 when the image has one), or null.
    static const char* pageName(std::uint32_t kind, char* buffer, std::uint32_t size);

    UIItem_Sprite* dimmer = nullptr;
    UIItem_Sprite2* pagePicture = nullptr;
    UIItem_Sprite2* backdropPicture = nullptr;
    TextureEntry* pageTexture = nullptr;
    std::uint32_t page = 0;
    TextureEntry* backdropTexture = nullptr;
    // The page image's name, the window's own copy; empty: none.
    char guideName[32] = {};
};

}  // namespace Mg16

// The right-hand page of the notebook: one widget whose page kind selects
// what it draws (items, monsters, recipes, fish, cards, the characters'
// bonds, books and help pages). It splits page texts into lines, reads a
// book's pages from the book script's blocks with their pictures, draws
// the bond card of a character, bobs its scroll arrows and moves its
// cursor by page kind.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_voice_image.h"

class UIItem_List;
class UIItem_WaveSprite;
struct BookData;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_NoteInfo : public UIItem {
public:
    static constexpr std::uint32_t kPageImages = 8;
    static constexpr std::uint32_t kImageNameLength = 36;
    static constexpr std::uint32_t kImageRecordSize = 38;
    static constexpr std::uint32_t kLineBytes = 511;
    static constexpr std::uint32_t kMaxLines = 256;
    static constexpr std::int32_t kHeaderPage = 99;
    static constexpr std::uint32_t kTextColour = 0xFF5E5E5Eu;

    struct Line {
        float x = 0.0f;
        float y = 0.0f;
        std::uint32_t colour = 0;
        float scale = 1.0f;
        char* text = nullptr;
        std::int32_t spare[2] = {};
    };
    struct PageImage {
        char name[kImageNameLength + 1] = {};
        Zizuz::PRendering::PTexture2D* data = nullptr;
        std::uint32_t handle = 0;
    };

    ~UIItem_NoteInfo() override;

    UIItem_WaveSprite* init(Zizuz::PRendering::PTexture2D* sheet);
    UIItem_List* createList(UIItem* parent);
    bool hasLongList() const;
    bool hasMediumList() const;
    void loadMainImages();
    void loadCardImages();
    void releaseMainImages();
    void releaseCardImages();
    void releasePage(bool resetBook);
    // A copy of the record (its text copied); 13 when the lines are full.
    std::int32_t addLine(const Line& line);
    static void freeLines(Zizuz::PArray<Line>& lines, std::uint32_t count);
    void setText(const char* text, std::uint32_t colour);
    void padLines(std::uint32_t count);
    void setBookPage(BookData* book, std::int32_t page);
    void releasePageImages();
    void drawUpArrow(Zizuz::PRendering::PTexture2D* texture, float x, float y, const float* colour);
    void drawDownArrow(Zizuz::PRendering::PTexture2D* texture, float x, float y, const float* colour);
    void drawBondCard(Zizuz::PRendering::PTexture2D* texture, float x, float y, const float* colour,
                      std::uint32_t index);
    // The reached and the highest bond levels of a character (each at most
    // 5 on the card).
    static void bondLevels(std::int16_t chrId, std::int32_t* reached, std::int32_t* highest);
    // The card's stars at (x, y): the highest bond level's places (at most
    // five), the first reached ones filled in a colour by the share reached.
    static void drawBondStars(Zizuz::PRendering::PTexture2D* texture, float x, float y, float alpha,
                              std::int32_t reached, std::int32_t highest);

    bool cursorDown();
    bool cursorUp();
    bool cursorLeft();
    bool cursorRight();
    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    const void* pageData = nullptr;
    std::int16_t pageKind = 0;
    std::int32_t selectedIndex = 0;
    std::int16_t columns = 0;
    std::int16_t pageCount = 0;
    std::int16_t pageNumber = 0;
    std::uint8_t readToEnd = 0;
    std::uint8_t pageByte = 0;
    Zizuz::PArray<Line> lines;
    PageImage pageImages[kPageImages];
    Zizuz::PArray<TextureEntry*> mainImages;
    Zizuz::PArray<TextureEntry*> cardImages;
    LerpedValue<float> pageFade;
    UIItem_WaveSprite* arrowWave = nullptr;
    AVoiceImageMgr voiceImages;
    UIItem_List* list = nullptr;
    // The book page shown last (-1 none).
    std::int32_t bookPage = -1;
    const BookData* book = nullptr;

private:
    bool select(std::int32_t index);
    bool turnBookPage(bool forward);
    void drawLines(float x, float y, float alpha);
    void drawBondPage(float x, float y, const float* colour);
    void drawBookPage(float x, float y, const float* colour);
    float arrowOffset() const;
    void appendLoaded(Zizuz::PArray<TextureEntry*>& list, const char* name);
};

// The right-hand page of the notebook and the help menu: one widget whose
// page kind selects what it draws (the protagonist's main page, hints,
// quests, the battle record, enemies, characters, recipes, fish, cards,
// books and help pages). The page set-up turns the list's selected entry
// into a page kind, a picture and text lines; the update fades the lines at
// the page's edges; the renderers draw everything immediately each frame.
// It also splits page texts into lines, reads a book's pages from the book
// script's blocks with their pictures, draws the bond card of a character,
// bobs its scroll arrows and moves its cursor by page kind.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_note_entry.h"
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

    static constexpr float kLinePitch = 48.0f;
    static constexpr float kBookPagePitch = 176.0f;
    static constexpr std::uint32_t kEntryImageNameLength = 26;
    using Line = NoteLine;
    struct PageImage {
        char name[kImageNameLength + 1] = {};
        Zizuz::PRendering::PTexture2D* data = nullptr;
        std::uint32_t handle = 0;
    };
    // A picture of the current book page: in use when both are set.
    struct PictureSlot {
        const BookPicture* placement = nullptr;
        Zizuz::PRendering::PTexture2D* texture = nullptr;
    };

    ~UIItem_NoteInfo() override;

    UIItem_WaveSprite* init(Zizuz::PRendering::PTexture2D* sheet);
    // The embedded list, owned by the panel (a second one replaces it).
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

    // Turns the entry into a page (kind, pictures, lines) for the tab;
    // nothing when it is the entry shown, a cleared page for null.
    void setEntry(const NoteEntry* selected, std::int32_t tab);
    // Scrolls the text lines (48 pixels each) and a book's pages (176 each).
    void scrollLines(std::int32_t top, std::int32_t ignored, bool instant, bool force);
    void scrollPages(std::int32_t top, bool instant, bool force);

    bool cursorDown();
    bool cursorUp();
    bool cursorLeft();
    bool cursorRight();
    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    TextureEntry* iconImage = nullptr;
    TextureEntry* frameImage = nullptr;
    TextureEntry* entryImage = nullptr;
    // The enemy page's picture of an enemy not met yet.
    TextureEntry* unknownEnemyImage = nullptr;
    char entryImageName[kEntryImageNameLength] = {};
    // The list entry shown; nothing is drawn without one.
    const NoteEntry* entry = nullptr;
    // 0 notebook, 1 help menu.
    std::int16_t mode = 0;
    std::int16_t pageKind = 0;
    // Lines shown at once (the chapter count of a character page, the
    // count the grid pages move by).
    std::int16_t visibleLines = 0;
    std::int16_t previousTopLine = -1;
    std::int16_t topLine = 0;
    std::int16_t pageCount = 0;
    std::int16_t pageNumber = 0;
    std::uint8_t readToEnd = 0;
    std::uint8_t pageByte = 0;
    // The help menu's card list rests on its summary entry.
    std::uint8_t summarySelected = 0;
    Zizuz::PArray<Line> lines;
    LerpedValue<float> scrollOffset;
    // The page-turn scroll of book pages and of a character's chapter
    // boxes, -176 a page.
    LerpedValue<float> pageTurn;
    PageImage pageImages[kPageImages];
    PictureSlot pictures[kPageImages];
    BookPicture placements[kPageImages];
    Zizuz::PArray<TextureEntry*> mainImages;
    Zizuz::PArray<TextureEntry*> cardImages;
    LerpedValue<float> pageFade;
    // Only its wave offset is read: the arrows bob by it.
    UIItem_WaveSprite* pulseSprite = nullptr;
    AVoiceImageMgr voiceImages;
    UIItem* attachedItem = nullptr;
    UIItem_List* attachedList = nullptr;
    // The book page shown (-1 none), from 1.
    std::int32_t currentPage = -1;
    const BookData* book = nullptr;

private:
    bool select(std::int32_t index);
    bool turnBookPage(bool forward);
    float arrowOffset() const;
    void appendLoaded(Zizuz::PArray<TextureEntry*>& list, const char* name);
    void releaseEntryImages();
    void loadEntryImage(const char* name);

    // The page renderers, one per page kind.
    void renderMainPage();
    void renderHintPage();
    void renderQuestPage();
    void renderBattleRecordPage();
    void renderEnemyPage();
    void renderCharacterPage();
    void renderRecipeSummaryPage();
    void renderRecipePage();
    void renderFishingSummaryPage();
    void renderFishPage();
    void renderCardSummaryPage();
    void renderCardPage();
    void renderBookPage();
    void renderHelpPage();
    // The attached list with its one scroll arrow and scroll bar.
    void renderAttachedList(float downX, float downY, float upX, float upY);
};

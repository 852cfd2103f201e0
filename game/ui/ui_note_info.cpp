/*
 * Keeps the contents of a notebook page (text lines, pictures, the open book and an attached list)
 * and steers cursor input to them by pageKind. For a book, setBookPage reads a named block from
 * the book's script, splits its text into lines through setText and addLine, then loads and stacks
 * its pictures. Line texts are heap copies, and the texture lists hold only what this panel
 * loaded. releasePage gives both back, so a page's state must go through it before the panel is
 * reused or destroyed.
 */
#include "game/ui/ui_note_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/draw/font_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/script/kx3_script.h"
#include "game/tables/character_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr const char* kMainImageNames[3] = {"I_NOTE_MAIN_TALVO", "I_NOTE_MAIN_BRANN", "I_NOTE_MAIN_CADOC"};

FAssetLoader* noteAssetLoader() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getAssetLoader() : nullptr;
}

// Low byte first, read bytewise so the address need not be even: 0x34, 0x12 gives 0x1234.
std::uint16_t readNoteU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// The caller owns the copy and must release it with std::free. A null text gives an empty string;
// null comes back only when the allocation fails.
char* copyNoteText(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr) {
        if (length != 0) {
            std::memcpy(copy, text, length);
        }
        copy[length] = '\0';
    }
    return copy;
}

// The bytes of one character at text (1 for ASCII and what does not
// decode), never past the end.
std::size_t noteCharLength(const char* text, std::size_t left, std::int32_t encoding) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 1;
    // Encoding 2 uses the Shift-JIS lead byte ranges, the others the UTF-8 ones: 0xE3 starts two
    // bytes in the first case and three in the second.
    if (encoding == 2) {
        length = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    } else {
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    // A character cut off by the end of the text is shortened to what is left.
    return std::min(length, left);
}

}  // namespace

UIItem_NoteInfo::~UIItem_NoteInfo() {
    // Comes before the list is deleted, because releasePage still writes to the list's menu.
    releasePage(true);
    delete pulseSprite;
    pulseSprite = nullptr;
    delete attachedList;
    attachedList = nullptr;
}

// May be called again: the old sprite is deleted first. The returned sprite stays owned by the
// panel.
UIItem_WaveSprite* UIItem_NoteInfo::init(PTexture2D* noteSheet) {
    sheet = noteSheet;
    delete pulseSprite;
    pulseSprite = UIItem_WaveSprite::create(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 1.0f);
    if (pulseSprite != nullptr) {
        // Only its wave is read: 1 unit up and down over a second.
        pulseSprite->setWave(0.0f, 1.0f, 1.0f, true, 3);
    }
    pageByte = 0;
    pageFade.set(1.0f, 0.0f, 0);
    return pulseSprite;
}

// The panel owns the list, whatever parent it is given. A second call deletes the first list, so
// pointers to it must not be kept.
UIItem_List* UIItem_NoteInfo::createList(UIItem* parentItem) {
    delete attachedList;
    attachedList = UIItem_List::create(parentItem, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 1.0f);
    return attachedList;
}

bool UIItem_NoteInfo::hasLongList() const { return attachedList != nullptr && attachedList->menu.count > 11; }

bool UIItem_NoteInfo::hasMediumList() const { return attachedList != nullptr && attachedList->menu.count > 6; }

// Loads a picture by name and lists it for release. A name that is already loaded is not listed
// again, so repeated calls do not lead to a second release.
void UIItem_NoteInfo::appendLoaded(Zizuz::PArray<TextureEntry*>& into, const char* name) {
    KX3App* app = getApp();
    if (app == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    TextureMgr& textures = app->getTextureMgr();
    // A picture another owner holds stays that owner's: only what this
    // panel loaded is listed, and so released by it.
    if (textures.findTexture(name) != nullptr) {
        return;
    }
    TextureEntry* entry = textures.loadTexture(name, nullptr, 0, -1);
    if (entry == nullptr) {
        return;
    }
    // An entry that cannot be listed is released at once, since nothing would remember it later.
    if (into.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        textures.releaseTexture(entry);
    }
}

void UIItem_NoteInfo::loadMainImages() {
    for (const char* name : kMainImageNames) {
        appendLoaded(mainImages, name);
    }
}

void UIItem_NoteInfo::loadCardImages() {
    const KX3App* app = getApp();
    const NoteCharsTable* table = app != nullptr ? app->getTables().noteChars : nullptr;
    if (table == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < table->getTopPageCount(); ++n) {
        const NoteCharsTable::TopPageData* row = table->getTopPage(n);
        if (row == nullptr) {
            continue;
        }
        // drawBondCard picks between the two pictures by the same test and finds the texture by
        // name, so both places must choose alike.
        const bool second = row->altFlag != 0 && app->checkFlag(row->altFlag);
        appendLoaded(cardImages, second ? row->altPicture.text() : row->picture.text());
    }
}

void UIItem_NoteInfo::releaseMainImages() {
    if (KX3App* app = getApp(); app != nullptr) {
        for (TextureEntry* entry : mainImages) {
            app->getTextureMgr().releaseTexture(entry);
        }
    }
    (void)mainImages.reset();
}

void UIItem_NoteInfo::releaseCardImages() {
    if (KX3App* app = getApp(); app != nullptr) {
        for (TextureEntry* entry : cardImages) {
            app->getTextureMgr().releaseTexture(entry);
        }
    }
    (void)cardImages.reset();
}

// Gives back what the page holds and resets its state. With resetBook false, the open book, its
// page, its read mark and its pictures are kept.
void UIItem_NoteInfo::releasePage(bool resetBook) {
    releaseMainImages();
    releaseCardImages();
    entry = nullptr;
    pageKind = 0;
    topLine = 0;
    previousTopLine = -1;
    visibleLines = 0;
    pageCount = 0;
    pageNumber = 0;
    freeLines(lines, lines.count());
    releaseEntryImages();
    voiceImages.releaseAll();
    if (attachedList != nullptr) {
        attachedList->menu.gaugeTexture = nullptr;
    }
    if (resetBook) {
        currentPage = -1;
        book = nullptr;
        readToEnd = 0;
        releasePageImages();
    }
}

// Returns 0 on success and 13 when the page is full or memory runs out. The line is stored with
// its own copy of the text, so callers may pass a local buffer or a literal.
std::int32_t UIItem_NoteInfo::addLine(const Line& line) {
    if (lines.count() >= kMaxLines) {
        Zizuz::logPrintf(1, "UIItem_NoteInfo::addLine line count over [%u]\n", lines.count());
        return 13;
    }
    Line copy = line;
    copy.text = copyNoteText(line.text);
    if (copy.text == nullptr || lines.pushBack(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
        // Covers both failures: std::free accepts the null of a failed copy.
        std::free(copy.text);
        return 13;
    }
    return 0;
}

// Frees the copies made by addLine before the reset drops the pointers to them. The count is held
// to the array's size.
void UIItem_NoteInfo::freeLines(Zizuz::PArray<Line>& from, std::uint32_t count) {
    for (std::uint32_t n = 0; n < count && n < from.count(); ++n) {
        std::free(from[n].text);
        from[n].text = nullptr;
    }
    (void)from.reset();
}

// Appends the text to the page as lines, without clearing what is there; setBookPage frees the old
// lines first. Lines break only at marks in the text. An empty text gives one empty line, and so
// does a break at the very end.
void UIItem_NoteInfo::setText(const char* text, std::uint32_t colour) {
    if (text == nullptr) {
        return;
    }
    const std::int32_t encoding = detectTextEncoding(text);
    const std::size_t size = std::strlen(text);
    // One byte more than a line may hold, for the terminator that emit writes.
    char gathered[kLineBytes + 1];
    std::size_t used = 0;
    const auto emit = [&] {
        gathered[used] = '\0';
        Line line;
        line.colour = colour;
        line.scale = 1.0f;
        line.text = gathered;
        (void)addLine(line);
        used = 0;
    };
    std::size_t at = 0;
    for (;;) {
        if (at >= size) {
            emit();
            return;
        }
        const auto byte = static_cast<std::uint8_t>(text[at]);
        // The data may spell a break as a backslash followed by the letter n. A backslash as the
        // last byte has no partner and is kept as a character.
        if (byte == '\\' && at + 1 < size && text[at + 1] == 'n') {
            emit();
            at += 2;
            continue;
        }
        if (byte == 1 || byte == 10) {
            emit();
            ++at;
            continue;
        }
        // Other control bytes, tabs included, are dropped.
        if (byte < 32) {
            ++at;
            continue;
        }
        // Stepping by whole characters matters for Shift-JIS, where the second byte can equal a
        // backslash, as in 0x83 0x5C; it is copied here and not taken for the start of a break.
        const std::size_t length = noteCharLength(text + at, size - at, encoding);
        // A character that does not fit is dropped whole, so a multi-byte one is not split at the
        // line's end.
        if (used + length <= kLineBytes) {
            std::memcpy(gathered + used, text + at, length);
            used += length;
        }
        at += length;
    }
}

void UIItem_NoteInfo::padLines(std::uint32_t count) {
    // Held to the limit of addLine, which would refuse the lines beyond it.
    count = std::min(count, kMaxLines);
    while (lines.count() < count) {
        Line line;
        line.colour = 0;
        line.scale = 1.0f;
        line.text = const_cast<char*>("");
        // Without this return a failed add would leave the count unchanged and the loop would not
        // end.
        if (addLine(line) != 0) {
            return;
        }
    }
}

// Unloads the book page's picture files and clears the slots that point at their textures in the
// same call, so no slot is left with an unloaded texture. A handle of 0 means nothing was loaded.
void UIItem_NoteInfo::releasePageImages() {
    FAssetLoader* loader = noteAssetLoader();
    for (PageImage& image : pageImages) {
        if (image.handle != 0 && loader != nullptr) {
            (void)loader->unload(image.handle, 0);
        }
        image = PageImage{};
    }
    for (PictureSlot& slot : pictures) {
        slot = PictureSlot{};
    }
}

// Opens one page of a book. kHeaderPage only reads the page numbers; another page replaces the
// lines and pictures. Asking for the page already open does nothing.
void UIItem_NoteInfo::setBookPage(BookData* row, std::int32_t page) {
    if (row == nullptr || row->script == nullptr || (row == book && page == currentPage)) {
        return;
    }
    book = row;
    currentPage = page;
    char blockName[64];
    // The page number has at least two digits: a script name of "book" and page 3 give "book_03".
    std::snprintf(blockName, sizeof blockName, "%s_%02d", row->scriptName.text(), static_cast<int>(page));
    std::uint32_t length = 0;
    const std::uint8_t* block = row->script->findDataEntry(blockName, &length);
    if (page == kHeaderPage) {
        if (block == nullptr || length < 4) {
            Zizuz::logPrintf(1, "UIItem_NoteInfo::setBookPage no header [%s]\n", blockName);
            // Without a usable header the book counts as having one page, so page turning still
            // has a valid range.
            pageCount = 1;
            pageNumber = 1;
        } else {
            pageCount = static_cast<std::int16_t>(readNoteU16(block));
            pageNumber = static_cast<std::int16_t>(readNoteU16(block + 2));
        }
        readToEnd = 0;
        // Leaves before the release below, so reading the header does not touch the lines and
        // pictures.
        return;
    }
    releasePageImages();
    freeLines(lines, lines.count());
    if (block == nullptr || length < 2) {
        // A page the book does not hold: an empty page.
        Zizuz::logPrintf(1, "UIItem_NoteInfo::setBookPage no page [%s]\n", blockName);
        // visibleLines is signed; a negative value cast straight to unsigned would ask for a huge
        // number of lines.
        padLines(static_cast<std::uint32_t>(std::max<std::int16_t>(visibleLines, 0)));
        return;
    }
    // Every read stays inside the block: the count is held to the records
    // that fit, each name to its 36 bytes, the text to the block's end.
    const std::uint32_t fits = (length - 2) / kImageRecordSize;
    const std::uint32_t count = std::min<std::uint32_t>(readNoteU16(block), fits);
    for (std::uint32_t n = 0; n < count && n < kPageImages; ++n) {
        const std::uint8_t* name = block + 2 + n * kImageRecordSize + 2;
        std::size_t nameLength = 0;
        while (nameLength < kImageNameLength && name[nameLength] != 0) {
            ++nameLength;
        }
        // The name may fill its whole field without a terminator, so one is added.
        std::memcpy(pageImages[n].name, name, nameLength);
        pageImages[n].name[nameLength] = '\0';
    }
    // Uses the full count and not the number of names kept: the text follows the last record even
    // when there are more records than picture slots.
    const std::uint32_t textStart = 2 + count * kImageRecordSize;
    const std::uint32_t textRoom = length - textStart;
    std::size_t textLength = 0;
    while (textLength < textRoom && block[textStart + textLength] != 0) {
        ++textLength;
    }
    // The text in the block may end without a zero, and setText measures with strlen, so it works
    // on a terminated copy. If the allocation fails, the page gets only its blank lines.
    char* text = static_cast<char*>(std::malloc(textLength + 1));
    if (text != nullptr) {
        std::memcpy(text, block + textStart, textLength);
        text[textLength] = '\0';
        setText(text, kTextColour);
        std::free(text);
    }
    padLines(static_cast<std::uint32_t>(std::max<std::int16_t>(visibleLines, 0)));
    FAssetLoader* loader = noteAssetLoader();
    for (PageImage& image : pageImages) {
        if (image.name[0] == '\0' || loader == nullptr) {
            continue;
        }
        if (loader->load(image.name, &image.handle, nullptr, nullptr) != 0) {
            image.handle = 0;
            continue;
        }
        image.data = findAssetObject<PTexture2D>(loader, image.name);
        // A file that holds no texture of that name is unloaded at once, so a handle that stays
        // set goes with a usable picture.
        if (image.data == nullptr && image.handle != 0) {
            (void)loader->unload(image.handle, 0);
            image.handle = 0;
        }
    }
    // The book blocks name their pictures only: each stands whole below
    // the one before, at most 520 x 300.
    float at = 40.0f;
    // Slots without a texture take no space. Pictures 300 and 200 high stand at y 40 and 352, and
    // a third would start at 564, with 12 between them.
    for (std::uint32_t n = 0; n < kPageImages; ++n) {
        PTexture2D* data = pageImages[n].data;
        if (data == nullptr) {
            continue;
        }
        const float w = UIDraw::textureWidth(data);
        const float h = UIDraw::textureHeight(data);
        BookPicture& placement = placements[n];
        placement.x = 40;
        placement.y = static_cast<std::int16_t>(at);
        // Width and height are capped separately while the source stays the whole picture: 1040 x
        // 300 is drawn as 520 x 300.
        placement.width = static_cast<std::int16_t>(std::min(w, 520.0f));
        placement.height = static_cast<std::int16_t>(std::min(h, 300.0f));
        placement.srcX = 0;
        placement.srcY = 0;
        placement.srcWidth = static_cast<std::int16_t>(w);
        placement.srcHeight = static_cast<std::int16_t>(h);
        pictures[n].placement = &placement;
        pictures[n].texture = data;
        at += static_cast<float>(placement.height) + 12.0f;
    }
}

// The point given is the arrow's middle, 28 being half of its 56 size. The moving offset is
// subtracted here and added in drawDownArrow, so the two arrows swing in opposite directions.
void UIItem_NoteInfo::drawUpArrow(PTexture2D* texture, float x, float y, const float* colour) {
    drawTexelQuad(texture, x - 28.0f, y - arrowOffset() - 28.0f, 56.0f, 56.0f, 600.0f, 1080.0f, 56.0f, 56.0f, colour,
                  nullptr);
}

void UIItem_NoteInfo::drawDownArrow(PTexture2D* texture, float x, float y, const float* colour) {
    drawTexelQuad(texture, x - 28.0f, y + arrowOffset() - 28.0f, 56.0f, 56.0f, 544.0f, 1080.0f, 56.0f, 56.0f, colour,
                  nullptr);
}

void UIItem_NoteInfo::bondLevels(std::int16_t chrId, std::int32_t* reached, std::int32_t* highest) {
    *reached = 0;
    *highest = 0;
    const KX3App* app = getApp();
    const LikeLvTable* table = app != nullptr ? app->getTables().likeLv : nullptr;
    const LikeLvTable::LikeChara* row = table != nullptr ? table->find(chrId) : nullptr;
    if (row == nullptr) {
        return;
    }
    *highest = row->maxLevel;
    const LikeLvMgr* likes = app->getLikeLvMgr();
    const std::int32_t points =
        likes != nullptr ? static_cast<std::int32_t>(likes->getSlotPoints(static_cast<std::uint32_t>(row->slot))) : 0;
    // Keeps the last level whose points are reached: with thresholds 0, 10 and 30, 20 points give
    // level 2.
    for (std::int32_t level = 1; level <= row->maxLevel; ++level) {
        if (points >= table->getLevelExp(static_cast<std::uint8_t>(level))) {
            *reached = level;
        }
    }
}

void UIItem_NoteInfo::drawBondStars(PTexture2D* texture, float x, float y, float alpha, std::int32_t reached,
                                     std::int32_t highest) {
    // At most five stars are drawn, and no more filled ones than there are stars.
    const std::int32_t m = std::clamp(highest, 0, 5);
    const std::int32_t n = std::clamp(reached, 0, m);
    // Offsets from a point at 150, 48 on the card. The first star is the lowest, so the row fills
    // upwards.
    static constexpr float kFive[5][2] = {{-9.6f, 31.2f}, {-3.36f, 16.8f}, {0.0f, 0.0f}, {-3.36f, -16.8f}, {-9.6f, -31.2f}};
    static constexpr float kFewer[4][2] = {{-5.76f, 24.0f}, {0.0f, 0.0f}, {-5.76f, -24.0f}, {0.0f, 0.0f}};
    // The share of reached levels picks the colour: 1 of 5 is light blue, 3 of 5 yellow, 5 of 5
    // orange. With no levels it stays 0 and nothing is divided.
    const float share = m > 0 ? static_cast<float>(n) / static_cast<float>(m) : 0.0f;
    float filled[4] = {0.68f, 0.83f, 1.0f, alpha * alpha};
    if (share >= 1.0f) {
        filled[0] = 1.0f, filled[1] = 0.48f, filled[2] = 0.0f;
    } else if (share >= 0.5f) {
        filled[0] = 1.0f, filled[1] = 0.85f, filled[2] = 0.1f;
    }
    // Filled stars use the alpha squared and empty ones cubed, so they trail the card in a fade:
    // at 0.5 they get 0.25 and 0.125, and at 1 all are equal.
    const float empty[4] = {1.0f, 1.0f, 1.0f, alpha * alpha * alpha};
    for (std::int32_t star = 0; star < m; ++star) {
        const float* offset = m == 5 ? kFive[star] : kFewer[std::min(star, 3)];
        const bool full = star < n;
        drawTexelQuad(texture, x + 150.0f + offset[0] - 12.0f, y + 48.0f + offset[1] - 12.0f, 24.0f, 24.0f, 448.0f,
                      full ? 1368.0f : 1344.0f, 24.0f, 24.0f, full ? filled : empty, nullptr);
    }
}

// Draws one card in layers: plate, portrait, stars, then the bond icon on top. A character who has
// not been met gets only the other plate, and an index without a row draws nothing.
void UIItem_NoteInfo::drawBondCard(PTexture2D* texture, float x, float y, const float* colour, std::uint32_t index) {
    KX3App* app = getApp();
    const NoteCharsTable* table = app != nullptr ? app->getTables().noteChars : nullptr;
    const NoteCharsTable::TopPageData* row = table != nullptr ? table->getTopPage(index) : nullptr;
    if (row == nullptr) {
        return;
    }
    // A required flag of 0 means that no flag is needed beyond the character's own bit.
    const bool met = (app->findMappedId(row->charId) & 1u) != 0 && (row->requiredFlag == 0 || app->checkFlag(row->requiredFlag));
    if (!met) {
        drawTexelQuad(texture, x, y, 176.0f, 104.0f, 176.0f, 1024.0f, 176.0f, 104.0f, colour, nullptr);
        return;
    }
    drawTexelQuad(texture, x, y, 176.0f, 104.0f, 0.0f, 1024.0f, 176.0f, 104.0f, colour, nullptr);
    const bool second = row->altFlag != 0 && app->checkFlag(row->altFlag);
    // Only looks the picture up and does not load it; without it the card keeps its plate and
    // stars.
    if (const TextureEntry* picture = app->getTextureMgr().findTexture(second ? row->altPicture.text()
                                                                             : row->picture.text());
        picture != nullptr && picture->texture != nullptr) {
        drawTexelQuad(picture->texture, x, y, 176.0f, 104.0f, 0.0f, 0.0f, 176.0f, 104.0f, colour, nullptr);
    }
    std::int32_t reached = 0;
    std::int32_t highest = 0;
    bondLevels(static_cast<std::int16_t>(row->charId), &reached, &highest);
    // No colour counts as fully opaque.
    drawBondStars(texture, x, y, colour != nullptr ? colour[3] : 1.0f, reached, highest);
    // The bond-event icon: the partner's, else by the events seen.
    const LikeLvTable* likes = app->getTables().likeLv;
    const LikeLvTable::LikeChara* like = likes != nullptr ? likes->find(static_cast<std::int16_t>(row->charId)) : nullptr;
    if (like == nullptr || (like->eventFlag == 0 && like->secondStageFlag == 0)) {
        return;
    }
    std::int16_t partner = -1;
    // Takes the first character whose partner flag is set and stops there; -1 means that nobody is
    // the partner.
    for (std::uint32_t k = 0; k < likes->getCount() && partner < 0; ++k) {
        const LikeLvTable::LikeChara* other = likes->getByIndex(static_cast<std::uint16_t>(k));
        if (other != nullptr && other->partnerFlag != 0 && app->checkFlag(static_cast<std::uint16_t>(other->partnerFlag))) {
            partner = other->chrId;
        }
    }
    std::int32_t icon = 0;
    float ix = x + 4.0f;
    float iy = y + 58.0f;
    // The partner's icon sits 4 further left and 6 higher than the others.
    if (partner == like->chrId) {
        icon = 350;
        ix = x;
        iy = y + 52.0f;
    } else {
        const bool first = like->eventFlag != 0 && app->checkFlag(static_cast<std::uint16_t>(like->eventFlag));
        const bool both = first && like->secondStageFlag != 0 &&
                          app->checkFlag(static_cast<std::uint16_t>(like->secondStageFlag));
        // Both events seen give 348. The first alone gives 347 while there is no partner, and 349
        // once somebody else is. The second event counts only together with the first.
        icon = both ? 348 : first ? (partner < 0 ? 347 : 349) : 0;
    }
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    if (PTexture2D* icons = app->getIconTexture(icon, &u0, &v0, &u1, &v1, 0.0f, 0.0f, false); icons != nullptr) {
        (void)UIDraw::textureRect(icons, ix, iy, ix + 48.0f, iy + 48.0f, u0, v0, u1, v1, 0.0f, colour, nullptr, nullptr,
                                  0);
    }
}

// Hands the index to scrollLines unchecked: cursorUp on the top line passes -1. The result is true
// whether or not the page moved.
bool UIItem_NoteInfo::select(std::int32_t index) {
    scrollLines(index, 0, false, false);
    return true;
}

bool UIItem_NoteInfo::turnBookPage(bool forward) {
    if (book == nullptr) {
        return true;
    }
    BookData* row = const_cast<BookData*>(book);
    if (!forward) {
        // Pages count from 1. Going back from page 1 asks for page 1 again, which setBookPage
        // ignores.
        setBookPage(row, std::max(1, currentPage - 1));
        return true;
    }
    // Stays within 1 and the page count, with a count below 1 taken as 1.
    const std::int32_t next = std::min<std::int32_t>(std::max<std::int16_t>(pageCount, 1), currentPage + 1);
    setBookPage(row, next);
    // Arriving at the last page marks the book as read and sets its flag, if it has one and it is
    // not set yet. In a one-page book the first turn forward does this.
    if (next >= pageCount) {
        readToEnd = 1;
        if (KX3App* app = getApp(); app != nullptr && row->value1 != 0 && !app->checkFlag(row->value1)) {
            app->setFlag(row->value1);
        }
    }
    return true;
}

// The four cursor methods share this shape: they return false and change nothing while the page
// fades, then act by pageKind. Kinds with nothing to move return true.
bool UIItem_NoteInfo::cursorDown() {
    if (pageFade.isRunning()) {
        return false;
    }
    switch (pageKind) {
    case 2:
    case 3: return select(topLine + 1);
    case 7:
    case 13:
    // These kinds scroll only with at least two visible lines; otherwise the result is false.
    case 19: return visibleLines >= 2 && select(topLine + 1);
    case 8:
    case 10:
        if (attachedList != nullptr) {
            attachedList->menu.cursorDown();
        }
        return true;
    default: return true;
    }
}

bool UIItem_NoteInfo::cursorUp() {
    if (pageFade.isRunning()) {
        return false;
    }
    switch (pageKind) {
    case 2:
    case 3: return select(topLine - 1);
    case 7:
    case 13:
    case 19: return visibleLines >= 2 && select(topLine - 1);
    case 8:
    case 10:
        if (attachedList != nullptr) {
            attachedList->menu.cursorUp();
        }
        return true;
    default: return true;
    }
}

// Left and right move by a larger step than up and down: a screenful of lines for kinds 2 and 3, a
// page of the attached list for 8 and 10, and a book page for 16 and 18.
bool UIItem_NoteInfo::cursorLeft() {
    if (pageFade.isRunning()) {
        return false;
    }
    switch (pageKind) {
    case 2:
    case 3: return select(topLine - visibleLines);
    case 16:
    case 18: {
        return turnBookPage(false);
    }
    case 8:
    case 10:
        if (attachedList != nullptr) {
            attachedList->menu.pageUp();
        }
        return true;
    default: return true;
    }
}

bool UIItem_NoteInfo::cursorRight() {
    if (pageFade.isRunning()) {
        return false;
    }
    switch (pageKind) {
    case 2:
    case 3: return select(topLine + visibleLines);
    case 16:
    case 18: return turnBookPage(true);
    case 8:
    case 10:
        if (attachedList != nullptr) {
            attachedList->menu.pageDown();
        }
        return true;
    default: return true;
    }
}

// Starts from the panel's target position, not its current one, so the cursor is placed where a
// moving panel will come to rest. The kinds are grouped as in the cursor methods, and a kind not
// named here gets the panel's own position.
UIItem::Vector2 UIItem_NoteInfo::getCursorPosition() const {
    const Vector2 at = getTargetWorldPosition(true, true);
    float dx = 0.0f;
    float dy = 0.0f;
    switch (pageKind) {
    case 2: dy = 90.0f; break;
    case 3: dy = 300.0f; break;
    case 7:
    case 13:
    case 19: dy = 376.0f; break;
    case 8:
    case 10: dx = 466.0f, dy = 160.0f; break;
    case 16:
    case 18: dy = 150.0f; break;
    default: break;
    }
    return Vector2(at.getX() + dx, at.getY() + dy);
}


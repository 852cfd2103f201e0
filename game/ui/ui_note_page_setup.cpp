// The page set-up of the notebook and help-menu panel: the selected list
// entry becomes a page kind, the entry's picture and the page's text lines;
// the line and book-page scrolls.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/active_todo.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/script/book_script.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/small_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_note_info.h"

namespace {

constexpr std::uint32_t kSetupHintColour = 0xFF5E5E5Eu;
// setEntry gives this colour to hint lines whose id is on the field's active to-do list; the other
// hint lines and the quest steps take kSetupHintColour.
constexpr std::uint32_t kSetupTodoHintColour = 0xFFFF5522u;

// The set of quest pictures a quest shows.
std::int32_t setupQuestPictureSet(std::int32_t quest) {
    // Quests in a group share the picture of the group's first number: 23 gives 22, 27 gives 26
    // and 41 gives 30. Quest 25 lies between two groups and keeps its own number, as do those
    // below 22.
    if (quest >= 30) {
        return 30;
    }
    if (quest >= 26 && quest <= 29) {
        return 26;
    }
    if (quest >= 22 && quest <= 24) {
        return 22;
    }
    return quest;
}

// Without a field map there is no to-do list to search, so the hint counts as not listed and keeps
// the plain colour.
bool setupOnTodoList(const KX3App& app, std::uint16_t hint) {
    const FieldMap* field = static_cast<const FieldMap*>(app.getFieldMap());
    if (field == nullptr) {
        return false;
    }
    const UIItem_ActiveTodo& todo = field->getActiveTodo();
    // The second bound keeps the search inside entryId even if count should exceed the array's
    // capacity.
    for (std::uint32_t n = 0; n < todo.count && n < UIItem_ActiveTodo::kCapacity; ++n) {
        if (todo.entryId[n] == hint) {
            return true;
        }
    }
    return false;
}

// The chapter count of a character row by its last chapter bit.
std::int16_t setupChapterCount(std::uint16_t lastChapter) {
    // The whole value is compared, so a row with two chapter bits set, or none, gives 0. The four
    // values are the bits 0x100 to 0x800 that renderCharacterPage tests for unlocked chapters. The
    // count ends up in visibleLines, and 0 there means no chapter boxes.
    switch (lastChapter) {
    case 256: return 1;
    case 512: return 2;
    case 1024: return 3;
    case 2048: return 4;
    default: return 0;
    }
}

// The card index an item's row keeps.
std::int32_t setupCardIndexOf(const KX3App& app, std::uint16_t item) {
    // A missing item table or an unknown item gives 0, so the callers then build the name
    // I_NOTE_CARD00.
    const ItemTable* items = app.getTables().item;
    const ItemData* row = items != nullptr ? items->find(item) : nullptr;
    return row != nullptr ? row->extraA : 0;
}

}  // namespace

// Gives back the three pictures that setEntry may load. The pointers are cleared even when there
// is no app to take the textures, so no renderer can draw an old one.
void UIItem_NoteInfo::releaseEntryImages() {
    KX3App* app = getApp();
    // The list holds the addresses of the fields, not their values, so that the assignment in the
    // loop clears the fields themselves.
    for (TextureEntry** image : {&entryImage, &frameImage, &unknownEnemyImage}) {
        if (*image != nullptr && app != nullptr) {
            app->getTextureMgr().releaseTexture(*image);
        }
        *image = nullptr;
    }
    // renderHelpPage finds its button icons by this name, so a name left over from the last entry
    // would bring that entry's icons onto a page without a picture.
    entryImageName[0] = '\0';
}

// Swaps the entry's own picture and leaves frameImage and unknownEnemyImage alone. The name must
// not point into entryImageName, because snprintf may not read from the buffer it writes.
void UIItem_NoteInfo::loadEntryImage(const char* name) {
    KX3App* app = getApp();
    if (entryImage != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(entryImage);
    }
    entryImage = nullptr;
    std::snprintf(entryImageName, sizeof entryImageName, "%s", name);
    // The stored name is the one loaded, so a name too long for the buffer is looked up in its cut
    // form. An empty name leaves the entry without a picture.
    if (app != nullptr && entryImageName[0] != '\0') {
        entryImage = app->getTextureMgr().loadTexture(entryImageName, nullptr, 0, -1);
    }
}

// Rebuilds the page state for a newly selected entry: old pictures and lines go first, then the
// mode and the entry's kind choose the page number that render dispatches on. Passing null empties
// the panel.
void UIItem_NoteInfo::setEntry(const NoteEntry* selected, std::int32_t tab) {
    // The test compares pointers, so selecting the same entry again keeps the page as built, even
    // if flags or quest steps have changed since. Setting null in between forces a rebuild.
    if (selected == entry) {
        return;
    }
    KX3App* app = getApp();
    entry = selected;
    releaseEntryImages();
    // Page 0 has no renderer, so a kind that the switches below don't handle leaves the panel
    // blank. visibleLines is not reset here; a page that reads it must set it in its own case.
    pageKind = 0;
    freeLines(lines, lines.count());
    previousTopLine = -1;
    topLine = 0;
    if (selected == nullptr || app == nullptr) {
        return;
    }
    const GameDataTables& tables = app->getTables();
    char name[64];
    // An entry without a row gets 0xFFFF as its id, which then serves as an ordinary id in the
    // comparisons and picture names below.
    const std::uint16_t rowId = selected->row != nullptr ? selected->row->at(0) : 0xFFFF;
    const bool undiscovered = (selected->flags & NoteEntry::kUndiscovered) != 0;
    if (mode == 0) {
        switch (selected->kind) {
        case 1:
            // The same entry kind opens a different page on each tab: 1 on tab 0, 4 on tab 2, 7 on
            // tab 3, and none elsewhere.
            pageKind = tab == 0 ? 1 : tab == 2 ? 4 : tab == 3 ? 7 : 0;
            visibleLines = 0;
            break;
        case 2: {
            pageKind = 2;
            visibleLines = 13;
            const NaviTextTable* hints = tables.naviText;
            for (std::uint32_t n = 0; hints != nullptr && n < hints->entries.count(); ++n) {
                const NaviTextTable::NaviTextData& hint = hints->entries[n];
                // A hint is listed when its category equals the entry's first column and the
                // lowest bit of its navi flag is set.
                if (!hint.used || hint.category != rowId || (app->getNaviFlag(hint.id) & 0x1) == 0) {
                    continue;
                }
                char text[kLineBytes + 1];
                // Sub-entries are tested first, so they keep the dash even when their own done
                // flags are set. For the others one set flag of the two is enough, and flag number
                // 0 means there is no flag to test. A done hint starts with #75I, the form that
                // renderQuestPage uses to put an item icon before a name.
                if ((hint.flags & NaviTextTable::kSubEntry) != 0) {
                    std::snprintf(text, sizeof text, "  -%s", hint.text.text());
                } else if ((hint.doneFlag1 != 0 && app->checkFlag(hint.doneFlag1)) ||
                           (hint.doneFlag2 != 0 && app->checkFlag(hint.doneFlag2))) {
                    std::snprintf(text, sizeof text, "#%dI%s", 75, hint.text.text());
                } else {
                    std::snprintf(text, sizeof text, "%s%s", getSystemText(565), hint.text.text());
                }
                Line line;
                line.colour = setupOnTodoList(*app, hint.id) ? kSetupTodoHintColour : kSetupHintColour;
                line.text = text;
                (void)addLine(line);
            }
            break;
        }
        case 3: {
            // Quest entries have a page on tab 1 alone; on other tabs the page number stays 0.
            if (tab != 1) {
                break;
            }
            pageKind = 3;
            visibleLines = 9;
            const QuestTable* quests = tables.quest;
            QuestMgr& manager = app->getQuestManager();
            // The manager's count is capped at kSteps so that getStepAt is not asked for a step
            // past that limit.
            const std::uint32_t steps = std::min(manager.getStepCount(rowId), QuestMgr::kSteps);
            for (std::uint32_t n = 0; quests != nullptr && n < steps; ++n) {
                const QuestTable::QuestTextData* step = quests->findText(rowId, manager.getStepAt(rowId, n), 1);
                // A step without a text row is passed over, so there can be fewer lines than
                // reached steps.
                if (step == nullptr) {
                    continue;
                }
                Line line;
                line.colour = kSetupHintColour;
                line.text = const_cast<char*>(step->text.text());
                (void)addLine(line);
            }
            // Quest 27, for example, shows I_JMPS026. The frame laid over it is the same texture
            // for all quests.
            std::snprintf(name, sizeof name, "I_JMPS%03d", static_cast<int>(setupQuestPictureSet(rowId)));
            loadEntryImage(name);
            frameImage = app->getTextureMgr().loadTexture("I_JMP000", nullptr, 0, -1);
            break;
        }
        case 4: {
            pageKind = 5;
            const auto* enemy = static_cast<const NoteMonsTable::MonsData*>(selected->data);
            std::snprintf(name, sizeof name, "I_NOTE_BT_");
            const char* model = enemy != nullptr ? enemy->name.text() : "";
            std::size_t at = std::strlen(name);
            // Appends the model name in ASCII capitals, so mon001 becomes I_NOTE_BT_MON001. The
            // prefix has 10 characters and at most 32 follow, 42 in all, which fits the 64 bytes
            // with the final zero. Without enemy data the bare prefix is loaded.
            for (std::size_t n = 0; model[n] != '\0' && n < 32 && at + 1 < sizeof name; ++n) {
                const char c = model[n];
                name[at++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            name[at] = '\0';
            loadEntryImage(name);
            unknownEnemyImage = app->getTextureMgr().loadTexture("I_NOTE_BT_MON999", nullptr, 0, -1);
            break;
        }
        case 5: {
            pageKind = 7;
            const auto* character = static_cast<const NoteCharsTable::NoteCharData*>(selected->data);
            if (character != nullptr) {
                const bool alternative = character->value5 != 0 && app->checkFlag(character->value5);
                // This case stores the picture's name without loading it; renderCharacterPage
                // leaves the picture out while entryImage is null. A value5 of 0 means the
                // character has no alternative picture.
                std::snprintf(entryImageName, sizeof entryImageName, "I_NOTE_%s",
                              alternative ? character->texts[0].text() : character->name.text());
                // For characters visibleLines holds the number of chapters, not of text lines;
                // renderCharacterPage and scrollPages read it that way.
                visibleLines = setupChapterCount(character->values[3]);
            } else {
                visibleLines = 0;
            }
            topLine = 0;
            break;
        }
        // The value 48 in column 8 marks the summary entry; other rows, or no row, open the page
        // of a single recipe.
        case 6: pageKind = selected->row != nullptr && selected->row->at(8) == 48 ? 8 : 9; break;
        case 7:
            if (rowId == 48) {
                pageKind = 10;
            } else {
                pageKind = 11;
                std::snprintf(name, sizeof name, "I_NOTE_FISH%02d", static_cast<int>(rowId));
                loadEntryImage(name);
            }
            break;
        case 8:
            pageKind = 13;
            std::snprintf(name, sizeof name, "I_NOTE_CARD%02d",
                          static_cast<int>(setupCardIndexOf(*app, selected->row != nullptr ? selected->row->at(2) : 0)));
            loadEntryImage(name);
            break;
        case 9: {
            pageKind = 16;
            visibleLines = 15;
            auto* book = const_cast<BookData*>(static_cast<const BookData*>(selected->data));
            // The books share the table's one script slot, which the book
            // shown last may hold: loaded again unless it holds this one.
            if (book != nullptr && tables.noteBook != nullptr) {
                (void)loadBookScript(*tables.noteBook, *book);
            }
            // Clears the last book and page so that both setBookPage calls start from none. The
            // local variable hides the member of the same name, hence the this->.
            currentPage = -1;
            this->book = nullptr;
            setBookPage(book, kHeaderPage);
            setBookPage(book, 1);
            break;
        }
        case 14: pageKind = 15; break;
        default: break;
        }
    } else {
        switch (selected->kind) {
        case 1:
        case 13:
            pageKind = tab == 2 ? 20 : 0;
            visibleLines = 0;
            break;
        case 10: {
            pageKind = 17;
            // An undiscovered help entry keeps the empty name set by releaseEntryImages, so
            // renderHelpPage draws neither picture nor icons.
            if (undiscovered) {
                break;
            }
            std::snprintf(name, sizeof name, "%s%03d", "I_NOTE_HELP",
                          static_cast<int>(selected->row != nullptr ? selected->row->at(2) : 0));
            char variant[64];
            const VisualImageTable* variants = tables.visualImage;
            // With the alternate button layout a variant picture replaces the standard one if the
            // table knows one. The variant's name is also the key for the icon positions, so
            // picture and icons change together.
            if (app->isAlternateButtonLayout() && variants != nullptr &&
                variants->findImage(name, variant, sizeof variant) != nullptr) {
                std::snprintf(name, sizeof name, "%s", variant);
            }
            loadEntryImage(name);
            break;
        }
        case 11: {
            pageKind = 18;
            visibleLines = 15;
            auto* book = const_cast<BookData*>(static_cast<const BookData*>(selected->data));
            currentPage = -1;
            this->book = nullptr;
            setBookPage(book, kHeaderPage);
            setBookPage(book, 1);
            break;
        }
        case 12:
            pageKind = 19;
            std::snprintf(name, sizeof name, "I_NOTE_CARD%02d",
                          static_cast<int>(setupCardIndexOf(*app, selected->row != nullptr ? selected->row->at(2) : 0)));
            loadEntryImage(name);
            break;
        default: break;
        }
    }
    // topLine is already 0 here, so without force the call would return early and scrollOffset
    // would keep the position of the entry shown before.
    scrollLines(topLine, 0, true, true);
}

// Moves the text lines so that the given line becomes the first visible one. It sets only the
// target and the tween; update turns scrollOffset into line positions.
void UIItem_NoteInfo::scrollLines(std::int32_t top, std::int32_t ignored, bool instant, bool force) {
    (void)ignored;
    top = std::max(top, 0);
    const std::int32_t old = topLine;
    previousTopLine = topLine;
    // The last allowed top line leaves the page full: 20 lines with 13 visible stop at 7. If all
    // lines fit, the result is 0.
    const std::int32_t last = std::max<std::int32_t>(0, static_cast<std::int32_t>(lines.count()) - visibleLines);
    topLine = static_cast<std::int16_t>(std::min(top, last));
    if (!force && topLine == old) {
        return;
    }
    const std::int32_t moved = topLine > old ? topLine - old : old - topLine;
    // A step of one line takes 0.015, a longer jump 0.075.
    const float duration = instant ? 0.0f : (moved > 1 ? 0.075f : 0.015f);
    const float from = kLinePitch * static_cast<float>(old);
    const float to = kLinePitch * static_cast<float>(topLine);
    if (duration == 0.0f) {
        scrollOffset.set(to, 0.0f, 3);
    } else {
        // The motion starts at the resting place of the old top line, not at wherever a running
        // scroll has got to.
        scrollOffset.set(from, 0.0f, 3);
        scrollOffset.set(to, duration, 3);
    }
}

void UIItem_NoteInfo::scrollPages(std::int32_t top, bool instant, bool force) {
    // The chapter boxes of a character page turn like pages: topLine is the
    // first one shown.
    top = std::max(top, 0);
    // Two boxes fit on the page, so four chapters allow a top of 0 to 2, and two chapters or fewer
    // don't scroll.
    const std::int32_t old = topLine;
    previousTopLine = topLine;
    topLine = static_cast<std::int16_t>(std::min<std::int32_t>(top, std::max(0, visibleLines - 2)));
    if (!force && topLine == old) {
        return;
    }
    const float duration = instant ? 0.0f : 0.075f;
    // The offset is negative because renderCharacterPage adds pageTurn to each box's top, while
    // update subtracts scrollOffset from the lines.
    const float from = -kBookPagePitch * static_cast<float>(old);
    const float to = -kBookPagePitch * static_cast<float>(topLine);
    if (duration == 0.0f) {
        pageTurn.set(to, 0.0f, 3);
    } else {
        pageTurn.set(from, 0.0f, 3);
        pageTurn.set(to, duration, 3);
    }
}

// The reader of the books scene scripts show (a letter, a diary, a notice):
// page 6's reading panel alone over the dimmed scene, on the book's own
// picture, turned with the page moves and left with cancel, a must-finish
// book only once it was read to its last page.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/menu/note/note_menu.h"
#include "game/menu/note/note_menu_input.h"
#include "game/script/book_script.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

using NoteInput::kCancel;
using NoteInput::kConfirm;
using NoteInput::kFadeTime;
using NoteInput::kLeft;
using NoteInput::kRight;

// Shows a single book by borrowing the notebook's widgets instead of building its own.
// openEventBook loads the script into bookRecord, wraps it in bookEntry and gives that to the book
// page's info panel, then sets m_page to kReaderPage, the mark that the reader is running.
// showEventBook sets the positions and fades, updateEventBook turns pages, and closeEventBook
// releases the picture and script and detaches the panel. The altered layout is put back by the
// notebook's next opening, not on closing.
constexpr const char* kReaderSheet = "I_NOTETEX3";
constexpr const char* kReaderRecordName = "EvBook";
constexpr std::uint16_t kReaderNoItem = 9999;
constexpr std::int16_t kReaderEntryKind = 9;
constexpr std::uint16_t kReaderClose = 35003;
constexpr std::uint16_t kReaderRefusal = 35004;
constexpr std::uint16_t kReaderTurn = 35005;
constexpr std::int32_t kReaderUnfinishedText = 561;
constexpr float kReaderCoverWidth = 1536.0f;
constexpr float kReaderCoverHeight = 958.0f;

FieldMap* readerField(KX3App& app) { return static_cast<FieldMap*>(app.getFieldMap()); }

}  // namespace

// Forgets the texture without releasing it, so an owner must release it first. It also empties the
// record and entry that the info panel may point at, so the panel has to be detached before.
void NoteMenuScreen::clearEventBook() {
    bookTexture = nullptr;
    bookRecord = BookData{};
    bookEntry = NoteEntry{};
}

// False means nothing was opened: the field and the widgets are untouched, and after a failed load
// the record and the kept names are cleared too.
bool NoteMenuScreen::openEventBook(const char* scriptName, const char* secondName, bool mustFinish,
                                   std::uint16_t value) {
    KX3App* app = getApp();
    if (app == nullptr || root == nullptr) {
        return false;
    }
    if (m_page != kClosedPage) {
        Zizuz::logPrintf(1, "NoteMenu::openEventBook: ノートが開いています [%s]\n", scriptName != nullptr ? scriptName : "");
        return false;
    }
    clearEventBook();
    NoteBookTable* books = app->getTables().noteBook;
    // The order of the tests matters. keepBookNames stores the names, the assign copies
    // m_bookScript into the record, and loadBookScript reads that record.
    if (!keepBookNames(scriptName, secondName) || books == nullptr ||
        bookRecord.scriptName.assign(m_bookScript) != Zizuz::ZE_RESULT_NO_ERROR ||
        !loadBookScript(*books, bookRecord)) {
        clearEventBook();
        clearBookNames();
        return false;
    }
    // From this point on nothing makes the opening fail, so the field's beginMenu is matched by
    // the endMenu in closeEventBook.
    app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    clearSavedState();
    if (FieldMap* field = readerField(*app); field != nullptr) {
        field->beginMenu(*this);
    }
    TextureEntry* sheet = app->getTextureMgr().loadTexture(kReaderSheet, "I_SYSTEM", 0, -1);
    // A missing picture does not stop the book: the entry is given back and the cover takes the
    // default texture below.
    if (sheet != nullptr && sheet->texture == nullptr) {
        app->getTextureMgr().releaseTexture(sheet);
        sheet = nullptr;
    }
    bookTexture = sheet;
    // The record is filled by hand like a row of the book table, with the second name as its text.
    // The entry points at this member, so both must stay unchanged while the panel shows them.
    bookRecord.used = true;
    bookRecord.id = 0;
    bookRecord.itemId = kReaderNoItem;
    bookRecord.value1 = 0;
    bookRecord.value2 = value;
    (void)bookRecord.title.assign(kReaderRecordName);
    (void)bookRecord.text.assign(m_bookSecondName);
    bookEntry.kind = kReaderEntryKind;
    bookEntry.data = &bookRecord;
    m_mustFinish = mustFinish;
    m_bookValue = value;

    showCapturedScene();
    cover->setImage(0, bookTexture != nullptr ? bookTexture->texture : UIServices::defaultTexture(), false);
    // The reader's cover is 1536 by 958 where the notebook's is 1584 by 944; loadNoteCover sets
    // the notebook's size again.
    cover->sizeTo(kReaderCoverWidth, kReaderCoverHeight, 0.0f, 0);
    cover->animateImageUv(0, 0.0f, 0.0f, kReaderCoverWidth, kReaderCoverHeight, 0.0f, 0);
    UIItem_NoteInfo& info = *pageInfos[kBookPage];
    info.mode = 0;
    info.setEntry(&bookEntry, kBookPage);
    // The list is rebuilt with what the reader needs. Tabs, title, hints, portraits and cursor are
    // left out and so are not drawn.
    drawCount = 0;
    addToDrawList(root);
    addToDrawList(backdrop);
    addToDrawList(cover);
    addToDrawList(pageGroups[kBookPage]);
    addToDrawList(pageLists[kBookPage]);
    addToDrawList(pageInfos[kBookPage]);
    // Set directly instead of through changePage, so the notebook's remembered page and its tabs
    // are not affected.
    m_page = kReaderPage;
    m_open = true;
    m_closeRequested = false;
    showEventBook();
    return true;
}

// Whatever belongs to the notebook is faded to 0 first. The book page's group is part of that
// loop, so its own fade-in has to follow it. The moved root and info panel and the zero alphas are
// undone by prepareOpen and resetAppearance.
void NoteMenuScreen::showEventBook() {
    backdrop->fadeTo(0.0f, 0.0f, 0);
    backdrop->fadeTo(1.0f, kFadeTime, 3);
    root->show();
    root->fadeTo(0.0f, 0.0f, 0);
    root->fadeTo(1.0f, kFadeTime, 3);
    root->moveTo(360.0f, 96.0f, 0.0f, 0);
    pageTitle->fadeTo(0.0f, 0.0f, 0);
    hintGroup->fadeTo(0.0f, 0.0f, 0);
    for (UIItem_Sprite2* tab : tabs) {
        tab->fadeTo(0.0f, 0.0f, 0);
    }
    for (UIItem* group : pageGroups) {
        group->fadeTo(0.0f, 0.0f, 0);
    }
    cursor->fadeTo(0.0f, 0.0f, 0);
    pageGroups[kBookPage]->fadeTo(1.0f, kFadeTime, 3);
    pageLists[kBookPage]->fadeTo(0.0f, 0.0f, 0);
    pageInfos[kBookPage]->moveTo(64.0f, 96.0f, 0.0f, 0);
}

void NoteMenuScreen::updateEventBook() {
    UIItem_NoteInfo& info = *pageInfos[kBookPage];
    if (NoteInput::action(kCancel)) {
        // A book that need not be finished closes on cancel at once. With m_mustFinish set and
        // readToEnd still 0, the refusal sound and a message come instead and the reader stays
        // open.
        if (!m_mustFinish || info.readToEnd != 0) {
            NoteInput::sound(kReaderClose);
            closeEventBook();
            return;
        }
        NoteInput::sound(kReaderRefusal);
        if (KX3App* app = getApp(); app != nullptr) {
            (void)app->showSystemMessage(getSystemText(kReaderUnfinishedText), 3);
        }
    } else if (NoteInput::action(kConfirm) || NoteInput::repeating(kRight)) {
        NoteInput::sound(kReaderTurn);
        (void)info.cursorRight();
    } else if (NoteInput::repeating(kLeft)) {
        NoteInput::sound(kReaderTurn);
        (void)info.cursorLeft();
    }
}

// Does nothing unless the reader is the open page, so a second call cannot release the texture or
// end the field's menu twice.
void NoteMenuScreen::closeEventBook() {
    if (m_page != kReaderPage) {
        return;
    }
    KX3App* app = getApp();
    m_page = kClosedPage;
    if (app != nullptr) {
        if (bookTexture != nullptr) {
            app->getTextureMgr().releaseTexture(bookTexture);
        }
        if (NoteBookTable* books = app->getTables().noteBook; books != nullptr) {
            releaseBookScript(*books);
        }
    }
    UIItem_NoteInfo& info = *pageInfos[kBookPage];
    // The panel lets go of bookEntry before clearEventBook empties it, and the cover below is
    // moved off the released picture.
    info.setEntry(nullptr, kBookPage);
    info.releasePage(true);
    info.iconImage = nullptr;
    cover->setImage(0, UIServices::defaultTexture(), false);
    clearEventBook();
    clearBookNames();
    drawCount = 0;
    root->hide();
    info.fadeTo(1.0f, 0.0f, 0);
    m_open = false;
    m_closeRequested = false;
    if (app != nullptr) {
        if (FieldMap* field = readerField(*app); field != nullptr) {
            // Comes last, when the screen already counts as closed and holds nothing of the book.
            field->endMenu(*this);
        }
    }
}

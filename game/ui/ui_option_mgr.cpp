// The options screen's pages: their rows and headers built from the
// descriptions, the values reloaded from the settings, the difficulty
// label, and the screen's update and drawing.
#include "game/ui/ui_option_mgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_pages.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

using Sub = UIItem_OptionSub;
using Mgr = UIItem_OptionMgr;

// A header carries its number in caption and has no value, action or help; buildRows turns that
// number into both the stored text and the picture picked from kHeaderTitles.
constexpr OptionRowDef header(std::int16_t number) { return {Sub::kHeader, number, 0, OptionValue(), 0, -1}; }
OptionRowDef row(std::int16_t kind, std::int16_t caption, std::int16_t action, OptionValue value, std::int16_t help) {
    return {kind, caption, action, value, help, -1};
}
// The number given is an index into the system settings, the same index resetToDefaults writes, so
// a row's binding and its default must be changed together.
OptionValue word(std::uint32_t n) { return OptionValue::setting(n); }

constexpr std::int16_t kDifficultyCaption = 714;
constexpr std::int16_t kGameModeCaption = 725;

// The value labels of a choice row by its caption, in value order.
struct CaptionLabels {
    std::int16_t caption;
    std::int16_t texts[3];
};
// A text number of 0 means no label, so two-choice rows end in 0. The order is the value order,
// which is why 681 lists 739 before 738 while the fallback lists them the other way round.
constexpr CaptionLabels kCaptionLabels[] = {
    {669, {734, 735, 0}},      {670, {734, 735, 0}}, {673, {742, 743, 0}}, {674, {744, 745, 0}},
    {675, {736, 737, 0}},      {677, {748, 749, 750}}, {681, {739, 738, 0}}, {682, {741, 740, 0}},
    {683, {751, 752, 0}},      {684, {746, 747, 0}}, {685, {753, 754, 755}}, {725, {756, 757, 758}},
};
// Used by choice rows whose caption is missing from the table above, such as 671, 672, 676 and
// 678.
constexpr std::int16_t kOtherLabels[3] = {738, 739, 0};

// Difficulty 0-5 by its text.
constexpr std::int16_t kDifficultyTexts[6] = {717, 715, 716, 718, 719, 720};

// The notch marked as default on a row. The sliders 665-667 and 668 are bound to settings 0-2 and
// 3, which resetToDefaults sets to 7 and 3, so the two places have to agree.
std::int16_t defaultNotch(std::int16_t caption) {
    if (caption >= 665 && caption <= 667) {
        return 7;
    }
    if (caption == 668) {
        return 3;
    }
    return caption == 728 ? 5 : 0;
}

// The header titles of numbers 1-7 in "I_WINDOW5".
constexpr float kHeaderTitles[7][2] = {{560, 768}, {560, 800}, {560, 832}, {560, 864},
                                       {560, 896}, {288, 32},  {288, 64}};

// A null text becomes an empty string and a long one is cut to fit; the result is terminated
// either way.
void copyText(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

}  // namespace

UIItem_OptionMgr::~UIItem_OptionMgr() { clear(); }

// The new item is placed and made opaque at once but holds no rows, frame or sub-pages until build
// is called.
UIItem_OptionMgr* UIItem_OptionMgr::create(UIItem* parent, float x, float y) {
    auto* item = new UIItem_OptionMgr();
    item->setParent(parent);
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

UIItem_Frame* UIItem_OptionMgr::makeFrame(float width, float height) {
    UIItem_Frame* made = UIItem_Frame::create(this, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height),
                                              0, 0, 36, 36, 36, 36, 72, 72,
                                              UIServices::systemTexture(UIServices::kImageWindow1), true);
    if (made != nullptr) {
        // The flag is set here so that every frame made through this helper has it, whoever asks
        // for one.
        made->addFlags(kParentAddColour);
    }
    return made;
}

UIItem_List* UIItem_OptionMgr::makeList() {
    // The list gets no parent, so this screen has to update, draw and delete it itself, and
    // openDifficultyList places it from the cursor position.
    UIItem_List* made = UIItem_List::create(nullptr, 400.0f, 216.0f, 36, 36, 72, 72, 0, 0, 0.0f, 0.0f,
                                            UIServices::systemTexture(UIServices::kImageWindow1), nullptr, 0.0f);
    if (made != nullptr) {
        made->menu.rowHeight = 36;
        made->hide();
    }
    return made;
}

// Clears first, so the screen can be built again with another restriction. The frame comes before
// the rows and tabs because buildRows measures it and the tabs are attached to it; the values are
// loaded last, when rows and sub-pages exist.
void UIItem_OptionMgr::build(bool restricted) {
    clear();
    frame = makeFrame(kWidth, kHeight);
    setCursorRect(0.0f, 0.0f, kWidth, kHeight);
    sizeTo(kWidth, kHeight, 0.0f, 0);

    // The action numbers of the sliders matter: 2 and 3 on captions 666 and 667 are what make
    // decide play the effect and voice samples. An action of 0 does nothing on decide.
    const OptionRowDef first[] = {
        header(4),
        row(Sub::kSlider, 665, 1, word(0), 92),
        row(Sub::kSlider, 666, 2, word(1), 93),
        row(Sub::kSlider, 667, 3, word(2), 94),
        header(2),
        row(Sub::kTwoChoices, 681, 0, word(19), 105),
        row(Sub::kTwoChoices, 682, 0, word(20), 106),
        row(Sub::kTwoChoices, 683, 0, word(26), 107),
        row(Sub::kTwoChoices, 684, 0, word(27), 108),
        row(Sub::kThreeChoices, 685, 0, word(29), 109),
        header(1),
        row(Sub::kPlain, kDifficultyCaption, kActionDifficulty, OptionValue::field(&m_difficulty), 111),
        row(Sub::kThreeChoices, kGameModeCaption, kActionGameMode, OptionValue::field(&m_option725), 113),
        row(Sub::kTwoChoices, 678, 5, word(21), 110),
        row(Sub::kAction, 680, kActionDisplayPage, OptionValue(), 116),
        row(Sub::kAction, 679, kActionKeyPage, OptionValue(), 115),
    };
    // Sized like the full table, so the filtered copy fits whichever rows are dropped.
    OptionRowDef firstShown[sizeof first / sizeof first[0]];
    std::uint32_t firstCount = 0;
    for (const OptionRowDef& def : first) {
        // Dropping the descriptions, rather than hiding finished rows, lets the layout close up:
        // caption 678 then lands at y 426 instead of 498. Later searches for these two actions
        // return null, which their callers check.
        if (restricted && (def.action == kActionDifficulty || def.action == kActionGameMode)) {
            continue;
        }
        firstShown[firstCount++] = def;
    }
    buildRows(pages[0], firstShown, firstCount, 36.0f);

    const OptionRowDef second[] = {
        header(7),
        row(Sub::kTwoChoices, 675, 0, word(16), 102),
        row(Sub::kTwoChoices, 676, 0, word(17), 103),
        row(Sub::kThreeChoices, 677, 0, word(18), 104),
        header(3),
        row(Sub::kTwoChoices, 673, 0, word(8), 100),
        row(Sub::kTwoChoices, 674, 0, word(9), 101),
        header(6),
        row(Sub::kSlider, 668, 0, word(3), 95),
        row(Sub::kTwoChoices, 669, 0, word(4), 96),
        row(Sub::kTwoChoices, 670, 0, word(5), 97),
        row(Sub::kTwoChoices, 671, 0, word(6), 98),
        row(Sub::kTwoChoices, 672, 0, word(7), 99),
    };
    buildRows(pages[1], second, sizeof second / sizeof second[0], 36.0f);
    // With a single page the tabs are neither updated nor drawn and the page switches return 0.
    pageCount = pages[1].rowCount != 0 ? 2 : 1;
    currentTab = 0;
    cursorRow = 0;
    // The page pointer aims into this object's own array and must follow currentTab whenever that
    // changes.
    page = &pages[0];
    tabs.init(frame);

    list = makeList();

    display = UIItem_DisplayAdjustMgr::create(this);
    if (display != nullptr) {
        display->build();
        display->moveTo(630.0f, 462.0f, 0.0f, 0);
        display->hide();
    }
    keyConfig = UIItem_OptionKeyConfig::create(this);
    if (keyConfig != nullptr) {
        keyConfig->build();
        keyConfig->moveTo(32.0f, 32.0f, 0.0f, 0);
        keyConfig->hide();
    }
    mode = kRows;
    // The argument 1 also fetches the game mode from the game data; the tab switches pass 0 to
    // keep a choice not yet applied.
    resetValues(1);
}

// Walks the descriptions with a running y. On the full first page from y 36, header 4 has its line
// at 26 and moves y to 54; the sliders stand at 54, 90 and 126; the gap before header 2 makes y
// 186, and its first row stands at 204.
void UIItem_OptionMgr::buildRows(OptionPage& target, const OptionRowDef* defs, std::uint32_t count, float y) {
    PTexture2D* lines = UIServices::systemTexture(UIServices::kImageWindow5);
    // Used for the width of separator lines; without a frame they come out with width 0.
    const float innerWidth = frame != nullptr ? frame->frameWidth - frame->leftWidth - frame->rightWidth : 0.0f;
    for (std::uint32_t n = 0; n < count; ++n) {
        const OptionRowDef& def = defs[n];
        // Looks one description ahead, because the larger gap before a section is added by the row
        // above it, not by the header. A following separator gets the normal gap.
        const bool nextIsHeader = n + 1 < count && defs[n + 1].kind == Sub::kHeader;
        if (def.kind == Sub::kHeader || def.kind == Sub::kSeparator) {
            if (target.headerCount >= OptionPage::kMaxHeaders) {
                Zizuz::logPrintf(1, "UIItem_OptionMgr::buildRows: no room for header %d\n", def.caption);
                // An entry without room is logged and skipped without moving y, so the entries
                // after it leave no hole.
                continue;
            }
            OptionHeader& made = target.headers[target.headerCount++];
            if (def.kind == Sub::kHeader) {
                made.line = UIItem_Line::create(this, headerLineWidth, 32.0f, 560.0f, 672.0f, 96, 80, 96, lines);
                if (made.line != nullptr) {
                    made.line->moveTo(42.0f, y - 10.0f, 0.0f, 0);
                }
                copyText(made.text, sizeof made.text, getSystemText(def.caption));
                // The number later selects the title picture in renderHeaders; the 0 given to a
                // separator below means a bare line.
                made.number = def.caption;
                y += 18.0f;
            } else {
                made.line = UIItem_Line::create(this, innerWidth, 8.0f, 560.0f, 664.0f, 0, 272, 0, lines);
                if (made.line != nullptr) {
                    made.line->moveTo(0.0f, y, 0.0f, 0);
                }
                made.number = 0;
                y += 8.0f;
            }
            continue;
        }
        if (target.rowCount >= OptionPage::kMaxRows) {
            Zizuz::logPrintf(1, "UIItem_OptionMgr::buildRows: no room for row %d\n", def.caption);
            continue;
        }
        auto* made = new UIItem_OptionSub();
        made->setParent(this);
        const std::int16_t* texts = nullptr;
        if (def.kind == Sub::kTwoChoices || def.kind == Sub::kThreeChoices) {
            // Starts from the fallback labels and replaces them when the caption has its own
            // entry. Rows that are not choices keep a null pointer, and the label loop below then
            // does not run.
            texts = kOtherLabels;
            for (const CaptionLabels& entry : kCaptionLabels) {
                if (entry.caption == def.caption) {
                    texts = entry.texts;
                }
            }
        }
        const char* labelTexts[Sub::kLabels] = {};
        for (std::uint32_t k = 0; texts != nullptr && k < 3; ++k) {
            labelTexts[k] = texts[k] != 0 ? getSystemText(texts[k]) : nullptr;
        }
        made->setup(getSystemText(def.caption), def.kind, labelTexts, 36.0f, false, -1);
        made->moveTo(82.0f, y, 0.0f, 0);
        made->value = def.value;
        // Must follow the assignment of value, as the row can show its setting only once it is
        // bound to it.
        made->reload();
        made->action = def.action;
        made->help = def.help;
        made->actionIndex = def.actionIndex;
        made->marker = defaultNotch(def.caption);
        target.rows[target.rowCount++] = made;
        // The last row adds no gap, so the height below counts from that row's own y: 570 on the
        // full first page gives 555.
        if (n + 1 < count) {
            y += nextIsHeader ? 60.0f : 36.0f;
        }
    }
    target.height = y - 15.0f;
}

// Deletes the page's rows and header lines and zeroes the counts, so a second call does nothing
// and buildRows can fill the page afresh. A header whose line could not be made holds null, which
// delete accepts.
void UIItem_OptionMgr::releasePage(OptionPage& target) {
    for (std::uint32_t n = 0; n < target.rowCount; ++n) {
        delete target.rows[n];
        target.rows[n] = nullptr;
    }
    for (std::uint32_t n = 0; n < target.headerCount; ++n) {
        delete target.headers[n].line;
        target.headers[n] = OptionHeader();
    }
    target.rowCount = target.headerCount = 0;
    target.height = 0.0f;
}

// Called by the destructor and at the start of build. Each pointer is nulled after its delete, so
// repeated calls are harmless.
void UIItem_OptionMgr::clear() {
    delete frame;
    frame = nullptr;
    delete list;
    list = nullptr;
    for (OptionPage& each : pages) {
        releasePage(each);
    }
    // The page pointer is dropped too, so currentRow returns null until build sets it again.
    page = nullptr;
    delete display;
    display = nullptr;
    delete keyConfig;
    keyConfig = nullptr;
    tabs.release();
}

// Searches both pages, not just the shown one, since the difficulty and game mode must be
// refreshed whichever tab is open. Many rows share action 0, so the search is useful for the
// distinct actions alone.
UIItem_OptionSub* UIItem_OptionMgr::findRow(std::int16_t rowAction) const {
    for (const OptionPage& each : pages) {
        for (std::uint32_t n = 0; n < each.rowCount; ++n) {
            if (each.rows[n]->action == rowAction) {
                return each.rows[n];
            }
        }
    }
    return nullptr;
}

// The tab index, the page pointer and the tab display are three records of one state and are reset
// together.
void UIItem_OptionMgr::returnToFirst() {
    currentTab = 0;
    cursorRow = 0;
    page = &pages[0];
    tabs.setCurrent(0);
}

void UIItem_OptionMgr::showFirstPage() {
    returnToFirst();
    mode = kRows;
    const KX3App* app = getApp();
    m_difficulty = static_cast<std::int16_t>(app != nullptr ? app->getDifficulty() : 0);
}

// Called from cancel when the screen is left. Until then the chosen game mode lives in m_option725
// alone.
void UIItem_OptionMgr::applyOption725() {
    if (KX3App* app = getApp()) {
        app->setLevelOffsetOption(m_option725);
    }
}

// Reloads the rows of the current page, the display slider, the difficulty and the key labels.
// With reload 0 m_option725 is kept, because rereading work 27 on a tab switch would lose a game
// mode that cancel has not applied yet.
void UIItem_OptionMgr::resetValues(std::int32_t reload) {
    KX3App* app = getApp();
    if (page != nullptr) {
        for (std::uint32_t n = 0; n < page->rowCount; ++n) {
            page->rows[n]->reload();
        }
    }
    if (display != nullptr && display->slider() != nullptr) {
        display->slider()->reload();
    }
    m_difficulty = static_cast<std::int16_t>(app != nullptr ? app->getDifficulty() : 0);
    updateDifficultyLabel();
    if (reload != 0) {
        m_option725 = static_cast<std::int16_t>(app != nullptr ? app->getWork(27) : 0);
    }
    // The field rows follow their fields.
    for (const std::int16_t action : {kActionDifficulty, kActionGameMode}) {
        // A second reload is needed: the loop above ran before m_difficulty and m_option725 were
        // refreshed, and these rows may sit on the page not shown.
        if (UIItem_OptionSub* choice = findRow(action)) {
            choice->reload();
        }
    }
    if (keyConfig != nullptr) {
        keyConfig->refreshLabels();
    }
    // Removes any darkening left from a warning at once, with no fade.
    dim.set(0.0f, 0.0f, 0);
    if (UIItem_OptionSub* gameModeRow = findRow(kActionGameMode)) {
        // The game mode can be changed once either scenario flag is set. Otherwise the row stays
        // visible with its caption at half brightness, is not editable and shows help 113 instead
        // of 114.
        const bool enabled = app != nullptr && (app->checkFlag(26899) || app->checkFlag(771));
        gameModeRow->editable = enabled ? 1 : 0;
        const float c = enabled ? 1.0f : 0.5f;
        gameModeRow->setCaptionColour(c, c, c, 1.0f);
        gameModeRow->help = enabled ? 114 : 113;
    }
}

void UIItem_OptionMgr::updateDifficultyLabel() {
    UIItem_OptionSub* choice = findRow(kActionDifficulty);
    // The range check guards the index into kDifficultyTexts; a value outside 0-5 leaves the old
    // label and help. The row is also absent on a restricted screen.
    if (choice == nullptr || m_difficulty < 0 || m_difficulty > 5) {
        return;
    }
    choice->setLabel(0, getSystemText(kDifficultyTexts[m_difficulty]));
    const KX3App* app = getApp();
    // The help changes once the flag is set, which is also when applyChoice stops asking for
    // confirmation.
    choice->help = app != nullptr && app->checkFlag(kFlagEasyChosen) ? 112 : 111;
}

std::int32_t UIItem_OptionMgr::getHelpTextNumber() const {
    if (mode == kKeyConfig && keyConfig != nullptr) {
        return keyConfig->getHelpTextNumber();
    }
    // While the difficulty list or its warning is open the row cursor has not moved, so the help
    // stays that of the difficulty row.
    const UIItem_OptionSub* current = currentRow();
    return current != nullptr ? current->help : 0;
}

// Asks whichever part has the input for its cursor. If that part is null the switch is left and
// the current row answers instead, and with no row the screen's own target position does.
Vector2 UIItem_OptionMgr::getCursorPosition() const {
    switch (mode) {
        case kKeyConfig:
            if (keyConfig != nullptr) {
                return keyConfig->getCursorPosition();
            }
            break;
        case kDisplayAdjust:
            if (display != nullptr) {
                return display->getCursorPosition();
            }
            break;
        case kChoiceList:
        case kWarning:
            if (list != nullptr) {
                return list->getCursorPosition();
            }
            break;
        default:
            break;
    }
    if (const UIItem_OptionSub* current = currentRow()) {
        const Vector2 at = current->getCursorPosition();
        // The pointer sits 22 left of and 20 below the position the row reports.
        return Vector2(at.getX() - 22.0f, at.getY() + 20.0f);
    }
    return getTargetWorldPosition(true, true);
}

// Advances the children, then the warning's answer, then the dimming. When the base update returns
// false, nothing below it moves and no answer is taken.
bool UIItem_OptionMgr::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    // Both pages advance, including the one not shown, so a move or fade on it does not stand
    // still until its tab is opened.
    for (OptionPage& each : pages) {
        for (std::uint32_t n = 0; n < each.rowCount; ++n) {
            (void)each.rows[n]->update(dt);
        }
        for (std::uint32_t n = 0; n < each.headerCount; ++n) {
            if (each.headers[n].line != nullptr) {
                (void)each.headers[n].line->update(dt);
            }
        }
    }
    if (pageCount > 1) {
        (void)tabs.update(dt);
    }
    if (list != nullptr) {
        (void)list->update(dt);
    }
    if (display != nullptr) {
        (void)display->update(dt);
    }
    if (keyConfig != nullptr) {
        (void)keyConfig->update(dt);
    }
    KX3App* app = getApp();
    if (mode == kWarning && app != nullptr) {
        const std::int32_t answer = app->getChoiceResult(true);
        // While the result is -1 the question is still open, and the mode stays kWarning. Answer 1
        // confirms; any other value counts as a refusal.
        if (answer != -1) {
            dim.set(0.0f, 0.25f, 3);
            if (answer == 1) {
                closeList();
                // Finishes what applyChoice put off when it asked the question. The steps match
                // the end of applyChoice and should be changed together with it.
                app->setDifficulty(m_difficulty);
                if (m_difficulty < 4) {
                    app->setFlag(kFlagEasyChosen);
                }
                updateDifficultyLabel();
                mode = kChoiceApplied;
            } else {
                // No or cancelled: the old difficulty stays, the list is back.
                m_difficulty = static_cast<std::int16_t>(app->getDifficulty());
                // applyChoice did not close the list before asking, so changing the mode is enough
                // to give it the input again.
                mode = kChoiceList;
            }
        }
    }
    (void)dim.update(dt);
    return true;
}

void UIItem_OptionMgr::renderCursorBar(float height) {
    const UIItem_OptionSub* current = currentRow();
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow1);
    // Without a current row, frame or picture, or with the row hidden, there is nothing to mark.
    if (current == nullptr || frame == nullptr || sheet == nullptr || isUIItemHidden(current)) {
        return;
    }
    const Vector2 at = frame->getWorldPosition(true, true);
    // The bar spans the frame rather than the row, starting 0.3 of the border width inside each
    // side.
    const float left = at.getX() + 0.3f * frame->leftWidth;
    const float width = frame->getSize().getX() - 0.3f * (frame->leftWidth + frame->rightWidth);
    // Centres the bar on the row's text: with a font size of 36 and a height of 48 its top lies 6
    // above the row.
    const float y = current->getWorldPosition(true, true).getY() + current->fontSize * 0.5f - height * 0.5f;
    // The pulse dips below 0 and peaks above 1: held to an alpha.
    const float colour[4] = {1.0f, 1.0f, 1.0f, optionCursorPulse() * frame->getWorldAlpha(true)};
    drawOptionCursorBar(sheet, left, y, width, height, colour);
}

void UIItem_OptionMgr::renderHeaders() {
    if (page == nullptr) {
        return;
    }
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow5);
    const Vector4 c = getWorldColor(true);
    const Vector4 a = getWorldAddColor();
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float add[4] = {a.getX(), a.getY(), a.getZ(), a.getW()};
    const float tw = UIDraw::textureWidth(sheet);
    const float th = UIDraw::textureHeight(sheet);
    for (std::uint32_t n = 0; n < page->headerCount; ++n) {
        const OptionHeader& each = page->headers[n];
        if (each.line == nullptr) {
            continue;
        }
        each.line->render();
        // Separators carry number 0 and stop here with just their line drawn. The check also keeps
        // the index into kHeaderTitles in range and avoids drawing from a null sheet.
        if (each.number < 1 || each.number > 7 || sheet == nullptr) {
            continue;
        }
        // Pixel corner of a 208 by 32 cell, divided by the sheet size below. Number 4 takes entry
        // 3, the cell from (560, 864) to (768, 896).
        const float* uv = kHeaderTitles[each.number - 1];
        const Vector2 at = each.line->getWorldPosition(true, true);
        (void)UIDraw::texture(sheet, at.getX(), at.getY() - 2.0f, 0.0f, 0.0f, 208.0f, 32.0f, uv[0] / tw, uv[1] / th,
                              (uv[0] + 208.0f) / tw, (uv[1] + 32.0f) / th, 0.0f, colour, add, 0);
    }
}

// Draws from back to front: the frame, the cursor bar under the row text, the rows and headers,
// the tabs, then the list and the sub-pages over them, and the dimming last so that it darkens
// everything before it.
void UIItem_OptionMgr::render() {
    const UIItem* up = getParent();
    // The negated comparison also rejects an alpha that is not a number.
    if ((up != nullptr && isUIItemHidden(up)) || isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    renderCursorBar(48.0f);
    if (page != nullptr) {
        for (std::uint32_t n = 0; n < page->rowCount; ++n) {
            page->rows[n]->render();
        }
    }
    renderHeaders();
    if (pageCount > 1) {
        tabs.render();
    }
    if (list != nullptr) {
        list->render();
    }
    if (keyConfig != nullptr) {
        keyConfig->render();
    }
    if (display != nullptr) {
        display->render();
    }
    if (dim.current > 0.0f) {
        // The plain white picture is tinted black, with the current dim value as its alpha;
        // applyChoice raises that to 0.3 for a warning.
        if (PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite)) {
            const float black[4] = {0.0f, 0.0f, 0.0f, dim.current};
            (void)UIDraw::textureRect(white, -4.0f, -4.0f, 1924.0f, 1084.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, black,
                                      nullptr, nullptr, 0);
        }
    }
}

/*
 * Draws the quiz's panel, plates, texts and effects, and runs its menus. On each frame update does
 * a new phase's entry work once and advances the sprites, and draw picks by phase what shows. The
 * window reads the clock, counts and state through its game pointer, while the flow writes the
 * phase, the right slot and the texts into the window. The menu works beside it: open fills its
 * entries, and step moves the cursor and leaves the chosen id in decided, which the flow reads and
 * clears. build has to run before a menu is created, since the menu needs the window's root and
 * texture.
 */
#include "game/minigames/quiz/quiz_window.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/quiz/minigame15.h"
#include "game/tables/text_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_item3_info.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Slot order: 0 empty, the panel, the header, the four plates, the clock bar
// and its fill, the two counters.
enum Slot : std::uint32_t { kEmpty, kPanel, kHeader, kPlate0, kPlate1, kPlate2, kPlate3, kTimerBar, kTimerFill, kCounterA, kCounterB };

struct SpriteLayout {
    float right, bottom;
    float u0, v0, u1, v1;
    float x, y;
    float inX, outX;
};

// Quads from (0, 0), texels, place at build, slid in and slid out x (y stays).
const SpriteLayout kLayouts[QuizWindow::kSlots] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {768, 280, 0, 0, 768, 280, -88, 210, 112, -288},
    {768, 32, 0, 560, 768, 592, -88, 246, 112, -288},
    {816, 80, 0, 462, 816, 542, -40, 570, 160, -140},
    {816, 80, 0, 462, 816, 542, -140, 658, 160, -90},
    {816, 80, 0, 462, 816, 542, -240, 746, 160, -40},
    {816, 80, 0, 462, 816, 542, -340, 834, 160, 10},
    {570, 52, 0, 294, 570, 346, -50, 460, 150, -250},
    {463, 15, 86, 352, 549, 367, 36, 478, 236, -164},
    {224, 60, 0, 388, 224, 448, 200, 180, 400, 0},
    {254, 60, 220, 388, 474, 448, 400, 180, 600, 200},
};

const char* const kEffectFiles[QuizWindow::kEffects] = {
    "minigame/mini15_titleback.eff", "minigame/mini15_titlelogo.eff", "minigame/mini15_question.eff",
    "minigame/mini15_timeup.eff",    "minigame/mini15_clear.eff",     "minigame/mini15_correct.eff",
    "minigame/mini15_incorrect.eff"};

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kDark = 0xFF404040u;

// The top byte of colour is an opacity that multiplies alpha; the lower 24 bits are the colour
// itself. The outline colour is state of the app, so it is put back after the call and later text
// keeps its own.
void drawAt(KX3App& app, float x, float y, const char* text, std::uint32_t colour, float alpha, float size,
            std::uint32_t outline) {
    const std::uint32_t saved = app.textOutlineColor;
    app.textOutlineColor = outline;
    app.drawTextAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), text, colour & 0xFFFFFFu, 0.0f,
                   alpha * static_cast<float>(colour >> 24) / 255.0f, size, 1.0f, 0, 1.0f, 0, false, false, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    app.textOutlineColor = saved;
}

bool showsQuestion(std::int32_t phase) {
    return phase == kQuizQuestion || phase == kQuizRight || phase == kQuizWrong || phase == kQuizAnswered ||
           phase == 9;
}

}  // namespace

// ---- Quiz window ----

QuizWindow::~QuizWindow() { releaseUi(); }

// The icon beside a slot must show the button that MiniGame15::readAnswer maps to it: action 3
// chooses slot 0, so slot 0 gives 3.
std::int32_t QuizWindow::slotAction(std::int32_t slot) {
    static const std::int32_t kActions[4] = {3, 0, 2, 1};
    return slot >= 0 && slot < 4 ? kActions[slot] : -1;
}

void QuizWindow::formatHeader(char* out, std::uint32_t size, std::int32_t language, std::int32_t number) {
    const char* format = language == 1 ? "第%d題" : language == 2 ? "%d번째 문제" : "第%d問";
    (void)std::snprintf(out, size, format, static_cast<int>(number));
}

void QuizWindow::build() {
    KX3App* app = getApp();
    // The texture is loaded once and kept until releaseUi, but the nodes below are created on
    // every call, so build needs a releaseUi before it runs again.
    if (app != nullptr && textureEntry == nullptr) {
        textureEntry = app->getTextureMgr().loadTexture("I_MG15_00", nullptr, 0, -1);
    }
    texture = textureEntry != nullptr ? textureEntry->texture : nullptr;
    root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    root3D = UIItem::createNode(root, 0.0f, 0.0f, 1.0f);
    if (root3D != nullptr) {
        root3D->scaleTo3D(Vector3(0.0018518518f, -0.0018518518f, 1.0f), 0.0f, 0);
        root3D->setHolder3D(new UIItem3Info(root3D));
    }
    for (std::uint32_t n = 1; n < kSlots; ++n) {
        const SpriteLayout& l = kLayouts[n];
        slots[n] = UIItem_Sprite::create(root, 0, 0, l.right, l.bottom, l.u0, l.v0, l.u1, l.v1, l.x, l.y, texture, 0.0f);
    }
    for (std::uint32_t n = 0; n < kEffects; ++n) {
        effects[n] = UIItem_Effect::create(root);
        if (effects[n] != nullptr) {
            (void)effects[n]->loadEffect(kEffectFiles[n]);
            effects[n]->hide();
        }
    }
}

// Effects and sprites go before root3D and root, under which they were created, and the texture
// goes last because the sprites use it. Each pointer is cleared, so the destructor's call after
// MiniGame15::end finds nothing left to free.
void QuizWindow::releaseUi() {
    for (UIItem_Effect*& effect : effects) {
        delete effect;
        effect = nullptr;
    }
    for (UIItem_Sprite*& slot : slots) {
        delete slot;
        slot = nullptr;
    }
    delete root3D;
    root3D = nullptr;
    delete root;
    root = nullptr;
    if (KX3App* app = getApp(); app != nullptr && textureEntry != nullptr) {
        app->getTextureMgr().releaseTexture(textureEntry);
    }
    textureEntry = nullptr;
    texture = nullptr;
}

void QuizWindow::enterPhase() {
    const auto playOn = [this](std::uint32_t n) {
        if (UIItem_Effect* e = effects[n]; e != nullptr) {
            e->show();
            e->playScreen(-1, nullptr, 0);
            e->moveTo(480.0f, 340.0f, 0.0f, 0);
            e->scaleTo3D(Vector3(0.5f, 0.5f, 1.0f), 0.0f, 0);
        }
    };
    switch (phase) {
        case kQuizSlideIn:
            for (std::uint32_t n = 1; n < kSlots; ++n) {
                if (slots[n] != nullptr) {
                    // The move takes 0.5 seconds and fits the 0.6 that the flow waits after
                    // setting this phase; a shorter wait would start the intro in mid-slide.
                    slots[n]->moveTo(kLayouts[n].inX, kLayouts[n].y, 0.5f, 3);
                    slots[n]->fadeTo(1.0f, 0.25f, 3);
                }
            }
            break;
        case kQuizRight:
            playOn(kCorrectFx);
            break;
        case kQuizWrong:
            playOn(kIncorrectFx);
            break;
        case kQuizTimeUp:
            playOn(kTimeUpFx);
            break;
        case kQuizCleared:
            playOn(kClearFx);
            break;
        case kQuizIntro:
            playOn(kQuestionFx);
            // drawQuestion tints the panel and plates when an answer is judged; this turns them
            // back to white for the next question and keeps their current opacity.
            for (std::uint32_t n : {kPanel, kPlate0, kPlate1, kPlate2, kPlate3}) {
                if (slots[n] != nullptr) {
                    slots[n]->colorTo(1.0f, 1.0f, 1.0f, slots[n]->getColorValue().current.getW(), 0.0f, 0);
                }
            }
            break;
        case kQuizSlideOut:
            for (std::uint32_t n = 1; n < kSlots; ++n) {
                if (slots[n] != nullptr) {
                    slots[n]->moveTo(kLayouts[n].outX, kLayouts[n].y, 1.0f, 3);
                    slots[n]->fadeTo(0.0f, 1.0f, 3);
                }
            }
            break;
        default:
            break;
    }
}

bool QuizWindow::update(float dt) {
    // phaseHandled at 0 marks a phase whose entry work is still due; setting it to 1 keeps
    // enterPhase from running again on the next frame.
    if (phaseHandled == 0) {
        phaseHandled = 1;
        enterPhase();
    }
    for (UIItem_Sprite* slot : slots) {
        if (slot != nullptr) {
            (void)slot->update(dt);
        }
    }
    if (slots[kTimerFill] != nullptr && game != nullptr) {
        // The fill shrinks with the clock: 90 seconds left scale it to 0.75. The 120 has to match
        // MiniGame15::kClock.
        slots[kTimerFill]->scaleTo(game->timeLeft / 120.0f, 1.0f, 0.0f, 0);
    }
    for (UIItem_Effect* effect : effects) {
        if (effect != nullptr) {
            (void)effect->update(dt);
        }
    }
    return true;
}

void QuizWindow::drawQuestion() {
    KX3App* app = getApp();
    if (app == nullptr || game == nullptr) {
        return;
    }
    // kQuizAnswered does not count as judged, so the right plate is not given away before state 10
    // decides.
    const bool judged = phase == kQuizRight || phase == kQuizWrong;
    char header[200];
    formatHeader(header, sizeof header, app->getLanguage(), game->questionIndex + 1);
    if (judged && slots[kPanel] != nullptr) {
        slots[kPanel]->colorTo(0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0);
    }
    drawAt(*app, 160, 248, header, judged ? kGrey : kWhite, 1.0f, 30, judged ? kDark : kGrey);
    drawAt(*app, 160, 306, questionText, kBlack, 1.0f, 36, judged ? 0xA0201000u : kGrey);
    const Vector4 c = root != nullptr ? root->getWorldColor(true) : Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    float iconColour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    for (std::int32_t i = 0; i < 4; ++i) {
        // Rows are 88 apart like the plates in kLayouts, with each text 16 below its plate's top:
        // 586 against 570 for the first.
        const float y = 586.0f + 88.0f * static_cast<float>(i);
        std::uint32_t colour = kBlack;
        std::uint32_t outline = kGrey;
        if (judged) {
            UIItem_Sprite* plate = slots[kPlate0 + static_cast<std::uint32_t>(i)];
            if (i == rightSlot) {
                colour = kWhite;
                if (plate != nullptr) {
                    plate->colorTo(0.4f, 0.8f, 0.4f, 1.0f, 0.0f, 0);
                }
            } else {
                outline = 0;
                if (plate != nullptr) {
                    plate->colorTo(0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0);
                }
            }
        }
        drawAt(*app, 240, y, slotTexts[i], colour, 1.0f, 48, outline);
        (void)app->drawIcon(app->getButtonIcon(slotAction(i), 0), 176.0f, y, 48.0f, 48.0f, iconColour, 1.0f);
    }
}

void QuizWindow::draw() {
    if (effects[kTitleBack] != nullptr) {
        effects[kTitleBack]->render();
    }
    if (effects[kTitleLogo] != nullptr) {
        effects[kTitleLogo]->render();
    }
    if (phase != kQuizNothing) {
        const bool question = showsQuestion(phase);
        for (std::uint32_t n = 1; n < kSlots; ++n) {
            if (slots[n] != nullptr && (question || n < kHeader || n > kPlate3)) {
                slots[n]->render();
            }
        }
    }
    if (showsQuestion(phase)) {
        drawQuestion();
    }
    KX3App* app = getApp();
    // The counters stay away while state is 6, the first part of the run's opening slide-in; the
    // slide-ins between questions run in state 7 and show them.
    const bool counters = (phase == kQuizSlideIn && (game == nullptr || game->state != 6)) || showsQuestion(phase) ||
                          phase == kQuizIntro;
    if (counters && app != nullptr && game != nullptr) {
        char text[32];
        (void)std::snprintf(text, sizeof text, "% 2d/15", static_cast<int>(game->correctCount));
        drawAt(*app, 500, 188, text, kBlack, 1.0f, 40, kGrey);
        (void)std::snprintf(text, sizeof text, "% 2.1f", static_cast<double>(game->timeLeft));
        drawAt(*app, 170, 474, text, kBlack, 1.0f, 24, kGrey);
    }
    for (std::uint32_t n : {kQuestionFx, kTimeUpFx, kClearFx, kCorrectFx, kIncorrectFx}) {
        if (effects[n] != nullptr) {
            effects[n]->render();
        }
    }
}

// ---- Menu ----

MiniGame15_Menu::MiniGame15_Menu(MiniGame15* owner, UIItem* root, Zizuz::PRendering::PTexture2D* texture)
    : game(owner) {
    cursor = UIItem_Sprite::create(root, 0, 0, 328, 48, 0, 616, 584, 664, 788, 640, texture, 0.0f);
    frame = UIItem_Sprite::create(root, 0, 0, 16, 16, 8, 712, 24, 728, 772, 632, texture, 0.0f);
}

MiniGame15_Menu::~MiniGame15_Menu() { releaseUi(); }

void MiniGame15_Menu::releaseUi() {
    delete cursor;
    cursor = nullptr;
    delete frame;
    frame = nullptr;
}

// Fills out and returns the count, at most five. Kind 0 lists level 0 and the exit at all times,
// while levels 1 to 3 appear when quests 27 to 29 are started and stay disabled until the level
// before is cleared. An unknown kind gives 0 entries.
std::uint32_t MiniGame15_Menu::entriesOf(std::int32_t menuKind, Entry* out) {
    std::uint32_t n = 0;
    if (menuKind == 0) {
        KX3App* app = getApp();
        out[n++] = {6000, false};
        static const std::uint32_t kQuests[3] = {27, 28, 29};
        for (std::uint32_t level = 0; level < 3; ++level) {
            if (app != nullptr && app->getQuestManager().isStarted(kQuests[level])) {
                // The same number as kClearFlag in the flow, which sets it. level is here the one
                // before the entry's own: flag 27924, for level 0, opens 6001.
                const bool cleared = app->checkFlag(static_cast<std::uint16_t>(27924 + level));
                out[n++] = {static_cast<std::int32_t>(6001 + level), !cleared};
            }
        }
        out[n++] = {6005, false};
    } else if (menuKind == 1 || menuKind == 2) {
        const std::int32_t base = menuKind == 1 ? 6100 : 6200;
        for (std::int32_t k = 0; k < 3; ++k) {
            out[n++] = {base + k, false};
        }
    }
    return n;
}

void MiniGame15_Menu::open(std::int32_t menuKind, float, float) {
    kind = menuKind;
    Entry entries[8];
    const std::uint32_t count = entriesOf(kind, entries);
    cursorIndex = 0;
    entryCount = count;
    for (std::uint32_t n = 0; n < count; ++n) {
        this->entries[n] = entries[n];
    }
    // Rows are 48 high, so taking 24 off 784 for each keeps the list centred there: three entries
    // start at 712 and end at 856.
    top = 784 - 24 * static_cast<std::int32_t>(count);
    if (frame != nullptr) {
        // The frame's quad is 16 high, so 3 x count + 1 makes it 48 per row plus 16: three rows
        // give 160, which leaves 8 above and below the list.
        frame->scaleTo(22.0f, 3.0f * static_cast<float>(count) + 1.0f, 0.0f, 0);
        frame->fadeTo(0.5f, 0.2f, 0);
        frame->moveTo(772.0f, static_cast<float>(top - 8), 0.0f, 3);
    }
    if (cursor != nullptr) {
        cursor->fadeTo(1.0f, 0.2f, 0);
    }
    placeCursor(0.0f);
    listAlpha = 1.0f;
    isOpen = 1;
    decided = kNothing;
}

void MiniGame15_Menu::placeCursor(float duration) {
    if (cursor != nullptr && cursorIndex < entryCount) {
        cursor->moveTo(788.0f, static_cast<float>(48 * static_cast<std::int32_t>(cursorIndex) + top), duration, 3);
    }
}

void MiniGame15_Menu::closeAfterDecision() {
    hide();
    if (game != nullptr) {
        game->waitTime = 0.2f;
        game->waitActive = 1;
    }
}

// Starts the fade and stops the input; step goes on updating the sprites until the fade is
// through. decided is left as it is, so the flow can still read the choice.
void MiniGame15_Menu::hide() {
    if (cursor != nullptr) {
        cursor->fadeTo(0.0f, 0.2f, 0);
    }
    if (frame != nullptr) {
        frame->fadeTo(0.0f, 0.2f, 0);
    }
    listAlpha = 0.0f;
    isOpen = 0;
}

void MiniGame15_Menu::step(float dt) {
    KX3App* app = getApp();
    // An open message takes the input: a press closes it and the menu does nothing else that
    // frame, so the same press cannot also choose an entry.
    if (app != nullptr && app->isSystemMessageOpen(false)) {
        if (app->isPadAction(2, 1, false) || app->isPadAction(1, 1, false)) {
            app->closeSystemMessage();
        }
        return;
    }
    if (isOpen != 0 && app != nullptr) {
        if (app->checkAction(1000, 1) && cursorIndex < entryCount) {
            const Entry& entry = entries[cursorIndex];
            if (entry.disabled) {
                // Each disabled level has its own message: 6001 to 6003 map to texts 1466 to 1468.
                // decided stays at kNothing, so the menu remains open.
                const std::int32_t message = entry.id >= 6001 && entry.id <= 6003 ? 1466 + (entry.id - 6001) : 0;
                const TextTable* texts = app->getTables().text;
                const char* text = texts != nullptr && message != 0 ? texts->find(message) : nullptr;
                (void)app->showSystemMessage(text != nullptr ? text : "", 3, true);
                (void)app->playSe(35004, 1.0f);
                decided = kNothing;
            } else {
                (void)app->playSe(35002, 1.0f);
                decided = entry.id;
                closeAfterDecision();
            }
        } else if (entryCount > 0) {
            // The cursor wraps at both ends, and actions 15 and 13 jump to the first and last
            // entry. Disabled entries are not skipped, so their message can be reached.
            const std::uint32_t before = cursorIndex;
            if (app->isPadAction(12, 2, true)) {
                cursorIndex = cursorIndex == 0 ? entryCount - 1 : cursorIndex - 1;
            } else if (app->isPadAction(14, 2, true)) {
                cursorIndex = cursorIndex + 1 >= entryCount ? 0 : cursorIndex + 1;
            } else if (app->isPadAction(15, 2, true)) {
                cursorIndex = 0;
            } else if (app->isPadAction(13, 2, true)) {
                cursorIndex = entryCount - 1;
            }
            if (cursorIndex != before) {
                placeCursor(0.1f);
            }
        }
    }
    if (cursor != nullptr) {
        (void)cursor->update(dt);
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
}

void MiniGame15_Menu::draw() {
    KX3App* app = getApp();
    if (app == nullptr || kind < 0) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    if (cursor != nullptr && cursorIndex < entryCount) {
        cursor->render();
    }
    // The labels follow the cursor sprite's alpha and so fade with it; listAlpha is used when
    // there is no cursor.
    const float alpha = cursor != nullptr ? cursor->getWorldAlpha(true) : listAlpha;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        // An entry's id is also the id of its TalkData row, so a new entry needs a row there;
        // without one its label is empty.
        const char* label = game != nullptr && game->table != nullptr ? game->table->talkText(entries[i].id) : nullptr;
        const bool off = entries[i].disabled;
        drawAt(*app, 860.0f, static_cast<float>(48 * static_cast<std::int32_t>(i) + top), label != nullptr ? label : "",
               off ? kGrey : kWhite, alpha, 48.0f, off ? kDark : kGrey);
    }
}

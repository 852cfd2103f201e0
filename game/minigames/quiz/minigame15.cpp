// The quiz's set-up, end and draw, the host's popup lines and voices, the
// random question set and choice order, the answer reading and the score.
// The flow is in minigame15_flow.cpp.
#include "game/minigames/quiz/minigame15.h"

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result.h"

namespace {

FieldMap* quizField() {
    KX3App* app = getApp();
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

}  // namespace

MiniGame15::MiniGame15() { quizWindow.game = this; }

MiniGame15::~MiniGame15() {
    if (!ended) {
        end();
    }
}

void MiniGame15::setUp(std::int32_t hostCharacter) {
    table = new QuizDataTable();
    if (table != nullptr) {
        (void)table->load();
    }
    quizWindow.game = this;
    quizWindow.build();
    // The window has to be built first: the menu hangs its sprites under quizWindow.root and draws
    // them from quizWindow.texture, and build() sets both.
    menu = new MiniGame15_Menu(this, quizWindow.root, quizWindow.texture);
    KX3App* app = getApp();
    FieldMap* field = quizField();
    if (field != nullptr) {
        field->hideMinimap();
        field->hideFieldHud(0.4f, 0xFFFFFFFFu);
    }
    if (app != nullptr) {
        app->minigameActive = 1;
    }
    level = 0;
    questionId = 0;
    questionIndex = 0;
    correctCount = 0;
    wrongCount = 0;
    tenAnnounced = 0;
    timeLeft = 0.0f;
    state = 1;
    talkWindow = field != nullptr ? field->getPopupWindow(0xFFFF) : nullptr;
    if (talkWindow != nullptr) {
        hostId = static_cast<std::uint16_t>(hostCharacter);
        host = field->findChara(hostId, 1);
        if (host != nullptr) {
            talkWindow->setSpeaker(host);
        }
    }
    createResult(kGameId);
    if (!script.load(kScriptPath)) {
        frameworkLog(1, "Quiz: \"%s\" could not be loaded; its first-win hook does nothing\n", kScriptPath);
    }
}

// setUp sets level to 0, so a start level lasts only when it is applied after setUp. With no words
// the level stays as it is, and a pick in the title menu replaces it.
void MiniGame15::setStartValues(const MinigameStartValues& values) {
    if (values.wordCount > 0) {
        setLevel(values.words[0]);
    }
}

bool MiniGame15::release(bool) {
    end();
    return true;
}

// Runs its body once: release and the destructor both come here, and ended turns a second call
// away. From then on ended also makes stepScript return 0.
void MiniGame15::end() {
    if (ended) {
        return;
    }
    ended = true;
    delete table;
    table = nullptr;
    // The menu goes before quizWindow.releaseUi(), because its sprites were created under the root
    // that releaseUi deletes.
    delete menu;
    menu = nullptr;
    if (talkWindow != nullptr && talkWindow->isShown()) {
        talkWindow->close(0.0f);
    }
    talkWindow = nullptr;
    quizWindow.releaseUi();
    script.release();
    releaseResult();
    KX3App* app = getApp();
    if (app != nullptr) {
        app->minigameActive = 0;
        if (KX3CameraMngr* camera = app->getCameraMngr(); camera != nullptr) {
            camera->clearFlags(0x40);
            camera->reset();
        }
    }
}

void MiniGame15::draw() {
    quizWindow.draw();
    if (resultScreen != nullptr) {
        resultScreen->render();
    }
    if (menu != nullptr) {
        menu->draw();
    }
}

void MiniGame15::buildQuestionSet() {
    // Each level has its own thousand of ids: level 2 gives 2000 to 2029.
    const std::int32_t base = 1000 * level;
    for (std::int32_t i = 0; i < kQuestions; ++i) {
        const QuizData* row = table != nullptr ? table->findQuestion(i) : nullptr;
        if (row == nullptr) {
            frameworkLog(6, "Quiz: question %d has no row; its texts stay empty\n", static_cast<int>(i));
        }
        questionIds[i] = base + i;
    }
    // Swapping keeps every id in the list exactly once, so no question comes twice in a run. A run
    // stops after 15 answers and so uses the first 15 entries at most.
    for (std::int32_t j = 0; j < kQuestions; ++j) {
        const std::uint32_t k = randomUint() % kQuestions;
        const std::int32_t kept = questionIds[j];
        questionIds[j] = questionIds[k];
        questionIds[k] = kept;
    }
}

// choiceOrder maps a displayed slot to an index into the question's choices. questionId has to be
// set before this runs, because slotOfAnswer looks up that question's answer to find correctSlot.
void MiniGame15::shuffleChoices() {
    for (std::int32_t i = 0; i < 4; ++i) {
        choiceOrder[i] = i;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        // The mask keeps k in 0 to 3, so each swap stays inside the four slots.
        const std::uint32_t k = randomUint() & 3u;
        const std::int32_t kept = choiceOrder[i];
        choiceOrder[i] = choiceOrder[k];
        choiceOrder[k] = kept;
    }
    correctSlot = table != nullptr ? table->slotOfAnswer(questionId, choiceOrder) : 0;
}

// When several buttons go down in one frame, the first test that holds wins. The mapping is the
// inverse of QuizWindow::slotAction, which picks the icon beside each slot, so the two must change
// together.
std::int32_t MiniGame15::readAnswer(bool input0, bool input1, bool input2, bool input3) {
    if (input1) {
        return 3;
    }
    if (input2) {
        return 2;
    }
    if (input0) {
        return 1;
    }
    if (input3) {
        return 0;
    }
    return -1;
}

// The cast drops the fraction: 45.7 seconds give 4 x 45 + 4 = 184, and 0.5 seconds still give 4.
std::int32_t MiniGame15::timeBonus(float left) {
    return left > 0.0f ? 4 * static_cast<std::int32_t>(left) + 4 : 0;
}

// Counts waitTime down and sets it to 0 once it runs out. waitActive stays set when the wait is
// over; stepScript needs it at 0 before it ends the quiz in state 23.
bool MiniGame15::waiting(float dt) {
    waitTime -= dt;
    if (waitActive != 0 && waitTime > 0.0f) {
        return true;
    }
    waitTime = 0.0f;
    return false;
}

// The state changes at once and the wait then holds the new state, not the old one. States handled
// in the first switch of stepState run without regard to the wait.
void MiniGame15::waitThen(float time, std::int16_t next) {
    waitTime = time;
    waitActive = 1;
    state = next;
}

void MiniGame15::voice(std::int32_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playVoice(static_cast<std::uint16_t>(id), hostId, 1.0f);
    }
}

void MiniGame15::showTalk(const char* text) {
    if (talkWindow == nullptr) {
        return;
    }
    KX3App* app = getApp();
    DrawList* list = app != nullptr ? &app->windowLists[0] : nullptr;
    if (!talkWindow->hasMesh()) {
        (void)talkWindow->create(list);
    }
    if (talkWindow->isOpen()) {
        talkWindow->resetTyping();
        talkWindow->openPopup(0.0f);
    } else {
        (void)talkWindow->prepare(list);
        talkWindow->openPopup(0.1f);
    }
    if (host != nullptr) {
        talkWindow->setSpeaker(host);
    }
    talkWindow->setText(text != nullptr ? text : "");
    talkWindow->calcSize();
    talkWindow->calcPos(true, false);
    (void)talkWindow->setNoInput(true);
    talkWindow->m_flags &= ~0x20000u;
}

// A missing row is logged and shown as an empty line, and the voice still plays, so the flow goes
// on as with any other line.
void MiniGame15::showTalkId(std::int32_t textId, std::int32_t voiceId) {
    const char* text = table != nullptr ? table->talkText(textId) : nullptr;
    if (text == nullptr) {
        frameworkLog(6, "Quiz: host line %d has no TalkData row\n", static_cast<int>(textId));
    }
    showTalk(text);
    voice(voiceId);
}

void MiniGame15::writeFrameState(FrameStateWriter& writer) const {
    // State sits in the low 16 bits and level above it: state 9 on level 2 is written as 0x20009.
    writer.addU32("mg15State", static_cast<std::uint32_t>(state) | static_cast<std::uint32_t>(level) << 16);
    writer.addU32("mg15Counts", correctCount | static_cast<std::uint32_t>(wrongCount) << 8 |
                                    static_cast<std::uint32_t>(questionIndex) << 16);
    writer.addU32("mg15Question", static_cast<std::uint32_t>(questionId) |
                                      static_cast<std::uint32_t>(correctSlot) << 16 |
                                      static_cast<std::uint32_t>(quizWindow.phase) << 20);
    writer.addFloat("mg15Clock", timeLeft);
    writer.addU32("mg15Menu", menu != nullptr ? static_cast<std::uint32_t>(menu->decided) : 0u);
    if (resultScreen != nullptr && !isUIItemHidden(resultScreen)) {
        resultScreen->writeFrameState(writer);
    }
}

void installMiniGame15() {
    // Static, because the manager's table is handed the address of this row, which has to outlive
    // the call.
    static const MinigameRow row = minigameBaseRow<MiniGame15>();
    setMinigameRow(MiniGame15::kGameId, &row);
}

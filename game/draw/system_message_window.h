// The application's system message window and its choice menu, as far as
// the application's services use them: what is shown, the cycling message
// and the answer to a question. The window's drawing and its input come
// with the windows; until then an answer is given through answer().
#pragma once

#include <cstdint>

class SystemMessageWindow {
public:
    static constexpr std::int32_t kNoAnswer = -1;
    static constexpr std::int32_t kCancelled = -2;

    void showMessage(std::int32_t text);
    // Shows the first text; each advance steps on, a text lasting `steps`
    // advances, from the last back to the first.
    void showCycling(std::int32_t firstText, std::int32_t lastText, std::uint32_t steps);
    void advance();
    // A question in the choice menu; the answer is kNoAnswer until given.
    void showYesNo(std::int32_t text, std::int32_t defaultEntry);
    void answer(std::int32_t entry) { m_choice = entry; }
    // The answer was taken: the menu goes.
    void closeQuestion() { m_questionOpen = false; }
    // Closes the message window (a question stays until it is answered).
    void close();

    bool isOpen() const { return m_open; }
    bool isQuestionOpen() const { return m_questionOpen; }
    std::int32_t getChoiceResult() const { return m_choice; }
    // The text shown now (the question's while one is asked), -1 for none.
    std::int32_t getShownText() const { return m_open ? m_shownText : -1; }
    std::int32_t getQuestionText() const { return m_questionOpen ? m_questionText : -1; }
    std::uint32_t getQuestionCount() const { return m_questions; }

private:
    bool m_open = false;
    std::int32_t m_shownText = -1;
    std::int32_t m_firstText = -1;
    std::int32_t m_lastText = -1;
    std::uint32_t m_steps = 0;
    std::uint32_t m_step = 0;
    bool m_questionOpen = false;
    std::int32_t m_questionText = -1;
    std::int32_t m_choice = kNoAnswer;
    std::uint32_t m_questions = 0;
};

// The system message window's shown text, cycling and question.
#include "game/draw/system_message_window.h"

void SystemMessageWindow::showMessage(std::int32_t text) {
    m_open = true;
    m_shownText = text;
    // Zero steps marks a fixed text: advance() then returns at once, so a message shown over a
    // running cycle stops it.
    m_steps = 0;
}

void SystemMessageWindow::showCycling(std::int32_t firstText, std::int32_t lastText, std::uint32_t steps) {
    m_open = true;
    m_firstText = firstText;
    m_lastText = lastText >= firstText ? lastText : firstText;
    m_steps = steps > 0 ? steps : 1;
    m_step = 0;
    m_shownText = firstText;
}

void SystemMessageWindow::advance() {
    if (!m_open || m_steps == 0) {
        return;
    }
    // With texts 5 to 7 and 2 steps, every second advance changes the text: 5, 6, 7, then 5 again.
    if (++m_step >= m_steps) {
        m_step = 0;
        m_shownText = m_shownText >= m_lastText ? m_firstText : m_shownText + 1;
    }
}

void SystemMessageWindow::showYesNo(std::int32_t text, std::int32_t) {
    m_questionOpen = true;
    m_questionText = text;
    // Clears the last answer, so a caller polling getChoiceResult() cannot take it for this
    // question's.
    m_choice = kNoAnswer;
    ++m_questions;
}

void SystemMessageWindow::close() {
    m_open = false;
    m_steps = 0;
}

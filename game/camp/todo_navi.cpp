// The field HUD's to-do list.
#include "game/camp/todo_navi.h"

#include "framework/core/text_helpers.h"

// A full list refuses the text; null still takes an entry, as an empty string.
bool TodoNaviList::add(const char* text) {
    if (m_count >= kCapacity) {
        return false;
    }
    snprintf_s(m_texts[m_count], kTextCapacity, "%s", text != nullptr ? text : "");
    ++m_count;
    return true;
}

// The field HUD's to-do list.
#include "game/camp/todo_navi.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

bool TodoNaviList::add(const char* text) {
    if (m_count >= kCapacity) {
        return false;
    }
    snprintf_s(m_texts[m_count], kTextCapacity, "%s", text != nullptr ? text : "");
    ++m_count;
    return true;
}

const char* getTodoNaviText(std::uint32_t index) {
    const KX3App* app = getApp();
    const FieldMap* field = app != nullptr ? app->getFieldMap() : nullptr;
    return field != nullptr ? field->getTodoNavi().text(index) : nullptr;
}

/*
 * Serves the event control's requests by passing them on to the field map and its characters.
 * Characters come in as ScriptCharacter, and asChar gives the CharWork behind them where its
 * members are needed. The object keeps no state beside the map reference, so each answer reflects
 * the map at the time of the call. The exempt tag and the talk name fall back to 0 and null when a
 * table or row is absent, while character pointers are used without a null check.
 */
#include "game/field/field_event_host.h"

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_shared_helpers.h"
#include "game/script/support_routines.h"
#include "game/tables/text_tables.h"

ScriptCharacter* FieldEventHost::findCharacter(std::uint16_t id) { return m_field.findChara(id, 1); }

std::uint32_t FieldEventHost::getCharacterCount() { return m_field.getCharacterCount(); }

ScriptCharacter* FieldEventHost::getCharacter(std::uint32_t n) { return m_field.getCharacter(n); }

std::uint32_t FieldEventHost::getCharacterFlags(ScriptCharacter* character, std::uint32_t word) {
    CharWork* c = asChar(character);
    return word == 0 ? c->getCharFlags() : c->m_charFlags2;
}

void FieldEventHost::applyCharacterFlags(ScriptCharacter* character, std::uint32_t first, std::uint32_t second) {
    // Both words to 0 through the flag operations, then the saved bits set
    // the same way, so that their side effects run.
    CharWork* c = asChar(character);
    // Only bits outside the saved word go to the clearing call. The second word is masked
    // directly: 0x6 now with 0x3 saved becomes 0x2 here and 0x3 after the last line.
    resetChrFlags(c, ~first);
    c->m_charFlags2 &= second;
    setChrFlags(c, first);
    c->m_charFlags2 |= second;
}

void FieldEventHost::releaseCharacterClips(ScriptCharacter* character, const char* assetName, const char* clipName) {
    asChar(character)->remove_chr_animeclip(assetName, clipName, 8, 0);
}

void FieldEventHost::releaseClipGroup(ScriptCharacter* character, std::uint8_t group) {
    asChar(character)->remove_chr_animeclip("", "", group, 0);
}

void FieldEventHost::releaseEffectSlot(void* owner, std::uint32_t slot) {
    if (KX3App* app = m_field.getApp(); app != nullptr) {
        app->releaseEffectSlot(static_cast<CharWork*>(owner), static_cast<std::int32_t>(slot));
    }
}

ScriptThread* FieldEventHost::getEventThread() { return &m_field.getFieldThread(0); }

std::uint16_t FieldEventHost::getEventExemptTag(std::int32_t eventId) {
    const EventTable* table = m_field.getEventTable();
    const EventTable::Event* row = table != nullptr ? table->findEvent(static_cast<std::int16_t>(eventId)) : nullptr;
    // A result of 0 can mean no table, no row or a row whose tag is 0.
    return row != nullptr ? row->exemptTag : 0;
}

void FieldEventHost::setTalk(ScriptCharacter* character, const char* functionName, const char* scriptName) {
    CharWork* c = asChar(character);
    c->releaseTalkScript();
    c->setTalkFunctionName("");
    // Null and empty names count alike, so a call with neither leaves the character without a talk
    // script.
    if (scriptName != nullptr && scriptName[0] != '\0') {
        c->loadTalkScript(scriptName);
    }
    if (functionName != nullptr && functionName[0] != '\0') {
        c->setTalkFunctionName(functionName);
    }
}

const char* FieldEventHost::getNameRow(ScriptCharacter* character) {
    const KX3App* app = m_field.getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(character->getId()) : nullptr;
    // The pointer leads into the table's row and must not outlive it.
    return row != nullptr ? row->m_talkName.c_str() : nullptr;
}

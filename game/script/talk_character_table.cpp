/*
 * Every caller shares one function-local table, built on first call.
 */
#include "game/script/talk_character_table.h"

TalkCharacterTable& getTalkCharacterTable() {
    static TalkCharacterTable table;
    return table;
}

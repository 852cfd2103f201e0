// The short image code that names a fighter's pictures ("I_BTLS" + code for
// its AT face): a kind letter from the model name and the model's number.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/field/char_work.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace {

constexpr std::size_t kCodeLength = 31;

// The model name the id's status row, else its name row, registers.
const char* registeredModelName(std::int32_t id) {
    const KX3App* app = getApp();
    if (app == nullptr || id < 0) {
        return nullptr;
    }
    const GameDataTables& tables = app->getTables();
    if (const StatusData* row = tables.status != nullptr ? tables.status->find(id) : nullptr; row != nullptr) {
        if (!row->text2.empty()) {
            return row->text2.c_str();
        }
    }
    const NameTableData* row = tables.name != nullptr ? tables.name->find(id) : nullptr;
    return row != nullptr && !row->m_model.empty() ? row->m_model.c_str() : nullptr;
}

}  // namespace

void getCharImageCode(const BattleCharWork* battleChar, const CharWork* chara, std::int32_t id, char* out,
                      std::uint32_t size, bool full, bool withCostume, bool useModel) {
    if (out == nullptr || size == 0) {
        return;
    }
    if (chara == nullptr && battleChar != nullptr) {
        chara = battleChar->chara;
    }
    if (chara != nullptr) {
        id = chara->getId();
    }
    const char* name = useModel && chara != nullptr ? chara->getModelName() : nullptr;
    if (name == nullptr || name[0] == '\0') {
        name = registeredModelName(id);
    }
    if ((name == nullptr || name[0] == '\0') && chara != nullptr) {
        name = chara->getModelName();
    }
    if (name == nullptr) {
        name = "";
    }
    static constexpr struct {
        const char* marker;
        const char* prefix;
    } kKinds[] = {{"C_CHR", "C"}, {"C_MON", "M"}, {"O_E", "OE"}, {"C_NPC", "N"}, {"C_ROB", "R"}};
    const char* prefix = "";
    for (const auto& kind : kKinds) {
        if (std::strstr(name, kind.marker) != nullptr) {
            prefix = kind.prefix;
            break;
        }
    }
    const char* digits = name;
    while (*digits != '\0' && std::isdigit(static_cast<unsigned char>(*digits)) == 0) {
        ++digits;
    }
    char code[kCodeLength + 1] = {};
    const std::size_t take = full ? kCodeLength : 3;
    std::snprintf(code, sizeof code, "%s%.*s", prefix, static_cast<int>(take), digits);
    if (!full) {
        if (char* cut = std::strrchr(code, '_'); cut != nullptr && cut != code) {
            *cut = '\0';
        }
    }
    (void)withCostume;
    std::snprintf(out, size, "%s", code);
}

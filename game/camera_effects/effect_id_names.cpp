// The names of the system effect ids, for the script's play_effect message.
#include <cstdio>

#include "game/camera_effects/kx3_effect_mgr.h"

namespace {

struct IdName {
    std::uint32_t id;
    char name[20];
};

// Exactly the number of rows the constructor adds. Since add checks no bound, a new row needs this
// raised with it.
constexpr std::uint32_t kRowCount = 152;

struct IdNameTable {
    IdName rows[kRowCount] = {};
    std::uint32_t count = 0;

    void add(std::uint32_t id, const char* name) {
        rows[count].id = id;
        std::snprintf(rows[count].name, sizeof rows[count].name, "%s", name);
        ++count;
    }
    // Gives consecutive ids consecutive numbers: first id 165, n 4 and first number 1 make
    // EFF_ENVDATA01 to EFF_ENVDATA04 for ids 165 to 168.
    void addNumbered(std::uint32_t firstId, std::uint32_t n, const char* format, std::uint32_t firstNumber = 0) {
        for (std::uint32_t k = 0; k < n; ++k) {
            char name[20];
            std::snprintf(name, sizeof name, format, firstNumber + k);
            add(firstId + k, name);
        }
    }

    IdNameTable() {
        add(32, "EFF_DATA_CHARGE");
        add(33, "EFF___");
        addNumbered(34, 7, "EFF_DATA_S%02u");
        add(41, "EFF_DATA_COUNTDOWN");
        add(42, "EFF_DATA_SPARK");
        add(43, "EFF_DATA_SPARK_END");
        add(44, "EFF_DATA_LINKATK");
        add(45, "EFF_DATA_EXCHANGE1");
        add(46, "EFF_DATA_EXCHANGE2");
        addNumbered(48, 16, "EFF_DATA_C%02u");
        addNumbered(64, 100, "EFF_EVENTDATA%02u");
        add(164, "EFF_RAINDATA");
        addNumbered(165, 4, "EFF_ENVDATA%02u", 1);
        for (std::uint32_t k = 0; k < 5; ++k) {
            // The search stops at the first match, so id 0 answers "-" from the first of these
            // rows.
            add(0, "-");
        }
        addNumbered(174, 10, "EFF_GIMICDATA%02u");
        add(1000, "EFF_ID");
    }
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned names
// stay valid. Ids above 1000 share the row of 1000; an id without a row, such as 47, gives null.
const char* KX3EffectMgr::getEffectIdName(std::uint32_t id) {
    static const IdNameTable table;
    const std::uint32_t key = id < 1000 ? id : 1000;
    for (std::uint32_t n = 0; n < table.count; ++n) {
        if (table.rows[n].id == key) {
            return table.rows[n].name;
        }
    }
    return nullptr;
}

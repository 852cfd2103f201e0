// The character viewer's unlock bits in the system save data, raised from
// the scenario flags named by the viewer's table.
#include "game/app/kx3_app.h"
#include "game/tables/chara_viewer_table.h"

namespace {

constexpr std::uint32_t kViewerActions = 12;

}  // namespace

void KX3App::refreshViewerUnlocks() {
    const CharaViewer::DataTable* table = m_tables.charaViewer;
    if (table == nullptr) {
        return;
    }
    // Flag 0 names no flag: that row is open from the start.
    const auto opens = [this](std::uint16_t flag) { return flag == 0 || checkFlag(flag); };
    for (std::uint32_t i = 0; i < table->charaParams.count(); ++i) {
        std::uint8_t* record = m_systemSaveData.viewerCharaRecord(i);
        if (record == nullptr) {
            break;
        }
        const CharaViewer::DataTable::CharaParam& chara = table->charaParams[i];
        if (opens(chara.unlockFlag)) {
            record[0] = static_cast<std::uint8_t>((record[0] & 0xF9) | 1);
        }
        if (opens(chara.altNameFlag)) {
            record[0] = static_cast<std::uint8_t>(record[0] | 8);
        }
        for (std::uint32_t j = 0; j < chara.actions.count() && j < kViewerActions; ++j) {
            if (opens(chara.actions[j]->unlockFlag)) {
                std::uint8_t& byte = record[1 + (2 * j) / 8];
                byte = static_cast<std::uint8_t>(byte | (1u << ((2 * j) % 8)));
            }
        }
    }
    for (std::uint32_t i = 0; i < table->mapParams.count(); ++i) {
        if (opens(table->mapParams[i].unlockFlag)) {
            m_systemSaveData.setViewerMapUnlocked(i);
        }
    }
}

void KX3App::refreshFlagState() {
    // The viewer's unlock bits are the application's one set of table
    // entries that follow the scenario flags.
    refreshViewerUnlocks();
}

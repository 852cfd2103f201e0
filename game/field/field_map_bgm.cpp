// The map's background music: the forced id, the entry's default and the
// map BGM table's row for the map, one replacement from the script's pairs,
// then the sound layer through the application.
#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/tables/sound_tables.h"

void FieldMap::resetMapBgmSettings() {
    m_mapBgmStream = 0;
    m_mapBgmDefault = 1;
    m_mapBgmFadeIn = 0.5f;
    m_mapBgmFadeOut = 1.0f;
    m_mapBgmVolume = 1.0f;
}

std::uint16_t FieldMap::chooseMapBgm() const {
    std::uint16_t id = m_mapBgmId;
    if (id == 1) {
        id = m_mapBgmDefault;
    }
    if (id == 1) {
        const MapBgmTable* table = app != nullptr ? app->getTables().mapBgm : nullptr;
        id = table != nullptr ? table->getBgm(KX3App::getMapNumber(app->getCurrentMapName())) : 0;
    }
    for (const BgmPair& pair : m_bgmPairs) {
        if (pair.from == id) {
            return pair.to;
        }
    }
    return id;
}

void FieldMap::playMapBgm(std::int32_t force) {
    noteStep("playMapBgm");
    if (app == nullptr) {
        return;
    }
    const std::uint16_t id = chooseMapBgm();
    if (id == 2) {
        (void)app->stopBgm(1.0f, 0, 0);
        frameworkLog(2, "playMapBgm():BGM_Stop\n");
        return;
    }
    if (id == 0) {
        (void)app->stopBgm(0.0f, 0, 0);
        frameworkLog(2, "playMapBgm():BGM_None\n");
        return;
    }
    frameworkLog(2, "playMapBgm():[id=%d][stream%d]\n", static_cast<int>(id), static_cast<int>(m_mapBgmStream));
    (void)app->playBgm(id, m_mapBgmVolume, m_mapBgmFadeIn, 0, m_mapBgmStream, force != 0, m_mapBgmFadeOut);
    m_lastBgmStream = m_mapBgmStream;
}

void FieldMap::setBgmReplacement(std::uint16_t from, std::uint16_t to) {
    if (from == 1 && to == 1) {
        for (BgmPair& pair : m_bgmPairs) {
            pair = {1, 1};
        }
        return;
    }
    for (BgmPair& pair : m_bgmPairs) {
        if (pair.from == 1) {
            pair = {from, to};
            return;
        }
    }
}

void FieldMap::setMapBgmParams(std::uint16_t defaultId, float volume, float fadeIn, float fadeOut,
                               std::uint16_t stream) {
    m_mapBgmDefault = defaultId;
    m_mapBgmVolume = volume;
    m_mapBgmFadeIn = fadeIn;
    m_mapBgmFadeOut = fadeOut;
    m_mapBgmStream = stream;
}

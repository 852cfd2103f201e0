/*
 * Flattens the running game into one ordered stream of values and sends it through the
 * FrameStateWriter interface, so one walk over the app serves two sinks. SessionStateWriter passes
 * each value on with its name; FrameStateRecord drops the names and packs raw bytes, which
 * foldFrameState hashes into one number. The walk starts in writeFrameState, ends in
 * writeRoadState and hands the writer to the mini-games, the battle and the field for their own
 * values. In the byte record only position tells values apart, so adding, removing or reordering a
 * write changes the fold.
 */
#include "game/app/frame_state_record.h"

#include <cstring>

#include "engine/framework/session/session_state.h"
#include "framework/core/name_hash.h"
#include "framework/sound/sound_base.h"
#include "framework/sound/sound_channel_controller.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/system_save_data.h"
#include "game/missions/mission_mgr.h"
#include "game/app/battle_proc_base.h"
#include "game/tables/sound_tables.h"

namespace {

// Holds only a reference, so the session state must outlive the writer. Names go through unchanged
// and may repeat: the three playerPosition values differ only by their order.
class SessionStateWriter : public FrameStateWriter {
public:
    explicit SessionStateWriter(Zizuz::PFramework::PSessionState& state) : m_state(state) {}
    void addU32(const char* name, std::uint32_t value) override { m_state.addUnsigned(name, value); }
    void addFloat(const char* name, float value) override { m_state.addFloat(name, value); }
    void addDouble(const char* name, double value) override { m_state.addDouble(name, value); }
    void addBytes(const char* name, const void* bytes, std::uint32_t size) override {
        m_state.addBytes(name, bytes, size);
    }

private:
    Zizuz::PFramework::PSessionState& m_state;
};

// The inventory as its {item, count} list, hashed.
std::uint32_t inventoryHash(const KX3App& app) {
    static constexpr std::uint32_t kEntries = 512;
    KX3App::ItemListEntry entries[kEntries];
    const std::uint32_t count = app.getItemList(entries, kEntries, 0, 0, 0);
    // Six bytes per entry: the item's low 16 bits, then the 32-bit count, both low byte first.
    // Item 0x0102 with a count of 3 becomes 02 01 03 00 00 00. Packing by hand keeps struct
    // padding and the machine's byte order out of the hash. Both arrays rely on count staying
    // within kEntries.
    std::uint8_t bytes[kEntries * 6];
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint32_t value = static_cast<std::uint32_t>(entries[n].count);
        const std::uint8_t entry[6] = {static_cast<std::uint8_t>(entries[n].item),
                                       static_cast<std::uint8_t>(entries[n].item >> 8), static_cast<std::uint8_t>(value),
                                       static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
                                       static_cast<std::uint8_t>(value >> 24)};
        std::memcpy(bytes + n * 6, entry, sizeof entry);
    }
    // Hashes only the filled part, so the uninitialised tail of the buffer never counts. The order
    // of the list does count: the same items listed differently give another hash.
    return nameHash(bytes, count * 6);
}

// What a player meets on the way from the title through the field: the
// entry, the player's place, the party's items and members, the music of both streams
// and the sounds playing, the battle; then the field's own part.
void writeRoadState(const KX3App& app, FrameStateWriter& w) {
    const char* entry = app.getEntryName();
    w.addU32("entryName", nameHash(entry, static_cast<std::uint32_t>(std::strlen(entry))));
    w.addU32("placeId", static_cast<std::uint32_t>(app.getPlaceId()));
    // Without a current scene the field map isn't asked for, and the later steps take the null
    // field as no field.
    FieldScene* field = app.getCurrentScene() != nullptr ? app.getFieldMap() : nullptr;
    FieldCharacterState player;
    if (field == nullptr || !field->findCharacterState(field->getPlayerChrId(), player)) {
        // A failed lookup may have touched player, so it is set back to defaults. The id, position
        // and rotation are written either way, which keeps the values after them at the same
        // place.
        player = FieldCharacterState();
    }
    w.addU32("playerId", player.id);
    for (std::uint32_t n = 0; n < 3; ++n) {
        w.addFloat("playerPosition", player.position[n]);
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        w.addFloat("playerRotation", player.rotation[n]);
    }
    w.addU32("inventory", inventoryHash(app));
    const CharacterList& party = app.getPartyList();
    // The hash takes a length in bytes, two for each party member.
    w.addU32("party", nameHash(party.m_ids, party.m_count * 2));
    FSoundBase* sound = app.getSoundManager();
    for (std::uint32_t stream = 0; stream < 2; ++stream) {
        const std::int32_t id = app.getCurrentBgmId(stream);
        w.addU32("bgmId", static_cast<std::uint32_t>(id));
        // Only a positive id is looked up, and only once the table exists. The raw id is written
        // before this, so an id of -1 still shows, as 0xFFFFFFFF, while its state becomes 0.
        const BgmTableData* row = id > 0 && app.getTables().bgm != nullptr ? app.getTables().bgm->find(id) : nullptr;
        w.addU32("bgmState", sound != nullptr && row != nullptr
                                 ? static_cast<std::uint32_t>(sound->getBgmState(stream, row->getPath()))
                                 : 0u);
        // Pending needs the sound manager but no table row, so it can be 1 while bgmState is 0.
        // Each stream adds exactly three values whatever is missing.
        w.addU32("bgmPending", sound != nullptr && sound->isBgmPending(stream) ? 1u : 0u);
    }
    std::uint32_t sesPlaying = 0;
    // The null test comes first in the condition, so without a sound manager the loop ends at once
    // and the count stays 0.
    for (std::uint32_t n = 0; sound != nullptr && n < sound->getSeChannelCount(); ++n) {
        const FSoundChannelController* channel = sound->getSeChannel(n);
        sesPlaying += channel != nullptr && channel->isActive() ? 1u : 0u;
    }
    w.addU32("sesPlaying", sesPlaying);
    const BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr;
    // Two flags in one value: bit 0 is the field's view that a battle runs, bit 1 the battle
    // object's own active state. Both give 3; a running field whose battle object is inactive
    // gives 1.
    w.addU32("battleRunning", (field != nullptr && field->isBattleRunning() ? 1u : 0u) |
                                  (battle != nullptr && battle->isActive() ? 2u : 0u));
    w.addU32("battleKind", battle != nullptr ? static_cast<std::uint32_t>(battle->getBattleKind()) : 0u);
    // The kind is written for an inactive battle too, but its own values only for an active one.
    // The record's length therefore varies, and bit 1 of battleRunning tells whether this part
    // follows.
    if (battle != nullptr && battle->isActive()) {
        battle->writeFrameState(w);
    }
    if (field != nullptr) {
        field->writeFrameState(w);
    }
}

}  // namespace

void KX3App::addPlaySessionState(Zizuz::PFramework::PSessionState& state) {
    // The base class adds its values before the game part opens, so they stay outside it.
    // Everything the writer adds must fall between beginPart and endPart.
    FGameApplication::addPlaySessionState(state);
    state.beginPart("game");
    SessionStateWriter writer(state);
    writeFrameState(*this, writer);
    state.endPart();
}

void writeFrameState(const KX3App& app, FrameStateWriter& w) {
    w.addU32("frameCount", app.frameCount);
    const FFrameTimer& timer = app.m_frameTimer;
    w.addFloat("timerAccumulator", timer.m_accumulator);
    w.addU32("timerTicks", timer.m_ticks);
    w.addDouble("playTime", app.getPlayTime());
    for (std::uint32_t counter : app.m_holdCounters) {
        w.addU32("holdCounter", counter);
    }
    w.addBytes("released", app.m_released, sizeof app.m_released);
    for (std::uint32_t counter : app.m_stickCounters) {
        w.addU32("stickCounter", counter);
    }
    w.addU32("subSteps", app.getSubStepCount());
    w.addFloat("fastForwardHold", app.getFastForwardHoldTime());
    w.addU32("autoMode", app.getAutoMode() ? 1 : 0);
    const KX3App::FadeChannels& fades = app.getFadeChannels();
    for (std::uint32_t n = 0; n < KX3App::kFadeChannelCount; ++n) {
        w.addU32("fadeKind", static_cast<std::uint32_t>(fades.kind[n]));
        w.addFloat("fadeElapsed", fades.elapsed[n]);
        w.addFloat("fadeDuration", fades.duration[n]);
        // Going through 16 bits keeps a negative value from filling the upper half: -1 is written
        // as 65535, not 4294967295.
        w.addU32("fadeState", static_cast<std::uint16_t>(fades.state[n]));
        w.addU32("fadeDone", static_cast<std::uint16_t>(fades.done[n]));
        w.addFloat("fadeAmount", fades.amount[n]);
        w.addFloat("fadeStart", fades.start[n]);
    }
    w.addFloat("letterboxValue", app.getLetterboxBars().value);
    w.addFloat("letterboxTarget", app.getLetterboxBars().target);
    w.addFloat("eventBandValue", app.getEventBand().value);
    w.addFloat("eventBandTarget", app.getEventBand().target);
    // The names as their 8 bytes, so what follows the terminator counts too.
    w.addBytes("currentMap", app.getCurrentMapName(), 8);
    w.addBytes("nextMap", app.getNextMapName(), 8);
    w.addBytes("previousMap", app.getPreviousMapName(), 8);
    w.addU32("appStateWord", app.getStateFlags());
    w.addU32("scenarioFlags", nameHash(app.getScenarioFlagBytes(), KX3App::kFlagBytes));
    w.addU32("works", nameHash(app.getWorkWords(), KX3App::kWorkCount * 4));
    // The master missions' states, open orders and progress bytes.
    std::uint8_t missions[MissionMgr::kSavedBytes];
    app.getMissionTracker().copyImage(missions);
    w.addU32("masterStates", nameHash(missions, MissionMgr::kMasterStateBytes));
    // The fishing spots' counts, the rod, the landed total and the fish
    // records.
    const KX3App::SaveAreas* areas = app.getSaveAreas();
    // Zero stands for absent save areas, so the value is written in either case.
    w.addU32("fishing", areas != nullptr ? nameHash(areas->applicationTables, KX3App::SaveAreas::kFirstPairTableByte) : 0u);
    w.addU32("settings", nameHash(app.getSystemSaveData().data() + SystemSaveData::kSettingsByte,
                                  SystemSaveData::kSettingCount * 2));
    // The mini-game that runs, and its own values.
    const MinigameMgr& games = app.getMinigameMgr();
    w.addU32("minigameId", static_cast<std::uint32_t>(games.currentId));
    w.addU32("minigameStepped", games.hasStepped ? 1u : 0u);
    games.writeFrameState(w);
    const Zizuz::PArray<std::uint32_t>& groups = app.getSystemAssetHandles();
    // The count goes ahead of the list because the byte record has no other mark for where the
    // groups end. Two groups add three values: 2, then each handle.
    w.addU32("groupCount", groups.count());
    for (std::uint32_t group : groups) {
        w.addU32("group", group);
    }
    writeRoadState(app, w);
}

void FrameStateRecord::addU32(const char* name, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    addBytes(name, bytes, sizeof bytes);
}

void FrameStateRecord::addFloat(const char* name, float value) {
    std::uint32_t bits = 0;
    // Copies the bit pattern without rounding, so the smallest difference changes the record; even
    // 0.0 and -0.0 are stored differently.
    std::memcpy(&bits, &value, sizeof bits);
    addU32(name, bits);
}

void FrameStateRecord::addDouble(const char* name, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Low half first, which together with addU32 gives the eight bytes in little-endian order.
    addU32(name, static_cast<std::uint32_t>(bits));
    addU32(name, static_cast<std::uint32_t>(bits >> 32));
}

void FrameStateRecord::addBytes(const char*, const void* bytes, std::uint32_t size) {
    // m_size never passes kCapacity, so the subtraction can't wrap, whereas m_size + size could
    // for a huge size. With 2046 bytes used, a 4-byte value is dropped whole and a later 2-byte
    // one still fits.
    if (size > kCapacity - m_size) {
        m_overflowed = true;
        return;
    }
    std::memcpy(m_bytes + m_size, bytes, size);
    m_size += size;
}

std::uint32_t FrameStateRecord::fold() const { return nameHash(m_bytes, m_size); }

std::uint32_t foldFrameState(const KX3App& app) {
    // A fresh record for each call starts empty, so nothing from an earlier frame enters the hash.
    FrameStateRecord record;
    writeFrameState(app, record);
    return record.fold();
}

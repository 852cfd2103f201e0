// Writes the seed corpus of the save-image fuzz target: images built by the
// game from an empty field and from fields with a party, teams, items,
// characters on their threads and backlog lines, whole and cut short; and
// those of the auto-load target: a flags byte, the sealed system save and the
// image, as built, with a map name, and resealed or not after damage.
//   zizuz_fuzz_save_image_seeds DIR [AUTO_LOAD_DIR]
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/save_game_setup.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/system_save_data.h"
#include "game/title/save_seal.h"
#include "game/missions/msg_log.h"
#include "game/modes/infinity/infinity_run.h"

namespace {

void writeImage(const std::string& path, const std::uint8_t* image, std::size_t size) {
    if (!TblTool::writeFileBytes(path, TblTool::Bytes(image, image + size))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

// The image as the save menu writes it: behind the 36-byte header.
void writeSealedImage(const std::string& path, const std::uint8_t* image) {
    TblTool::Bytes sealed(kSaveImageSize + SaveSeal::kHeaderSize);
    (void)SaveSeal::sealInto(sealed.data(), image, kSaveImageSize);
    if (!TblTool::writeFileBytes(path, sealed)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

void fill(KX3App& app, FieldMap& field, std::uint32_t seed) {
    for (std::uint16_t id = 0; id < 4 + seed; ++id) {
        (void)app.addPartyMember(static_cast<std::uint16_t>((id * 5 + seed) % 64));
    }
    CharacterList team;
    (void)team.add(2);
    (void)team.add(5);
    app.setTeamList(seed % 15, team);
    for (std::uint16_t item = 0; item < 40 * seed; ++item) {
        app.setPartyItemCount(static_cast<std::uint16_t>(item * 3), 1 + item % 9);
    }
    for (std::uint16_t flag = 0; flag < 4000; flag += 7 + static_cast<std::uint16_t>(seed)) {
        app.setFlag(flag);
    }
    app.setWork(3, static_cast<std::int32_t>(seed));
    app.setPlayTime(100.0 * seed);
    app.getCharacterStatus(seed)->level = static_cast<std::uint16_t>(10 + seed);
    LinkDataMgr* link = app.getLinkDataMgr();
    (void)link->link(0, 1, false, LinkDataMgr::kNoColour, true);
    (void)link->addToCampLinkPage(2, 300);
    for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
        CharWork* c = field.getCharacter(n);
        c->setPosition(Zizuz::Math::Vector3(1.0f * n, 0.0f, 2.0f * seed));
        c->setCharFlagsWord(n == 4 ? 0x10000 : 0x21);
        if (n % 2 == 0) {
            (void)startScriptFunction(&field.getSceneScript(), &c->getThread(n % 4), "FC_Wait", true, true, false, true);
        }
    }
    field.setPlayerChr(5);
    // Pages of one part and of two (every third record continues).
    for (std::uint32_t n = 0; n < 3 * seed; ++n) {
        MsgLogEntry line;
        std::snprintf(line.text, 16, "line %u", n);
        line.voice = n % 2;
        line.link = n % 3 == 0 ? 0 : MsgLog::kNoLink;
        field.getMessageLog()->append(&line);
    }
    // A run of the endless dungeon: on a floor of the second half, with a
    // raid party, boxes and visited cells.
    InfinityRun& run = *app.getInfinity()->getRun();
    app.setFlag(Infinity::kModeFlag);
    run.layer = static_cast<std::int8_t>(seed);
    run.half = 1;
    run.floor = static_cast<std::int8_t>(5 + seed);
    run.atLanding = 0;
    run.trapWallValue = 0.5f;
    for (std::uint32_t n = 0; n < 8; ++n) {
        run.maker.raidParties[0][n] = static_cast<std::uint16_t>(n * 7 % 64);
        run.runRecord.floorSeed[n * 10 + 4] = n * 1000 + seed;
        run.visitedCells[n * 10][n] = 0xFF;
    }
    for (std::uint32_t n = 0; n < 100 * seed; ++n) {
        run.maker.boxItems[n] = static_cast<std::uint16_t>(n);
        run.maker.boxStates[n] = static_cast<std::uint8_t>(n % 4);
    }
    app.getInfinity()->resetStreams(0);
}

// The link block as no game writes it: partners past the 64 ids (0xFFFE
// and one naming itself), colour 9, restriction 7 and a camp page listing
// one id twice and in rows that are not pages.
void writeHostileLinkImage(const std::string& path, std::uint8_t* image) {
    for (std::uint32_t team = 0; team < 3; ++team) {
        for (std::uint32_t id = 0; id < 64; ++id) {
            const std::uint16_t partner = id % 3 == 0 ? 0xFFFE : id % 3 == 1 ? static_cast<std::uint16_t>(id) : 70;
            SaveBytes::putU16(image + SaveImage::kLivePartners.offset + 128 * team + 2 * id, partner);
            SaveBytes::putU16(image + SaveImage::kEditPartners.offset + 128 * team + 2 * id, 0xFFFE);
            image[SaveImage::kLiveColours.offset + 64 * team + id] = 9;
            image[SaveImage::kEditColours.offset + 64 * team + id] = 0xFE;
        }
    }
    std::memset(image + SaveImage::kLinkRestrictions.offset, 7, SaveImage::kLinkRestrictions.size);
    std::memset(image + SaveImage::kLinkLevels.offset, 0xC8, SaveImage::kLinkLevels.size);
    for (std::uint32_t slot = 0; slot < 120; ++slot) {
        SaveBytes::putU16(image + SaveImage::kCampLinkPages.offset + 2 * slot, static_cast<std::uint16_t>(slot % 2 == 0 ? 5 : 0x8000));
    }
    SaveBytes::putU32(image + SaveImage::kLinkTeamIndex.offset, 0xFFFFFFFFu);
    image[SaveImage::kMaxLinkLevel.offset] = 0xFF;
    writeImage(path, image, kSaveImageSize);
}

// One auto-load input: the flags byte, the system save and the image.
void writeAutoLoad(const std::string& path, std::uint8_t flags, const SystemSaveData& system,
                   const std::uint8_t* image) {
    TblTool::Bytes bytes{flags};
    bytes.insert(bytes.end(), system.bytes, system.bytes + SystemSaveData::kSize);
    bytes.insert(bytes.end(), image, image + kSaveImageSize);
    if (!TblTool::writeFileBytes(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

void writeAutoLoadSeeds(const std::string& dir, KX3App& app, std::uint32_t seed) {
    const std::string name = dir + "/auto_load_" + std::to_string(seed);
    SystemSaveData& system = app.getSystemSaveData();
    system.setSetting(seed, static_cast<std::uint16_t>(seed + 2));
    system.setSystemFlag(seed * 9, true);
    app.sealSystemSaveData();
    std::uint8_t* image = app.getSaveImage();
    writeAutoLoad(name + ".bin", 0, system, image);
    const char* const maps[] = {"t0100", "m_0_9z", "tlogo"};
    std::memcpy(image + SaveImage::kMapName.offset, maps[seed % 3], std::strlen(maps[seed % 3]) + 1);
    sealSaveImage(image);
    writeAutoLoad(name + "_map.bin", 0, system, image);
    // A sealed save where -auto_load reads bare ones: refused by its header.
    {
        TblTool::Bytes sealed(kSaveImageSize + SaveSeal::kHeaderSize);
        (void)SaveSeal::sealInto(sealed.data(), image, kSaveImageSize);
        writeAutoLoad(name + "_sealed.bin", 0, system, sealed.data());
    }
    // Damaged behind the headers: refused as they stand, taken when resealed.
    image[SaveImage::kInventory.offset + 5] ^= 0x20;
    system.bytes[SystemSaveData::kHeaderSize + SystemSaveData::kSettingsByte] ^= 0x04;
    writeAutoLoad(name + "_damaged.bin", 0, system, image);
    writeAutoLoad(name + "_resealed.bin", 3, system, image);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIR [AUTO_LOAD_DIR]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    KX3Script::CommonInit();
    for (std::uint32_t seed = 0; seed < 3; ++seed) {
        KX3App app;
        FieldMap field(0, &app);
        SaveFuzz::setUpField(app, field);
        if (seed > 0) {
            fill(app, field, seed);
        }
        app.buildSaveImage(0);
        const std::string name = dir + "/image_" + std::to_string(seed);
        writeImage(name + ".bin", app.getSaveImage(), kSaveImageSize);
        writeSealedImage(name + "_sealed.bin", app.getSaveImage());
        // Cut after the saved characters: the rest reads as zeros.
        writeImage(name + "_cut.bin", app.getSaveImage(), SaveImage::kInventory.offset + 64);
        if (argc == 3) {
            writeAutoLoadSeeds(argv[2], app, seed);
        }
        if (seed == 1) {
            // A play time far past any clock: the run's time seed once cast it.
            app.setPlayTime(5.1645e120);
            app.buildSaveImage(0);
            writeImage(dir + "/image_far_play_time.bin", app.getSaveImage(), kSaveImageSize);
            writeHostileLinkImage(dir + "/image_hostile_links.bin", app.getSaveImage());
        }
        app.m_currentScene = nullptr;
    }
    return 0;
}

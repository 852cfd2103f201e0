// Start-up on a generated game root: the save icons, the development
// archive, the working folders; the system effects and the effect manager's
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/app/save_data_manager.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "framework/core/packed_file.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "platform/os/process.h"
#include "framework/app/service_bases.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_mgr.h"
#include "game/objects/simple_particles.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "game/app/save/save_image.h"
#include "tests/game/app/system_data.h"
#include "tools/demo/demo_pictures.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using GameAppTest::SystemDataOptions;
using GameAppTest::TestApp;

// Starts the application on a game folder generated for the test and checks what initApplication
// leaves behind and exitApplication takes away. SetUp redirects the game root to a temporary
// folder, a test fills it through writeData or writeFile, and a local TestApp then runs there.
// SystemDataOptions names files or assets to leave out, so that a chosen step fails. Results are
// read from the app and from the messages recorded in m_sink. Start-up also touches process-wide
// state, such as the working folder and the generic shader, so a started app is shut down before
// the next one starts.
class GameStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        // Kept because start-up makes the game root the working folder; TearDown returns to this
        // one.
        ASSERT_TRUE(Platform::getCurrentDirectory(m_previousDirectory, sizeof m_previousDirectory));
        // Ends in a slash because relative paths are simply appended to it.
        m_root = m_user.folder().path().string() + "/game/";
        std::filesystem::create_directories(m_root);
        overrideGameRootPath(m_root.c_str());
    }
    // Runs before the members are destroyed, so the process has left the generated folder by the
    // time m_user goes.
    void TearDown() override {
        overrideGameRootPath(nullptr);
        ASSERT_TRUE(Platform::setCurrentDirectory(m_previousDirectory));
    }
    void writeFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = m_root + relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), PkgTool::Bytes(text.begin(), text.end())));
    }
    void writeData(const SystemDataOptions& options = {}) {
        // The old data goes first: a case that leaves out a file must not find the one an earlier
        // case wrote.
        std::filesystem::remove_all(m_root + "data");
        std::string problem;
        ASSERT_TRUE(GameAppTest::writeSystemData(m_root, options, &problem)) << problem;
    }

    GameAppTest::UserFolder m_user;
    // A fixture member outlives the TestApp of a test body, so the app's log console can forward
    // to it until the app is gone.
    ZizuzTest::RecordingSink m_sink;
    std::string m_root;
    char m_previousDirectory[4096] = {};
};

// The icons load in a fixed order and the first failure ends start-up with 9. Slots 0 to 2 are
// filled, slot 3 is the missing auto icon, and no message about the clear icon may appear, since
// start-up ends before its turn.
TEST_F(GameStartUp, AMissingAutoIconStopsAfterTheFirstThree) {
    SystemDataOptions options;
    options.missingFiles = {"data/system/win32/autoicon.bmp"};
    writeData(options);
    TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    EXPECT_EQ(app.initApplication(nullptr, 0), static_cast<Zizuz::PResult>(9));
    EXPECT_EQ(getStartedApp(), &app);
    EXPECT_TRUE(m_sink.contains(2, "Load SaveIcon(Auto) Failed."));
    EXPECT_FALSE(m_sink.contains(2, "Load SaveIcon(Clear) Failed."));
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_NE(app.getSaveIcon(n).data, nullptr) << n;
        EXPECT_EQ(app.getSaveIcon(n).size, DemoTool::writeBitmap24(DemoTool::saveIconPicture(n)).size()) << n;
    }
    EXPECT_EQ(app.getSaveIcon(3).data, nullptr);
    // The same pointer, not just the same picture: the save-data manager uses the buffer the app
    // holds, and the app frees that buffer at shutdown.
    EXPECT_EQ(app.getSaveDataManager()->getThumbnail(), app.getSaveIcon(0).data) << "the empty-slot icon";
    EXPECT_TRUE(app.getSystemAssetHandles().count() == 0) << "no package is loaded after a failed icon";
    char here[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(here, sizeof here));
    // getCurrentDirectory gives no trailing slash, while m_root has one.
    EXPECT_EQ(std::string(here) + "/", m_root) << "the game root became the working folder";
    EXPECT_TRUE(m_sink.contains(2, "CurrentDirectory: [" + m_root + "]"));
    EXPECT_TRUE(m_sink.contains(2, "MediaDirectory  : [/data]"));
    // Shutdown has to succeed after a start-up that stopped halfway, too.
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.getSaveIcon(0).data, nullptr) << "shutdown frees the icons";
}

// Two pictures are left out of the generated assets, and start-up still succeeds, because the
// fallback picture takes their place. A missing package or shader is not forgiven in this way.
TEST_F(GameStartUp, LoadsTheSystemPackagesImagesAndShadersInOrder) {
    SystemDataOptions options;
    options.missingAssets = {"I_BLACK", "I_DITHER_MATRIX"};
    writeData(options);
    TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);

    EXPECT_EQ(app.getSystemAssetHandles().count(), 5u);
    for (std::uint32_t slot = 0; slot < KX3App::kSystemImageCount; ++slot) {
        const KX3App::SystemImage& image = app.getSystemImage(slot);
        // These slots have no picture of their own. getSystemImage shows the bare entry, with a
        // null texture and width 0, while getSystemTexture answers with the fallback's texture.
        if (slot == 25 || slot == 33 || slot == 37) {
            EXPECT_EQ(image.texture, nullptr) << slot;
            EXPECT_EQ(image.width, 0.0f) << slot;
            EXPECT_EQ(app.getSystemTexture(slot), app.getSystemImage(KX3App::kFallbackImage).texture) << slot;
            continue;
        }
        ASSERT_NE(image.texture, nullptr) << slot;
        EXPECT_EQ(image.width, static_cast<float>(GameAppTest::systemImageWidth(slot))) << slot;
        EXPECT_EQ(image.height, static_cast<float>(GameAppTest::kSystemImageHeight)) << slot;
        EXPECT_EQ(app.getSystemTexture(slot), image.texture);
    }
    EXPECT_EQ(app.m_ditherTexture, app.getSystemImage(1).texture) << "the dither pattern falls back";
    // Points at a sampler state the app itself holds, and is null again after shutdown.
    EXPECT_EQ(app.m_defaultSampler, &app.getSamplerState(1));
    EXPECT_EQ(app.getSamplerState(0).m_minFilter, 1);
    EXPECT_EQ(app.getSamplerState(0).m_wrapR, 2);
    EXPECT_EQ(app.getSamplerState(1).m_magFilter, 0);
    EXPECT_EQ(app.getSamplerState(1).m_wrapT, 1);
    EXPECT_TRUE(getGenericShader().isInitialized());
    EXPECT_TRUE(getSimpleParticleRenderer().isInitialized());
    EXPECT_TRUE(app.getPostFx().isInitialized());
    ASSERT_NE(app.getFxaa().getLuminanceTarget(), nullptr);
    EXPECT_STREQ(app.getFxaa().getLuminanceTarget()->m_name, "FXAA: RGBL");
    const auto* luma = static_cast<const Zizuz::PRendering::PTexture2D*>(app.getFxaa().getLuminanceTarget()->m_texture);
    const auto* scene = static_cast<const Zizuz::PRendering::PTexture2D*>(app.getPostProcessTargets().sceneColour->m_texture);
    // Only the size follows the scene colour; the format is that of the back buffer.
    EXPECT_EQ(luma->m_width, scene->m_width) << "the scene colour's size";
    EXPECT_EQ(luma->m_height, scene->m_height);
    EXPECT_EQ(luma->m_format, Zizuz::PPostProcessing::getBackBufferFormat());
    EXPECT_NE(app.getFxaa().getMaterial(), nullptr) << "the material of FXAA_SHADER's effect";
    EXPECT_NE(app.getSharedMeshInstance(), nullptr);
    EXPECT_EQ(app.getVideoRenderer().getVolume(), 0.7f);
    EXPECT_NE(app.getVideoRenderer().m_material, nullptr) << "the movie renderer took VIDEO_SHADER";
    EXPECT_EQ(app.getVideoRenderer().getScreenTexture(), app.getSystemImage(KX3App::kFallbackImage).texture)
        << "without I_BLACK the movie's default picture falls back";
    EXPECT_EQ(getSpriteDefaultTexture(), app.getSystemImage(0).texture);
    EXPECT_NE(app.getPostProcessTargets().sceneColour, nullptr);
    EXPECT_FALSE(findMountedPackage("bin/Win64/dev.pkg") != nullptr);

    // Shutdown must clear the app's own members and the process-wide generic shader alike, or the
    // next start-up would begin with leftovers.
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.getSystemAssetHandles().count(), 0u);
    EXPECT_EQ(app.getSystemImage(0).texture, nullptr);
    EXPECT_EQ(app.getPostProcessTargets().sceneColour, nullptr);
    EXPECT_FALSE(getGenericShader().isInitialized());
    EXPECT_FALSE(app.getPostFx().isInitialized());
    EXPECT_EQ(app.getVideoRenderer().m_material, nullptr);
    EXPECT_EQ(app.m_defaultSampler, nullptr);
}

// Each step that can fail is made to fail in turn: start-up stops with its
// code, and shutdown releases only what exists.
TEST_F(GameStartUp, EachFailingStepStopsStartUpWithItsCode) {
    struct Case {
        const char* what;
        std::set<std::string> files;
        std::set<std::string> assets;
        int code;
        // Package handles held when the step fails, which is the number of packages loaded before
        // it.
        std::uint32_t handles;
    };
    // The counts follow the load order: I_SYSTEM, S_SHADER, I_FILTER, I_SIMPLE_PARTICLE,
    // O_S00ETC99. Without the S_SHADER package 1 handle is held; without GENERIC_SHADER there are
    // 2, because its package did load. An absent icon or package gives 9, an absent shader asset
    // 19.
    const Case cases[] = {
        {"empty icon", {"data/system/win32/saveicon.bmp"}, {}, 9, 0},
        {"backup icon", {"data/system/win32/backupicon.bmp"}, {}, 9, 0},
        {"system images", {"data/asset/D3D11/I_SYSTEM.pkg"}, {}, 9, 0},
        {"shader package", {"data/asset/D3D11/S_SHADER.pkg"}, {}, 9, 1},
        {"generic shader", {}, {"GENERIC_SHADER"}, 19, 2},
        {"post effects", {}, {"POSTFX_SHADER"}, 19, 2},
        {"filters", {"data/asset/D3D11/I_FILTER.pkg"}, {}, 9, 2},
        {"particle image", {"data/asset/D3D11/I_SIMPLE_PARTICLE.pkg"}, {}, 9, 3},
        {"anti-aliasing", {}, {"FXAA_SHADER"}, 19, 4},
        {"shared mesh", {"data/asset/D3D11/O_S00ETC99.pkg"}, {}, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SystemDataOptions options;
        options.missingFiles = c.files;
        options.missingAssets = c.assets;
        writeData(options);
        // Each case gets a fresh app, and the checks below are EXPECT, so one wrong code does not
        // hide the cases after it.
        TestApp app;
        EXPECT_EQ(static_cast<int>(app.initApplication(nullptr, 0)), c.code);
        EXPECT_EQ(app.getSystemAssetHandles().count(), c.handles);
        EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(app.getSystemAssetHandles().count(), 0u);
        // getGenericShader() is not part of the app, so a shader left initialised would carry over
        // into the next case.
        EXPECT_FALSE(getGenericShader().isInitialized());
    }
}

// -auto_load reads the system save (slot 319) and the named save through the
// save-data manager; each is taken only when whole, and the saved map name
// only as a plain name, since the field map builds paths from it.
TEST_F(GameStartUp, AutoLoadTakesOnlyWholeSavesWithAPlainMapName) {
    // A first app is started only to learn where the save-data manager keeps its files. No game
    // data has been written, so the result of start-up is ignored; the manager has to exist all
    // the same.
    std::string folder;
    {
        TestApp probe;
        probe.getLogConsole().forwardTo(&m_sink);
        (void)probe.initApplication(nullptr, 0);
        ASSERT_NE(probe.getSaveDataManager(), nullptr);
        folder = probe.getSaveDataManager()->folder();
        std::replace(folder.begin(), folder.end(), '\\', '/');
        (void)probe.exitApplication();
    }
    const auto writeSave = [&](int slot, const PkgTool::Bytes& bytes) {
        char name[32];
        // Three digits with leading zeros: slot 3 becomes /save003.dat and slot 319 /save319.dat.
        std::snprintf(name, sizeof name, "/save%03d.dat", slot);
        ASSERT_TRUE(PkgTool::writeFileBytes(folder + name, bytes)) << folder + name;
    };
    enum SystemDamage { kWhole, kSizeWord, kDataByte };
    // Setting 0 is moved from its default of 7 to 3, so a loaded save can be told from a refused
    // one. The damage comes after seal(), because sealing afterwards would take the changed byte
    // as part of a good save.
    const auto systemSave = [](SystemDamage damage) {
        SystemSaveData data;
        data.setDefaultSettings();
        data.setSetting(0, 3);
        data.seal(5);
        if (damage == kSizeWord) {
            data.bytes[8] = 0x11;
        } else if (damage == kDataByte) {
            data.bytes[SystemSaveData::kHeaderSize + 2000] ^= 0x40;
        }
        return PkgTool::Bytes(data.bytes, data.bytes + SystemSaveData::kSize);
    };
    // mapBytes decides whether the terminating zero is copied: "t0100" with 6 includes it, while
    // "t0100abc" with 8 fills the field and leaves none. The size word is stored before the seal,
    // so a wrong one is refused for its value and not for a seal that no longer fits.
    const auto gameSave = [](const char* map, std::uint32_t mapBytes, std::uint32_t sizeWord) {
        PkgTool::Bytes image(kSaveImageSize, 0);
        writeSaveImageHeader(image.data());
        std::memcpy(image.data() + SaveImage::kMapName.offset, map, mapBytes);
        // Stored lowest byte first, whatever the byte order of the host.
        image[kSaveImageSizeOffset] = static_cast<std::uint8_t>(sizeWord);
        image[kSaveImageSizeOffset + 1] = static_cast<std::uint8_t>(sizeWord >> 8);
        image[kSaveImageSizeOffset + 2] = static_cast<std::uint8_t>(sizeWord >> 16);
        image[kSaveImageSizeOffset + 3] = static_cast<std::uint8_t>(sizeWord >> 24);
        sealSaveImage(image.data());
        return image;
    };
    const char* const kSystemDamaged = "-auto_load:3：システムセーブデータが古いか壊れています。";
    const char* const kGameDamaged = "-auto_load:3：セーブデータが古いか壊れています。";
    // One flipped bit makes the seal wrong while the size word and the map name stay good, so the
    // refusal must come from the seal.
    const auto changedAfterSeal = [&](std::uint32_t offset) {
        PkgTool::Bytes image = gameSave("t0100", 6, kSaveImageSize);
        image[offset] ^= 0x01;
        return image;
    };
    const auto cut = [&](std::uint32_t size) {
        PkgTool::Bytes image = gameSave("t0100", 6, kSaveImageSize);
        // The image is nearly all zero, so a missing tail could pass for zeros already in the
        // reader's buffer. A non-zero last byte, sealed again, makes the lost 64 bytes matter.
        image[kSaveImageSize - 1] = 0x5A;
        sealSaveImage(image.data());
        image.resize(size);
        return image;
    };
    struct Case {
        const char* what;
        SystemDamage system;
        PkgTool::Bytes game;  // empty: no file
        // What getAutoLoadSlot gives afterwards: 3 when the game save is taken, -1 when it is
        // refused or absent.
        std::int16_t slot;
        const char* nextMap;
        // Whether the message about a damaged game save must appear. A save that is absent gives
        // none.
        bool gameLine;
    };
    // The two saves are judged apart: a damaged system save does not keep a good game save from
    // being taken. In the map name, lower-case letters, digits and underscores pass; a capital, a
    // space, the path "../etc" and a name without a terminator are refused.
    const Case cases[] = {
        {"both whole", kWhole, gameSave("t0100", 6, kSaveImageSize), 3, "t0100", false},
        {"the game save's size word is wrong", kWhole, gameSave("t0100", 6, kSaveImageSize - 4), -1, "", true},
        {"no game save", kSizeWord, {}, -1, "", false},
        {"a changed system save data byte", kDataByte, gameSave("t0100", 6, kSaveImageSize), 3, "t0100", false},
        {"a game save byte changed after its seal", kWhole, changedAfterSeal(kSaveImageSize / 2), -1, "", true},
        {"a game save cut short", kWhole, cut(kSaveImageSize - 64), -1, "", true},
        {"a map name filling its 8 bytes", kWhole, gameSave("t0100abc", 8, kSaveImageSize), -1, "", true},
        {"a path in the map name", kWhole, gameSave("../etc", 7, kSaveImageSize), -1, "", true},
        {"upper case", kWhole, gameSave("T0100", 6, kSaveImageSize), -1, "", true},
        {"a space", kWhole, gameSave("t 100", 6, kSaveImageSize), -1, "", true},
        {"digits and underscore", kWhole, gameSave("m_0_9z", 7, kSaveImageSize), 3, "m_0_9z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without a game save must not find the file of the case before it. Removing a
        // file that does not exist is no error.
        std::filesystem::remove(folder + "/save003.dat");
        writeSave(319, systemSave(c.system));
        if (!c.game.empty()) {
            writeSave(3, c.game);
        }
        m_sink.clear();
        TestApp app;
        app.getLogConsole().forwardTo(&m_sink);
        // A writable array, because the arguments are passed as char pointers without const. The
        // option is the first entry, with no program name before it.
        char argument[] = "-auto_load:3";
        char* arguments[] = {argument};
        (void)app.initApplication(arguments, 1);
        EXPECT_EQ(app.getAutoLoadSlot(), c.slot);
        EXPECT_STREQ(app.getNextMapName(), c.nextMap);
        const bool systemWhole = c.system == kWhole;
        EXPECT_EQ(m_sink.contains(6, kSystemDamaged), !systemWhole);
        EXPECT_EQ(m_sink.contains(6, kGameDamaged), c.gameLine);
        // 3 comes from the save; 7 is the default that stays when the save is refused.
        EXPECT_EQ(app.getSystemSetting(0), systemWhole ? 3 : 7) << "the system save's BGM volume";
        ASSERT_NE(app.getSaveImage(), nullptr);
        const bool taken = c.slot >= 0;
        EXPECT_EQ(app.getSaveImage()[kSaveImageVersionOffset], taken ? kSaveImageVersion : 0u)
            << "a refused save leaves the image as it was";
        (void)app.exitApplication();
    }
}

// The archive is left unmounted only when data/map and data/chr both exist; one folder alone does
// not keep it out.
TEST_F(GameStartUp, TheDevelopmentArchiveOnlyWithoutMapAndCharacterFolders) {
    struct Case {
        bool map;
        bool chr;
        bool mounted;
    };
    const Case cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
    SystemDataOptions options;
    // Keeps writeData from making the two folders, since each case decides for itself which of
    // them exist.
    options.mapAndCharacterFolders = false;
    writeData(options);
    std::filesystem::create_directories(m_root + "bin/Win64");
    ASSERT_TRUE(PkgTool::writeFileBytes(m_root + "bin/Win64/dev.pkg",
                                        PkgTool::writePackage({{"hello.txt", PkgTool::Bytes{'h', 'i'}}})));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + std::to_string(c.chr));
        std::filesystem::remove_all(m_root + "data/map");
        std::filesystem::remove_all(m_root + "data/chr");
        if (c.map) {
            writeFile("data/map/readme", "map");
        }
        if (c.chr) {
            writeFile("data/chr/readme", "chr");
        }
        m_sink.clear();
        TestApp app;
        app.getLogConsole().forwardTo(&m_sink);
        ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
        // The mounted package and the log line are checked against the same flag, so a message
        // without a mount, or a mount without a message, fails.
        EXPECT_EQ(findMountedPackage("bin/Win64/dev.pkg") != nullptr, c.mounted);
        EXPECT_EQ(m_sink.contains(1, "\"dev.pkg\" is mounted."), c.mounted);
        const SpriteTemporaryBuffer* buffers = getSpriteTemporaryBuffers();
        for (std::uint32_t n = 0; n < kSpriteTemporaryBufferCount; ++n) {
            EXPECT_NE(buffers[n].buffer, nullptr);
        }
        EXPECT_EQ(buffers[0].capacity, 524288u);
        EXPECT_EQ(buffers[2].capacity, 2097664u);
        EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(findMountedPackage("bin/Win64/dev.pkg"), nullptr) << "the file layer's shutdown unmounts it";
        EXPECT_EQ(getSpriteTemporaryBuffers()[0].buffer, nullptr);
    }
}

TEST_F(GameStartUp, TheLanguagePicksTheIconFolderAndThePackagePattern) {
    SystemDataOptions options;
    options.language = "_ko";
    writeData(options);
    TestApp app;
    // Set before initApplication, because start-up chooses its paths by it. With language 2 the
    // pattern turns I_SYSTEM into data/asset_ko/D3D11/I_SYSTEM.pkg.
    app.getSettings().m_language = 2;
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.getLanguage(), 2);
    ASSERT_NE(app.getAssetLoader(), nullptr);
    EXPECT_STREQ(app.getAssetLoader()->m_packagePathFormat, "data/asset_ko/D3D11/%s.pkg");
    EXPECT_EQ(app.getSystemAssetHandles().count(), 5u);
    EXPECT_EQ(app.getWork(13), 0);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
}

// The application's texture manager reads through its asset loader, the
// tick finishes the background loads and shutdown gives every entry back;
// the instanced batches have their buffers from start-up to shutdown.
TEST_F(GameStartUp, TheTickFinishesTextureLoadsAndShutdownReleasesThe2DManagers) {
    writeData();
    TestApp app;
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    TextureMgr& textures = app.getTextureMgr();
    EXPECT_EQ(textures.getAssetLoader(), app.getAssetLoader());
    TextureEntry* entry = textures.loadTextureAsync("I_SIMPLE_PARTICLE", nullptr, 0, -1, 0.5f);
    ASSERT_NE(entry, nullptr);
    // State 1 means the read is still going on. The wait ends after 5000 polls at the latest and
    // covers the file alone; the entry counts as loaded only after the updateTick below.
    for (int n = 0; n < 5000 && getAsyncFileState(entry->asyncRequest) == 1; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(app.updateTick(0.1f), 0);
    ASSERT_EQ(textures.getLoaded(), entry);
    EXPECT_NE(entry->texture, nullptr);
    // The tick of 0.1 seconds that finished the load has already been added to the fade.
    EXPECT_FLOAT_EQ(entry->fadeTime, 0.1f);
    ASSERT_NE(textures.loadTexture("I_WHITE", "I_SYSTEM", 0, -1), nullptr);
    InstanceDrawMeshMgr& instances = app.getInstanceDrawMeshMgr();
    for (std::uint32_t n = 0; n < InstanceDrawMeshMgr::kBatchCount; ++n) {
        ASSERT_NE(instances.getBatch(n).dataBlock(), nullptr) << "start-up gives batch " << n << " its buffers";
    }
    // Switched on so that shutdown can be seen to switch it off. Both references stay valid after
    // exitApplication, because app itself lives to the end of the test.
    instances.setEnabled(true);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instances.getBatch(0).dataBlock(), nullptr);
    EXPECT_FALSE(instances.isEnabled());
    EXPECT_EQ(textures.getLoaded(), nullptr);
    EXPECT_EQ(textures.getAssetLoader(), nullptr);
}

// The frame's update frees the sprite meshes released more than four
// presented frames before; across the 16-bit counter's wrap the age is
// counted one short (65534 to 2 is 3), so they live a frame longer.
TEST_F(GameStartUp, TheFrameFreesReleasedSpriteMeshesFourFramesLater) {
    writeData();
    TestApp app;
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    // With deferral on, releaseSprite puts the mesh on a waiting list that update() works through,
    // instead of freeing it at once.
    setDeferSpriteRelease(true);
    CustomSprite sprite(kSpriteVertexFormat);
    ASSERT_EQ(sprite.setQuad(0, 0, 10, 10, 0, 0, 1, 1, app.getSystemTexture(0)), 0);
    // The update that follows makes 65534 the current frame, so the release below is dated with
    // it.
    app.renderer.m_frameCounter = 65534;
    (void)app.update();
    sprite.releaseSprite();
    ASSERT_EQ(getDeferredReleaseCount(), 1u);
    // Counter values after the release at 65534. 65538 wraps to 2 and counts as age 3; 65539
    // counts as 4, which is not yet more than four, so the mesh stays; 65540 counts as 5 and frees
    // it, six real frames after the release.
    const struct {
        std::uint32_t frame;
        std::uint32_t kept;
    } frames[] = {{65535, 1}, {65536 + 2, 1}, {65536 + 3, 1}, {65536 + 4, 0}};
    for (const auto& frame : frames) {
        app.renderer.m_frameCounter = frame.frame;
        (void)app.update();
        EXPECT_EQ(getDeferredReleaseCount(), frame.kept) << "frame " << frame.frame;
    }
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(GameStartUp, TheSystemEffectsRegisterTheirSeventyTwoIdsOnce) {
    // initApplication, which would enter the game root, is not called in this test, and the effect
    // paths are relative to the working folder.
    ASSERT_TRUE(Platform::setCurrentDirectory(m_root.c_str()));
    writeFile("data/effects/battle/damage.eff", "eff");
    TestApp app;
    app.getEffectMgr().create(nullptr);
    // A file that cannot be opened is logged and passed over, so the call returns 0 even with a
    // single effect registered.
    EXPECT_EQ(app.loadSystemEffects(), 0);
    EXPECT_EQ(app.getEffectMgr().getEffectCount(), 1u) << "only the file that exists";
    EXPECT_NE(app.getEffectMgr().findEffectById(1018), nullptr);
    EXPECT_TRUE(m_sink.contains(2, ">> loadSystemEffects ----- start"));
    EXPECT_TRUE(m_sink.contains(2, "<< loadSystemEffects ----- end"));
    EXPECT_TRUE(m_sink.contains(1, "cannot open data/effects/battle/damage02.eff"));

    // A set, so two effects sharing an id would leave it smaller than the table. 0 must be absent
    // as well, because the manager refuses to register it.
    std::set<std::int32_t> ids;
    for (std::uint32_t n = 0; n < kSystemEffectCount; ++n) {
        writeFile(std::string("data/effects/") + getSystemEffect(n).name, "eff");
        ids.insert(getSystemEffect(n).id);
    }
    EXPECT_EQ(ids.size(), kSystemEffectCount) << "unique ids";
    EXPECT_EQ(ids.count(0), 0u);
    // This call adds the effects whose files have been written since; 1018 is still registered
    // from the first call and is not added twice.
    EXPECT_EQ(app.loadSystemEffects(), 0);
    ASSERT_EQ(app.getEffectMgr().getEffectCount(), kSystemEffectCount);
    for (std::int32_t id : ids) {
        EXPECT_NE(app.getEffectMgr().findEffectById(id), nullptr) << id;
    }
    // Ids not in file order.
    const std::pair<std::int32_t, const char*> placed[] = {{1028, "data/effects/battle/die01.eff"},
                                                           {1041, "data/effects/system/mk_jumpdwn.eff"},
                                                           {1088, "data/effects/system/crystalmark.eff"},
                                                           {2092, "data/effects/battle_sys/vrage_bp00.eff"},
                                                           {1085, "data/effects/system/route_loop.eff"}};
    for (const auto& [id, path] : placed) {
        ASSERT_NE(app.getEffectMgr().findEffectById(id), nullptr);
        EXPECT_STREQ(app.getEffectMgr().findEffectById(id)->path, path);
    }
    m_sink.clear();
    EXPECT_EQ(app.loadSystemEffects(), 0);
    EXPECT_EQ(app.getEffectMgr().getEffectCount(), kSystemEffectCount) << "a second call registers nothing new";
    EXPECT_TRUE(m_sink.contains(1, "id 1018 is already registered"));
}

// A refusal returns false and leaves the table as it was, so the count is still 1 after three of
// them. Language 1 selects the folder effects_tc under the root, which is why the file is written
// there.
TEST(EffectManager, RefusesIdZeroTakenIdsAndFilesItCannotOpen) {
    GameAppTest::UserFolder user;
    ZizuzTest::RecordingSink sink;
    const std::string root = user.folder().path().string() + "/";
    std::filesystem::create_directories(root + "effects_tc/system");
    PkgTool::writeFileBytes(root + "effects_tc/system/a.eff", PkgTool::Bytes{1, 2, 3});
    KX3EffectMgr manager;
    manager.create(nullptr);
    manager.setRootFolder(root.c_str());
    manager.setLanguage(1);
    EXPECT_TRUE(manager.loadEffectFileWidtId(1002, "system/a.eff", 1, 0));
    ASSERT_NE(manager.findEffectById(1002), nullptr);
    EXPECT_EQ(manager.findEffectById(1002)->fileSize, 3u);
    EXPECT_FALSE(manager.loadEffectFileWidtId(0, "system/a.eff", 1, 0));
    EXPECT_TRUE(sink.contains(1, "id 0 cannot be registered"));
    EXPECT_FALSE(manager.loadEffectFileWidtId(1002, "system/a.eff", 1, 0));
    EXPECT_FALSE(manager.loadEffectFileWidtId(1003, "system/missing.eff", 1, 0));
    EXPECT_TRUE(sink.contains(1, "cannot open " + root + "effects_tc/system/missing.eff"));
    EXPECT_EQ(manager.getEffectCount(), 1u);
    // Releasing an effect gives back its id as well as its place, so 1002 can be registered again.
    manager.releaseEffectById(1002);
    EXPECT_EQ(manager.findEffectById(1002), nullptr);
    EXPECT_TRUE(manager.loadEffectFileWidtId(1002, "system/a.eff", 1, 0)) << "free again";
    // 1002 already takes one place, so capacity minus one further ids fill the table exactly. They
    // start at 2000 to keep clear of 1002, which would be refused as taken.
    for (std::int32_t id = 2000; id < 2000 + static_cast<std::int32_t>(KX3EffectMgr::kEffectDataCapacity) - 1; ++id) {
        ASSERT_TRUE(manager.loadEffectFileWidtId(id, "system/a.eff", 1, 0)) << id;
    }
    EXPECT_FALSE(manager.loadEffectFileWidtId(5000, "system/a.eff", 1, 0)) << "the table is full";
    // Empties the full table in one call and also undoes create(), so isCreated() is false
    // afterwards.
    manager.release();
    EXPECT_EQ(manager.getEffectCount(), 0u);
    EXPECT_FALSE(manager.isCreated());
}

}  // namespace

// Start-up on a generated game root: the save icons, the development
// archive, the working folders; the system effects and the effect manager's
// refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "framework/core/asset_loader.h"
#include "framework/core/packed_file.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "platform/os/process.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using GameAppTest::TestApp;

const char* const kIcons[] = {"saveicon.bmp", "systemicon.bmp", "clearicon.bmp", "autoicon.bmp", "backupicon.bmp"};

class GameStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::getCurrentDirectory(m_previousDirectory, sizeof m_previousDirectory));
        m_root = m_user.folder().path().string() + "/game/";
        std::filesystem::create_directories(m_root);
        overrideGameRootPath(m_root.c_str());
    }
    void TearDown() override {
        overrideGameRootPath(nullptr);
        ASSERT_TRUE(Platform::setCurrentDirectory(m_previousDirectory));
    }
    void writeFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = m_root + relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), PkgTool::Bytes(text.begin(), text.end())));
    }
    void writeIcons(const char* folder, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            writeFile(std::string(folder) + "/" + kIcons[n], "BM icon " + std::to_string(n));
        }
    }

    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    std::string m_root;
    char m_previousDirectory[4096] = {};
};

TEST_F(GameStartUp, AMissingAutoIconStopsAfterTheFirstThree) {
    writeIcons("data/system/win32", 3);
    TestApp app;
    app.getLogConsole().forwardTo(&m_sink);
    EXPECT_EQ(app.initApplication(nullptr, 0), static_cast<Zizuz::PResult>(9));
    EXPECT_EQ(getStartedApp(), &app);
    EXPECT_TRUE(m_sink.contains(2, "Load SaveIcon(Auto) Failed."));
    EXPECT_FALSE(m_sink.contains(2, "Load SaveIcon(Clear) Failed."));
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_NE(app.getSaveIcon(n).data, nullptr) << n;
        EXPECT_EQ(app.getSaveIcon(n).size, 9u) << n;
    }
    EXPECT_EQ(app.getSaveIcon(3).data, nullptr);
    char here[4096];
    ASSERT_TRUE(Platform::getCurrentDirectory(here, sizeof here));
    EXPECT_EQ(std::string(here) + "/", m_root) << "the game root became the working folder";
    EXPECT_TRUE(m_sink.contains(2, "CurrentDirectory: [" + m_root + "]"));
    EXPECT_TRUE(m_sink.contains(2, "MediaDirectory  : [/data]"));
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.getSaveIcon(0).data, nullptr) << "shutdown frees the icons";
}

TEST_F(GameStartUp, TheDevelopmentArchiveOnlyWithoutMapAndCharacterFolders) {
    struct Case {
        bool map;
        bool chr;
        bool mounted;
    };
    const Case cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
    writeIcons("data/system/win32", 5);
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
        EXPECT_EQ(findMountedPackage("bin/Win64/dev.pkg") != nullptr, c.mounted);
        EXPECT_EQ(m_sink.contains(1, "\"dev.pkg\" is mounted."), c.mounted);
        for (std::uint32_t n = 0; n < kScratchBufferCount; ++n) {
            EXPECT_NE(getScratchBuffer(n).pointer, nullptr);
        }
        EXPECT_EQ(getScratchBuffer(0).capacity, 0x80000u);
        EXPECT_EQ(getScratchBuffer(2).capacity, 0x200200u);
        EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(findMountedPackage("bin/Win64/dev.pkg"), nullptr) << "the file layer's shutdown unmounts it";
        EXPECT_EQ(getScratchBuffer(0).pointer, nullptr);
    }
}

TEST_F(GameStartUp, TheLanguagePicksTheIconFolderAndThePackagePattern) {
    writeIcons("data/system_ko/win32", 5);
    TestApp app;
    app.getSettings().m_language = 2;
    ASSERT_EQ(app.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(app.getLanguage(), 2);
    ASSERT_NE(app.getAssetLoader(), nullptr);
    EXPECT_STREQ(app.getAssetLoader()->m_packagePathFormat, "data/asset_ko/D3D11/%s.pkg");
    EXPECT_EQ(app.getWork(13), 0);
    EXPECT_EQ(app.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(GameStartUp, TheSystemEffectsRegisterTheirSeventyTwoIdsOnce) {
    ASSERT_TRUE(Platform::setCurrentDirectory(m_root.c_str()));
    writeFile("data/effects/battle/damage.eff", "eff");
    TestApp app;
    app.getEffectMgr().create(nullptr);
    EXPECT_EQ(app.loadSystemEffects(), 0);
    EXPECT_EQ(app.getEffectMgr().getEffectCount(), 1u) << "only the file that exists";
    EXPECT_NE(app.getEffectMgr().findEffectById(1018), nullptr);
    EXPECT_TRUE(m_sink.contains(2, ">> loadSystemEffects ----- start"));
    EXPECT_TRUE(m_sink.contains(2, "<< loadSystemEffects ----- end"));
    EXPECT_TRUE(m_sink.contains(1, "cannot open data/effects/battle/damage02.eff"));

    std::set<std::int32_t> ids;
    for (std::uint32_t n = 0; n < kSystemEffectCount; ++n) {
        writeFile(std::string("data/effects/") + getSystemEffect(n).name, "eff");
        ids.insert(getSystemEffect(n).id);
    }
    EXPECT_EQ(ids.size(), kSystemEffectCount) << "unique ids";
    EXPECT_EQ(ids.count(0), 0u);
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
    manager.releaseEffectById(1002);
    EXPECT_EQ(manager.findEffectById(1002), nullptr);
    EXPECT_TRUE(manager.loadEffectFileWidtId(1002, "system/a.eff", 1, 0)) << "free again";
    for (std::int32_t id = 2000; id < 2000 + static_cast<std::int32_t>(KX3EffectMgr::kEffectDataCapacity) - 1; ++id) {
        ASSERT_TRUE(manager.loadEffectFileWidtId(id, "system/a.eff", 1, 0)) << id;
    }
    EXPECT_FALSE(manager.loadEffectFileWidtId(5000, "system/a.eff", 1, 0)) << "the table is full";
    manager.release();
    EXPECT_EQ(manager.getEffectCount(), 0u);
    EXPECT_FALSE(manager.isCreated());
}

}  // namespace

/*
 * Builds a test fixture that gives panel tests the textures, data tables, sound manager and, on
 * request, asset loader they run against. SetUp writes small tables under a scratch directory and
 * only then constructs the table objects, and installItems keeps the same order. The application
 * object holds raw pointers to what the fixture creates, so TearDown clears the loader and sound
 * pointers before those objects are shut down. Tests that need assets call startAssets themselves,
 * and TearDown undoes that part only when a loader exists.
 */
#include "tests/game/ui/panel_test_support.h"

#include <filesystem>

#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/app/kx3_app.h"
#include "game/tables/item_table.h"
#include "game/tables/sound_tables.h"
#include "game/tables/text_tables.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/support/sound_command_reader.h"
#include "tools/demo/demo_assets.h"
#include "tools/tbl/tbl_writer.h"

namespace PanelTest {

namespace {

std::uint16_t noPresentedFrame(void*) { return 0; }

// The name becomes a path under the root: t_text ends up as data/text/dat/t_text.tbl. A failed
// ASSERT_TRUE returns from this helper alone, so the caller carries on with the test already
// marked as failed.
void writeRows(const std::filesystem::path& root, const std::string& name, const std::vector<TblTool::Row>& rows) {
    TblTool::Table table;
    table.rows = rows;
    const std::filesystem::path path = root / "data/text/dat" / (name + ".tbl");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
}

}  // namespace

std::vector<std::pair<int, std::string>> PanelTest::texts() const {
    // The last text is stored with its %d unexpanded, as a format string.
    return {{189, "Empty"}, {521, "..."}, {549, "Who cooks?"}, {1295, "None"}, {1296, "No order"},
            {1297, "CP %d"}};
}

// SetUp turns each id into one row of t_se, so an id left out here has no row there.
std::vector<std::int64_t> PanelTest::soundIds() const {
    return {35002, 35003, 35004, 35005, 35006, 35010, 35022, 12100, 12101, 12103};
}

void PanelTest::SetUp() {
    // Before anything reads a cluster: the board models' node and clip
    // classes are known from the first world on.
    ZizuzTest::ensureDaeTestsStarted();
    UITest::WidgetTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // for here before m_app is used.
    ASSERT_FALSE(HasFatalFailure());
    m_window4 = UITest::sizedTexture(2048, 1024);
    m_window5 = UITest::sizedTexture(2048, 1024);
    m_window7 = UITest::sizedTexture(2048, 1024);
    // Slots are relative to 50, so 6, 7 and 9 fill system texture slots 56, 57 and 59. The entries
    // borrow the textures, and the fixture's members keep ownership.
    const struct {
        std::int32_t slot;
        Zizuz::PRendering::PTexture2D* texture;
    } images[] = {{6, m_window4.get()}, {7, m_window5.get()}, {9, m_window7.get()}};
    for (const auto& image : images) {
        *m_app->getSystemTextureSlot(nullptr, 50 + image.slot) =
            KX3App::SystemImage{image.texture, static_cast<float>(image.texture->m_width),
                                static_cast<float>(image.texture->m_height)};
    }
    m_scratch = std::make_unique<TestSupport::ScratchRoot>("panels");
    std::vector<TblTool::Row> rows;
    for (const auto& [id, text] : texts()) {
        rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{id}}, {"text", text}}));
    }
    writeRows(m_scratch->path(), "t_text", rows);
    std::vector<TblTool::Row> effects;
    for (const std::int64_t id : soundIds()) {
        // Rows differ only in id and file name: 35002 gives "se35002".
        effects.push_back(TblTool::schemaRow("se", {{"id", id},
                                                    {"label", std::string("system")},
                                                    {"fileName", std::string("se") + std::to_string(id)},
                                                    {"flags", std::int64_t{0}},
                                                    {"volumeScale", 1.0},
                                                    {"defaultValue", 0.0},
                                                    {"value", std::int64_t{0}},
                                                    {"timeValue", std::int64_t{0}},
                                                    {"distance", 15.0}}));
    }
    writeRows(m_scratch->path(), "t_se", effects);
    GameDataTables& tables = m_app->getTables();
    tables.text = new TextTable();
    tables.se = new SeTable(0);
    m_sound.setLockStep(true);
    ASSERT_EQ(m_sound.init(), 0);
    m_app->m_soundManager = &m_sound;
}

// GoogleTest calls this even after a fatal failure in SetUp, so members may still be unset. The
// base TearDown comes last because the steps before it use m_app.
void PanelTest::TearDown() {
    if (m_loader != nullptr) {
        m_app->m_assetLoader = nullptr;
        // Pending unloads are processed while the loader and the file system still exist.
        m_loader->processUnloadRequests(true);
        delete m_loader;
        m_loader = nullptr;
        termFileSystem();
    }
    m_app->m_soundManager = nullptr;
    m_sound.terminate();
    m_app->getTables().destroy();
    m_scratch.reset();
    UITest::WidgetTest::TearDown();
}

void PanelTest::writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
    writeRows(m_scratch->path(), name, rows);
}

// Every id gets its own row with owner 65535 and a stack limit of 99999; duplicates are not
// filtered out.
void PanelTest::installItems(const std::vector<std::int64_t>& ids) {
    std::vector<TblTool::Row> rows;
    for (const std::int64_t id : ids) {
        rows.push_back(TblTool::schemaRow(
            "item", {{"id", id}, {"ownerId", std::int64_t{0xFFFF}}, {"stackMax", std::int64_t{99999}}}));
    }
    writeTable("t_item", rows);
    m_app->getTables().item = new ItemTable();
}

void PanelTest::startAssets() {
    // If this fails, m_loader stays null and TearDown skips termFileSystem as well.
    ASSERT_EQ(initFileSystem(), 0);
    m_loader = new FAssetLoader();
    m_loader->setPresentedFrameSource(noPresentedFrame, nullptr);
    m_app->m_assetLoader = m_loader;
}

void PanelTest::writePackage(const std::string& asset, const std::string& fileName, const char* type,
                             const std::vector<std::uint8_t>& cluster) {
    // Checked before anything is built, so an empty cluster leaves no package on disk and the
    // failure message names the asset.
    ASSERT_FALSE(cluster.empty()) << asset;
    DemoTool::DemoPackage package;
    package.add(asset, fileName, type, cluster, PkgTool::Method::Lz4);
    const std::filesystem::path path = m_scratch->path() / "data/asset/D3D11" / (asset + ".pkg");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), package.write()));
}

std::vector<int> PanelTest::takeSounds() { return takePlayedSoundEffects(m_sound, 1.0f / 60.0f); }

}  // namespace PanelTest

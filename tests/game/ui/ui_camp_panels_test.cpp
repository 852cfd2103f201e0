// The camp's faces and small panels: the face cuts and their placement,
// faces loaded on demand and given back when the menu closes, the display
// name, the supporter row's spacing, fading and count, the attack-level
// icons' places, and the arts list's columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/chr_face_loader.h"
#include "game/camp/chr_face.h"
#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_camp_queries.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_chr_name.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_sheets.h"

namespace {

constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kNone[4] = {0, 0, 0, 0};

class CampPanelsTest : public PanelTest::PanelTest {
protected:
    // The base SetUp makes its own fatal assertions, and those return only from that function, so
    // the flag has to be checked before going on. The sheet is 1024 x 512 because the expected u
    // and v values in the tests are fractions of that size.
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_face = UITest::sizedTexture(1024, 512);
    }
    void TearDown() override {
        // ChrFaces is reached through static calls, so a loader or face left behind would carry
        // over into the next test. Both are dropped while m_face still exists, as the store was
        // handed its raw pointer.
        ChrFaces::setLoader(nullptr);
        ChrFaces::clear();
        PanelTest::PanelTest::TearDown();
    }
    // Picks the recorded texture quads that use the test sheet and keeps their order, so an index
    // into the result is a place in the drawing order. Quads with any other texture are left out.
    std::vector<UIDraw::Call> faces() const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
            if (call.texture == m_face.get()) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_face;
};

TEST_F(CampPanelsTest, FacesAreCutFromTheirLayoutAndPlacedOrCentred) {
    ASSERT_TRUE(ChrFaces::preload(3, m_face.get()));
    CampMenu::renderChrFace(3, 10, 20, kWhite, kNone, 3, 1.0f, 1.0f, false, 0);
    CampMenu::renderChrFace(3, 500, 300, kWhite, kNone, 0, 0.5f, 0.5f, true, 0);
    std::vector<UIDraw::Call> quads = faces();
    ASSERT_EQ(quads.size(), 2u);
    // Layout 3 is a 96 x 96 cut at (0, 160) of the sheet: 160 / 512 = 0.3125, 96 / 1024 = 0.09375
    // and 256 / 512 = 0.5.
    EXPECT_FLOAT_EQ(quads[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].v0, 0.3125f);
    EXPECT_FLOAT_EQ(quads[0].u1, 0.09375f);
    EXPECT_FLOAT_EQ(quads[0].v1, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].right, 96.0f);
    // 160 x 160 at half scale centred on (500, 300).
    EXPECT_FLOAT_EQ(quads[1].x + quads[1].left, 460.0f);
    // A call keeps its position apart from its extents, so an edge is the sum of the two.
    // Vertically, 300 - 40 = 260 and 300 + 40 = 340.
    EXPECT_FLOAT_EQ(quads[1].y + quads[1].top, 260.0f);
    EXPECT_FLOAT_EQ(quads[1].x + quads[1].right, 540.0f);
    EXPECT_FLOAT_EQ(quads[1].y + quads[1].bottom, 340.0f);

    m_recorder.calls.clear();
    CampMenu::renderChrFace(-1, 0, 0, kWhite, kNone, 0, 1.0f, 1.0f, false, 0);
    EXPECT_TRUE(faces().empty());
    const std::vector<std::string> lines = m_log.lines();
    // The negative id draws nothing but leaves a log line, in which -1 appears as its unsigned
    // 16-bit value, 65535.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CampMenu::renderChrFace chrid[65535]\n"), lines.end());
}

// The loader stands in for the asset loader: it hands out one texture for
// one id and counts what is given back.
Zizuz::PRendering::PTexture2D* s_loadable = nullptr;
// Counters at namespace scope, because the loader is a pair of plain function pointers with no
// room for a context. A test that uses them has to set them back to zero first.
int s_loads = 0;
int s_unloads = 0;

// Only id 7 succeeds, with handle 70. Every other id gets a null texture and handle 0, which plays
// the part of a missing face; the call is counted either way.
Zizuz::PRendering::PTexture2D* loadTestFace(std::int16_t id, std::uint32_t* handle) {
    ++s_loads;
    *handle = id == 7 ? 70u : 0u;
    return id == 7 ? s_loadable : nullptr;
}

void unloadTestFace(std::uint32_t handle) {
    // A failed load must not be given back: if handle 0 arrived here for id 8, this check would
    // fail the test.
    EXPECT_EQ(handle, 70u);
    ++s_unloads;
}

TEST_F(CampPanelsTest, AFaceNotPreloadedIsLoadedOnceAndGivenBackWhenTheMenuCloses) {
    s_loadable = m_face.get();
    s_loads = s_unloads = 0;
    const ChrFaces::Loader loader = {&loadTestFace, &unloadTestFace};
    ChrFaces::setLoader(&loader);
    // Three frames ask for a face that loads (7) and one that doesn't (8). Face 7 is drawn each
    // frame, giving three quads, while the loader is called once per id, giving two loads.
    for (int frame = 0; frame < 3; ++frame) {
        CampMenu::renderChrFace(7, 0, 0, kWhite, kNone, 1, 1.0f, 1.0f, false, 0);
        CampMenu::renderChrFace(8, 0, 0, kWhite, kNone, 1, 1.0f, 1.0f, false, 0);
    }
    EXPECT_EQ(faces().size(), 3u);
    EXPECT_EQ(s_loads, 2) << "a missing face is not asked for again every frame";
    // The failed id counts as well. Remembering it is what stops a new load on each frame.
    EXPECT_EQ(ChrFaces::onDemandCount(), 2u);

    CampMenu menu;
    menu.open(0, 0);
    menu.requestClose();
    // requestClose is followed by an update before anything is checked; the faces are expected
    // back once that update has closed the menu.
    menu.update(1.0f / 60.0f);
    EXPECT_FALSE(menu.isOpen());
    // Two ids were remembered but only one had a texture, so there is one unload, yet both entries
    // are gone afterwards.
    EXPECT_EQ(s_unloads, 1);
    EXPECT_EQ(ChrFaces::onDemandCount(), 0u);
}

TEST_F(CampPanelsTest, TheDisplayNameTakesTheSwitchedOnChangeThenTheStatusThenTheNameRow) {
    // Character 4 appears in all three tables, character 5 only in the name table and character 6
    // in none, so each step of the fallback has an id that ends there.
    writeTable("t_name", {TblTool::schemaRow("NameTableData", {{"id", std::int64_t{4}}, {"name", std::string("Row name")}}),
                          TblTool::schemaRow("NameTableData", {{"id", std::int64_t{5}}, {"name", std::string("Five")}})});
    writeTable("t_status",
               {TblTool::schemaRow("status_p", {{"chrId", std::int64_t{4}}, {"name", std::string("Status name")}})});
    writeTable("t_namechange", {TblTool::schemaRow("NameChangeTableData", {{"id", std::int64_t{4}},
                                                                  {"name", std::string("Changed")},
                                                                  {"restricted", std::int64_t{1}},
                                                                  {"requiredFlag", std::int64_t{700}},
                                                                  {"excludingFlag", std::int64_t{0}}})});
    // The tables are created after their files are written, and no separate load call follows, so
    // keep this order.
    GameDataTables& tables = m_app->getTables();
    tables.name = new NameTable();
    tables.status = new StatusTable();
    tables.nameChange = new NameChangeTable();
    EXPECT_STREQ(getCharacterDisplayName(4), "Status name") << "flag 700 is clear";
    // Flag 700 is the change row's requiredFlag. Setting it is the only difference between the two
    // lookups of character 4; the excludingFlag of 0 does not hold the row back.
    m_app->setFlag(700);
    EXPECT_STREQ(getCharacterDisplayName(4), "Changed");
    EXPECT_STREQ(getCharacterDisplayName(5), "Five");
    // An id with no row anywhere gives null, not an empty string, so a caller has to be ready for
    // it.
    EXPECT_EQ(getCharacterDisplayName(6), nullptr);

    const float colour[4] = {1, 1, 1, 0.5f};
    drawCharacterName(4, 100.7f, 200.9f, colour);
    const std::vector<UIDraw::Call> texts = calls(UIDraw::Call::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Changed");
    // Fractions are dropped from the position: 100.7 becomes 100, and y lands 44 above the whole
    // part of 200.9, at 156. The alpha of 0.5 passes through unchanged.
    EXPECT_FLOAT_EQ(texts[0].x, 100.0f);
    EXPECT_FLOAT_EQ(texts[0].y, 156.0f);
    EXPECT_FLOAT_EQ(texts[0].left, 34.0f);
    EXPECT_FLOAT_EQ(texts[0].colour[3], 0.5f);
    EXPECT_EQ(texts[0].flags, 0xA0201000u);
}

class SupportListTest : public CampPanelsTest {
protected:
    // Prepares a row of supporters with ids from 10 upwards and records one render of it. Each id
    // gets menu flag 0x100, without which the row skips it, and the shared test face, so faces()
    // finds its quad. The alpha also moves the row, since the left edge depends on it.
    void showList(std::uint32_t count, float alpha) {
        m_list = std::make_unique<UIItem_SupportList>();
        std::vector<std::uint16_t> ids;
        for (std::uint32_t n = 0; n < count; ++n) {
            ids.push_back(static_cast<std::uint16_t>(10 + n));
            m_app->set_menu_chr_flag(10 + n, 0x100, -1);
            ASSERT_TRUE(ChrFaces::preload(static_cast<std::int16_t>(10 + n), m_face.get()));
        }
        m_list->setSupporters(ids.data(), count);
        m_list->mode = UIItem_SupportList::kShownMode;
        m_list->colorTo(1, 1, 1, alpha, 0.0f, 0);
        m_list->moveTo(0, 500, 0.0f, 0);
        // Colour and position are given a time of zero, and one update runs before the render.
        // Clearing the recorder after it leaves only the render's own calls to be judged.
        ASSERT_TRUE(m_list->update(1.0f / 60.0f));
        m_recorder.calls.clear();
        m_list->render();
    }
    std::unique_ptr<UIItem_SupportList> m_list;
};

// The camp's answers for a refresh: the flags asked and a list per flag set.
class RecordingCampQueries : public UICampQueries {
public:
    // Ids are built from the flags, so a member shows which selection it came from: flags 2 give 2
    // and 3, flags 36 give 36, 37 and 38.
    void buildMemberList(CharacterList& out, std::uint32_t flags) const override {
        out.clear();
        asked.push_back(flags);
        for (std::uint16_t n = 0; n < (flags == 36u ? 3 : 2); ++n) {
            (void)out.add(static_cast<std::uint16_t>(flags + n));
        }
    }
    // Mutable because the overridden query is const but still has to note what it was asked.
    mutable std::vector<std::uint32_t> asked;
};

TEST_F(SupportListTest, ARefreshTakesTheMembersOfItsKindsSelection) {
    RecordingCampQueries camp;
    // The global hook points at a local object, so it is set back to null before the test ends and
    // camp goes out of scope.
    setUICampQueries(&camp);
    UIItem_SupportList list;
    const std::uint16_t stale[] = {40, 41, 42, 43};
    list.setSupporters(stale, 4);
    list.refresh();
    UIItem_SupportList second;
    // The kind decides the selection asked for: the default kind asks with flags 2, kind 1 with
    // flags 36.
    second.listKind = 1;
    second.refresh();
    setUICampQueries(nullptr);
    EXPECT_EQ(camp.asked, (std::vector<std::uint32_t>{2u, 36u}));
    ASSERT_EQ(list.supporters.count(), 2u) << "the old members are replaced";
    EXPECT_EQ(list.supporters[0], 2);
    EXPECT_EQ(list.supporters[1], 3);
    ASSERT_EQ(second.supporters.count(), 3u);
    EXPECT_EQ(second.supporters[2], 38);
}

TEST_F(SupportListTest, FewSupportersStandFarApartFromAClampedLeftEdge) {
    showList(3, 1.0f);
    EXPECT_FLOAT_EQ(UIItem_SupportList::spacing(3), 42.0f);
    EXPECT_FLOAT_EQ(UIItem_SupportList::leftEdge(3, 1.0f), 1570.0f);
    const std::vector<UIDraw::Call> quads = faces();
    ASSERT_EQ(quads.size(), 3u);
    // Drawn from the last: 1570 + 84, + 42, + 0, at y + 38.
    EXPECT_FLOAT_EQ(quads[0].x, 1654.0f);
    EXPECT_FLOAT_EQ(quads[2].x, 1570.0f);
    EXPECT_FLOAT_EQ(quads[0].y, 538.0f);
    EXPECT_FLOAT_EQ(quads[0].right, 72.0f) << "layout 2 at scale 0.75";
    const std::vector<UIDraw::Call> bars = calls(UIDraw::Call::kThreeSlice);
    ASSERT_EQ(bars.size(), 1u);
    // The bar behind the faces starts 20 to the right of the row's left edge, 1570 + 20. With
    // three supporters no count is written.
    EXPECT_FLOAT_EQ(bars[0].x, 1590.0f);
    EXPECT_FLOAT_EQ(bars[0].right, 350.0f);
    EXPECT_TRUE(calls(UIDraw::Call::kText).empty());
}

TEST_F(SupportListTest, BeyondTwelveSupportersCloseUpFadeAndShowTheirCount) {
    showList(15, 1.0f);
    EXPECT_FLOAT_EQ(UIItem_SupportList::spacing(15), 18.0f);
    const std::vector<UIDraw::Call> quads = faces();
    ASSERT_EQ(quads.size(), 15u);
    const float b = UIItem_SupportList::leftEdge(15, 1.0f);
    // The last supporter is drawn first. The first twelve stand 18 apart, so the twelfth is at b +
    // 11 * 18, and the three beyond it add 6 each, which makes the final 18.
    EXPECT_FLOAT_EQ(quads[0].x, b + 11 * 18 + 18);
    EXPECT_FLOAT_EQ(quads[1].x - quads[2].x, 6.0f);
    // Each place beyond the twelfth loses another 0.14 of alpha: 0.14, 0.28 and 0.42 for the
    // thirteenth to the fifteenth. quads[3] is the twelfth and stays opaque.
    EXPECT_NEAR(quads[0].colour[3], 1.0f - 0.42f, 1e-5f);
    EXPECT_NEAR(quads[1].colour[3], 1.0f - 0.28f, 1e-5f);
    EXPECT_NEAR(quads[2].colour[3], 1.0f - 0.14f, 1e-5f);
    EXPECT_FLOAT_EQ(quads[3].colour[3], 1.0f);
    EXPECT_FLOAT_EQ(quads[2].x - quads[3].x, 6.0f);
    EXPECT_FLOAT_EQ(quads[3].x - quads[4].x, 18.0f);
    // The count's two digits from the strip at (352, 884).
    std::uint32_t digits = 0;
    for (const UIDraw::Call& call : m_recorder.calls) {
        // Digits are known by where they are cut from: the top at 884 and the left between 352 and
        // 512 in sheet pixels. The tolerance on v allows for rounding when the fraction is scaled
        // back.
        if (call.texture == window4() && std::abs(call.v0 * 1024.0f - 884.0f) < 0.01f &&
            call.u0 * 2048.0f >= 352.0f && call.u0 * 2048.0f < 512.0f) {
            ++digits;
        }
    }
    EXPECT_EQ(digits, 2u);
}

TEST_F(SupportListTest, AFadedRowSitsOffScreenAndRejectedSupportersTakeNoPlace) {
    showList(3, 0.0f);
    // At alpha 0 the left edge is 1920, against 1570 at full alpha, so the row slides in as it
    // fades in.
    EXPECT_FLOAT_EQ(UIItem_SupportList::leftEdge(3, 0.0f), 1920.0f);
    // Taking the flag from id 11 filters it out at the next render without changing the list
    // itself. Places fill from the right: 12 stays at 1570 + 84 and 10 moves to 1570 + 42 instead
    // of 1570.
    m_app->reset_menu_chr_flag(11, 0x100, -1);
    m_list->colorTo(1, 1, 1, 1, 0.0f, 0);
    ASSERT_TRUE(m_list->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    m_list->render();
    const std::vector<UIDraw::Call> quads = faces();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].x, 1654.0f);
    EXPECT_FLOAT_EQ(quads[1].x, 1612.0f) << "the first takes the place the filtered one left";
}

TEST_F(CampPanelsTest, AttackLevelsAboveFiveTakeNoPlaceAndZeroLeavesAGap) {
    // Builds a status row with the four rates in the order in which their icons stand from left to
    // right.
    const auto status = [](std::int64_t id, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
        return TblTool::schemaRow("status_p", {{"chrId", id},
                                               {"name", std::string("x")},
                                               {"conditionRate0", a},
                                               {"conditionRate1", b},
                                               {"conditionRate2", c},
                                               {"conditionRate3", d}});
    };
    writeTable("t_status", {status(2, 0, 3, 0, 5), status(3, 9, 1, 2, 3)});
    m_app->getTables().status = new StatusTable();
    std::unique_ptr<UIItem_AttackLevelInfo> panel(UIItem_AttackLevelInfo::create(nullptr, window5()));
    panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    panel->moveTo(100, 200, 0.0f, 0);
    // Places are 82 apart from x = 162. Rates 0, 3, 0, 5 leave places 0 and 2 empty, giving 244
    // and 408; rates 9, 1, 2, 3 drop the 9 altogether, so the rest start at 162. The cut moves 48
    // left per level, from 1024 for level 1 to 832 for level 5. Id -1 draws no icons.
    const struct {
        std::int16_t id;
        std::vector<float> xs;
        std::vector<float> us;
    } cases[] = {{2, {244, 408}, {928, 832}}, {3, {162, 244, 326}, {1024, 976, 928}}, {-1, {}, {}}};
    for (const auto& c : cases) {
        // One panel serves all the cases, so this also checks that nothing of the previous
        // character stays behind after a change of id and an update.
        panel->charId = c.id;
        ASSERT_TRUE(panel->update(1.0f / 60.0f));
        m_recorder.calls.clear();
        panel->render();
        std::vector<UIDraw::Call> icons;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == window5()) {
                icons.push_back(call);
            }
        }
        ASSERT_EQ(icons.size(), c.xs.size()) << c.id;
        for (std::size_t n = 0; n < icons.size(); ++n) {
            EXPECT_FLOAT_EQ(icons[n].left, c.xs[n]) << c.id;
            EXPECT_FLOAT_EQ(icons[n].u0 * 2048.0f, c.us[n]) << c.id;
            EXPECT_FLOAT_EQ(icons[n].top, 227.0f);
        }
    }
}

TEST_F(CampPanelsTest, AnOutlinedPictureDrawsSixteenShadowsAndEndsAsItWas) {
    UIItem_CampCharImage image;
    ASSERT_TRUE(image.init(nullptr, 0, 0, 64, 64, 0, 0, 64, 64, window5()));
    image.outlined = 1;
    image.colorTo(0.5f, 0.6f, 0.7f, 1.0f, 0.0f, 0);
    image.moveTo(300, 400, 0.0f, 0);
    ASSERT_TRUE(image.update(1.0f / 60.0f));
    // Values are copied out because getSprite gives a pointer to the live sprite, and comparing
    // that with itself after the render would prove nothing.
    struct Kept {
        float colour[4];
        float specular[4];
        float position[3];
    } before;
    const CustomSprite* sprite = image.getSprite();
    std::copy(sprite->m_colour, sprite->m_colour + 4, before.colour);
    std::copy(sprite->m_specular, sprite->m_specular + 4, before.specular);
    std::copy(sprite->m_position, sprite->m_position + 3, before.position);
    m_recorder.calls.clear();
    image.render();
    const std::vector<UIDraw::Call> draws = calls(UIDraw::Call::kSprite);
    // Sixteen shadows come first and the picture itself last, so it lies on top in its own colour.
    ASSERT_EQ(draws.size(), 17u);
    EXPECT_FLOAT_EQ(draws[0].colour[3], 0.2f);
    EXPECT_FLOAT_EQ(draws[0].specular[0], 1.0f);
    // Sixteen steps make a full turn, so the fifth shadow is at 90 degrees: offset 0 across and 5
    // down from (300, 400).
    EXPECT_NEAR(draws[4].x, 300.0f, 1e-3f) << "a quarter turn round";
    EXPECT_NEAR(draws[4].y, 405.0f, 1e-3f);
    EXPECT_FLOAT_EQ(draws[16].colour[0], 0.5f);
    const CustomSprite* after = image.getSprite();
    // Colour, specular and position are back to their values from before the render, so the
    // shadows' settings do not leak into the next frame.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(after->m_colour[k], before.colour[k]);
        EXPECT_FLOAT_EQ(after->m_specular[k], before.specular[k]);
    }
    EXPECT_FLOAT_EQ(after->m_position[0], before.position[0]);
    EXPECT_FLOAT_EQ(after->m_position[1], before.position[1]);
}

}  // namespace

namespace {

TEST_F(CampPanelsTest, TheGamesLoaderLoadsAFaceByItsImageCodeAndGivesItBack) {
    startAssets();
    ASSERT_FALSE(HasFatalFailure());
    writeTable("t_name", {TblTool::schemaRow("NameTableData", {{"id", std::int64_t{5}},
                                                               {"name", std::string("Five")},
                                                               {"model", std::string("C_CHR005")}})});
    m_app->getTables().name = new NameTable();
    char name[48];
    // The asset name comes from the name row's model: C_CHR005 gives I_FC_C005. The package is
    // then written under that same name, so the loader can find it.
    getChrFaceAssetName(5, name, sizeof name);
    EXPECT_STREQ(name, "I_FC_C005");
    writePackage(name, std::string(name) + ".tex.clu", "p_texture",
                 DemoTool::textureCluster(DemoTool::facePicture(5)));
    installChrFaceLoader();
    CampMenu::renderChrFace(5, 10, 10, kWhite, kNone, 0, 1.0f, 1.0f, false, 0);
    CampMenu::renderChrFace(6, 10, 10, kWhite, kNone, 0, 1.0f, 1.0f, false, 0);
    // The texture here comes from the package and not from m_face, so faces() would miss it; all
    // texture quads are taken instead.
    std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTexture);
    ASSERT_EQ(quads.size(), 1u) << "character 6 has no face asset";
    ASSERT_NE(quads[0].texture, nullptr);
    EXPECT_FLOAT_EQ(quads[0].right, 160.0f);
    // Character 6 draws nothing but is remembered as a failed load, so it counts beside character
    // 5.
    EXPECT_EQ(ChrFaces::onDemandCount(), 2u);
    ChrFaces::releaseOnDemand();
    EXPECT_EQ(ChrFaces::onDemandCount(), 0u);
    // Loaded again after the menu gave it back.
    m_recorder.calls.clear();
    CampMenu::renderChrFace(5, 10, 10, kWhite, kNone, 0, 1.0f, 1.0f, false, 0);
    EXPECT_EQ(calls(UIDraw::Call::kTexture).size(), 1u);
    // The reloaded face is handed back in the test itself, before TearDown takes the loader away.
    ChrFaces::releaseOnDemand();
}

TEST_F(CampPanelsTest, PartyFacesArePreloadedWithTheStandInAndGivenBackTogether) {
    startAssets();
    ASSERT_FALSE(HasFatalFailure());
    writeTable("t_name", {TblTool::schemaRow("NameTableData", {{"id", std::int64_t{5}},
                                                               {"name", std::string("Five")},
                                                               {"model", std::string("C_CHR005")}}),
                          TblTool::schemaRow("NameTableData", {{"id", std::int64_t{6}},
                                                               {"name", std::string("Six")},
                                                               {"model", std::string("C_CHR006")}})});
    m_app->getTables().name = new NameTable();
    writePackage("I_FC_C005", "I_FC_C005.tex.clu", "p_texture", DemoTool::textureCluster(DemoTool::facePicture(5)));
    writePackage("I_FC_C999", "I_FC_C999.tex.clu", "p_texture", DemoTool::textureCluster(DemoTool::facePicture(9)));
    installChrFaceLoader();
    CharacterList party;
    ASSERT_TRUE(party.add(5));
    ASSERT_TRUE(party.add(6));
    m_app->setPartyList(party);

    m_app->loadPartyFaces();
    EXPECT_EQ(ChrFaces::preloadedCount(), 2u) << "character 6 has no face; the stand-in joins";
    EXPECT_NE(ChrFaces::find(5), nullptr);
    EXPECT_EQ(ChrFaces::find(6), nullptr);
    EXPECT_NE(ChrFaces::find(-8), nullptr);
    EXPECT_TRUE(m_app->getAssetLoader()->isLoaded("I_FC_C999", nullptr));
    // Preloaded faces draw without a load of their own.
    CampMenu::renderChrFace(5, 10, 10, kWhite, kNone, 0, 1.0f, 1.0f, false, 0);
    EXPECT_EQ(ChrFaces::onDemandCount(), 0u);

    m_app->releasePartyFaces();
    EXPECT_EQ(ChrFaces::preloadedCount(), 0u);
    EXPECT_EQ(ChrFaces::find(5), nullptr);
    EXPECT_TRUE(m_app->getAssetLoader()->isLoaded("I_FC_C999", nullptr)) << "the loader unloads a few frames later";
    // Releasing only files unload requests. Passing true works them off in this one call instead
    // of over several frames, after which both packages are gone.
    ASSERT_EQ(m_app->getAssetLoader()->processUnloadRequests(true), 0);
    EXPECT_FALSE(m_app->getAssetLoader()->isLoaded("I_FC_C999", nullptr));
    EXPECT_FALSE(m_app->getAssetLoader()->isLoaded("I_FC_C005", nullptr));
}

}  // namespace

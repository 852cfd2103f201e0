// The field frame recorded on the null device over a real application: the
// flat scene recorder's passes in order with their scopes, the conditions
// that add, drop or move passes, and the frames that draw no scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "game/app/kx3_app.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/commu_event_scene.h"
#include "game/field/field_view_basis.h"
#include "game/field/map_records.h"
#include "game/missions/minimap_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/effect_data.h"
#include "game/objects/object_work.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/scene_settings.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "game/script/script_thread.h"
#include "game/script/support_routines.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/render/field_frame_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// A communication-event scene that counts what the field asks of it.
class CountingCommuScene : public CommuEventScene {
public:
    // The count is static because the scene object is created inside the field through make and
    // the test holds no pointer to it. It outlives each object, so a test sets it to zero before
    // it starts counting.
    static inline int s_renders = 0;
    // Matches the CommuEventMaker signature, so it can be handed to setCommuEventMaker. It returns
    // a new heap object per call and keeps no pointer to it, so whoever calls the maker has to
    // take it over.
    static CommuEventScene* make() { return new CountingCommuScene; }
    void create() override {}
    void release() override {}
    void update(float) override {}
    void render() override { ++s_renders; }
    void startSelect(std::uint8_t, CharWork*, float, float, float, std::uint8_t) override {}
    std::int32_t getSelectResult() const override { return 0; }
    void startPick(CharWork*, float, float, float) override {}
    void restartPick() override {}
    std::int32_t getPickResult() const override { return 0; }
    void finishPick() override {}
    void setPickProp(ObjectBase*) override {}
    void openHelp() override {}
    bool isHelpOpen() const override { return false; }
};

// Adds to the frame fixture what these tests share: a small map with one look point, recording of
// the prompt texts, the button popup, and helpers that turn a rendered frame into a list of step
// names. The effect, reflection and shadow box fixtures further down derive from it and replace
// its map or extend its SetUp.
class FieldRender : public FieldTest::FieldFrameOnMaps {
protected:
    // The map needs exactly one look point, because the prompt tests take getLookPoints()[0] and
    // aim m_lookPointTarget at index 0. A derived fixture that overrides this without the text
    // table gets no TextTable from SetUp.
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  LookPoints\n    LookPoint name=\"LP_a\" pos=1.0,0.0,3.0\n");
        // The prompts' texts, as the game's text table holds them.
        TblTool::Table texts;
        // Row 2 has its %s filled with the horse's display name and row 3 is put after that name,
        // which gives "Ride Aster" and "Aster's saddle" in the mount case below. The look point's
        // own texts are not among these rows, and the tests expect them to be recorded as empty
        // strings.
        for (const auto& [id, text] : {std::pair{1, "Talk"}, std::pair{2, "Ride %s"}, std::pair{3, "'s saddle"},
                                       std::pair{6, "Card game"}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{id}}, {"text", std::string(text)}}));
        }
        const auto bytes = TblTool::writeTable(texts);
        writeText("data/text/dat/t_text.tbl", std::string(bytes.begin(), bytes.end()));
        // The function's name matters: the talk function name "Tovin" leads to the card game's
        // "Tovin_CardGame", and the card game prompt is drawn at full alpha while the script has
        // that function. Its body is a bare end, so starting it has no effect beyond occupying a
        // thread.
        writeScript("scripts/talk/dat/tovin.dat", ".script tovin\n.function \"Tovin_CardGame\" @Game\nGame:\n  end\n");
    }
    struct PromptText {
        float x;
        float y;
        std::string text;
        float alpha;
    };
    // A static function can serve as the recorder's plain callback, so the fixture travels in
    // user. A null text is stored as an empty string, because building a std::string from null is
    // undefined, and the entry still counts as a drawn prompt.
    static void recordPrompt(void* user, const char* text, float x, float y, float alpha) {
        static_cast<FieldRender*>(user)->m_prompts.push_back({x, y, text != nullptr ? text : "", alpha});
    }
    // Tests advance their expected x by this width plus a gap, measured at size 36 as the expected
    // places assume. That keeps the checks valid whether or not fonts are loaded; without them the
    // width is 0 and only the gaps remain.
    float promptWidth(const std::string& text) {
        float width = 0.0f;
        float height = 0.0f;
        m_app.measureText(text.c_str(), 36.0f, 0, &width, &height);
        return width;
    }
    // Draws just the two prompt layers, without a whole frame. The bar comes first, so its texts
    // precede those of the corner hints in the result. The recorder is taken off again so that a
    // later render adds nothing to m_prompts, and the caller gets a copy that the next call's
    // clear does not touch.
    std::vector<PromptText> promptsOfLayers() {
        m_prompts.clear();
        m_field->setPromptRecorder(&FieldRender::recordPrompt, this);
        m_field->drawPromptBar();
        m_field->drawCornerHints();
        m_field->setPromptRecorder(nullptr, nullptr);
        return m_prompts;
    }
    std::vector<PromptText> m_prompts;
    // The base SetUp has to run first, since it makes the application and the field used here.
    // Clearing m_steps afterwards lets tests that draw a single layer compare the list without
    // clearing it themselves.
    void SetUp() override {
        FieldFrameOnMaps::SetUp();
        m_steps.clear();
        // A table is made only when the application has none and the map's files include one.
        // m_ownText remembers that this fixture made it, so TearDown deletes nothing that belongs
        // to someone else.
        if (m_app.getTables().text == nullptr && std::filesystem::exists(path("data/text/dat/t_text.tbl"))) {
            m_app.getTables().text = new TextTable();
            m_ownText = true;
        }
    }
    // The popups are released and the text table is removed while the field and the application
    // still exist; the base TearDown comes last. The null check covers a SetUp that failed before
    // there was a field.
    void TearDown() override {
        if (m_field != nullptr) {
            m_field->m_buttonPopup.release();
            m_field->m_actionPopup.release();
        }
        if (m_ownText) {
            // The pointer is cleared right after the delete so that the application does not keep
            // the address of a freed table through the base TearDown.
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        FieldFrameOnMaps::TearDown();
    }
    bool m_ownText = false;
    // The button popup over the leader, as a target in reach opens it.
    void showButtonPopup(std::int32_t kind) {
        // Releasing first lets a test call this repeatedly, as the riding cases do in a loop, with
        // each call opening the popup from a closed state. The kind is what later decides between
        // a look point, talk or mount prompt.
        m_field->m_buttonPopup.release();
        m_field->m_buttonPopup.open(nullptr, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.2f, kind, 1.0f, false, 0);
    }
    // The frame's recorded steps that are scopes or passes (names starting
    // with an underscore), in order.
    std::vector<std::string> scopesOfFrame() {
        // m_steps is emptied before the frame and left filled after it. Many tests therefore call
        // this only to draw one frame and then ask recorded() about steps without a leading
        // underscore, which the returned list leaves out.
        m_steps.clear();
        // EXPECT is needed here because the ASSERT macros return without a value and do not
        // compile in a function that returns a vector.
        EXPECT_EQ(m_field->render(), 0);
        std::vector<std::string> out;
        for (const std::string& step : m_steps) {
            if (!step.empty() && step[0] == '_') {
                out.push_back(step);
            }
        }
        return out;
    }
    // The result counts from the start of the list even when the search begins at from, and it is
    // -1 when the step is absent. The start is clamped to the size, so passing one past the last
    // hit is allowed. As -1 sorts before every position, an EXPECT_LT on two results says nothing
    // about presence by itself.
    static std::ptrdiff_t indexOf(const std::vector<std::string>& steps, const std::string& step, std::size_t from = 0) {
        const auto at = std::find(steps.begin() + static_cast<std::ptrdiff_t>(std::min(from, steps.size())), steps.end(), step);
        return at == steps.end() ? -1 : at - steps.begin();
    }
};

// The whole list is compared, so a scope added, dropped or moved anywhere in the frame shows up
// here. It describes the default state: one sample, no decal request and no reflection, which is
// why the depth resolves and the decal passes are absent. Steps without an underscore are checked
// by the layer tests below.
TEST_F(FieldRender, TheFlatFrameRecordsItsScopesInOrder) {
    const std::vector<std::string> expected = {
        "__GatherMesh", "__Culling_Instance", "__BG", "_BG", "__Culling", "__UpdateLight", "__Particle",
        "_Particle_BackScr", "__Map", "_Map", "__Map_AlphaTest", "_Map_AlphaTest", "__InstancePlants", "_InstancePlants",
        "__Particle", "_Particle_PrevChr", "_CaptureForRefraction", "_Water", "__Chr", "_Chr", "__Chr_AlphaTest",
        "_Chr_AlphaTest", "_CopyColorBuffer", "_DynamicLights", "__Particle", "_Particle_Before", "__Alpha", "_Alpha",
        "_CaptureForRefraction2", "__Add", "_Add", "__Particle", "_Particle", "__Alpha_Delay", "_Alpha_Delay",
        "_LensFlare", "__Particle", "_Particle_Soft", "__Particle", "_Particle_Blur", "__UI", "_UI", "___Minimap",
        "___UIScript", "___UIScript", "_GammaCorrect"};
    const std::vector<std::string> steps = scopesOfFrame();
    EXPECT_EQ(steps, expected);
}

// By default the capture comes first, then the water, then the characters. With both flags set,
// the two must come before the capture. Searching again from the capture's position proves that
// they moved and were not drawn a second time.
TEST_F(FieldRender, WaterAndCharactersMoveAroundTheRefractionCaptureWithTheMapFlags) {
    m_field->getEnvironment().mapFlags |= MapFlag::kWaterPreDraw | MapFlag::kUnderWaterDrawChr;
    const std::vector<std::string> steps = scopesOfFrame();
    const std::ptrdiff_t capture = indexOf(steps, "_CaptureForRefraction");
    ASSERT_GE(capture, 0);
    EXPECT_GE(indexOf(steps, "_Water"), 0);
    EXPECT_LT(indexOf(steps, "_Water"), capture) << "water before the capture";
    EXPECT_EQ(indexOf(steps, "_Water", static_cast<std::size_t>(capture)), -1) << "and not after it";
    EXPECT_LT(indexOf(steps, "__Chr"), capture) << "characters in the capture";
    EXPECT_EQ(indexOf(steps, "__Chr", static_cast<std::size_t>(capture)), -1);
}

TEST_F(FieldRender, NoSceneUnderAFullScreenMenuOrAMovie) {
    // Each menu bit is set alone, so each is shown to drop the scene by itself. 0x4 below is the
    // counterexample: an open menu as such is not enough.
    for (const std::uint32_t menus : {0x1u, 0x2u, 0x8u, 0x1000000u}) {
        m_field->setOpenMenus(menus);
        const std::vector<std::string> steps = scopesOfFrame();
        EXPECT_EQ(indexOf(steps, "__GatherMesh"), -1) << std::hex << menus;
        EXPECT_GE(indexOf(steps, "__UI"), 0) << "the 2D layers still draw";
    }
    m_field->setOpenMenus(0x4);
    EXPECT_GE(indexOf(scopesOfFrame(), "__GatherMesh"), 0) << "a menu outside the mask keeps the scene";
    // The menus are closed before the movie starts, so the empty frame is due to the movie alone.
    // The helper also checks that render returns 0, so a frame that draws nothing still counts as
    // a success.
    m_field->setOpenMenus(0);
    m_app.setMoviePlaying(true);
    EXPECT_TRUE(scopesOfFrame().empty()) << "a movie covers everything";
    m_app.setMoviePlaying(false);
}

// The visibility settings are reached without going through the field or the application, so a
// mask left by one cull would outlast the frame and could exclude meshes from a later one.
TEST_F(FieldRender, TheMainCullsLeaveTheExclusionMaskClear) {
    (void)scopesOfFrame();
    EXPECT_EQ(Zizuz::PRendering::getVisibilitySettings().m_exclusionMask, 0u);
}

// All recorded steps of one frame.
TEST_F(FieldRender, TheTwoDLayersFollowTheSceneInTheirStackingOrder) {
    // Each later step paints over the earlier ones, so the list reads from the bottom layer to the
    // top. For example, promptBar lies over fade:0 but under fade:1. Moving a step by one place
    // can change what a fade covers.
    m_steps.clear();
    ASSERT_EQ(m_field->render(), 0);
    const std::vector<std::string> layers = {"__UI", "_UI", "popupWindows", "battleHudWindows", "___Minimap",
                                             "preUiRenders", "uiScriptChain0:1", "miniGameDraw", "popups:3", "nameTag", "effectGroup:2",
                                             "minimapHud", "drawEntries:2", "popups:0", "battleHud:1", "windowFamily:2",
                                             "___UIScript", "uiScriptChain:0", "minimapOverlay", "captureOverlay", "fade:4", "screens",
                                             "particles2", "fade:0", "windowFamily:0", "effectGroup:7",
                                             "___UIScript", "uiScriptChain0:0", "menuScreens", "promptBar", "crossStory", "fade:1",
                                             "drawEntries:1", "fade:3", "calendar", "screenFade", "effectGroup:3",
                                             "cornerHints", "backlog", "fade:2", "eventSkipMenu", "_GammaCorrect"};
    const std::vector<std::string> tail = stepsFrom("__UI");
    EXPECT_EQ(tail, layers);
}

TEST_F(FieldRender, EachEyeDrawsItsReducedLayersInTheirOrderAndTheComfortFadeLast) {
    (void)m_field->setVrMode(true);
    // Compared with the flat list, the eyes lose the minimap, mini game, window family, screens
    // and backlog steps among others, and gain charaViewer. The steps that remain keep the flat
    // order.
    const std::vector<std::string> layers = {"__UI", "_UI", "popupWindows", "battleHudWindows", "preUiRenders",
                                             "uiScriptChain0:1", "popups:3", "nameTag", "drawEntries:2", "popups:0", "battleHud:1", "fade:4",
                                             "charaViewer", "fade:0", "effectGroup:7", "___UIScript", "uiScriptChain0:0",
                                             "menuScreens", "promptBar", "crossStory", "fade:1", "drawEntries:1", "fade:3", "calendar",
                                             "screenFade", "cornerHints", "fade:2", "eventSkipMenu", "_GammaCorrect"};
    std::vector<std::string> withFade = layers;
    // The comfort fade goes in directly before fade:2, which puts it over the corner hints and the
    // other layers before it, while fade:2 and the event skip menu still lie on top.
    withFade.insert(std::find(withFade.begin(), withFade.end(), "fade:2"), "comfortFade");
    for (const bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "comfort fade on" : "no comfort fade");
        m_field->getRenderState().vrFade.current = fading ? 0.5f : 0.0f;
        m_steps.clear();
        ASSERT_EQ(m_field->render(), 0);
        // Each eye's layers run from its "__UI" to its gamma correction.
        std::vector<std::vector<std::string>> eyes;
        // One VR frame records both eyes in a row, so the steps are cut into one list per eye. A
        // "__UI" opens a new list. What comes before the first one is scene drawing and is
        // dropped.
        for (const std::string& step : m_steps) {
            if (step == "__UI") {
                eyes.emplace_back();
            }
            // An eye's list is closed once its last entry is the gamma correction, which keeps the
            // second eye's scene passes out of the first eye's list. The empty check lets the
            // opening "__UI" in and must come before back(), which is undefined on an empty
            // vector.
            if (!eyes.empty() && (eyes.back().empty() || eyes.back().back() != "_GammaCorrect")) {
                eyes.back().push_back(step);
            }
        }
        ASSERT_EQ(eyes.size(), 2u);
        for (const std::vector<std::string>& eye : eyes) {
            EXPECT_EQ(eye, fading ? withFade : layers);
        }
    }
    m_field->getRenderState().vrFade.current = 0.0f;
    (void)m_field->setVrMode(false);
}

TEST_F(FieldRender, TheFullScreenMinimapHidesTheEntriesPopupsAndUiScriptsOfItsStep) {
    m_field->getRenderState().minimapFullScreen = 1;
    m_steps.clear();
    ASSERT_EQ(m_field->render(), 0);
    EXPECT_FALSE(recorded("drawEntries:2"));
    EXPECT_FALSE(recorded("popups:0"));
    EXPECT_FALSE(recorded("minimapOverlay"));
    // This is a different step from uiScriptChain0:0 and uiScriptChain0:1 in the layer list above.
    // The names differ only in where the zero stands, and the full map is checked against this one
    // alone.
    EXPECT_FALSE(recorded("uiScriptChain:0"));
    EXPECT_TRUE(recorded("popups:3")) << "the other layers stay";
    m_field->getRenderState().minimapFullScreen = 0;
}

// The flat frame and each eye of the VR frame hide the same layers whether
// the render state's flag or the minimap's own full-map view asks it.
TEST_F(FieldRender, TheFullMapCoversTheSameLayersInTheFlatAndTheVrFrame) {
    // The minimap object has to be created first, because the second way of asking for the full
    // map is its own viewMode.
    MinimapWork* minimap = m_field->createMinimapWork();
    ASSERT_NE(minimap, nullptr);
    for (const bool vr : {false, true}) {
        (void)m_field->setVrMode(vr);
        for (const bool byView : {false, true}) {
            SCOPED_TRACE(std::string(vr ? "VR" : "flat") + (byView ? ", the minimap's view" : ", the flag"));
            // Just one of the two sources is on in each round: the flag is 1 with kNoView, or the
            // flag is 0 with kFullMapView. A frame that read only one of them would fail in the
            // other round.
            m_field->getRenderState().minimapFullScreen = byView ? 0 : 1;
            minimap->viewMode = byView ? MinimapWork::kFullMapView : MinimapWork::kNoView;
            m_steps.clear();
            ASSERT_EQ(m_field->render(), 0);
            EXPECT_FALSE(recorded("drawEntries:2"));
            EXPECT_FALSE(recorded("popups:0"));
            EXPECT_TRUE(recorded("popups:3")) << "the other layers stay";
        }
        m_field->getRenderState().minimapFullScreen = 0;
        minimap->viewMode = MinimapWork::kNoView;
        // With both sources off the popups must come back in the very next frame, which shows that
        // neither source leaves a lasting state behind. It is checked once for the flat mode and
        // once for VR.
        m_steps.clear();
        ASSERT_EQ(m_field->render(), 0);
        EXPECT_TRUE(recorded("popups:0")) << "shown again once closed";
    }
    (void)m_field->setVrMode(false);
}

TEST_F(FieldRender, AnEarlyDrawOfTheScreenParticlesKeepsThemFromDrawingAgain) {
    // The flag may still be set from an earlier frame, so it is cleared to make the first call
    // draw. That call then has to set it, which turns the second into a no-op. m_steps is still
    // empty from SetUp, so the count covers just these two calls.
    m_field->getRenderState().particles2Drawn = 0;
    m_field->drawParticles2Once();
    m_field->drawParticles2Once();
    EXPECT_EQ(std::count(m_steps.begin(), m_steps.end(), std::string("particles2")), 1);
}

TEST_F(FieldRender, AMapWithoutReflectionClearsTheReflectionTargetOnceAfterOneWithIt) {
    // Three frames are needed: one with reflection, one that clears the leftover picture, and one
    // that finds it already cleared. The return value of scopesOfFrame is ignored because these
    // step names have no leading underscore; recorded() looks at the full list.
    m_field->getEnvironment().mapFlags |= MapFlag::kReflection;
    (void)scopesOfFrame();
    EXPECT_TRUE(recorded("reflectionPass"));
    m_field->getEnvironment().mapFlags &= ~MapFlag::kReflection;
    (void)scopesOfFrame();
    EXPECT_TRUE(recorded("clearReflectionTarget"));
    (void)scopesOfFrame();
    EXPECT_FALSE(recorded("clearReflectionTarget")) << "then never again";
}

TEST_F(FieldRender, TurningTheGlowSettingOffClearsTheGlowSourceOnce) {
    // The glow source becomes valid in a frame with the setting on and must be marked invalid in
    // the first frame with it off. The third frame shows that it stays that way.
    m_app.m_sceneSettings[1] = 1;
    (void)scopesOfFrame();
    EXPECT_EQ(m_field->getRenderState().glowSourceValid, 1);
    m_app.m_sceneSettings[1] = 0;
    (void)scopesOfFrame();
    EXPECT_EQ(m_field->getRenderState().glowSourceValid, 0);
    // Written again before the last frame, so the final check of this byte compares against a
    // known value and sees what the frame itself left there.
    m_app.m_sceneSettings[1] = 0;
    (void)scopesOfFrame();
    EXPECT_EQ(m_field->getRenderState().glowSourceValid, 0);
    EXPECT_EQ(m_app.m_sceneSettings[1], 0) << "the saved settings byte is restored";
}

TEST_F(FieldRender, ASingleSampleDepthSkipsBothResolvesAndDecalsWaitForABattleOrARequest) {
    std::vector<std::string> steps = scopesOfFrame();
    EXPECT_EQ(indexOf(steps, "_ResolveMSAADepthBuffer"), -1);
    EXPECT_EQ(indexOf(steps, "_DownsampleForDecal"), -1);
    // The request alone must bring the decals in, as there is no battle here. The three following
    // steps are checked by index from the downsample, so they must come directly after it with
    // nothing recorded in between.
    m_app.m_decalRequest = 1;
    steps = scopesOfFrame();
    const std::ptrdiff_t decal = indexOf(steps, "_DownsampleForDecal");
    ASSERT_GE(decal, 0);
    EXPECT_EQ(steps[static_cast<std::size_t>(decal) + 1], "_DecalForBattle");
    EXPECT_EQ(steps[static_cast<std::size_t>(decal) + 2], "__Particle");
    EXPECT_EQ(steps[static_cast<std::size_t>(decal) + 3], "_Particle_Decal");
    m_app.m_decalRequest = 0;
}

TEST_F(FieldRender, FourSamplesResolveTheDepthTwiceAndAmbientOcclusionComesBeforeTheCopy) {
    // The two settings are combined in all four ways, so a dependence of one on the other would
    // show: the resolves must follow the sample count alone, and the ambient occlusion its own
    // byte alone.
    const struct {
        std::uint32_t samples;
        std::uint8_t ambientOcclusion;
    } cases[] = {{1, 0}, {1, 1}, {4, 0}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples, ambient occlusion " + std::to_string(c.ambientOcclusion));
        // The sample count takes effect when the targets are created, so for each case they are
        // released, the setting is changed, and they are built again. The check after it confirms
        // that a resolved depth exists only for more than one sample.
        ASSERT_EQ(m_app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.m_settings.m_antiAliasing = c.samples;
        ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_app.getPostProcessTargets().resolvedDepth != nullptr, c.samples > 1);
        m_app.m_sceneSettings[0] = c.ambientOcclusion;
        const std::vector<std::string> steps = scopesOfFrame();
        const std::ptrdiff_t first = indexOf(steps, "_ResolveMSAADepthBuffer");
        const std::ptrdiff_t second =
            first < 0 ? -1 : indexOf(steps, "_ResolveMSAADepthBuffer", static_cast<std::size_t>(first) + 1);
        if (c.samples > 1) {
            // Once after the characters, before the colour copy; again after
            // the delayed transparent pass.
            ASSERT_GE(first, 0);
            ASSERT_GE(second, 0);
            // A third search starting after the second hit must find nothing, so with four samples
            // the depth is resolved exactly twice.
            EXPECT_EQ(indexOf(steps, "_ResolveMSAADepthBuffer", static_cast<std::size_t>(second) + 1), -1);
            EXPECT_LT(indexOf(steps, "_Chr_AlphaTest"), first);
            EXPECT_LT(first, indexOf(steps, "_CopyColorBuffer"));
            EXPECT_LT(indexOf(steps, "_Alpha_Delay"), second);
            EXPECT_LT(second, indexOf(steps, "_LensFlare"));
        } else {
            EXPECT_EQ(first, -1);
        }
        // The ambient occlusion step has no leading underscore and so is missing from steps. The
        // full list is read from the colour copy onwards, which also proves that the step does not
        // come before the copy.
        const std::vector<std::string> all = stepsFrom("_CopyColorBuffer");
        const auto occlusion = std::find(all.begin(), all.end(), "renderAmbientOcclusion");
        EXPECT_EQ(occlusion != all.end(), c.ambientOcclusion != 0);
        if (occlusion != all.end()) {
            // Both distances are measured from the colour copy. A smaller one for the occlusion
            // places it between the copy's step and _DynamicLights.
            EXPECT_LT(occlusion - all.begin(), std::find(all.begin(), all.end(), "_DynamicLights") - all.begin())
                << "inside the colour copy";
        }
    }
    m_app.m_sceneSettings[0] = 0;
    ASSERT_EQ(m_app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    m_app.m_settings.m_antiAliasing = 1;
    ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(FieldRender, ACaptureRenderDrawsNoDecalsAndNeverHandsOverTheFade) {
    // The decal request and a running fade are both switched on first. In a normal frame the
    // request draws the decals, so their absence below is due to the capture and not to missing
    // conditions.
    m_app.m_decalRequest = 1;
    m_app.getFadeChannels().state[0] = 1;
    m_steps.clear();
    // Both calls draw into capture target 0 and differ only in the third argument: false for the
    // plain capture, true for the snapshot, which must also leave out the lens flare.
    ASSERT_EQ(m_field->recordFlatScene(m_app.getPostProcessTargets().capture[0], true, false, false), 0);
    EXPECT_FALSE(recorded("_DownsampleForDecal"));
    EXPECT_EQ(m_app.getCompositionFade()[3], 0.0f) << "no fade handed to the composite";
    m_steps.clear();
    ASSERT_EQ(m_field->recordFlatScene(m_app.getPostProcessTargets().capture[0], true, true, false), 0);
    EXPECT_FALSE(recorded("_DownsampleForDecal"));
    EXPECT_FALSE(recorded("_LensFlare")) << "a snapshot leaves the lens flare out";
    EXPECT_FALSE(recorded("popups:1"));
    m_app.getFadeChannels().state[0] = 0;
    m_app.m_decalRequest = 0;
}

TEST_F(FieldRender, InVrEachEyeDrawsItsFrameAndEyeOneReusesEyeZerosGatherAndCulls) {
    // The return value and the mode are separate things: without a device the call reports false,
    // yet the field is in VR mode afterwards and draws two eyes. The same holds for switching it
    // off at the end.
    EXPECT_FALSE(m_field->setVrMode(true)) << "no device to switch";
    EXPECT_TRUE(m_field->isVrMode());
    // Asked through the base type as well, because the scene's answer and the field's must agree
    // after a switch.
    EXPECT_TRUE(static_cast<FieldScene*>(m_field)->isVrMode()) << "the windows read the scene's byte";
    m_steps.clear();
    ASSERT_EQ(m_field->render(), 0);
    // The list is split at the first resolveEyeTarget. Everything before it belongs to eye 0,
    // everything after it to eye 1, including that eye's own hand-over.
    const std::vector<std::string> eye0 = stepsFrom();
    const std::ptrdiff_t handOver = indexOf(eye0, "resolveEyeTarget");
    ASSERT_GE(handOver, 0);
    EXPECT_GE(indexOf(eye0, "resolveEyeTarget", static_cast<std::size_t>(handOver) + 1), 0) << "two hand-overs";
    const std::vector<std::string> first(eye0.begin(), eye0.begin() + handOver);
    const std::vector<std::string> second(eye0.begin() + handOver + 1, eye0.end());
    for (const char* step : {"__GatherMesh", "__Culling_Instance", "__Culling"}) {
        EXPECT_GE(indexOf(first, step), 0) << step;
        EXPECT_EQ(indexOf(second, step), -1) << step << " only for eye 0";
    }
    for (const std::vector<std::string>* eye : {&first, &second}) {
        EXPECT_EQ(indexOf(*eye, "_CaptureForRefraction"), -1);
        EXPECT_EQ(indexOf(*eye, "_DynamicLights"), -1);
        EXPECT_EQ(indexOf(*eye, "__Shadow"), -1);
        // This is the reverse of the flat frame, where the map is drawn before the characters, so
        // a change to the shared order has to be made with both in mind.
        EXPECT_LT(indexOf(*eye, "__Chr"), indexOf(*eye, "__Map")) << "characters first";
        EXPECT_GE(indexOf(*eye, "_AntiAlias"), 0) << "the scene colour copied to the target";
        EXPECT_EQ(indexOf(*eye, "effectGroup:2"), -1) << "no effect group 2 in the eye's layers";
    }
    EXPECT_FALSE(m_field->setVrMode(false));
    EXPECT_FALSE(m_field->isVrMode());
    EXPECT_EQ(m_field->isVrAllowed(), 0);
}

TEST_F(FieldRender, WithoutADeviceEveryEyeCameraIsTheFieldCamera) {
    // The addresses are compared, not the contents: getEyeCamera has to return a reference to the
    // field's own camera and leave the one passed in unused. getCamera, in contrast, returns the
    // camera it is given and falls back to the field's only for null.
    Zizuz::PCameraPerspective other;
    Zizuz::PCamera& field = m_field->getCameraMngr();
    EXPECT_EQ(&m_field->getEyeCamera(other, 0), &field);
    EXPECT_EQ(&m_field->getEyeCamera(other, 1), &field);
    EXPECT_EQ(&m_field->getCamera(nullptr), &field);
    EXPECT_EQ(&m_field->getCamera(&other), &other);
    EXPECT_FALSE(m_field->isVrSwitchPending());
}

TEST_F(FieldRender, TheComfortFadeMovesOnceToDarkWhileOverItsLimit) {
    m_field->setVrMode(true);
    // A limit of -1 lies below any measure that cannot be negative, so the fade starts without
    // moving the camera. An update of 0.05 takes it halfway from 0 to 1.
    m_field->setVrFadeLimit(-1.0f);
    m_field->updateVrFade(0.05f);
    // A reference into the render state, so each check below reads the value after the latest
    // update and not a copy from this point.
    const LerpedValue<float>& fade = m_field->getRenderState().vrFade;
    EXPECT_EQ(fade.target, 1.0f);
    EXPECT_NEAR(fade.current, 0.5f, 1e-4f);
    m_field->updateVrFade(0.025f);
    EXPECT_GT(fade.current, 0.5f) << "not restarted while over the limit";
    // Raising the limit to 1 puts the unmoved camera under it again, so the next update has to
    // turn the target back to 0.
    m_field->setVrFadeLimit(1.0f);
    m_field->updateVrFade(0.1f);
    EXPECT_EQ(fade.target, 0.0f);
    m_field->setVrMode(false);
}

TEST_F(FieldRender, ASnapshotDrawsTheFieldFromItsOwnCameraAndLeavesTheFieldCameraAsItWas) {
    Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
    camera.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1.0f, 2.0f, 3.0f)));
    // The field of view and near plane are given values unlike the 0.6 and 0.1 passed to
    // renderSnapshot below, so a snapshot that left its own settings in the field's camera would
    // be noticed.
    camera.m_FOV = 0.9f;
    camera.m_nearPlane = 0.3f;
    const Zizuz::PCameraPerspective before = camera;
    const float lookAt[3] = {0.0f, 1.0f, 0.0f};
    const float angles[3] = {0.3f, 1.0f, 0.0f};
    m_steps.clear();
    ASSERT_EQ(m_field->renderSnapshot(m_app.getPostProcessTargets().capture[0], lookAt, angles, 4.0f, 0.6f, 0.1f, 50.0f), 0);
    EXPECT_TRUE(recorded("__GatherMesh")) << "the scene was drawn";
    EXPECT_FALSE(recorded("_LensFlare"));
    // The matrices are compared byte for byte and not within a tolerance: the field's camera must
    // be put back as it was, not recomputed to something close.
    EXPECT_EQ(std::memcmp(&camera.m_viewMatrix, &before.m_viewMatrix, sizeof before.m_viewMatrix), 0);
    EXPECT_EQ(std::memcmp(&camera.m_projectionMatrix, &before.m_projectionMatrix, sizeof before.m_projectionMatrix), 0);
    EXPECT_EQ(camera.m_FOV, 0.9f);
    EXPECT_EQ(camera.m_nearPlane, 0.3f);
    m_steps.clear();
    // A null target is not treated as an error: the call returns 0 as for a drawn snapshot, so the
    // empty step list is what tells the two apart. renderPortrait differs here and returns 1 when
    // it has nothing to draw.
    EXPECT_EQ(m_field->renderSnapshot(nullptr, lookAt, angles, 4.0f, 0.6f, 0.1f, 50.0f), 0);
    EXPECT_TRUE(m_steps.empty()) << "nothing without a target";
}

TEST_F(FieldRender, AMapWithGodRaysClearsTheirTargetAsWhenOffAndSaysSoOnce) {
    m_field->getEnvironment().activeColorSet.godrayIntensity = 0.8f;
    m_sink.clear();
    (void)scopesOfFrame();
    (void)scopesOfFrame();
    std::size_t said = 0;
    for (const std::string& line : m_sink.lines()) {
        said += line.find("god rays are not drawn yet") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(said, 1u);
    m_field->getEnvironment().activeColorSet.godrayIntensity = 0.0f;
}

TEST_F(FieldRender, ALookPointsPromptTextsFollowEachOtherWithTheirGaps) {
    ASSERT_EQ(m_field->getLookPoints().count(), 1u);
    LookPoint* point = m_field->getLookPoints()[0];
    // The target is an index into the look points, and 0xFFFF means none. It is put back at the
    // end of the test.
    m_field->m_lookPointTarget = 0;
    showButtonPopup(1);
    // promptsOfLayers also draws the corner hints, which add texts of their own in some skip
    // states. State 1 shows none, so the list holds the prompt bar alone.
    m_app.setEventSkipState(1);
    // No fonts here: every text measures 0 wide, so the places are the gaps.
    const struct {
        std::uint16_t type;
        std::vector<float> xs;
    } cases[] = {{3, {104.0f, 116.0f}}, {0, {104.0f}}, {8, {120.0f}}, {18, {104.0f}}, {5, {}}};
    // The row starts at x 104 and texts measure 0 wide. Type 3 puts its second text at 104 + 12 =
    // 116, type 8 starts its single text 16 further right at 120, and type 5 draws nothing, so its
    // list is empty.
    for (const auto& c : cases) {
        point->type = c.type;
        const std::vector<PromptText> texts = promptsOfLayers();
        ASSERT_EQ(texts.size(), c.xs.size()) << "type " << c.type;
        for (std::size_t n = 0; n < texts.size(); ++n) {
            EXPECT_EQ(texts[n].x, c.xs[n]) << "type " << c.type;
            EXPECT_EQ(texts[n].y, 984.0f);
        }
    }
    point->type = 3;
    // From here on each condition is switched alone, starting from a state that shows the type 3
    // texts, and undone before the next. Each one must be enough to empty the bar by itself.
    m_app.getFadeChannels().state[0] = 1;
    EXPECT_TRUE(promptsOfLayers().empty()) << "nothing while fade channel 0 fades";
    m_app.getFadeChannels().state[0] = 0;
    m_field->setOpenMenus(0x40);
    EXPECT_TRUE(promptsOfLayers().empty()) << "nothing under a field menu";
    m_field->setOpenMenus(0);
    m_field->m_buttonPopup.release();
    EXPECT_TRUE(promptsOfLayers().empty()) << "nothing without the button popup";
    m_field->m_lookPointTarget = 0xFFFF;
}

TEST_F(FieldRender, ARiderSeesTheVehiclesNameTheGallopAndTheEngagedMonsterBeforeTheLookPoint) {
    CharWork* horse = m_field->addCharacter(950);
    ASSERT_NE(horse, nullptr);
    horse->setDisplayName("Aster");
    m_field->m_vehicleId = 950;
    // The riding prompts need both the vehicle's id and a riding state. The id leads to character
    // 950, whose display name goes into the name line.
    m_field->m_playerControl.m_ridingState = 2;
    // No player here: nowhere to step off, so the dismount's alpha is half.
    const struct {
        const char* what;
        std::uint8_t gait;
        std::uint32_t stateFlags;
        std::uint16_t engaged;
        std::uint8_t firstSource;
        bool lookPoint;
        bool nameLine;
        float gallopAlpha;
    } cases[] = {
        {"standing", 0, 0, 0xFFFF, 0, false, true, 0.5f},
        {"galloping", 2, 0, 0xFFFF, 0, false, true, 1.0f},
        {"galloping, the first prompt source set", 2, 0, 0xFFFF, 1, false, true, 0.5f},
        {"no name under state flag 0x80000", 2, 0x80000, 0xFFFF, 0, false, false, 1.0f},
        {"an engaged monster", 0, 0, 3, 0, false, true, 0.5f},
        {"a look point after the riding texts", 0, 0, 0xFFFF, 0, true, true, 0.5f},
    };
    // Each case adds its flag to the flags saved here and not to those of the case before, so flag
    // 0x80000 does not leak from one row of the table into the next.
    const std::uint32_t flagsBefore = m_app.getStateFlags();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_field->m_playerControl.m_gait = c.gait;
        m_app.setStateFlags(flagsBefore | c.stateFlags);
        m_field->m_engagedMonster = c.engaged;
        m_field->getRenderState().promptSources[0] = c.firstSource;
        m_field->m_lookPointTarget = c.lookPoint ? 0 : 0xFFFF;
        showButtonPopup(1);
        const std::vector<PromptText> texts = promptsOfLayers();
        std::size_t n = 0;
        // x follows the row from left to right. Every text that is expected moves it by the text's
        // width and the gap after it, so a later text is also checked for moving left when an
        // earlier one is missing.
        float x = 104.0f;
        if (c.nameLine) {
            ASSERT_GT(texts.size(), n);
            // rfind with position 0 matches at the very start only, so this tests for a prefix and
            // leaves the rest of the line open.
            EXPECT_EQ(texts[n].text.rfind("#161I", 0), 0u) << "the mount icon before the name line";
            EXPECT_FLOAT_EQ(texts[n].x, x);
            EXPECT_FLOAT_EQ(texts[n].alpha, 0.5f);
            // The gap after the name line is 8, while the gallop text and the engaged monster's
            // text are followed by 12.
            x += promptWidth(texts[n].text) + 8.0f;
            ++n;
        }
        ASSERT_GT(texts.size(), n);
        EXPECT_FLOAT_EQ(texts[n].x, x) << "the gallop text";
        EXPECT_FLOAT_EQ(texts[n].alpha, c.gallopAlpha);
        EXPECT_FLOAT_EQ(texts[n].y, 984.0f);
        x += promptWidth(texts[n].text) + 12.0f;
        ++n;
        if (c.engaged != 0xFFFF) {
            ASSERT_GT(texts.size(), n);
            EXPECT_FLOAT_EQ(texts[n].x, x) << "the engaged monster's text";
            EXPECT_FLOAT_EQ(texts[n].alpha, 1.0f);
            x += promptWidth(texts[n].text) + 12.0f;
            ++n;
        }
        if (c.lookPoint) {
            ASSERT_GT(texts.size(), n);
            EXPECT_FLOAT_EQ(texts[n].x, x) << "the look point's text follows on the row";
            ++n;
        }
        // n has counted the expected texts, so an additional one at the end of the row would fail
        // here.
        EXPECT_EQ(texts.size(), n);
    }
    m_field->m_playerControl.m_ridingState = 0;
    m_field->m_playerControl.m_gait = 0;
    m_field->m_vehicleId = 0xFFFF;
    m_field->m_engagedMonster = 0xFFFF;
    m_field->getRenderState().promptSources[0] = 0;
    m_app.setStateFlags(flagsBefore);
    m_field->m_lookPointTarget = 0xFFFF;
    // The button popup opened by the last case is still there, so the empty bar comes from being
    // on foot without a look point target and not from a closed popup.
    EXPECT_TRUE(promptsOfLayers().empty()) << "on foot with no look point: nothing";
}

// The button popup over the leader decides the prompt: a talk kind names
// the talk target's button (and its card game, grey once its function is
// gone), a mount names the horse twice; hidden, closing or closed, no
// prompt and no name tag. Without fonts every text measures 0, so the
// places are the gaps.
TEST_F(FieldRender, TheButtonPopupChoosesTheTalkOrMountPromptOrNone) {
    CharWork* tovin = m_field->addCharacter(301);
    CharWork* horse = m_field->addCharacter(950);
    ASSERT_NE(tovin, nullptr);
    ASSERT_NE(horse, nullptr);
    tovin->setDisplayName("Tovin");
    horse->setDisplayName("Aster");
    tovin->loadTalkScript("tovin");
    ASSERT_NE(tovin->getTalkScript(), nullptr);
    LookPoint* point = m_field->getLookPoints()[0];
    point->type = 3;
    using Texts = std::vector<std::pair<std::string, float>>;
    // These are the states of the talk target's card game: not offered, offered with its function
    // in the script, and offered under a function name that the script does not have.
    enum class Card { none, present, gone };
    enum class Shown { open, hidden, closing, closed };
    const struct {
        // The gaps list has one entry fewer than the texts, since the last text needs none.
        // nameTag says whether getTalkPromptCharacter is expected to return the talk character or
        // null.
        const char* what;
        std::int32_t buttonKind;
        std::int32_t actionKind;
        Shown popup;
        std::uint16_t talkTarget;
        std::uint16_t lookPointChara;
        Card card;
        Texts texts;
        // Gaps after each text but the last.
        std::vector<float> gaps;
        bool nameTag;
    } cases[] = {
        {"talk kind 23", 23, 23, Shown::open, 301, 0xFFFF, Card::none, {{"#910ITalk", 1.0f}}, {}, true},
        {"talk kind 31", 31, 23, Shown::open, 301, 0xFFFF, Card::none, {{"#910ITalk", 1.0f}}, {}, true},
        {"talk kind 34", 34, 34, Shown::open, 301, 0xFFFF, Card::none, {{"#910ITalk", 1.0f}}, {}, true},
        {"talk kind 35", 35, 34, Shown::open, 301, 0xFFFF, Card::none, {{"#910ITalk", 1.0f}}, {}, true},
        {"the card game after the talk", 23, 23, Shown::open, 301, 0xFFFF, Card::present,
         {{"#910ITalk", 1.0f}, {"Card game", 1.0f}}, {12.0f}, true},
        {"a card game whose function is gone", 23, 23, Shown::open, 301, 0xFFFF, Card::gone,
         {{"#910ITalk", 1.0f}, {"Card game", 0.5f}}, {12.0f}, true},
        {"the look point's character without a talk target", 23, 23, Shown::open, 0xFFFF, 301, Card::none,
         {{"#910ITalk", 1.0f}}, {}, true},
        {"a talk kind with nobody to talk to", 23, 23, Shown::open, 0xFFFF, 0xFFFF, Card::none, {}, {}, false},
        {"hidden", 23, 23, Shown::hidden, 301, 0xFFFF, Card::none, {}, {}, false},
        {"closing", 23, 23, Shown::closing, 301, 0xFFFF, Card::none, {}, {}, false},
        {"closed", 23, 23, Shown::closed, 301, 0xFFFF, Card::none, {}, {}, false},
        {"a mount", 26, 26, Shown::open, 950, 0xFFFF, Card::none,
         {{"#160IRide Aster", 1.0f}, {"#163IAster's saddle", 1.0f}}, {12.0f}, false},
        {"a mount that is gone", 26, 26, Shown::open, 0xFFFF, 0xFFFF, Card::none, {}, {}, false},
        {"a look point's texts under another kind", 0, 0, Shown::open, 0xFFFF, 0xFFFF, Card::none,
         {{"", 1.0f}, {"", 1.0f}}, {12.0f}, false},
    };
    m_app.setEventSkipState(1);
    m_field->m_lookPointTarget = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_field->m_buttonPopup.release();
        m_field->m_actionPopup.release();
        // A closed popup is simply one that was released and not opened again. Hidden and closing
        // both start from an open popup and change the button popup alone, while the action popup
        // stays open.
        if (c.popup != Shown::closed) {
            m_field->m_actionPopup.open(nullptr, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.0f, c.actionKind, 1.0f, false, 0);
            m_field->m_buttonPopup.open(nullptr, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.2f, c.buttonKind, 1.0f, false, 0);
        }
        if (c.popup == Shown::hidden) {
            m_field->m_buttonPopup.showDisableMark();
        } else if (c.popup == Shown::closing) {
            // Nothing updates the popup between this call and the drawing, so it is still closing
            // when the prompts are asked for. The prompt must already be gone at the start of the
            // closing, not only at its end.
            m_field->m_buttonPopup.close(0.2f);
        }
        // With no talk target, the look point's character takes its place, as the case with 0xFFFF
        // here and 301 in chrId shows. Both are set in every round, so nothing remains from the
        // previous case.
        m_field->m_talkTargetId = c.talkTarget;
        point->chrId = c.lookPointChara;
        tovin->setTalkFunctionName("Tovin");
        tovin->selectCardGameTalkFunction(c.card != Card::none);
        // Done after the selection, which has filled in the card game's function name. The script
        // has no "Tovin_Gone", so the prompt keeps its text but is expected at alpha 0.5.
        if (c.card == Card::gone) {
            std::strcpy(tovin->m_cardGameTalkFunctionName, "Tovin_Gone");
        }
        const std::vector<PromptText> texts = promptsOfLayers();
        ASSERT_EQ(texts.size(), c.texts.size());
        float x = 104.0f;
        for (std::size_t n = 0; n < texts.size(); ++n) {
            EXPECT_EQ(texts[n].text, c.texts[n].first);
            EXPECT_FLOAT_EQ(texts[n].alpha, c.texts[n].second);
            EXPECT_FLOAT_EQ(texts[n].x, x);
            EXPECT_FLOAT_EQ(texts[n].y, 984.0f);
            if (n < c.gaps.size()) {
                x += promptWidth(texts[n].text) + c.gaps[n];
            }
        }
        EXPECT_EQ(m_field->getTalkPromptCharacter(), c.nameTag ? tovin : nullptr);
    }
    m_field->m_talkTargetId = 0xFFFF;
    m_field->m_lookPointTarget = 0xFFFF;
    point->chrId = 0xFFFF;
    tovin->releaseTalkScript();
}

TEST_F(FieldRender, ATalkOnTheEventThreadHidesThePromptBarUnlessAPromptSourceIsSet) {
    // The talk's function (and a mini-game it starts) runs on the event
    // thread while the player still stands in reach: the button popup comes
    // back over the leader, but its prompt must not lie over what the talk
    // shows.
    CharWork* tovin = m_field->addCharacter(301);
    ASSERT_NE(tovin, nullptr);
    tovin->setDisplayName("Tovin");
    tovin->loadTalkScript("tovin");
    ASSERT_NE(tovin->getTalkScript(), nullptr);
    m_app.setEventSkipState(1);
    showButtonPopup(23);
    m_field->m_talkTargetId = 301;
    ASSERT_EQ(promptsOfLayers().size(), 1u) << "the talk prompt on the free field";
    ScriptScnThread& event = m_field->getFieldThread(0);
    // Nothing updates the thread after this start, so the function still counts as running
    // although its body is a bare end. That freezes the moment in which the player stands in reach
    // while the talk is under way.
    ASSERT_TRUE(startScriptFunction(tovin->getTalkScript(), &event, "Tovin_CardGame", false, false, true, true));
    ASSERT_TRUE(m_field->isEventScriptRunning());
    EXPECT_TRUE(promptsOfLayers().empty()) << "none while the talk runs";
    m_field->getRenderState().promptSources[1] = 1;
    EXPECT_EQ(promptsOfLayers().size(), 1u) << "a prompt source shows it again";
    m_field->getRenderState().promptSources[1] = 0;
    // Clearing the thread ends the talk without running it. The prompt must return by itself,
    // since the popup and the talk target have not changed.
    event.clear();
    EXPECT_EQ(promptsOfLayers().size(), 1u) << "and the talk's end";
    m_field->m_talkTargetId = 0xFFFF;
    tovin->releaseTalkScript();
}

// Row 38: the afterimage capture (the screen effect's source, which effects
// read as their "SCREEN" image) is made while the screen effect runs or an
// effect asked for it; the effect manager's valid byte says whether it was.
// The refraction capture is another copy and does not set it.
TEST_F(FieldRender, TheAfterimageCaptureIsMadeForTheScreenEffectOrAnEffectsRequest) {
    KX3EffectMgr& effects = m_app.getEffectMgr();
    // Pointer equality is checked below: the effects' runtime images must be the post-processing
    // textures themselves, so that a capture made during the frame is visible to effects without
    // another copy.
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    const EffectRuntimeImage* screen = effects.getRuntimeImage(KX3EffectMgr::kScreenCopyImage);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->texture, t.blurSource[0]->m_texture) << "effects read the afterimage capture";
    ASSERT_NE(effects.getRuntimeImage(KX3EffectMgr::kStealthImage), nullptr);
    EXPECT_EQ(effects.getRuntimeImage(KX3EffectMgr::kStealthImage)->texture, t.capture[1]->m_texture);
    // The effect's request last: only the effect manager's update clears it.
    const struct {
        const char* what;
        std::int32_t state;
        bool request;
        bool captured;
        std::int32_t stateAfter;
    } cases[] = {
        {"neither", 0, false, false, 0},
        {"the screen effect starting", 1, false, true, 2},
        {"the screen effect showing", 2, false, true, 2},
        {"an effect's request alone", 0, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // State 1 turns into 2 in the frame that makes the first capture, 2 stays as it is, and 0
        // stays 0 even when an effect's request causes the capture. A request therefore does not
        // start the screen effect.
        m_app.getScreenEffectState().state = c.state;
        if (c.request) {
            effects.requestScreenCopy();
        }
        m_steps.clear();
        ASSERT_EQ(m_field->render(), 0);
        // The recorded step, the effect manager's ready byte and the render state's valid byte
        // have to tell the same story in every case, including the one where they must all be off
        // after a frame without a capture.
        EXPECT_EQ(recorded("afterimageCapture"), c.captured);
        EXPECT_EQ(effects.isScreenCopyReady(), c.captured);
        EXPECT_EQ(m_field->getRenderState().afterimageCaptureValid, c.captured ? 1 : 0);
        EXPECT_EQ(m_app.getScreenEffectState().state, c.stateAfter);
    }
    m_app.getScreenEffectState().state = 0;
}

TEST_F(FieldRender, TheCornerHintsFollowTheEventSkipState) {
    // No look point is aimed at, so the prompt bar stays empty and the recorded texts come from
    // the corner hints alone.
    m_field->m_lookPointTarget = 0xFFFF;
    m_app.setEventSkipState(3);
    std::vector<PromptText> texts = promptsOfLayers();
    ASSERT_EQ(texts.size(), 2u) << "the skip text and the corner text";
    EXPECT_EQ(texts[0].x, 944.0f);
    EXPECT_EQ(texts[0].y, 508.0f);
    // A right-aligned text starts at 1840 minus its width. Texts measure 0 wide without fonts, so
    // its x equals the right edge itself.
    EXPECT_EQ(texts[1].x, 1840.0f) << "right-aligned at 1840";
    EXPECT_EQ(texts[1].y, 1048.0f);
    m_app.setEventSkipState(0);
    EXPECT_TRUE(promptsOfLayers().empty()) << "state 0 without the state flag";
    // In state 0 the hint depends on bit 0x40000 of the state flags. The bit is added and later
    // removed without touching the others.
    m_app.setStateFlags(m_app.getStateFlags() | 0x40000u);
    EXPECT_EQ(promptsOfLayers().size(), 1u);
    m_app.setStateFlags(m_app.getStateFlags() & ~0x40000u);
    m_app.setEventSkipState(2);
    EXPECT_TRUE(promptsOfLayers().empty()) << "other states show nothing";
    m_app.setEventSkipState(0);
}

// The commands recorded after each step of a frame, by step.
struct StepCommands {
    // steps and marks run in parallel: marks[n] is the renderer's write position in the command
    // buffer at the moment step n was recorded.
    std::vector<std::string> steps;
    std::vector<const std::uint8_t*> marks;
    // Points at the renderer's own pointer and not at its value, so each record reads the position
    // as it is at that moment. It must be set before the first step is recorded.
    const std::uint8_t* const* next = nullptr;
    static void record(void* user, const char* step) {
        auto* self = static_cast<StepCommands*>(user);
        self->steps.push_back(step);
        self->marks.push_back(*self->next);
    }
    // Bytes of commands between the step and the one after it.
    std::ptrdiff_t after(const std::string& step, const std::uint8_t* end) const {
        // A step may occur several times in a frame, so its stretches are added up; the last step
        // reaches to end. With marks at 100, 140 and 140 and an end of 200, the three steps count
        // 40, 0 and 60 bytes. The differences make sense only while the marks lie in one buffer.
        std::ptrdiff_t bytes = 0;
        for (std::size_t n = 0; n < steps.size(); ++n) {
            if (steps[n] == step) {
                bytes += (n + 1 < marks.size() ? marks[n + 1] : end) - marks[n];
            }
        }
        return bytes;
    }
};

TEST_F(FieldRender, AnEffectDrawsInTheFrameAtItsListsGroupOnly) {
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    // As the system assets set it: effects draw through the application's renderer.
    FPrimitiveRenderer::setRenderer(&m_app.renderer);
    KX3EffectMgr& effects = m_app.getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    KX3EffectData effect;
    std::strcpy(effect.name, "field_groups");
    // The node is kept by reference because its drawList is changed later while the effect is
    // playing, and the playing effect has to follow that change in the next frame.
    EffectNode& node = EffectPlayTest::addNode(effect, "n", 0, 0.0f);
    const Zizuz::Math::Vector3 at(0.0f, 1.0f, 0.0f);
    ASSERT_NE(effects.playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr, nullptr, nullptr, 0, 0, 0.0f),
              nullptr);
    // Groups the flat frame draws whatever the map and the settings.
    const std::uint32_t groups[] = {1, 8, 10, 4, 5, 0, 11, 13, 9, 2, 7, 3};
    // The bytes each group's step is followed by in one frame.
    const auto frame = [&]() {
        StepCommands commands;
        // The recorder writes into a local object, so the fixture's own recorder has to be put
        // back before the lambda returns. Otherwise later steps would be written through a dead
        // pointer.
        commands.next = &m_app.renderer.m_commandNext;
        m_field->setStepRecorder(&StepCommands::record, &commands);
        EXPECT_EQ(m_field->render(), 0);
        m_field->setStepRecorder(&FieldOnMaps::record, this);
        std::vector<std::ptrdiff_t> bytes;
        // The end of the commands is read before the renderer is kicked, because the write
        // position must still belong to the frame just recorded.
        for (const std::uint32_t group : groups) {
            bytes.push_back(commands.after("effectGroup:" + std::to_string(group), m_app.renderer.m_commandNext));
        }
        (void)m_app.renderer.kick();
        return bytes;
    };
    // List 20 is drawn nowhere: the frame's own commands after each step.
    node.drawList = 20;
    // Other things in the frame also record commands after a group's step, so an absolute count
    // would prove nothing. This frame is the baseline that each of the twelve others is compared
    // with.
    const std::vector<std::ptrdiff_t> none = frame();
    EXPECT_EQ(effects.getEffectCamera(), &m_field->getCameraMngr()) << "the field camera draws the effects";
    for (std::size_t n = 0; n < std::size(groups); ++n) {
        // For each list the full row of groups is checked: the matching one must grow beyond the
        // baseline and the eleven others must equal it to the byte. This catches an effect drawn
        // twice as well as one drawn in the wrong place.
        node.drawList = static_cast<std::uint8_t>(groups[n]);
        const std::vector<std::ptrdiff_t> drawn = frame();
        for (std::size_t g = 0; g < std::size(groups); ++g) {
            if (g == n) {
                EXPECT_GT(drawn[g], none[g]) << "list " << groups[n] << " draws in its group";
            } else {
                EXPECT_EQ(drawn[g], none[g]) << "list " << groups[n] << " drew in group " << groups[g];
            }
        }
    }
    // The effect data is a local variable that the playing effect reads, so everything is stopped
    // before the test returns. The primitive renderer's pointer is static and is cleared for the
    // same reason.
    effects.stopAllEffects(true);
    effects.destroy();
    FPrimitiveRenderer::setRenderer(nullptr);
}

TEST_F(FieldRender, APortraitDrawsItsCharacterAloneAndPutsTheFieldBack) {
    const float lookAt[3] = {0.0f, 1.0f, 0.0f};
    const float angles[3] = {0.2f, 0.5f, 0.0f};
    const float before[3] = {m_app.m_charaLightDirection[0], m_app.m_charaLightDirection[1],
                             m_app.m_charaLightDirection[2]};
    // The call is refused before anything is touched: it returns 1, and the character light saved
    // above must still be the same to the byte.
    EXPECT_EQ(m_field->renderPortrait(nullptr, nullptr, false, nullptr, lookAt, angles, 3.0f, 0.5f, 0.1f, 20.0f, 0, 0,
                                      1.0f),
              1);
    EXPECT_EQ(std::memcmp(before, m_app.m_charaLightDirection, sizeof before), 0) << "nothing changed";

    CharWork* character = m_field->addCharacter(7);
    ASSERT_NE(character, nullptr);
    // With 0x40 the character is hidden by script. The portrait has to draw it nevertheless and
    // then leave the flag set again.
    setChrFlags(character, 0x40);
    std::vector<std::string> calls;
    m_field->setPortraitPreHook([](void* user) { static_cast<std::vector<std::string>*>(user)->push_back("pre"); },
                                &calls);
    m_field->setPortraitPostHook([](void* user) { static_cast<std::vector<std::string>*>(user)->push_back("post"); },
                                 &calls);
    MapColorSet& set = m_field->getEnvironment().activeColorSet;
    set.lightDirection[0] = 0.0f;
    set.lightDirection[1] = 0.0f;
    // The direction is given length 2 and the rotation is zero, so the result can differ from the
    // input only by normalising: (0, 0, -2) becomes (0, 0, -1).
    set.lightDirection[2] = -2.0f;
    set.chrLightRotation[0] = set.chrLightRotation[1] = set.chrLightRotation[2] = 0.0f;
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    ASSERT_EQ(m_field->renderPortrait(t.viewColour[2], t.viewDepth[1], true, character, lookAt, angles, 3.0f, 0.5f, 0.1f,
                                      20.0f, 0x4, 0, 1.0f),
              0);
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "post"}));
    EXPECT_NE(character->getFlags() & 0x40u, 0u) << "hidden again after its portrait";
    // Column 3 of the world matrix is the camera's position. Its distance from lookAt must be the
    // 3.0 passed in, whatever the angles are, so the check does not depend on how the angles are
    // applied.
    const Zizuz::Math::Vector3 eye = m_field->getPortraitCamera().getWorldMatrix().getCol(3).getXYZ();
    EXPECT_NEAR(Zizuz::Math::length(eye - Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f)), 3.0f, 1e-4f) << "distance from lookAt";
    EXPECT_EQ(m_app.renderer.m_cameras[0], &m_field->getCameraMngr()) << "the field camera again";
    EXPECT_EQ(m_app.getEffectMgr().getEffectCamera(), &m_field->getCameraMngr());
    EXPECT_FLOAT_EQ(m_app.m_charaLightDirection[2], -1.0f) << "the colour set's light, normalised";
    m_field->setPortraitPreHook(nullptr, nullptr);
    m_field->setPortraitPostHook(nullptr, nullptr);
}

// The portrait's characters are drawn under the portrait light: the scene
// values the draws read hold it between the hooks and the scene's own
// light afterwards; the mirrored light turns the other way.
TEST_F(FieldRender, APortraitLightsItsCharactersWithThePortraitLight) {
    Zizuz::PRendering::PRendererSettings* settings = m_app.renderer.m_sceneSettings;
    ASSERT_NE(settings, nullptr);
    const float scene[3] = {0.0f, -1.0f, 0.0f};
    // Gives the scene a light of its own, pointing straight down, so that the portrait's light can
    // be told from it and its return can be checked exactly.
    std::memcpy(settings->m_characterLightDirection, scene, sizeof scene);
    CharWork* character = m_field->addCharacter(7);
    ASSERT_NE(character, nullptr);
    struct Seen {
        const Zizuz::PRendering::PRendererSettings* settings;
        float light[3] = {};
    } seen{settings};
    m_field->setPortraitPreHook(
        [](void* user) {
            auto* s = static_cast<Seen*>(user);
            // The value has to be copied inside the hook, since the scene's light is back in the
            // same place by the time renderPortrait returns.
            std::memcpy(s->light, s->settings->m_characterLightDirection, sizeof s->light);
        },
        &seen);
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    const float lookAt[3] = {0.0f, 1.0f, 0.0f};
    const float angles[3] = {0.0f, 0.0f, 0.0f};
    float lit[2][3] = {};
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        SCOPED_TRACE(mirrored);
        ASSERT_EQ(m_field->renderPortrait(t.viewColour[2], t.viewDepth[1], mirrored != 0, character, lookAt, angles,
                                          3.0f, 0.5f, 0.1f, 20.0f, 0, 0, 1.0f),
                  0);
        std::memcpy(lit[mirrored], seen.light, sizeof seen.light);
        const float length = std::sqrt(lit[mirrored][0] * lit[mirrored][0] + lit[mirrored][1] * lit[mirrored][1] +
                                       lit[mirrored][2] * lit[mirrored][2]);
        EXPECT_NEAR(length, 1.0f, 1e-5f);
        EXPECT_GT(std::fabs(lit[mirrored][1] - scene[1]), 0.1f) << "not the scene's light";
        EXPECT_EQ(std::memcmp(settings->m_characterLightDirection, scene, sizeof scene), 0) << "the scene's light again";
    }
    // The presets' yaw of 30 degrees, turned to the other side.
    EXPECT_NEAR(lit[1][0], -lit[0][0], 1e-5f);
    // Without this the mirror check above would also pass for a light with x = 0, whose negative
    // is the same value.
    EXPECT_GT(std::fabs(lit[0][0]), 0.1f);
    EXPECT_NEAR(lit[1][1], lit[0][1], 1e-5f);
    // The hook holds the address of a local variable, so it is removed before the test ends.
    m_field->setPortraitPreHook(nullptr, nullptr);
}

// Isolating a character for a snapshot hides every other object and
// character and the others' effects; showing all again gives every one its
// option byte 0 and shown byte back.
TEST_F(FieldRender, IsolatingACharacterHidesTheRestUntilAllIsShownAgain) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* object = m_field->createMapObject("O_NONE", "rock", 0, zero, zero, one);
    CharWork* kept = m_field->addCharacter(7);
    CharWork* other = m_field->addCharacter(8);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    KX3EffectMgr& effects = m_app.getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    KX3EffectData effect;
    std::strcpy(effect.name, "isolation");
    EffectPlayTest::addNode(effect, "n", 0, 0.0f);
    const Zizuz::Math::Vector3 at(0.0f, 1.0f, 0.0f);
    // Both effects use the same data at the same place and differ only in the character they are
    // played for, so nothing but that owner can decide which of them is excluded.
    EffectPlayWork* own = effects.playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr, kept, nullptr, 0, 0, 0.0f);
    EffectPlayWork* others = effects.playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr, other, nullptr, 0, 0, 0.0f);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(others, nullptr);

    m_field->isolateCharacter(kept);
    // The casts bring both pointers to the common base, because the elements of a braced list must
    // have one type.
    for (const ObjectBase* hidden : {static_cast<const ObjectBase*>(object), static_cast<const ObjectBase*>(other)}) {
        EXPECT_EQ(hidden->getOption1(), 1);
        EXPECT_FALSE(hidden->isVisible());
    }
    EXPECT_EQ(kept->getOption1(), 0);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(own->excluded, 0) << "the character's own effect stays";
    EXPECT_EQ(others->excluded, 1);

    m_field->showAllObjects();
    // The kept character is in this list too: showing all must not change the one that was never
    // hidden.
    for (const ObjectBase* shown : {static_cast<const ObjectBase*>(object), static_cast<const ObjectBase*>(other),
                                    static_cast<const ObjectBase*>(kept)}) {
        EXPECT_EQ(shown->getOption1(), 0);
        EXPECT_TRUE(shown->isVisible());
    }
    EXPECT_EQ(others->excluded, 0);
    EXPECT_TRUE(recorded("effectCameraRefresh"));
    effects.stopAllEffects(true);
    effects.destroy();
}

// Drawing a character at once into a caller's scene: the portrait passes
// without the plain opaque one, a script-hidden character drawn and hidden
// again, nothing for no character.
TEST_F(FieldRender, ACharacterDrawnAtOnceTakesThePortraitPassesAndStaysHidden) {
    // No character is not an error and returns 0 just as a successful draw does, so the empty step
    // list is what proves that nothing was drawn.
    EXPECT_EQ(m_field->drawCharacterNow(nullptr), 0);
    EXPECT_TRUE(m_steps.empty());
    CharWork* character = m_field->addCharacter(7);
    ASSERT_NE(character, nullptr);
    setChrFlags(character, 0x40);
    // drawCharacterNow opens no scene of its own; the caller has to begin one before the call and
    // end it afterwards.
    ASSERT_EQ(m_app.renderer.beginScene(0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_field->drawCharacterNow(character), 0);
    (void)m_app.renderer.endScene();
    EXPECT_EQ(m_steps, (std::vector<std::string>{"PortraitOpaque", "PortraitOpaqueAlphaTest", "PortraitTransparent"}));
    EXPECT_NE(character->getFlags() & 0x40u, 0u) << "hidden again";
}

// A portrait draws the character's still playing attached effects at once
// between the caller's hooks; a stopped one is left out.
TEST_F(FieldRender, APortraitDrawsTheCharactersPlayingAttachedEffects) {
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    FPrimitiveRenderer::setRenderer(&m_app.renderer);
    KX3EffectMgr& effects = m_app.getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    KX3EffectData effect;
    std::strcpy(effect.name, "portrait_slot");
    EffectPlayTest::addNode(effect, "n", 0, 0.0f);
    CharWork* character = m_field->addCharacter(7);
    ASSERT_NE(character, nullptr);

    // The bytes recorded between the hooks: what the portrait drew of the
    // effects (the characters have no models here).
    struct Marks {
        // As in StepCommands, this points at the renderer's pointer, and the hooks read the write
        // position at their own moment. pre and post are taken within a single portrait, so the
        // kick between two portraits does not affect their difference.
        const std::uint8_t* const* next;
        const std::uint8_t* pre = nullptr;
        const std::uint8_t* post = nullptr;
    } marks{&m_app.renderer.m_commandNext};
    m_field->setPortraitPreHook([](void* user) { static_cast<Marks*>(user)->pre = *static_cast<Marks*>(user)->next; }, &marks);
    m_field->setPortraitPostHook([](void* user) { static_cast<Marks*>(user)->post = *static_cast<Marks*>(user)->next; },
                                 &marks);
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    const float lookAt[3] = {0.0f, 1.0f, 0.0f};
    const float angles[3] = {0.0f, 0.0f, 0.0f};
    const auto portrait = [&]() {
        m_steps.clear();
        EXPECT_EQ(m_field->renderPortrait(t.viewColour[2], t.viewDepth[1], false, character, lookAt, angles, 3.0f, 0.5f,
                                          0.1f, 20.0f, 0, 0, 1.0f),
                  0);
        (void)m_app.renderer.kick();
        return marks.post - marks.pre;
    };
    const std::ptrdiff_t without = portrait();
    // The character has no model, so a portrait without effects records nothing between the hooks.
    // Any bytes found later therefore belong to the attached effect.
    EXPECT_EQ(without, 0);
    const Zizuz::Math::Vector3 at(0.0f, 1.0f, 0.0f);
    // This is the address of the character's slot, not its content. playEffect stores the new work
    // there, which ties the effect to the character and makes it visible through getEffectSlot.
    EffectPlayWork** slot = character->getEffectSlotPlace(3);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(effects.playEffect(slot, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr, character, nullptr,
                                 EffectPlayWork::kImmediateOnly, 0, 0.0f),
              nullptr);
    ASSERT_EQ(character->getEffectSlot(3), *slot);
    EXPECT_GT(portrait(), without) << "the playing slot is drawn";
    (*slot)->stop(true);
    EXPECT_EQ(portrait(), without) << "a stopped effect is not";



    // Both hooks point at the local marks and the effect data is local as well, so the hooks are
    // removed and the effects stopped before the test returns.
    m_field->setPortraitPreHook(nullptr, nullptr);
    m_field->setPortraitPostHook(nullptr, nullptr);
    effects.stopAllEffects(true);
    effects.destroy();
    FPrimitiveRenderer::setRenderer(nullptr);
}

// The map's effect objects: started at their places in their colours with
// the rotation of their angles, by name, stopped by name with the flagged
// ones kept, and released with their records.
class FieldEffectObjects : public FieldRender {
protected:
    void writeFiles() override {
        // The two records are opposites: the first gives every attribute the test checks and
        // carries flag bit 1, while the second has bit 0 and leaves the rest at their defaults. No
        // text table is written, so the base SetUp makes none.
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  Effects\n"
                          "    EffectObject name=\"Torch\" fileName=\"torch.eff\" pos=1.0,2.0,3.0 rot=0.3,0.5,0.7 "
                          "color=0.5,0.25,1.0,0.75 mapColorFactor=0.4 clipFarDistance=40.0 flag=0x2\n"
                          "    EffectObject name=\"later\" fileName=\"later.eff\" flag=0x1\n");
    }
    void SetUp() override {
        FieldRender::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the field is used.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        std::strcpy(m_effect.name, "torch");
        EffectPlayTest::addNode(m_effect, "n", 0, 0.0f);
        ASSERT_EQ(m_field->getEffectObjects().count(), 2u);
        // The records name effect files that the fixture does not write, so they are pointed at
        // one shared piece of data in memory instead.
        for (EffectObject* object : m_field->getEffectObjects()) {
            object->file = &m_effect;
        }
    }
    void TearDown() override {
        // The records do not own m_effect, which is a member of this fixture. Their pointers are
        // cleared before the base TearDown so that releasing the records cannot release it too.
        for (EffectObject* object : m_field->getEffectObjects()) {
            object->file = nullptr;
        }
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().destroy();
        FieldRender::TearDown();
    }
    // A member and not a local, because the records and the playing effects both refer to it until
    // TearDown has stopped them.
    KX3EffectData m_effect;
};

TEST_F(FieldEffectObjects, TheyStartAtTheirPlacesAndStopByNameKeepingTheFlaggedOnes) {
    EffectObject* torch = m_field->findEffectObject("torch");
    EffectObject* later = m_field->findEffectObject("later");
    ASSERT_NE(torch, nullptr);
    ASSERT_NE(later, nullptr);
    // The rotation's rows are the images of the axes.
    const float angles[3] = {0.3f, 0.5f, 0.7f};
    const Zizuz::Math::Matrix4 turn = EffectObject::rotationOf(angles);
    const float sx = std::sin(0.3f), cx = std::cos(0.3f), sy = std::sin(0.5f), cy = std::cos(0.5f);
    const float sz = std::sin(0.7f), cz = std::cos(0.7f);
    // These are the columns of Rz * Ry * Rx, that is a turn about x first, then y, then z. With
    // the angles above, row 0 is about (0.671, 0.565, -0.479), which is where the x axis ends up.
    const float rows[3][3] = {{cz * cy, sz * cy, -sy},
                              {cz * sy * sx - sz * cx, cz * cx + sz * sy * sx, cy * sx},
                              {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(turn.getElem(r, c), rows[r][c], 1e-6f) << r << "," << c;
        }
    }
    // The element checks alone could pass with rows and columns mixed up, so one axis is also sent
    // through the matrix. Its w of 0 keeps a translation out of the result.
    EXPECT_NEAR(Zizuz::Math::length((turn * Zizuz::Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f)).getXYZ() -
                                    Zizuz::Math::Vector3(rows[0][0], rows[0][1], rows[0][2])),
                0.0f, 1e-6f)
        << "x goes to the first row";

    m_field->startMapEffects();
    ASSERT_NE(torch->playing, nullptr);
    EXPECT_EQ(later->playing, nullptr) << "flag bit 0 waits to be started by name";
    const EffectPlayWork& work = *torch->playing;
    EXPECT_FLOAT_EQ(work.position.getX(), 1.0f);
    EXPECT_FLOAT_EQ(work.position.getZ(), 3.0f);
    // The map's colour factor of 0.4 has to arrive twice: as the flag that switches the tint on
    // and as its amount. The second object has no factor and must not get the flag.
    EXPECT_NE(work.playFlags & EffectPlayWork::kEnvironmentTint, 0u);
    EXPECT_FLOAT_EQ(work.tintAmount, 0.4f);
    EXPECT_FLOAT_EQ(work.colour.current.getY(), 0.25f);
    EXPECT_FLOAT_EQ(work.colour.current.getW(), 0.75f);
    EXPECT_FLOAT_EQ(work.drawDistance, 40.0f) << "drawn no farther than the object's far clip";

    // An unknown name is ignored and must not start the other object that is still waiting.
    m_field->startEffectObject("nothing such");
    EXPECT_EQ(later->playing, nullptr);
    m_field->startEffectObject("LATER");
    ASSERT_NE(later->playing, nullptr) << "names match without case";
    EXPECT_EQ(later->playing->playFlags & EffectPlayWork::kEnvironmentTint, 0u) << "no map colour factor";
    EXPECT_LE(later->playing->drawDistance, 0.0f) << "no far clip of its own";

    // A null name means every object, and true spares those with flag bit 1. Naming the torch with
    // false below stops it in spite of its flag. A stopped object's playing pointer is null again.
    m_field->stopMapEffects(nullptr, true);
    EXPECT_NE(torch->playing, nullptr) << "flag bit 1 keeps playing";
    EXPECT_EQ(later->playing, nullptr);
    m_field->stopMapEffects("torch", false);
    EXPECT_EQ(torch->playing, nullptr);

    // Started again so that the release below meets an effect that is still playing. The shared
    // data is taken out of the records first, for the same reason as in TearDown.
    m_field->startMapEffects();
    ASSERT_NE(torch->playing, nullptr);
    for (EffectObject* object : m_field->getEffectObjects()) {
        object->file = nullptr;
    }
    m_field->releaseEffectObjects();
    EXPECT_EQ(m_field->getEffectObjects().count(), 0u);
}

// The reflection pass: the camera mirrored about the water plane or a
// mirror object, the early returns that draw nothing, and what the pass
// leaves behind.
class FieldReflection : public FieldRender {
protected:
    void SetUp() override {
        FieldRender::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Every test here starts with reflection switched on and the water plane at height 1, so
        // the mirrored heights are to be computed from y = 1 and not from 0.
        m_field->getEnvironment().mapFlags |= MapFlag::kReflection;
        m_field->getEnvironment().reflectionHeight.set(1.0f);
    }
    void placeCamera(const Zizuz::Math::Vector3& eye, const Zizuz::Math::Vector3& target) {
        Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        ASSERT_NE(camera.m_localToWorldMatrix, nullptr);
        // The transform is set first and the camera's matrices are derived from it afterwards.
        // Without the update the frame would still use the old view.
        camera.m_localToWorldMatrix->setMatrix(fieldViewBasis(eye, target, 1.0f, 0.0f));
        camera.updateFromTransform();
    }
    const Zizuz::PRendering::PTexture2D* reflectionSlot() {
        // This is the texture the scene's draws read as the reflection. It is null when the
        // renderer has no scene settings, so a comparison with a pair's texture fails instead of
        // crashing.
        return m_app.renderer.m_sceneSettings != nullptr ? m_app.renderer.m_sceneSettings->m_reflectionTexture : nullptr;
    }
    const Zizuz::PRendering::PTexture2D* pairTexture(std::uint32_t pair) {
        return static_cast<Zizuz::PRendering::PTexture2D*>(m_app.getPostProcessTargets().viewColour[pair]->m_texture);
    }
    static void expectNear(const Zizuz::Math::Vector3& a, const Zizuz::Math::Vector3& b, const char* what) {
        EXPECT_NEAR(a.getX(), b.getX(), 1e-4f) << what;
        EXPECT_NEAR(a.getY(), b.getY(), 1e-4f) << what;
        EXPECT_NEAR(a.getZ(), b.getZ(), 1e-4f) << what;
    }
};

TEST_F(FieldReflection, TheWaterPlaneMirrorsTheCameraAndTheSlotShowsItsPair) {
    ASSERT_NE(m_app.renderer.m_sceneSettings, nullptr);
    placeCamera(Zizuz::Math::Vector3(0.0f, 5.0f, 10.0f), Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    // An unusual value, so that the check at the end can tell a restored distance from one the
    // pass has set for itself.
    m_app.m_charaNearFade = 2.5f;
    (void)scopesOfFrame();
    EXPECT_TRUE(recorded("reflectionScene"));
    const Zizuz::Math::Matrix4 mirrored = m_field->getReflectionPlane().getCamera().getWorldMatrix();
    // The eye's height of 5 is mirrored about the plane at 1: 2 * 1 - 5 = -3, while x and z stay.
    expectNear(mirrored.getCol(3).getXYZ(), Zizuz::Math::Vector3(0.0f, -3.0f, 10.0f), "eye below the plane");
    // Column 2 points from the target back to the eye, here (0, 5, 10) normalised, about (0,
    // 0.447, 0.894). Mirroring turns only its y round, so the camera below the water looks up.
    const Zizuz::Math::Vector3 back = Zizuz::Math::normalize(Zizuz::Math::Vector3(0.0f, 5.0f, 10.0f));
    expectNear(mirrored.getCol(2).getXYZ(), Zizuz::Math::Vector3(0.0f, -back.getY(), back.getZ()), "looking up");
    EXPECT_GT(mirrored.getCol(1).getY(), 0.0f) << "the picture is not upside down";
    EXPECT_EQ(m_app.m_planeNormal[1], 1.0f);
    EXPECT_EQ(m_app.m_planePoint[1], 1.0f);
    EXPECT_EQ(reflectionSlot(), pairTexture(0));
    EXPECT_EQ(m_app.m_charaNearFade, 2.5f) << "the characters' fade distance is put back";
}

TEST_F(FieldReflection, NothingIsDrawnFromBelowTheWaterOrWithTheOptionOff) {
    // Height 1.0 is exactly on the plane and counts as below it, so the eye must be strictly above
    // the water for a reflection. The pass itself still runs in both cases and sets the texture
    // slot.
    for (const float y : {1.0f, 0.5f}) {
        placeCamera(Zizuz::Math::Vector3(0.0f, y, 10.0f), Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
        m_app.m_charaNearFade = 3.0f;
        (void)scopesOfFrame();
        EXPECT_TRUE(recorded("reflectionPass")) << y;
        EXPECT_FALSE(recorded("reflectionScene")) << y;
        EXPECT_EQ(reflectionSlot(), pairTexture(0)) << "the pair's earlier picture still shows";
        EXPECT_EQ(m_app.m_charaNearFade, 3.0f);
    }
    // The camera goes back to the place that gave a reflection in the test above, so the option
    // bit alone is what stops the drawing.
    placeCamera(Zizuz::Math::Vector3(0.0f, 5.0f, 10.0f), Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    m_field->getRenderState().renderOptions = 0x2;
    (void)scopesOfFrame();
    EXPECT_FALSE(recorded("reflectionScene"));
    m_field->getRenderState().renderOptions = 0;
}

TEST_F(FieldReflection, AMirrorObjectReflectsIntoItsPairOnlyWhileItFacesTheEye) {
    const float pos[3] = {0.0f, 0.0f, 0.0f};
    const float rot[3] = {0.0f, 0.0f, 0.0f};
    const float scl[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* mirror = m_field->createMapObject("mirror", "OB_mirror", 0, pos, rot, scl);
    ASSERT_NE(mirror, nullptr);
    const float point[3] = {0.0f, 1.0f, 0.0f};
    const float normal[3] = {0.0f, 0.0f, 1.0f};
    ReflectionPlane& plane = m_field->getReflectionPlane();
    // An unknown name returns 0 and leaves the target pair at 0. With a known object it returns 1
    // and the pair changes to 2, so a mirror and the water do not share a picture.
    EXPECT_EQ(plane.setMirrorObject("OB_none", point, normal), 0);
    EXPECT_EQ(plane.targetIndex, 0u);
    ASSERT_EQ(plane.setMirrorObject("OB_mirror", point, normal), 1);
    EXPECT_EQ(plane.targetIndex, 2u);
    // The mirror stands in the plane z = 0 with its normal along +z, so only z changes sign: the
    // eye at (2, 1, 10) appears at (2, 1, -10).
    placeCamera(Zizuz::Math::Vector3(2.0f, 1.0f, 10.0f), Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f));
    (void)scopesOfFrame();
    EXPECT_TRUE(recorded("reflectionScene"));
    expectNear(plane.getCamera().getWorldMatrix().getCol(3).getXYZ(), Zizuz::Math::Vector3(2.0f, 1.0f, -10.0f),
               "the eye behind the mirror");
    EXPECT_EQ(m_app.m_planeNormal[2], 1.0f);
    EXPECT_EQ(reflectionSlot(), pairTexture(2));
    // Turned half round it faces away: no reflection.
    mirror->setRotation(Zizuz::Math::Vector3(0.0f, 3.1415927f, 0.0f));
    (void)scopesOfFrame();
    // The normal given to setMirrorObject turns with the object: after half a turn about y it
    // points along -z, away from the eye at z = 10.
    EXPECT_FALSE(recorded("reflectionScene"));
    (void)plane.setMirrorObject("", nullptr, nullptr);
}

// The shadow pass's box: the first group box marked with bits 0 and 1 that
// holds the camera's target strictly inside.
class FieldShadowBox : public FieldRender {
protected:
    void writeFiles() override {
        // The first box is 10 wide and holds the origin too, but its flag 1 lacks bit 1, so it
        // must be passed over although it comes first. Flag 7 has a further bit set and still
        // counts, so the two bits are tested and not the whole value.
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  Groups\n"
                          "    GroupBox name=\"GB_one_bit\" flag=1 pos=0,0,0,0,0,0,10,10,10\n"
                          "    GroupBox name=\"GB_near\" flag=3 pos=0,0,0,0,0,0,4,4,4\n"
                          "    GroupBox name=\"GB_far\" flag=7 pos=100,0,0,0,0,0,4,4,4\n");
    }
};

TEST_F(FieldShadowBox, TheBoxHoldingTheCameraTargetIsChosen) {
    ASSERT_EQ(m_field->getGroupBoxes().count(), 3u);
    const struct {
        float x;
        const char* box;
    } cases[] = {{0.0f, "GB_near"}, {1.9f, "GB_near"}, {2.0f, nullptr}, {50.0f, nullptr}, {100.5f, "GB_far"}};
    // This points into the camera's own parameters, so writing to it moves the target that
    // findShadowBox reads.
    float* target = m_field->getCameraMngr().getParam().target;
    // GB_near is 4 wide around 0 and reaches from -2 to 2. So 1.9 lies inside, while 2.0 is on the
    // border and gives no box. At 50 no box holds the target, and 100.5 lies within GB_far, which
    // reaches from 98 to 102.
    for (const auto& c : cases) {
        target[0] = c.x;
        target[1] = 0.0f;
        target[2] = 0.0f;
        const GroupBox* box = m_field->findShadowBox();
        if (c.box == nullptr) {
            EXPECT_EQ(box, nullptr) << c.x;
        } else {
            ASSERT_NE(box, nullptr) << c.x;
            EXPECT_STREQ(box->name, c.box) << c.x;
        }
    }
    // The target is put back inside GB_near, where a box was found before, so the null result
    // below is due to the camera's flag alone.
    target[0] = 0.0f;
    m_field->getCameraMngr().setFlags(0x400);
    EXPECT_EQ(m_field->findShadowBox(), nullptr) << "the camera keeps the shadow out of the boxes";
    m_field->getCameraMngr().clearFlags(0x400);
}

TEST_F(FieldShadowBox, WithoutCastersTheShadowMapIsOnlyCleared) {
    (void)scopesOfFrame();
    EXPECT_TRUE(recorded("clearShadowMap"));
    EXPECT_FALSE(recorded("shadowPass"));
    // The region matrix is a pointer in the shared visibility settings, so after a frame it must
    // be null and not still refer to a matrix that a shadow cull used.
    EXPECT_EQ(Zizuz::PRendering::getVisibilitySettings().m_regionMatrix, nullptr);
}

TEST_F(FieldRender, ACommunicationEventDrawsOnceAFrameAmongTheMenuScreens) {
    // The maker is set through a free function and so outlasts this fixture. It is saved here and
    // put back at the end, or later tests would get the counting scene.
    const CommuEventMaker before = getCommuEventMaker();
    setCommuEventMaker(&CountingCommuScene::make);
    // Three frames are counted in one total: none before the event starts, one during it, and
    // still one after it has ended. The maker has to be in place before startCommuEvent, which
    // creates the scene.
    CountingCommuScene::s_renders = 0;
    ASSERT_EQ(m_field->render(), 0);
    EXPECT_EQ(CountingCommuScene::s_renders, 0) << "no scene before the event starts";
    ASSERT_NE(m_field->startCommuEvent(), nullptr);
    ASSERT_EQ(m_field->render(), 0);
    EXPECT_EQ(CountingCommuScene::s_renders, 1);
    m_field->endCommuEvent();
    ASSERT_EQ(m_field->render(), 0);
    EXPECT_EQ(CountingCommuScene::s_renders, 1) << "nothing after the event ended";
    setCommuEventMaker(before);
}

}  // namespace

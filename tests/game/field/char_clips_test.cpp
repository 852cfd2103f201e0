// A character's clips bound from the model kit's motion packages through the
// real asset loader into its animation set, played by the real animation
// controller: the clip tables of an assembled ani script and those added at
// run time, the binding modes and their refusals, unbinding, the clips of ani
// functions and two characters sharing one package.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "tests/game/field/char_test_support.h"
#include "tests/test_folder.h"
#include "game/objects/bounded_text.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;

// Elbow angles in radians, built into the WALK and RUN clips of CHR_T_MOT and read back by
// elbowTurn. They differ, so the measured angle tells which clip played.
constexpr float kWalkTurn = 0.5f;
constexpr float kRunTurn = 1.5707964f;

// Table entries give a category bit, a package and a clip, so category 3 selects WALK (1) and RUN
// (2). GONE is listed although CHR_U_MOT has no such clip. In the clip-use blocks kind 10 names a
// clip, kind 1 names another function to gather, and kind 9 names a clip for one character: 8
// matches character 8, 5 does not, and 0xfffe matches here too. AniLoop calls itself on purpose,
// and AniReset counts its runs in variable 6.
const char* const kAniSource = R"(
.script chr_clips
.function AnimeClipTable
.function _AniWalk
.function _AniRun
.function _AniLoop
.function AniReset
AnimeClipTable:
  .anime_clip 1 "CHR_T_MOT" "WALK"
  .anime_clip 2 "CHR_T_MOT" "RUN"
  .anime_clip 4 "CHR_U_MOT" "JUMP"
  .anime_clip 8 "CHR_U_MOT" "GONE"
  .anime_clip_end
_AniWalk:
  .clip_use 10 0 "WALK"
  .clip_use 1 0 "AniRun"
  .clip_use 9 5 "JUMP"
  .clip_use 9 8 "JUMP"
  .clip_use_end
_AniRun:
  .clip_use 9 0xfffe "RUN"
  .clip_use_end
_AniLoop:
  .clip_use 1 0 "AniLoop"
  .clip_use 10 0 "WALK"
  .clip_use_end
AniReset:
  set_int_var 6 [ var:6 1 + ]
  end
)";

// The table is the image's last block and has no closing entry.
const char* const kOpenTableSource = R"(
.script chr_open
.function AnimeClipTable
AnimeClipTable:
  .anime_clip 2 "CHR_T_MOT" "RUN"
)";

// Gives the loader a presented frame that stays at 0. The tests therefore call
// processUnloadRequests(true) when they want released assets gone.
std::uint16_t noFrame(void*) { return 0; }

// Writes scripts and motion packages into a scratch folder and lets a real loader read them.
// Characters reach that loader through m_world, and the clips they bind hold references in it. A
// test binds or unbinds, then compares the character's clip nodes, its animation set and the
// loader's assets, which have to agree.
class CharClipTest : public CharTest::CharWorkTest {
protected:
    void SetUp() override {
        CharWorkTest::SetUp();
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("char_clips");
        ASSERT_EQ(initFileSystem(), 0);
        KX3Script::CommonInit();
        writeScript("data/scripts/ani/dat/chr_clips.dat", kAniSource);
        writeScript("data/scripts/ani/dat/chr_open.dat", kOpenTableSource);
        // WALK is in both packages with different turns (0.5 and 0.25), which sets up the clash of
        // two packages over one clip name. JUMP exists only in CHR_U_MOT, so finding it bound
        // proves that package was used.
        writePackage("CHR_T_MOT", {{"WALK", kWalkTurn}, {"RUN", kRunTurn}});
        writePackage("CHR_U_MOT", {{"WALK", 0.25f}, {"JUMP", 1.0f}});
        // Clips long enough for the fixed footstep frames.
        writePackage("CHR_W_MOT", {{"WALK", 0.1f, 6.0f}, {"SWIM", 0.1f, 6.0f}});
        // A package whose one asset is not named as a clip.
        Zizuz::PCluster body;
        // The clip data itself is valid; what keeps it from being bound is its asset name,
        // CHR_V_MESH, which lacks the _CLIP_ part that the names of clip assets carry.
        ASSERT_TRUE(ZizuzTools::buildModelKitElbowClip(body, "pose", 0.0f));
        const std::vector<PkgTool::IndexAsset> assets = {{"CHR_V_MESH", {{"data/chr/D3D11/v_mesh.scene.clu", "p_scene"}}}};
        writeFile("data/asset/D3D11/CHR_V_BODY.pkg",
                  PkgTool::writePackage({{"v_mesh.scene.clu", ZizuzTools::writeObjectGraph(body, ZizuzTools::ByteOrder::kLittle),
                                          PkgTool::Method::Stored},
                                         PkgTool::assetIndexEntry(assets)}));
        // The fixture owns the loader through a raw pointer, and the world only borrows it until
        // TearDown.
        m_loader = new FAssetLoader();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        m_world.m_assetLoader = m_loader;
    }
    void TearDown() override {
        // The order matters. Characters go first because their bound clips hold references in the
        // loader; the unload pass then runs while the loader and the file system still exist. The
        // world's pointer is cleared before the delete so that it never dangles, and the scratch
        // folder goes after the file system is shut down.
        m_characters.clear();
        Script::resetFunctionWorks();
        m_world.m_assetLoader = nullptr;
        m_loader->processUnloadRequests(true);
        delete m_loader;
        termFileSystem();
        m_scratch.reset();
        CharWorkTest::TearDown();
    }
    void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path full = m_scratch->path() / path;
        std::filesystem::create_directories(full.parent_path());
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and fails again later at the missing file.
        ASSERT_TRUE(TblTool::writeFileBytes(full.string(), bytes));
    }
    void writeScript(const std::string& path, const std::string& source) {
        ScriptTool::Bytes bytes;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(source, bytes, &error)) << error;
        writeFile(path, bytes);
    }
    void writePackage(const std::string& name, const std::vector<ZizuzTools::MotionClip>& clips) {
        std::vector<std::string> problems;
        const PkgTool::Bytes bytes = ZizuzTools::writeModelKitMotionPackage(name, clips, &problems);
        // Each problem the kit reports becomes a failure of its own, but the package is still
        // written, so one run shows them all.
        for (const std::string& problem : problems) {
            ADD_FAILURE() << problem;
        }
        writeFile("data/asset/D3D11/" + name + ".pkg", bytes);
    }
    // A character with the test script and no clip bound yet.
    CharWork* makeScriptedCharacter(std::uint16_t id, const char* script = "chr_clips") {
        // A null character is handed back as it is; the calling test checks for it and stops.
        CharWork* character = makeCharacter(id);
        if (character == nullptr) {
            return nullptr;
        }
        // Must be cleared before the script loads. Otherwise the load would bind category 1, here
        // WALK, and the tests that count clips from zero would start with one.
        character->m_bindCategory1 = 0;
        EXPECT_TRUE(character->loadAniScript(script, false, false));
        return character;
    }
    // Searches for a fragment in the lines logged since the log was last cleared, so an older
    // message can satisfy it unless the test calls m_log.clear() first.
    bool logged(const std::string& fragment) {
        for (const std::string& line : m_log.lines()) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // An unbound clip counts as 0, which lets a test compare counts without checking for the node
    // first.
    static std::int32_t refCount(const CharWork& character, const char* clip) {
        const BoundClip* node = character.findBoundClip(clip);
        return node != nullptr ? node->m_refCount : 0;
    }
    // The elbow's turn after the clip played a little on slot 0.
    static float elbowTurn(CharWork& character, const char* clip) {
        // A handle node tied to the Elbow joint exposes the pose. For a turn about Z the first
        // column of its matrix is (cos, sin), so atan2 of y and x returns the angle: the WALK clip
        // gives 0.5.
        Zizuz::PScene::PNode* handle = character.getModel()->addNode(nullptr, "ElbowHandle");
        if (handle == nullptr || character.getModel()->addNodeHandle("Elbow", handle) == nullptr ||
            !character.playAnimation(clip, 0.0f, 1, 1, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0)) {
            // atan2 stays between -pi and pi, so -100 cannot be mistaken for a measured angle.
            return -100.0f;
        }
        character.getModel()->update(0.1f);
        const Zizuz::Math::Matrix4 local = handle->m_localMatrix.toMatrix4();
        return std::atan2(local.getCol(0).getY(), local.getCol(0).getX());
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    FAssetLoader* m_loader = nullptr;
};

// Binding the same clip twice keeps one node and one clip in the set but raises both the node's
// count and the asset's load count to 2. Each removal gives back one of each, and only the second
// takes the clip and the controller away.
TEST_F(CharClipTest, ClipsBoundByNameFromTheTablePlayAndComeAndGoByReference) {
    CharWork* character = makeScriptedCharacter(8);
    ASSERT_NE(character, nullptr);
    const std::uint32_t kitClips = character->getAnimationSet()->getClipCount();
    EXPECT_EQ(kitClips, 0u) << "the character's own set starts empty";

    character->add_chr_animeclip("", "run", nullptr, 0, 0, 0);
    character->add_chr_animeclip("", "RUN", nullptr, 0, 0, 0);
    ASSERT_EQ(character->getAnimationSet()->getClipCount(), 1u);
    EXPECT_EQ(refCount(*character, "Run"), 2) << "names ignore case";
    // The clip keeps the spelling of the call that bound it first; the later "RUN" only adds a
    // reference.
    EXPECT_STREQ(character->findBoundClip("run")->m_clip->getName().c_str(), "run");
    ASSERT_NE(character->getModel()->getAnimationController(), nullptr);
    EXPECT_NEAR(elbowTurn(*character, "run"), kRunTurn, 1e-4f);
    // The asset name is the package name up to its last underscore, then _CLIP_ and the clip name
    // in capitals: CHR_T_MOT and "run" give CHR_T_CLIP_RUN.
    const FAsset* asset = m_loader->findAsset("CHR_T_CLIP_RUN");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_loadCount, 2);

    character->remove_chr_animeclip("", "run", -1, 0);
    EXPECT_EQ(refCount(*character, "run"), 1);
    EXPECT_NE(character->getModel()->getAnimationController(), nullptr);
    character->remove_chr_animeclip("", "run", -1, 0);
    EXPECT_EQ(character->findBoundClip("run"), nullptr);
    EXPECT_EQ(character->getAnimationSet()->getClipCount(), 0u);
    EXPECT_EQ(character->getModel()->getAnimationController(), nullptr) << "no clip, no controller";
    // The asset leaves the loader only when unload requests are processed, so the check has to
    // come after this call.
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset("CHR_T_CLIP_RUN"), nullptr) << "both references went back";
    // Nothing is bound any more, so this third removal must change nothing and only log the
    // refused unbind.
    character->remove_chr_animeclip("", "run", -1, 0);
    EXPECT_TRUE(logged("アニメクリップの無効なアンバインドです: remove_chr_animeclip(Estelle, run)"));
}

// One row of the binding test: act runs on a fresh character, and the result is compared with
// bound and message. A null message means the log is not checked, not that it has to be empty.
struct BindCase {
    const char* name;
    std::function<void(CharWork&)> act;
    // Bound clip names with their reference counts, in list order.
    std::vector<std::pair<std::string, std::int32_t>> bound;
    const char* message;
};

TEST_F(CharClipTest, TheBindingModesAndTheirRefusals) {
    // The lengths sit just past the limits. 33 characters are one over the 32 allowed for a
    // prefix. The 30 of widePrefix pass that check, but with _CLIP_ (6) and the 31 of longClip the
    // symbol has 67 bytes, over the 64 allowed.
    const std::string longPrefix(33, 'P');
    const std::string longClip(31, 'C');
    const std::string widePrefix(30, 'Q');
    const std::vector<BindCase> cases = {
        {"by category: one load for the run of one package",
         [](CharWork& c) { c.add_chr_animeclip("", "", nullptr, 0, 0, 3); },
         {{"WALK", 1}, {"RUN", 1}},
         nullptr},
        {"a category no entry has",
         [](CharWork& c) { c.add_chr_animeclip("", "", nullptr, 0, 0, 0x40); },
         {},
         "指定されたカテゴリのアニメクリップは存在しませんでした: category(0x40)(chrId:8)(Estelle)"},
        {"an entry whose package lacks the clip",
         [](CharWork& c) { c.add_chr_animeclip("", "", nullptr, 0, 0, 8); },
         {},
         "指定されたアニメクリップは読込めませんでした: CHR_U_MOT"},
        {"the same clip from another package keeps the first",
         [](CharWork& c) {
             // The second call finds WALK already bound from CHR_T_MOT and is refused, so the
             // count stays 1 instead of rising to 2.
             c.add_chr_animeclip("CHR_T_MOT", "WALK", nullptr, 0, 0, 0);
             c.add_chr_animeclip("CHR_U_MOT", "WALK", nullptr, 0, 0, 0);
         },
         {{"WALK", 1}},
         "異なるアセットが同名のアニメクリップを上書きしようとしました: WALK (CHR_T_MOT ← CHR_U_MOT)"},
        {"a clip asked by name that no table holds",
         [](CharWork& c) { c.add_chr_animeclip("", "SWIM", nullptr, 0, 0, 0); },
         {},
         "add_chr_animeclip: AnimeClipTable に該当するデータは存在しません : SWIM"},
        {"a symbol the package lacks",
         [](CharWork& c) { c.add_chr_animeclip("CHR_T_MOT", "SWIM", nullptr, 0, 0, 0); },
         {},
         "アセット内に指定のアニメクリップが存在しません: CHR_T_CLIP_SWIM (in CHR_T_MOT)"},
        {"a whole package binds every clip of it",
         [](CharWork& c) { c.add_chr_animeclip("CHR_U_MOT", "", nullptr, 0, 2, 0); },
         {{"WALK", 1}, {"JUMP", 1}},
         nullptr},
        {"a package without _ is refused before any load",
         [](CharWork& c) { c.add_chr_animeclip("NOPREFIX", "WALK", nullptr, 0, 0, 0); },
         {},
         "アニメクリップのパッケージ名が不正です: NOPREFIX"},
        {"a prefix over 32 characters is refused",
         [longPrefix](CharWork& c) { c.add_chr_animeclip((longPrefix + "_MOT").c_str(), "WALK", nullptr, 0, 0, 0); },
         {},
         "アニメクリップのパッケージ名が不正です"},
        {"a symbol over 64 bytes is refused, not cut",
         [widePrefix, longClip](CharWork& c) {
             c.add_chr_animeclip((widePrefix + "_MOT").c_str(), longClip.c_str(), nullptr, 0, 0, 0);
         },
         {},
         "アニメクリップのシンボル名が長すぎます"},
        {"by function: the function's clips and those of the functions it calls",
         [](CharWork& c) {
             // AniWalk yields WALK, then RUN through its call to AniRun, then JUMP from the entry
             // for character 8. The empty second name adds nothing.
             const char* functions[] = {"AniWalk", ""};
             c.add_chr_animeclip("", "", functions, 2, 1, 0);
         },
         {{"WALK", 1}, {"RUN", 1}, {"JUMP", 1}},
         nullptr},
        {"by function into another group leaves the clip as it was",
         [](CharWork& c) {
             // The first call binds RUN in group 1. A clip belongs to one group at a time, so
             // asking for it in group 3 is refused and its count stays 1.
             const char* functions[] = {"AniRun"};
             c.add_chr_animeclip("", "", functions, 1, 1, 0);
             c.add_chr_animeclip("", "", functions, 1, 3, 0);
         },
         {{"RUN", 1}},
         "異なるグループで同名のアニメクリップを読み込もうとしました: RUN (1 ← 3)"},
        {"by function with group 8",
         [](CharWork& c) {
             // Groups run from 0 to 7, so 8 is the first number past the end.
             const char* functions[] = {"AniRun"};
             c.add_chr_animeclip("", "", functions, 1, 8, 0);
         },
         {},
         "add_chr_animeclip_by_anifunc(): 指定できるグループの上限を超えています: 8 > 7"},
        {"a function without clip-use block",
         [](CharWork& c) {
             const char* functions[] = {"AniSwim"};
             c.add_chr_animeclip("", "", functions, 1, 0, 0);
         },
         {},
         "gatherAnimeClipInAniFunc(AniSwim) is not found"},
        {"a package without clips goes again",
         [](CharWork& c) { c.add_chr_animeclip("CHR_V_BODY", "", nullptr, 0, 0, 0); },
         {},
         nullptr},
    };
    // The number has to be 8: the expected messages contain it, and AniWalk's JUMP entry applies
    // to this character only.
    std::uint16_t id = 8;
    for (const BindCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Log and characters are both cleared, so that neither a message nor a bound clip of the
        // case before can make this one pass.
        m_log.clear();
        m_characters.clear();
        CharWork* character = makeScriptedCharacter(id);
        ASSERT_NE(character, nullptr);
        test.act(*character);
        std::vector<std::pair<std::string, std::int32_t>> bound;
        std::uint32_t count = 0;
        // Reads the set by index, so the names come in the order in which they were bound, and the
        // comparison with the expected list checks that order too.
        for (std::uint32_t n = 0; n < character->getAnimationSet()->getClipCount(); ++n) {
            const char* name = character->getAnimationSet()->clipAt(n)->getName().c_str();
            bound.emplace_back(name, refCount(*character, name));
            ++count;
        }
        EXPECT_EQ(bound, test.bound);
        EXPECT_EQ(character->getBoundClipCount(), count) << "every node owns one clip of the set";
        // The model has an animation controller exactly while at least one clip is bound, also
        // after a refused binding.
        EXPECT_EQ(character->getModel()->getAnimationController() != nullptr, count != 0);
        if (test.message != nullptr) {
            EXPECT_TRUE(logged(test.message)) << (m_log.lines().empty() ? "" : m_log.lines().back());
        }
    }
    // The last character goes first; if the package is still loaded after the unload pass, the
    // binding itself kept a reference to it.
    m_characters.clear();
    m_loader->processUnloadRequests(true);
    EXPECT_FALSE(m_loader->isLoaded("CHR_V_BODY", nullptr)) << "the clip-less package was let go";
}

TEST_F(CharClipTest, UnbindingByGroupCategoryPackageAndEverything) {
    CharWork* character = makeScriptedCharacter(8);
    ASSERT_NE(character, nullptr);
    const char* walk[] = {"AniWalk"};
    const char* run[] = {"AniRun"};
    // AniWalk binds WALK, RUN and JUMP, and AniRun binds RUN once more, so RUN holds two
    // references, both counted under group 1.
    character->add_chr_animeclip("", "", walk, 1, 1, 0);
    character->add_chr_animeclip("", "", run, 1, 1, 0);
    EXPECT_EQ(refCount(*character, "RUN"), 2);
    EXPECT_EQ(character->findBoundClip("RUN")->m_groupRefCounts[1], 2);
    // Unbinding a group drops every reference held under it at once, so one call removes RUN
    // despite its count of 2.
    character->remove_chr_animeclip("", "", 1, 0);
    EXPECT_EQ(character->getBoundClipCount(), 0u) << "group 1 held every binding";

    // Three ways of selecting what to unbind follow. Category 2 takes RUN but leaves WALK
    // (category 1), the package name takes JUMP, and kAllClipGroups takes whatever is left.
    character->add_chr_animeclip("", "", nullptr, 0, 0, 3);
    character->add_chr_animeclip("CHR_U_MOT", "JUMP", nullptr, 0, 0, 0);
    character->remove_chr_animeclip("", "", -1, 2);
    EXPECT_EQ(character->findBoundClip("RUN"), nullptr);
    EXPECT_NE(character->findBoundClip("WALK"), nullptr);
    character->remove_chr_animeclip("CHR_U_MOT", "", -1, 0);
    EXPECT_EQ(character->findBoundClip("JUMP"), nullptr);
    EXPECT_NE(character->findBoundClip("WALK"), nullptr);
    // Raises WALK to two references, so that the removal of everything has to return both to the
    // loader and not just one.
    character->add_chr_animeclip("", "WALK", nullptr, 0, 0, 0);
    character->remove_chr_animeclip("", "", CharWork::kAllClipGroups, 0);
    EXPECT_EQ(character->getBoundClipCount(), 0u);
    EXPECT_EQ(character->getAnimationSet()->getClipCount(), 0u);
    EXPECT_EQ(character->getModel()->getAnimationController(), nullptr);
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset("CHR_T_CLIP_WALK"), nullptr) << "a node gives back as many references as it had";
}

TEST_F(CharClipTest, ARunOfOnePackageSpelledTwoWaysIsBoundFromItsOneLoad) {
    CharWork* character = makeScriptedCharacter(8);
    ASSERT_NE(character, nullptr);
    // Category 32 is used by no entry of the script, so only these two are selected, one after the
    // other. Their package names differ in case alone and must count as the same package.
    character->add_animeclip_table(32, "CHR_T_MOT", "WALK");
    character->add_animeclip_table(32, "chr_t_mot", "RUN");
    character->add_chr_animeclip("", "", nullptr, 0, 0, 32);
    EXPECT_EQ(refCount(*character, "WALK"), 1);
    EXPECT_EQ(refCount(*character, "RUN"), 1) << "found in the package the run loaded";
    character->remove_chr_animeclip("", "", CharWork::kAllClipGroups, 0);
    m_loader->processUnloadRequests(true);
    // Had the second spelling caused a load that no clip owns, the package would still be here
    // after the unload pass.
    EXPECT_FALSE(m_loader->isLoaded("CHR_T_MOT", nullptr)) << "no reference is left behind";
    EXPECT_EQ(m_loader->findAsset("CHR_T_CLIP_RUN"), nullptr);
}

// Each character takes its own references on the package, so removing the first one's clips must
// leave the package loaded for the second.
TEST_F(CharClipTest, TwoCharactersShareAPackageAndOneLetsGo) {
    CharWork* first = makeScriptedCharacter(8);
    CharWork* second = makeScriptedCharacter(9);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->add_chr_animeclip("CHR_T_MOT", "", nullptr, 0, 0, 0);
    second->add_chr_animeclip("CHR_T_MOT", "", nullptr, 0, 0, 0);
    first->remove_chr_animeclip("CHR_T_MOT", "", -1, 0);
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(first->getBoundClipCount(), 0u);
    ASSERT_TRUE(m_loader->isLoaded("CHR_T_MOT", "CHR_T_CLIP_RUN")) << "the other character still holds it";
    // The copies read the package's channels: the second character animates on.
    EXPECT_NEAR(elbowTurn(*second, "RUN"), kRunTurn, 1e-4f);
    // Runs a whole character update on clips whose package the other character has already given
    // up.
    second->update(0.1f, 1);
    m_characters.clear();
    m_loader->processUnloadRequests(true);
    EXPECT_FALSE(m_loader->isLoaded("CHR_T_MOT", nullptr));
}

TEST_F(CharClipTest, AddedTableEntriesAndTheDefaultBinding) {
    CharWork* character = makeScriptedCharacter(8);
    ASSERT_NE(character, nullptr);
    // Repeating an entry with the same package and clip is dropped silently. The same clip name
    // with another package is dropped as well, but logged as a duplicate, and the first entry
    // stays.
    character->add_animeclip_table(16, "CHR_U_MOT", "JUMP2");
    character->add_animeclip_table(16, "CHR_U_MOT", "JUMP2");
    EXPECT_EQ(character->getAddedClipTable().count(), 1u);
    EXPECT_TRUE(m_log.lines().empty() || !logged("重複"));
    character->add_animeclip_table(16, "CHR_T_MOT", "JUMP2");
    EXPECT_EQ(character->getAddedClipTable().count(), 1u);
    EXPECT_TRUE(logged("エラー:8(Estelle): add_animeclip_table(CHR_T_MOT JUMP2) は重複しています。"));
    // The script's table already lists JUMP under category 4. Adding it under 16 is accepted,
    // because the duplicate check looks only at added entries.
    character->add_animeclip_table(16, "CHR_U_MOT", "JUMP");
    AnimeClipTableEntry entry;
    ASSERT_TRUE(character->findClipTableEntry("jump", entry));
    EXPECT_EQ(entry.m_category, 4u) << "the script's table comes first";
    Zizuz::PArray<AnimeClipTableEntry> entries;
    // 0x14 is 4 and 16 together: the script's JUMP comes first, then the added JUMP2 and JUMP,
    // which makes three entries with the added JUMP at index 2.
    character->collectClipTableEntries(0x14, entries);
    ASSERT_EQ(entries.count(), 3u);
    EXPECT_STREQ(entries[2].m_clipName, "JUMP");
    character->clear_added_animeclip_table();
    EXPECT_EQ(character->getAddedClipTable().count(), 0u);

    // Loading binds category 1 and the motion package of the override.
    CharWork* other = makeCharacter(9);
    // Made without makeScriptedCharacter, which would have switched off the binding of category 1
    // that is tested here.
    ASSERT_NE(other, nullptr);
    // The override has to be set before the script loads, because the load is what binds its
    // package.
    ObjectText::copyBounded(other->m_motionAssetOverride, 25, "CHR_U_MOT");
    ASSERT_TRUE(other->loadAniScript("chr_clips", false, false));
    // WALK comes from category 1. JUMP is in no category bound here, so it can only come from the
    // override package.
    EXPECT_NE(other->findBoundClip("WALK"), nullptr);
    EXPECT_NE(other->findBoundClip("JUMP"), nullptr);
    EXPECT_EQ(other->m_motionBound, 1);
    other->unbindAllClips();
    EXPECT_EQ(other->findBoundClip("WALK"), nullptr) << "category 1 goes";
    EXPECT_NE(other->findBoundClip("JUMP"), nullptr) << "the motion package's other clips stay until the release";
    EXPECT_EQ(other->m_motionBound, 0);
}

TEST_F(CharClipTest, GatheringQueuesPackagesAndBindsNothing) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    // The last argument turns the load into a gathering: packages are queued for later, while no
    // clip is bound and the loader is not asked to load anything yet.
    ASSERT_TRUE(character->loadAniScript("chr_clips", false, true));
    EXPECT_EQ(character->getBoundClipCount(), 0u);
    ASSERT_GE(character->getPendingPackageCount(), 1u) << "category 1's package is queued";
    EXPECT_EQ(character->m_gatherAssetsOnly, 0) << "cleared when the load is done";
    EXPECT_FALSE(m_loader->isLoaded("CHR_T_MOT", nullptr));
}

TEST_F(CharClipTest, ClipUseBlocksAndTablesAreReadWithinTheirImage) {
    CharWork* character = makeScriptedCharacter(8);
    ASSERT_NE(character, nullptr);
    Zizuz::PArray<CharWork::ClipNameText> clips;
    // For character 8 the walk takes WALK, goes into AniRun for RUN, skips the JUMP meant for
    // character 5 and takes the one meant for 8.
    character->gatherAnimeClipInAniFunc("AniWalk", clips);
    ASSERT_EQ(clips.count(), 3u);
    EXPECT_STREQ(clips[0].m_text, "WALK");
    EXPECT_STREQ(clips[1].m_text, "RUN") << "kind 1 gathers the called function";
    EXPECT_STREQ(clips[2].m_text, "JUMP") << "kind 9 for this character only";
    // Emptied so that the next count covers the second gathering alone.
    clips.reset();
    // AniLoop's first entry calls AniLoop again. The walk refuses the repeated call, logs it and
    // goes on to WALK, so one clip is left and the recursion ends.
    character->gatherAnimeClipInAniFunc("AniLoop", clips);
    ASSERT_EQ(clips.count(), 1u) << "a block calling itself is walked once";
    EXPECT_TRUE(logged("gatherAnimeClipInAniFunc(AniLoop): the clip-use blocks call back into it"));

    CharWork* open = makeScriptedCharacter(9, "chr_open");
    ASSERT_NE(open, nullptr);
    AnimeClipTableEntry entry;
    // RUN is entry 0 and is found before the table's missing end matters. The search for WALK goes
    // on to entry 1, which lies past the image, and has to stop there with a message instead of
    // reading on.
    EXPECT_TRUE(open->findClipTableEntry("RUN", entry));
    EXPECT_FALSE(open->findClipTableEntry("WALK", entry));
    EXPECT_TRUE(logged("AnimeClipTable of chr_open runs past the end of its image (entry 1)"));
}

TEST_F(CharClipTest, FixedFootstepFramesOfTheirModelFamily) {
    // Created directly and not through the helper, because the footstep frames depend on the model
    // name passed here. The test owns the character, and the world only points to it as the
    // player.
    auto character = std::make_unique<CharWork>(8);
    ASSERT_TRUE(character->create("C_CHR956_KIT", "Estelle", Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), 1.8f,
                                  0.4f, 0, false, 1, 2, true, 8));
    m_charWorld->m_footstepPlayer = character.get();
    character->add_chr_animeclip("CHR_W_MOT", "", nullptr, 0, 0, 0);
    ASSERT_TRUE(character->playAnimation("WALK", 0.0f, 1, 1, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0));
    // At 30 frames a second this reaches frame 140.2, which counts as 140; the extra 0.2 keeps
    // rounding from landing on 139. The clips last 6 seconds, or 180 frames, so the frames used in
    // this test lie within them.
    character->getModel()->update(140.2f / 30.0f);
    character->updateFootsteps(1.0f / 30.0f);
    ASSERT_EQ(m_charWorld->m_footprints.size(), 1u);
    EXPECT_EQ(m_charWorld->m_footprints[0][1], 1) << "the left foot";
    EXPECT_EQ(m_charWorld->m_footprints[0][2], 255);
    EXPECT_FLOAT_EQ(character->m_footstepTimer, 0.05f);
    EXPECT_EQ(character->m_lastFootstepFrame, 140);
    EXPECT_EQ(m_charWorld->m_playerSteps, 1);
    // With the timer at zero, only the remembered frame 140 can hold back a second step.
    character->m_footstepTimer = 0.0f;
    character->updateFootsteps(0.0f);
    EXPECT_EQ(m_charWorld->m_footprints.size(), 1u) << "the same frame steps once";

    // Outside the windows, and on a clip the family has none for.
    character->getModel()->update(5.0f / 30.0f);
    character->m_footstepTimer = 0.0f;
    character->updateFootsteps(0.0f);
    EXPECT_EQ(m_charWorld->m_footprints.size(), 1u);
    // The remembered frame moves on to 145 although no step was made there.
    EXPECT_EQ(character->m_lastFootstepFrame, 145);
    // Same package and same frame as the first step; only the clip name differs, so the footstep
    // frames must be looked up by clip.
    ASSERT_TRUE(character->playAnimation("SWIM", 0.0f, 1, 1, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0));
    character->getModel()->update(140.2f / 30.0f);
    character->m_footstepTimer = 0.0f;
    character->updateFootsteps(0.0f);
    EXPECT_EQ(m_charWorld->m_footprints.size(), 1u);

    // Hidden characters and other characters that stand still make none.
    m_charWorld->m_footstepPlayer = nullptr;
    // With no footstep player set, the character follows the rule for others: it has to have moved
    // since the last check to leave a print.
    ASSERT_TRUE(character->playAnimation("WALK", 0.0f, 1, 1, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0));
    character->getModel()->update(160.2f / 30.0f);
    character->m_footstepTimer = 0.0f;
    character->updateFootsteps(0.0f);
    EXPECT_EQ(m_charWorld->m_footprints.size(), 1u) << "not the player and not moved";
    character->setPosition(Vector3(0.5f, 0.0f, 0.0f));
    // The frame is still 160. The attempt refused for standing still did not use it up, so the
    // step is made now.
    character->updateFootsteps(0.0f);
    ASSERT_EQ(m_charWorld->m_footprints.size(), 2u);
    EXPECT_EQ(m_charWorld->m_footprints[1][1], 0) << "only the player's steps have a foot";
    character->setFlags(CharWork::kFlagHidden, false);
    character->m_footstepTimer = 0.0f;
    character->getModel()->update(7.0f / 30.0f);
    character->updateFootsteps(0.0f);
    EXPECT_EQ(m_charWorld->m_footprints.size(), 2u);
}

TEST_F(CharClipTest, TheSkinChangeLetsTheOldModelGoAndRunsTheSetUpAgain) {
    CharWork* character = makeScriptedCharacter(8);
    ASSERT_NE(character, nullptr);
    character->add_chr_animeclip("", "RUN", nullptr, 0, 0, 0);
    ASSERT_NE(character->findBoundClip("RUN"), nullptr);
    // Both refusals have to come before anything is torn down: AniReset has not run, as variable 6
    // is still 0, and RUN stays bound.
    EXPECT_FALSE(character->changeSkin("KIT", true)) << "the model it wears";
    EXPECT_FALSE(character->changeSkin("KIT_B", true)) << "no such package";
    EXPECT_EQ(character->getAniScript()->getVar(6), 0);
    EXPECT_NE(character->findBoundClip("RUN"), nullptr);

    // A package file only has to exist for the change to go ahead here; one byte is enough.
    writeFile("data/asset/D3D11/KIT_B.pkg", {0});
    ASSERT_TRUE(character->changeSkin("KIT_B", true));
    EXPECT_STREQ(character->getModelName(), "KIT_B");
    EXPECT_EQ(character->getAniScript()->getVar(6), 1) << "AniReset ran";
    EXPECT_EQ(character->findBoundClip("RUN"), nullptr);
    ASSERT_NE(character->getAnimationSet(), nullptr);
    // The new model starts with an empty set, so earlier clips do not carry over and have to be
    // bound again.
    EXPECT_EQ(character->getAnimationSet()->getClipCount(), 0u);
    character->add_chr_animeclip("", "WALK", nullptr, 0, 0, 0);
    EXPECT_NEAR(elbowTurn(*character, "WALK"), kWalkTurn, 1e-4f) << "the new model plays";
    m_loader->processUnloadRequests(true);
    EXPECT_EQ(m_loader->findAsset("CHR_T_CLIP_RUN"), nullptr) << "the old clips gave their references back";

    // A model that cannot be bound ends the change there.
    writeFile("data/asset/D3D11/KIT_C.pkg", {0});
    // Makes binding the model fail after the package has been found, a later point of failure than
    // the missing package above.
    m_charWorld->m_bindWorks = false;
    m_log.clear();
    EXPECT_FALSE(character->changeSkin("KIT_C", true));
    EXPECT_TRUE(logged("changeSkin: KIT_C cannot be bound to Estelle (chrId:8)"));
    EXPECT_EQ(character->getAniScript()->getVar(6), 1) << "no set-up runs for a character without a model";
    // The old model is already gone when the binding fails, so the character is left without one
    // rather than going back to KIT_B.
    EXPECT_EQ(character->getModel(), nullptr);
    // A character without a model still gets updates and binding requests; both have to return
    // without using the model, and nothing may be bound.
    character->update(1.0f / 30.0f, 7);
    character->add_chr_animeclip("", "WALK", nullptr, 0, 0, 0);
    EXPECT_EQ(character->getBoundClipCount(), 0u);
}

}  // namespace

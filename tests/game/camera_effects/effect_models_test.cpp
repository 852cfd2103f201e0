// The model objects of effect model nodes: the model kit packed as a model
// package with its settings file, loaded through the asset loader by the
// manager's model entries and handed to node instances; and the buckets a
// model node draws its model in, by its render kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/uv_animation.h"
#include "framework/core/asset_loader.h"
#include "framework/app/primitive_renderer.h"
#include "framework/core/file_system.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/kx3_effect_object.h"
#include "game/draw/sprite_renderer.h"
#include "game/objects/object_world.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/test_folder.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/eff/eff_writer.h"
#include "tools/inf/inf_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace {

// Presented-frame source handed to the loader in SetUp. It answers 0 whatever its context is, so
// no presented frame ever counts as new.
std::uint16_t noFrame(void*) { return 0; }

// Builds a node named "dea", the name that turns up again in the changeTexture message. A clip
// name or a nonzero frame count is enough to flag a model animation; with neither, the block is
// left as it was and the flag stays off.
EffTool::NodeModel modelNode(const std::string& model, const std::string& clip = "", float frames = 0.0f) {
    EffTool::NodeModel node;
    node.name = "dea";
    node.modelName = model;
    node.bytes[4] = 9;
    if (!clip.empty() || frames != 0.0f) {
        node.contentFlags |= EffectNode::kHasModelAnim;
        // The name goes in without its terminator and is cut at 16 bytes, so it cannot run into
        // the start frame, whose raw float bytes follow at offset 16.
        std::memcpy(node.modelAnimBlock.data(), clip.c_str(), std::min<std::size_t>(clip.size(), 16));
        std::memcpy(node.modelAnimBlock.data() + 16, &frames, sizeof frames);
    }
    return node;
}

// Fixture with a loader, a created manager and two model packages that differ only in their names,
// so that a test can tell sharing within one model from the use of a second.
class EffectModelsTest : public ::testing::Test {
protected:
    // The loader must exist before it is handed to the manager. A fatal failure inside writeModel
    // returns only from that helper, but gtest then skips the test body, so no test runs on a
    // package that was not written.
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(initFileSystem(), 0);
        m_loader = new FAssetLoader();
        m_loader->setPresentedFrameSource(noFrame, nullptr);
        m_manager = std::make_unique<KX3EffectMgr>();
        ASSERT_EQ(m_manager->create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_manager->setAssetLoader(m_loader);
        writeModel("M_KIT", "kit");
        writeModel("M_KIT2", "kit2");
    }
    // The manager goes first, because it holds a plain pointer to the loader and its entries hold
    // models that came from it. The pending unloads are then processed while the loader and the
    // file system are still there.
    void TearDown() override {
        m_manager->destroy();
        m_manager.reset();
        m_loader->processUnloadRequests(true);
        delete m_loader;
        termFileSystem();
        terminateSpriteRenderer();
    }

    // The kit as package NAME.pkg holding asset NAME, and its settings file
    // with a material animation switched by "UVANIME".
    void writeModel(const std::string& name, const std::string& file) {
        // The kit is built in a temporary cluster and turned into bytes; a non-empty problem list
        // means that the graph could not be written faithfully, and the package is not made.
        Zizuz::PCluster source;
        ZizuzTools::ModelKit kit;
        ASSERT_TRUE(ZizuzTools::buildModelKit(source, kit, {}));
        std::vector<std::string> problems;
        const PkgTool::Bytes graph = ZizuzTools::writeObjectGraph(source, ZizuzTools::ByteOrder::kLittle, &problems);
        ASSERT_TRUE(problems.empty());
        // From here on the serialised bytes in graph are what is used, so the cluster can give up
        // its contents.
        source.releaseContents();
        // The index ties the asset name to the cluster by file name. For M_KIT with file "kit" it
        // lists data/chr/D3D11/kit.scene.clu, and the package M_KIT.pkg carries an entry
        // kit.scene.clu; the two file names have to agree.
        const std::vector<PkgTool::IndexAsset> assets = {
            {name, {{"data/chr/D3D11/" + file + ".scene.clu", "p_scene"}}}};
        const std::filesystem::path package = std::filesystem::path("data/asset/D3D11") / (name + ".pkg");
        std::filesystem::create_directories(package.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(
            package.string(), PkgTool::writePackage({{file + ".scene.clu", graph, PkgTool::Method::Zstd},
                                                     PkgTool::assetIndexEntry(assets)})));
        InfTool::Document settings;
        // The settings file is named after the cluster file and not after the asset, so M_KIT gets
        // data/chr/kit.inf. Its one set is what later appears as the single UV animation of the
        // model.
        settings.add("material_anim_set").attr("name", "flow").attr("applyani", "UVANIME");
        std::filesystem::create_directories("data/chr");
        std::ofstream("data/chr/" + file + ".inf", std::ios::binary) << InfTool::writeDocument(settings);
    }
    // The name includes its extension but not the folder: "a.eff" is written to data/effects/a.eff
    // and loaded again as "a.eff".
    void writeEffect(const std::string& name, std::vector<EffTool::NodeModel> nodes) {
        EffTool::EffectModel effect;
        effect.nodes = std::move(nodes);
        std::filesystem::create_directories("data/effects");
        ASSERT_TRUE(EffTool::saveFile("data/effects/" + name, EffTool::writeEffect(effect, {})));
    }
    // An entry counts as used when it holds at least one object. The use count is left out on
    // purpose of this measure, so tests check it separately.
    std::uint32_t usedModelEntries() const {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < KX3EffectMgr::kModelEntryCount; ++k) {
            n += m_manager->getModelEntry(k)->objects.count() != 0 ? 1 : 0;
        }
        return n;
    }
    // Length of the manager's object list, found by following m_next to the end. Objects that are
    // idle in a model entry are not in this list, so it tells how many are attached.
    std::uint32_t listed() const {
        std::uint32_t n = 0;
        for (KX3EffectObject* object = m_manager->getObjectList(); object != nullptr; object = object->m_next) {
            ++n;
        }
        return n;
    }
    // A node instance of the effect's first node.
    EffectNodeWork& instance(std::uint32_t n, KX3EffectData* effect) {
        // The instance is set up by hand in pool slot n, without a play, so that attachModel can
        // be tried alone. The reference points into the pool: instances needed at the same time
        // must have different n.
        EffectNodeWork& work = m_manager->getNodeWork(n);
        // Clears what an earlier use of the slot left behind; it has to come before the node and
        // effect are set, or it would wipe them.
        work.reset();
        work.node = effect->nodes[0];
        work.effect = effect;
        return work;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TestSupport::ScratchRoot m_root{"effect_models"};
    ZizuzTest::RecordingSink m_sink;
    // Owned by the fixture and deleted by hand in TearDown, since the deletion has to fall between
    // the end of the manager and that of the file system.
    FAssetLoader* m_loader = nullptr;
    std::unique_ptr<KX3EffectMgr> m_manager;
};

// Effect a uses M_KIT once and effect b uses it once more, next to M_KIT2 and a name that is too
// short. That must give two entries, with use counts 2 and 1, and not one entry for each node.
TEST_F(EffectModelsTest, TwoEffectsOfOneModelShareTheHighestFreeEntry) {
    writeEffect("a.eff", {modelNode("M_KIT")});
    writeEffect("b.eff", {modelNode("M_KIT"), modelNode("M_KIT2"), modelNode("MK")});
    KX3EffectData* a = nullptr;
    KX3EffectData* b = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&a, "a.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFile(&b, "b.eff", true));
    // Entries are taken from the top of the table down: the first model gets the last index, the
    // second the one before it.
    EffectModelEntry* kit = m_manager->getModelEntry(KX3EffectMgr::kModelEntryCount - 1);
    EffectModelEntry* kit2 = m_manager->getModelEntry(KX3EffectMgr::kModelEntryCount - 2);
    // The second effect raised the use count but made no second object; more objects come only
    // when instances need them at the same time.
    ASSERT_EQ(kit->objects.count(), 1u);
    EXPECT_STREQ(kit->objects[0]->getModelName(), "M_KIT");
    EXPECT_EQ(kit->useCount, 2u);
    EXPECT_EQ(kit->objects[0]->getObjectKind(), KX3EffectObject::kKindEffect);
    EXPECT_NE(kit->objects[0]->getModel(), nullptr);
    ASSERT_EQ(kit2->objects.count(), 1u);
    EXPECT_EQ(kit2->useCount, 1u);
    EXPECT_EQ(usedModelEntries(), 2u) << "a two-character model name is ignored";
    EXPECT_EQ(m_manager->findModelEntry("M_KIT"), kit);

    KX3EffectObject* object = kit->objects[0];
    // Takes the use count from 2 to 1, which must leave the object itself in place, as the pointer
    // comparison below shows.
    m_manager->releaseEffectFile(a, true);
    EXPECT_EQ(kit->useCount, 1u);
    ASSERT_EQ(kit->objects.count(), 1u);
    EXPECT_EQ(kit->objects[0], object) << "the objects survive the release of one effect";
    // The last use frees the objects. The entries belong to the manager and can still be read
    // afterwards, but the pointer kept in object must not be followed any more.
    m_manager->releaseEffectFile(b, true);
    EXPECT_EQ(usedModelEntries(), 0u);
    EXPECT_EQ(kit->useCount, 0u);
}

// Follows one entry as it grows from one object to three under simultaneous use, and checks that
// detaching returns objects to the entry instead of deleting them.
TEST_F(EffectModelsTest, SimultaneousUsesGetObjectsOfTheirOwnThatStayForLaterPlays) {
    writeEffect("a.eff", {modelNode("M_KIT", "bent")});
    KX3EffectData* effect = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&effect, "a.eff", true));
    EffectModelEntry* entry = m_manager->findModelEntry("M_KIT");
    ASSERT_NE(entry, nullptr);
    std::vector<EffectNodeWork*> works;
    // Loading made one object. The first attach takes it, and the second and third find none free
    // and add their own, which makes 3.
    for (std::uint32_t n = 0; n < 3; ++n) {
        EffectNodeWork& work = instance(n, effect);
        // The three instances stand at x = 1, 2 and 3, so that a world matrix tells which instance
        // an object follows. The last one is expected to report 3.
        work.worldMatrix = Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1.0f + n, 2.0f, 3.0f));
        ASSERT_TRUE(work.attachModel(*m_manager));
        works.push_back(&work);
    }
    EXPECT_EQ(entry->objects.count(), 3u);
    EXPECT_EQ(listed(), 3u);
    EXPECT_EQ(m_manager->getObjectList(), works[0]->model) << "listed in the order taken";
    EXPECT_NE(works[0]->model, works[1]->model);
    // The object's world matrix is its node instance's.
    Zizuz::Math::Matrix4 world;
    works[2]->model->getWorldMatrix(world);
    EXPECT_EQ(world.getTranslation().getX(), 3.0f);
    // Attaching has also started the clip named in the node's animation block, in slot 0 of the
    // controller.
    FAnimationController* slots = works[0]->model->getModel()->getAnimationController();
    ASSERT_NE(slots, nullptr);
    EXPECT_STREQ(slots->getCurrentClipName(0), "bent");

    // The object is remembered here because detachModel sets the instance's model pointer to null.
    KX3EffectObject* middle = works[1]->model;
    works[1]->detachModel(*m_manager);
    EXPECT_EQ(works[1]->model, nullptr);
    EXPECT_FALSE(middle->isInUse());
    EXPECT_EQ(listed(), 2u);
    // While attached, this object reported x = 2 from its instance. Once detached it must no
    // longer read the instance's matrix, which another play may fill.
    middle->getWorldMatrix(world);
    EXPECT_EQ(world.getTranslation().getX(), 0.0f) << "its own transform once free";
    works[0]->detachModel(*m_manager);
    works[2]->detachModel(*m_manager);
    EXPECT_EQ(listed(), 0u);
    EXPECT_EQ(entry->objects.count(), 3u) << "the objects stay in the entry";
    // The instances keep their node and effect through detachModel, so they can attach again as
    // they are. Three free objects meet three requests and the entry does not grow.
    for (std::uint32_t n = 0; n < 3; ++n) {
        ASSERT_TRUE(works[n]->attachModel(*m_manager));
    }
    EXPECT_EQ(entry->objects.count(), 3u) << "reused by later plays";
    for (EffectNodeWork* work : works) {
        work->detachModel(*m_manager);
    }
    m_manager->releaseEffectFile(effect, true);
}

// Both nodes ask for frame 45 and differ in the clip name alone, "NULL" against "bent", so any
// difference in the UV animation comes from the name. Each uses a model of its own, so one cannot
// change the state of the other's objects.
TEST_F(EffectModelsTest, ANullClipWithFramesStartsClipZeroThereAndSwitchesOnUvAnime) {
    writeEffect("null.eff", {modelNode("M_KIT", "NULL", 45.0f)});
    writeEffect("named.eff", {modelNode("M_KIT2", "bent", 45.0f)});
    KX3EffectData* null = nullptr;
    KX3EffectData* named = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&null, "null.eff", true));
    ASSERT_TRUE(m_manager->loadEffectFile(&named, "named.eff", true));
    EffectNodeWork& first = instance(0, null);
    EffectNodeWork& second = instance(1, named);
    for (EffectNodeWork* work : {&first, &second}) {
        // The entry holds just the one object made at load, so this is the model that attachModel
        // will take a few lines further down.
        FDaeController* model = m_manager->findModelEntry(work->node->modelName)->objects[0]->getModel();
        ASSERT_EQ(model->m_uvAnimations.count(), 1u) << "read from the settings file";
        // Suspended beforehand, so that being switched on can be seen for the first node and being
        // left alone for the second.
        model->m_uvAnimations[0]->m_suspended = true;
        ASSERT_TRUE(work->attachModel(*m_manager));
    }
    FAnimationController* slots = first.model->getModel()->getAnimationController();
    EXPECT_STREQ(slots->getCurrentClipName(0), "straight") << "clip 0";
    // Frame 45 at 30 frames a second is 45 / 30 = 1.5 seconds.
    EXPECT_FLOAT_EQ(slots->getStartTimeOfCurrentClip(0), 1.5f);
    EXPECT_FALSE(first.model->getModel()->m_uvAnimations[0]->m_suspended);
    EXPECT_STREQ(second.model->getModel()->getAnimationController()->getCurrentClipName(0), "bent");
    EXPECT_TRUE(second.model->getModel()->m_uvAnimations[0]->m_suspended) << "a named clip leaves it alone";
    first.detachModel(*m_manager);
    second.detachModel(*m_manager);
    m_manager->releaseEffectFile(null, true);
    m_manager->releaseEffectFile(named, true);
}

// A missing model is not an error of the effect file: the load still succeeds and only a message
// tells of it. The test then checks that no use was counted in the entry that the next model will
// take.
TEST_F(EffectModelsTest, AModelThatCannotLoadRaisesNoCountForTheNextModel) {
    writeEffect("bad.eff", {modelNode("M_NONE")});
    KX3EffectData* bad = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&bad, "bad.eff", true));
    EXPECT_TRUE(m_sink.contains(6, "エフェクト(bad.eff): アセット M_NONE を読み込めませんでした\n"));
    // This is the entry a successful load would have filled first. It must be fully free, with
    // neither an object nor a use left in it.
    EffectModelEntry* top = m_manager->getModelEntry(KX3EffectMgr::kModelEntryCount - 1);
    EXPECT_EQ(top->objects.count(), 0u);
    EXPECT_EQ(top->useCount, 0u);
    EffectNodeWork& work = instance(0, bad);
    // Without an entry for its model the instance gets nothing; the call reports false and logs,
    // and does not try to load the model again.
    EXPECT_FALSE(work.attachModel(*m_manager));
    EXPECT_TRUE(m_sink.contains(1, "Effect: M_NONEが作成されてない／もしくは空きがない"));
    writeEffect("good.eff", {modelNode("M_KIT")});
    KX3EffectData* good = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&good, "good.eff", true));
    // The good model lands in the same top entry. Had the failed load left a use behind, this
    // would be 2, and the single release below would not bring it to 0.
    EXPECT_EQ(top->useCount, 1u);
    m_manager->releaseEffectFile(good, true);
    EXPECT_EQ(top->objects.count(), 0u) << "its one reference freed it";
    m_manager->releaseEffectFile(bad, true);
}

// Two instances of one node: the first has no override texture and must not even try, the second
// must try exactly once.
TEST_F(EffectModelsTest, ModelTexturesChangeOnceAndOnlyWithATexture) {
    writeEffect("a.eff", {modelNode("M_KIT")});
    KX3EffectData* effect = nullptr;
    ASSERT_TRUE(m_manager->loadEffectFile(&effect, "a.eff", true));
    EffectNodeWork& bare = instance(0, effect);
    ASSERT_TRUE(bare.attachModel(*m_manager));
    EXPECT_FALSE(bare.applyModelTextures()) << "no texture in slots 0 to 2";
    // The missing message matters as much as the false: it shows that no change was attempted, and
    // not that one was attempted and failed.
    EXPECT_FALSE(m_sink.contains(1, "changeTexture failed"));
    bare.detachModel(*m_manager);

    EffectNodeWork& textured = instance(1, effect);
    EffectTextureLayer layer = {};
    std::strncpy(layer.name, "I_SKIN", sizeof layer.name);
    // The layer is added to the node of the loaded effect, which instances refer to by pointer, so
    // it is in force for the instance attached next.
    ASSERT_EQ(effect->nodes[0]->textureLayers.pushBack(layer), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(textured.attachModel(*m_manager));
    Zizuz::PRendering::PTexture2D* texture = reinterpret_cast<Zizuz::PRendering::PTexture2D*>(&layer);
    // Slot 0 is one of the slots 0 to 2 that the call looks at; slot 7 lies outside them.
    textured.setOverrideTexture(0, texture);
    textured.setOverrideTexture(7, texture);
    // True means that the change was attempted. It does not mean that a material was found, for
    // the failure message is expected along with it.
    EXPECT_TRUE(textured.applyModelTextures());
    // The kit has no material of game id 60.
    EXPECT_TRUE(m_sink.contains(1, "changeTexture failed:effect[a.eff][dea]\n"));
    // The earlier message has to go, or the second call's silence could not be told from it.
    m_sink.clear();
    EXPECT_FALSE(textured.applyModelTextures()) << "once per node instance";
    EXPECT_FALSE(m_sink.contains(1, "changeTexture failed"));
    textured.detachModel(*m_manager);
    m_manager->releaseEffectFile(effect, true);
}

// The loader's complaint about an unknown asset serves as the probe: it appears only if the
// destructor asked for an unload. A one-character name must not lead to a request, while "M_GONE",
// never loaded, must.
TEST_F(EffectModelsTest, AnObjectWithoutAModelNameUnloadsNothing) {
    auto* object = new KX3EffectObject(*m_manager);
    object->setModelName("x");
    delete object;
    EXPECT_FALSE(m_sink.contains(6, "読み込まれていないアセットID"));
    auto* unknown = new KX3EffectObject(*m_manager);
    unknown->setModelName("M_GONE");
    delete unknown;
    EXPECT_TRUE(m_sink.contains(6, "読み込まれていないアセットIDをアンロードしようとした[M_GONE]"));
}

// The renderer model nodes draw with, for every object.
class RendererWorld : public ObjectWorld {
public:
    // Null until a test sets the pointer. The world only borrows the renderer, which has to
    // outlive its use.
    Zizuz::PRendering::PRendererBase* getRenderer() const override { return m_renderer; }
    Zizuz::PRendering::PRendererBase* m_renderer = nullptr;
};

// A model node draws its model in the buckets of its render kind, and only
// there: a model whose one material pass lies in a bucket is recorded by the
// kinds that draw that bucket and by no other.
TEST_F(EffectModelsTest, AModelNodeDrawsItsModelInTheBucketsOfItsRenderKindOnly) {
    // Storage that the renderer writes into, 1 MiB each. Both vectors are declared before the
    // renderer and are therefore destroyed after it.
    std::vector<std::uint8_t> data(1 << 20);
    std::vector<std::uint8_t> commands(1 << 20);
    Zizuz::PRendering::PRendererBase renderer;
    ASSERT_EQ(renderer.setBuffers(data.data(), commands.data(), 1 << 20, 1 << 20, 16), Zizuz::ZE_RESULT_NO_ERROR);
    RendererWorld world;
    world.m_renderer = &renderer;
    // The object world is global state, so the previous one is kept and put back at the end.
    ObjectWorld* previousWorld = setObjectWorld(&world);
    FPrimitiveRenderer::setRenderer(&renderer);
    struct Case {
        std::uint8_t renderKind;
        float alpha;
        std::vector<std::string> buckets;
    };
    // The buckets depend on alpha as well as on kind: kind 0 draws four of them at alpha 1 and
    // only PortraitOpaqueAlphaTest at 0.5, and kind 12 changes to two quite different ones.
    const Case cases[] = {
        {0, 1.0f, {"PortraitOpaque", "PortraitOpaqueAlphaTest", "PortraitTransparent", "TransparentNoDepthMask"}},
        {0, 0.5f, {"PortraitOpaqueAlphaTest"}},
        {3, 1.0f, {"PortraitOpaque"}},
        {12, 1.0f, {"TransparentDelay", "OpaqueChr", "OpaqueChrAlphaTest", "ForceTransparent"}},
        {12, 0.5f, {"PortraitOpaqueAlphaTest", "PortraitTransparent"}},
    };
    // Each of the nine buckets gets a kit of its own and is tried under all five cases. "Opaque"
    // is in no case's list, so it must never lead to a draw.
    for (const char* bucket : {"PortraitOpaque", "PortraitOpaqueAlphaTest", "PortraitTransparent", "TransparentNoDepthMask",
                               "TransparentDelay", "OpaqueChr", "OpaqueChrAlphaTest", "ForceTransparent", "Opaque"}) {
        Zizuz::PCluster source;
        ZizuzTools::ModelKit kit;
        ZizuzTools::ModelKitOptions options;
        // Skinning, animation and detail levels are switched off to leave a plain static model,
        // for which one draw for each mesh instance can be expected.
        options.m_skinned = false;
        options.m_animation = false;
        options.m_lod = false;
        options.m_effect.m_passName = bucket;
        ASSERT_TRUE(ZizuzTools::buildModelKit(source, kit, options));
        {
            // The inner scope ends the object's life before the cluster it was created from gives
            // up its contents.
            KX3EffectObject object(*m_manager);
            ASSERT_TRUE(object.createModel(&source, "kit", nullptr, 0));
            FDaeController* model = object.getModel();
            for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
                Zizuz::PRendering::PMeshInstance* instance = model->getModelInstance(n);
                // Each instance needs one context for each segment of its mesh before it can be
                // drawn.
                ASSERT_EQ(instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()),
                          Zizuz::ZE_RESULT_NO_ERROR);
            }
            model->update(0.0f);
            EffectNodeWork& node = m_manager->getNodeWork(0);
            for (const Case& c : cases) {
                ASSERT_EQ(renderer.beginScene(0), Zizuz::ZE_RESULT_NO_ERROR);
                // Taken after beginScene, so that whatever beginning the scene records is not
                // looked at below.
                const std::uint8_t* mark = renderer.m_commandNext;
                m_manager->drawCharacterNode(node, object, Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, c.alpha),
                                             Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), c.renderKind);
                std::uint32_t draws = 0;
                // Commands have a fixed size, so the stretch from the mark to the write position
                // can be walked in steps of kSize. Every command in it gets its references
                // released, while only instance draws are counted.
                for (const std::uint8_t* at = mark; at < renderer.m_commandNext; at += Zizuz::PRendering::PRenderCommand::kSize) {
                    const auto& command = *reinterpret_cast<const Zizuz::PRendering::PRenderCommand*>(at);
                    draws += command.m_opcode == Zizuz::PRendering::kOpcodeRenderInstance ? 1 : 0;
                    // No render thread runs these: their uses are given back here.
                    Zizuz::PRendering::releaseCommandReferences(command);
                }
                const bool drawsBucket = std::find(c.buckets.begin(), c.buckets.end(), bucket) != c.buckets.end();
                // Checked in both directions: a bucket in the list must produce draws, and one
                // outside it must produce none.
                EXPECT_EQ(draws != 0, drawsBucket)
                    << bucket << " under kind " << int{c.renderKind} << " at alpha " << c.alpha << ": " << draws << " draws";
                // One draw of each mesh in its bucket, never one per pass.
                if (drawsBucket) {
                    EXPECT_EQ(draws, object.getModel()->getModelInstanceCount()) << bucket << ", kind " << int{c.renderKind};
                }
                ASSERT_EQ(renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
            }
            object.release();
        }
        source.releaseContents();
    }
    // The renderer and the world are locals of this test, so the global pointers to them must be
    // taken back before it returns.
    FPrimitiveRenderer::setRenderer(nullptr);
    setObjectWorld(previousWorld);
}

}  // namespace

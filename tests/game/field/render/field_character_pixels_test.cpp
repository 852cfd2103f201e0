// Field characters and what they wear on the Vulkan device (Mesa's software
// driver): models bound from the map's packages through the field's own
// paths, animated by their clips and drawn through the real field frame;
// each frame is written into the build folder as a PNG.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "game/app/game_data_tables.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

// The characters' ani script: the clip table of their motion package and
// the two motions the field plays.
const char* const kCharacterAniSource = R"(
.script chr_pix
.function AnimeClipTable
.function AniWait
.function AniWalk
AnimeClipTable:
  .anime_clip 1 "CHR_PIX_MOT" "WAIT"
  .anime_clip 1 "CHR_PIX_MOT" "WALK"
  .anime_clip_end
AniWait:
  play_chr_animeclip 0xFFFE "WAIT" 1 0 0 0 0 0.0 -1 -1 -1 0 0
  end
AniWalk:
  play_chr_animeclip 0xFFFE "WALK" 1 0 0 0 0 0.0 -1 -1 -1 0 0
  end
)";

// The walk clip leans the figure this far about z at its feet.
constexpr float kWalkLean = 0.5f;

// Field characters take their models from the map's packages as the field
// makes them: the party's leader through the party sync from its name row,
// a map character through the factory. The leader walks (its figure leans
// on the walk clip), the other idles upright, each drawn in its own colour
// where it stands; their packages go back when they go. A character whose
// package is missing is not made.
TEST_F(FieldRenderPixels, FieldCharactersBindTheirModelsAnimateAndDraw) {
    writeFigurePackage("CHR_TOVIN");
    writeFigurePackage("CHR_MEREL");
    std::vector<std::string> problems;
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_PIX_MOT.pkg",
               ZizuzTools::writeModelKitMotionPackage("CHR_PIX_MOT", {{"WAIT", 0.0f}, {"WALK", kWalkLean}}, &problems));
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
    {
        ScriptTool::Bytes script;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(kCharacterAniSource, script, &error)) << error;
        writeBytes("data/scripts/ani/dat/chr_pix.dat", script);
        using TblTool::schemaRow;
        using N = std::int64_t;
        using S = std::string;
        TblTool::Table names;
        for (const auto& [id, name, model] : {std::tuple{0, "Tovin", "CHR_TOVIN"}, std::tuple{1, "Merel", "CHR_MEREL"},
                                              std::tuple{2, "Lost", "CHR_LOST"}}) {
            names.rows.push_back(schemaRow("NameTableData", {{"id", N{id}},
                                                             {"name", S(name)},
                                                             {"model", S(model)},
                                                             {"animationScript", S("chr_pix")}}));
        }
        writeBytes("data/text/dat/t_name.tbl", TblTool::writeTable(names));
    }
    // The application's name table read again, with the rows.
    delete m_app.getTables().name;
    m_app.getTables().name = new NameTable();
    m_app.setNameTable(m_app.getTables().name);
    ASSERT_NE(m_app.getNameTable()->find(1), nullptr);
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();

    ASSERT_TRUE(m_app.addPartyMember(0));
    m_field->setPlayerChr(0);
    ASSERT_EQ(m_field->syncPartyCharacters(false), 0);
    (void)m_field->changeLeader(0, 0);
    CharWork* player = m_field->getPlayerChara();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getModel(), nullptr) << "the leader's model is bound from its package";
    EXPECT_FALSE(player->hasFlags(CharWork::kFlagInactive)) << "the leader stands";
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* merel = m_field->createChara(nullptr, nullptr, 1, Vector3(3.0f, -1.0f, 0.0f), zero, one, 0.48f, 1.6f, 0,
                                           1, 3, 8, true, 0, false);
    ASSERT_NE(merel, nullptr);
    ASSERT_TRUE(merel->loadAniScript("chr_pix", false, false));
    EXPECT_EQ(m_field->createChara(nullptr, nullptr, 2, zero, zero, one, 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false),
              nullptr)
        << "no package, no character";
    EXPECT_EQ(m_field->findChara(2), nullptr);
    EXPECT_EQ(m_field->findChara(1), merel);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 2) << "each bound model holds the map's reference";

    // The leader walks, the other idles, each on its own clip.
    player->setPosition(Vector3(-3.0f, -1.0f, 0.0f));
    player->setColor(kRed, 0.0f, 0);
    merel->setColor(kGreen, 0.0f, 0);
    ASSERT_TRUE(player->play_ani(0, "AniWalk", true, false, true, 0.0f, 1.0f, 0.0f, 0));
    ASSERT_TRUE(merel->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0));
    for (int frame = 0; frame < 3; ++frame) {
        player->update(1.0f / 30.0f, -1);
        merel->update(1.0f / 30.0f, -1);
    }
    ASSERT_NE(player->getPlayingClipName(0), nullptr);
    ASSERT_NE(merel->getPlayingClipName(0), nullptr);
    EXPECT_STREQ(player->getPlayingClipName(0), "WALK");
    EXPECT_STREQ(merel->getPlayingClipName(0), "WAIT");

    const ZizuzTest::DrawnImage image = renderField("characters");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    // Points of the figures' front faces (z = 1), from the feet: the middle,
    // one beyond the upright figure's left edge that the lean reaches, and
    // one inside the upright figure's right top that the lean leaves.
    const Vector3 middle(0.0f, 1.0f, 1.0f);
    const Vector3 leftOut(-1.5f, 1.3f, 1.0f);
    const Vector3 rightTop(0.9f, 1.9f, 1.0f);
    const struct {
        const CharWork* character;
        Vector4 colour;
        bool leans;
        const char* what;
    } cases[] = {{player, kRed, true, "the walking leader"}, {merel, kGreen, false, "the idle map character"}};
    for (const auto& c : cases) {
        const auto at = [&](const Vector3& offset) {
            std::uint32_t column = 0;
            std::uint32_t row = 0;
            project(c.character->getPosition() + offset, column, row);
            return pixel(image, column, row);
        };
        EXPECT_TRUE(near(at(middle), c.colour, 2.0f)) << c.what << ": its middle";
        EXPECT_TRUE(near(at(leftOut), c.leans ? c.colour : kBlack, 2.0f)) << c.what << ": left of the upright figure";
        EXPECT_TRUE(near(at(rightTop), c.leans ? kBlack : c.colour, 2.0f)) << c.what << ": the upright figure's top right";
    }
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(0.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "nothing between them";

    // Each released character gives its package back.
    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->releaseCharacter(merel);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 1);
    ASSERT_EQ(m_loader->processUnloadRequests(true), 0);
    EXPECT_EQ(m_loader->findAsset("CHR_MEREL"), nullptr);
    EXPECT_NE(m_loader->findAsset("CHR_TOVIN"), nullptr);
    m_field->releaseCharacter(player);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore);
}

// A figure is culled by the box of its cube, not by its centre: one whose
// middle is below the frame still shows its top.
TEST_F(FieldRenderPixels, AFigureWhoseMiddleIsBelowTheFrameStillShowsItsTop) {
    writeFigurePackage("CHR_TOVIN");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* low = m_field->createChara("CHR_TOVIN", "Tovin", 1, Vector3(0.0f, -5.6f, 0.0f), zero,
                                         Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(low, nullptr);
    low->setColor(kRed, 0.0f, 0);
    low->update(1.0f / 30.0f, -1);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(low->getPosition() + Vector3(0.0f, 1.0f, 0.0f), column, row);
    EXPECT_GE(row, kHeight) << "the figure's middle lies below the frame";
    const ZizuzTest::DrawnImage image = renderField("figure_below");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    project(low->getPosition() + Vector3(0.0f, 1.9f, 1.0f), column, row);
    ASSERT_LT(row, kHeight);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "its top";
    m_field->releaseCharacter(low);
}

// Worn models: a loaded asset worn at a node of the character's model
// follows that node, takes the character's colour and draws with it; a
// missing asset or node leaves nothing; removals go by node (with or
// without compacting), by asset and by slot kind, always on the face double too,
// and give the character's asset references back.
TEST_F(FieldRenderPixels, WornModelsFollowTheirNodeAndGoByNodeAssetOrKind) {
    writeFigurePackage("CHR_TOVIN");
    writeFigurePackage("EQ_HAT");
    // The face double, "Tovin" + "fc", is the one every change is made on too.
    writeFigurePackage("Tovinfc");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    ZizuzTest::RecordingSink sink;
    m_app.getLogConsole().forwardTo(&sink);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* wearer = m_field->createChara("CHR_TOVIN", "Tovin", 1, Vector3(-3.0f, -2.0f, 0.0f), zero, one, 0.48f,
                                            1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(wearer, nullptr);
    CharWork* twin = m_field->createFaceModel(*wearer);
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(wearer->getSubCharacter(), twin);

    EXPECT_EQ(m_field->attachEquip(wearer, "NODE_HEAD", "EQ_HAT", 7, 6, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(sink.contains(1, "attachEquip( EQ_HAT ): アセットがロードされていない")) << "not loaded yet";
    ASSERT_NE(wearer->requestAsset("EQ_HAT", -1), 0u);
    EXPECT_TRUE(wearer->holdsAsset("EQ_HAT"));
    EXPECT_EQ(m_field->attachEquip(wearer, "NO_SUCH_NODE", "EQ_HAT", 7, 6, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(sink.contains(2, "\"EQ_HAT\":  \"NO_SUCH_NODE\" is not found.")) << "no such node";
    EXPECT_EQ(wearer->getEquipmentCount(), 0u) << "a failed attachment leaves nothing";
    EXPECT_EQ(twin->getEquipmentCount(), 0u);

    EquipObject* hat = m_field->attachEquip(wearer, "NODE_HEAD", "EQ_HAT", 7, 6, nullptr, 0, 0);
    ASSERT_NE(hat, nullptr);
    ASSERT_EQ(twin->getEquipmentCount(), 1u) << "the twin wears it too";
    EXPECT_EQ(m_field->findAttachment(wearer, "node_head", nullptr), hat);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", "eq_hat"), hat);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", "EQ_CAP"), nullptr);
    EXPECT_EQ(wearer->findEquipment("node_head", "eq_hat"), nullptr) << "the model name is exact here";
    EXPECT_EQ(wearer->findEquipment("node_head", "EQ_HAT"), hat);

    wearer->setColor(kRed, 0.0f, 0);
    for (CharWork* c : {wearer, twin}) {
        c->update(1.0f / 30.0f, -1);
    }
    const ZizuzTest::DrawnImage image = renderField("worn_models");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    // The body stands from the feet to 2 up, the hat from the head node
    // (1.8 up) to 3.8 up, both in the wearer's colour.
    project(wearer->getPosition() + Vector3(0.0f, 3.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "the hat on the wearer's head";
    project(wearer->getPosition() + Vector3(0.0f, 4.2f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "above the hat";
    // The face double is drawn with its owner, not as a character of the
    // field's list: it wears the hat at its own head node.
    ASSERT_NE(m_field->findAttachment(twin, "NODE_HEAD", "EQ_HAT"), nullptr);
    EXPECT_NE(m_field->findAttachment(twin, "NODE_HEAD", "EQ_HAT"), hat) << "a hat of its own";
    (void)Zizuz::PRendering::getRenderThread().sync();

    // Without compacting the slot stays empty and every walk passes it.
    ASSERT_NE(m_field->attachEquip(wearer, "NODE_CENTER", "EQ_HAT", 8, 7, nullptr, 0, 0), nullptr);
    m_field->detachAttachment(wearer, "Node_Head", false);
    ASSERT_EQ(wearer->getEquipmentCount(), 2u);
    EXPECT_EQ(wearer->getEquipment(0), nullptr);
    EXPECT_EQ(twin->getEquipmentCount(), 2u);
    EXPECT_EQ(twin->getEquipment(0), nullptr) << "the twin gets every change";
    EXPECT_NE(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr);
    wearer->update(1.0f / 30.0f, -1);
    // A move puts the same asset at the other node.
    m_field->moveEquip(wearer, "NODE_CENTER", "NODE_HEAD");
    EXPECT_TRUE(sink.contains(0, "chanege NODE_CENTER NODE_HEAD"));
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr);
    EquipObject* moved = m_field->findAttachment(wearer, "NODE_HEAD", "EQ_HAT");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_itemId, 8);
    EXPECT_EQ(moved->m_slotKind, 7);
    // By asset: every model of it, by its node.
    m_field->detachAttachmentsAt(wearer, "eq_hat");
    EXPECT_TRUE(sink.contains(1, "|- NODE_HEAD: eq_hat"));
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", nullptr), nullptr);
    EXPECT_EQ(m_field->findAttachment(twin, "NODE_HEAD", nullptr), nullptr);

    // By kind: 250 takes every kind from both and lets the asset go.
    ASSERT_NE(m_field->attachEquip(wearer, "NODE_HEAD", "EQ_HAT", 7, 6, nullptr, 0, 0), nullptr);
    ASSERT_NE(m_field->attachEquip(wearer, "NODE_CENTER", "EQ_HAT", 8, 7, nullptr, 0, 0), nullptr);
    m_field->detachEquipByKind(wearer, 6);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", nullptr), nullptr);
    EXPECT_NE(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr) << "another kind stays";
    EXPECT_FALSE(wearer->holdsAsset("EQ_HAT"));
    ASSERT_TRUE(wearer->requestAsset("EQ_HAT", -1) != 0u);
    m_field->detachEquipByKind(wearer, 250);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr);
    EXPECT_EQ(m_field->findAttachment(twin, "NODE_CENTER", nullptr), nullptr);
    EXPECT_FALSE(wearer->holdsAsset("EQ_HAT"));
    m_field->releaseCharacter(wearer);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore) << "every reference given back";
}

// A face set's package: its "FC_" textures by the ends of their names, the
// other assets passed over; released with the set, the package given back.
TEST_F(FieldRenderPixels, AFaceSetsTexturesComeByTheirNamesAndGoWithTheSet) {
    writeFigurePackage("CHR_TOVIN");
    DemoTool::DemoPackage set;
    const auto addTexture = [&](const char* asset, const char* file, std::uint32_t colour) {
        DemoTool::Picture picture(4, 4);
        picture.fill(colour);
        set.add(asset, file, "p_texture", DemoTool::textureCluster(picture), PkgTool::Method::Stored);
    };
    addTexture("FC_TOVIN_F00", "fc_tovin_f00.tex.clu", 0xFFFF0000u);
    addTexture("FC_TOVIN_C03", "fc_tovin_c03.tex.clu", 0xFF00FF00u);
    addTexture("TOVIN_MASK", "tovin_mask.tex.clu", 0xFF0000FFu);
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "FC_TOVIN.pkg", set.write());
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* character = m_field->createChara("CHR_TOVIN", "Tovin", 1, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f,
                                               1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(character, nullptr);

    character->setFaceTextureSet("FC_TOVIN", -1);
    EXPECT_STREQ(character->m_faceTextureSetName, "FC_TOVIN");
    EXPECT_TRUE(character->holdsAsset("FC_TOVIN"));
    ASSERT_EQ(character->m_faceTextures.count(), 2u) << "the mask is no face texture";
    Zizuz::PRendering::PTexture2D* cheeks = character->findFaceTexture(250);
    Zizuz::PRendering::PTexture2D* mouth = character->findFaceTexture(103);
    ASSERT_NE(cheeks, nullptr);
    ASSERT_NE(mouth, nullptr);
    EXPECT_NE(cheeks, mouth);

    character->releaseFaceTextures();
    EXPECT_EQ(character->m_faceTextures.count(), 0u);
    EXPECT_STREQ(character->m_faceTextureSetName, "");
    EXPECT_FALSE(character->holdsAsset("FC_TOVIN"));
    m_field->releaseCharacter(character);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore) << "every reference given back";
}

}  // namespace

// A field character (flag 0x1000: it casts its own shadow) casts into the
// shadow map while the real shadows are on; with the application's option
// that turns them off its blob stands in and the model casts nothing (the
// blob's own pixels: char_shadow_pixels_test.cpp).
TEST_F(FieldRenderPixels, ACharacterCastsItsOwnShadowOnlyWhileTheRealShadowsAreOn) {
    writeFigurePackage("CHR_TOVIN");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* tovin = m_field->createChara("CHR_TOVIN", "Tovin", 1, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f,
                                           0, 1, 3, 8, true, 0, false);
    ASSERT_NE(tovin, nullptr);
    ASSERT_TRUE(tovin->hasFlags(CharWork::kFlagShadowOn));
    for (const std::uint8_t off : {std::uint8_t{1}, std::uint8_t{0}}) {
        m_app.m_realShadowsOff = off;
        tovin->update(1.0f / 30.0f, -1);
        EXPECT_EQ(tovin->getModel()->m_shadowCasting, off == 0) << "real shadows off: " << int{off};
    }
    m_app.m_realShadowsOff = 0;
    m_field->releaseCharacter(tovin);
}

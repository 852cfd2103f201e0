// The model and character widgets: a missing model, the target composited
// full screen at the widget, and a character put to rest with its widget.
#include "game/ui/ui_3d.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/d3d11/render_target_d3d11.h"
#include "game/draw/custom_sprite.h"
#include "game/field/char_work.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// Checks the model and character widgets through the draw calls a recorder collects, the log and
// the character's flags. The tests share a 1920 x 1080 texture wrapped in a render target, and set
// the texture's m_created flag by hand to make the target count as drawable. A test that raises
// the flag lowers it again before it ends, as no resources were made behind it.
class UI3DTest : public UITest::WidgetTest {
protected:
    // The target below keeps a pointer to this texture, so the texture is declared first: it is
    // made before the target and destroyed after it.
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_target = UITest::sizedTexture(1920, 1080);
    std::unique_ptr<Zizuz::PRendering::PRenderTarget> m_entry =
        std::make_unique<Zizuz::PRendering::PRenderTarget>(m_target.get());
};

TEST_F(UI3DTest, AMissingModelIsReportedOnce) {
    UIItem_3D item;
    m_log.clear();
    EXPECT_FALSE(item.create("M_NOWHERE", -1));
    std::size_t lines = 0;
    for (const std::string& line : m_log.lines()) {
        lines += line.find("UIItem_3D::create(): M_NOWHERE is not found.") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(item.model.assetHandle, 0u);
}

TEST_F(UI3DTest, TheTargetCoversTheScreenFromTheWidget) {
    UIItem_3D item;
    item.moveTo(100.0f, 50.0f, 0.0f, 0);
    item.alphaFactor.set(0.5f, 0.0f, 0);
    item.render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "nothing attached";
    item.setRenderTarget(m_entry.get(), nullptr);
    EXPECT_EQ(item.modelShown, 1);
    item.render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "the target has no GPU resources yet";
    m_target->m_created = 1;
    item.render();
    const auto quads = m_recorder.ofKind(Call::kTextureRect);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].left, 100.0f);
    EXPECT_EQ(quads[0].top, 50.0f);
    // The quad keeps the target's full size and moves with the widget: 100 + 1920 = 2020 and 50 +
    // 1080 = 1130, not cut at the screen's edge.
    EXPECT_EQ(quads[0].right, 2020.0f);
    EXPECT_EQ(quads[0].bottom, 1130.0f);
    EXPECT_EQ(quads[0].v1, 1.0f) << "the target's rows top first";
    EXPECT_EQ(quads[0].colour[3], 0.5f);
    m_recorder.calls.clear();
    item.hide();
    item.render();
    EXPECT_TRUE(m_recorder.calls.empty());
    m_target->m_created = 0;
}

TEST_F(UI3DTest, TheCharacterImageFadesInAndTheCharacterRestsWithTheWidget) {
    CharWork chara(7);
    {
        // The inner scope ends the widget's life while the character lives on, so the flags can be
        // read after the widget's destructor.
        UIItem_3DChar item;
        ASSERT_TRUE(item.createImageSprite());
        const auto meshes = m_recorder.ofKind(Call::kMesh);
        ASSERT_EQ(meshes.size(), 1u);
        const std::vector<float>& v = meshes[0].vertices;
        // Twelve vertices of nine floats: x is at 0, the texture coordinates at 3 and 4, alpha at
        // 8. Vertex 2 starts at float 18, and its u is 75 / 1920 = 0.0390625.
        ASSERT_EQ(v.size(), 12u * 9u);
        EXPECT_EQ(v[8], 0.0f) << "transparent at x 0";
        EXPECT_EQ(v[2 * 9], 75.0f);
        EXPECT_EQ(v[2 * 9 + 8], 1.0f);
        EXPECT_FLOAT_EQ(v[2 * 9 + 3], 0.0390625f);
        EXPECT_EQ(v[4], 0.0f) << "v is 0 at the top";
        EXPECT_EQ(v[9 + 4], 1.0f) << "and 1 at the bottom";
        item.setChara(&chara, false);
        EXPECT_EQ(item.ready, 1);
        m_target->m_created = 1;
        // The target is attached directly, without asking the application's pool for one.
        item.drawEntry = m_entry.get();
        ASSERT_TRUE(item.update(0.016f));
        ASSERT_TRUE(item.imageSprite->update(0.016f));
        m_recorder.calls.clear();
        item.render();
        EXPECT_EQ(m_recorder.ofKind(Call::kSprite).size(), 1u);
        item.setChara(nullptr, false);
        EXPECT_EQ(item.ready, 0);
        m_recorder.calls.clear();
        item.render();
        EXPECT_TRUE(m_recorder.calls.empty());
        // The character is set again so that the widget still holds it when the scope closes;
        // after the null above there would be nobody to put to rest.
        item.setChara(&chara, false);
        m_target->m_created = 0;
    }
    EXPECT_TRUE(chara.hasFlags(CharWork::kFlagInactive));
    EXPECT_TRUE(chara.hasFlags(CharWork::kFlagIntangible)) << "put to rest invisibly";
}

}  // namespace

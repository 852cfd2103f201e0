// The field control command's treasure-box rows on a real field: a model-kit
// map object made a box by the script ("t_box"), opened at its look point
// and shut again with its "close" clip.
#include <cstring>

#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

class FieldControlBox : public FieldTest::FieldChrCommands {
protected:
    // The box's own clips, as named ranges of the kit's clips.
    ObjectWork* addBox(const char* name) {
        ObjectWork* box = addMapObject(name);
        if (box == nullptr) {
            return nullptr;
        }
        m_open = box->addAnimationAlias("open");
        m_close = box->addAnimationAlias("close");
        EXPECT_TRUE(m_open != nullptr && m_close != nullptr);
        return box;
    }
    // The box's look point made the current one.
    bool target(const ObjectWork& box) {
        for (std::uint32_t n = 0; n < m_field->getLookPoints().count(); ++n) {
            if (m_field->getLookPoints()[n] == box.m_lookPoint) {
                m_field->m_lookPointTarget = static_cast<std::uint16_t>(n);
                return true;
            }
        }
        return false;
    }

    const ObjectBase::AliasRow* m_open = nullptr;
    const ObjectBase::AliasRow* m_close = nullptr;
};

TEST_F(FieldControlBox, TheScriptsBoxOpensAtItsLookPointAndShutsWithItsCloseClip) {
    ObjectWork* box = addBox("box01");
    ASSERT_TRUE(box != nullptr && m_open != nullptr && m_close != nullptr);
    // An empty box (item 9999) opens without an item to give.
    run("  field_ctrl 13 \"box01\" \"TB_a\" 120 9999");
    ASSERT_EQ(m_field->getTreasureCount(), 1u);
    EXPECT_EQ(m_field->getTreasureRecord(0)->object, box);
    EXPECT_EQ(box->m_openedFlag, 120);
    EXPECT_EQ(box->m_foundFlag, 121);
    ASSERT_NE(box->m_lookPoint, nullptr);
    ASSERT_TRUE(target(*box));
    const LookPoint* look = static_cast<const LookPoint*>(box->m_lookPoint);
    EXPECT_NE(look->flags & 0x1u, 0u) << "a closed box is a look point";

    // Mode 0 plays the opening; the result is the open step's.
    run("  field_ctrl 14 0");
    EXPECT_EQ(m_script.m_intResult, 1);
    EXPECT_TRUE(m_app.checkFlag(120));
    EXPECT_EQ(look->flags & 0x1u, 0u) << "an opened box is no longer a look point";
    EXPECT_EQ(box->getClipIndex(0), m_open->m_id);

    run("  field_ctrl 15");
    EXPECT_EQ(box->getClipIndex(0), m_close->m_id) << "the box of the current look point shuts";

    // Without a current look point, or at the look point of an object that
    // is no box, nothing opens and nothing plays.
    const float at[3] = {5.0f, 0.0f, 0.0f};
    const float mark[3] = {0.0f, 1.0f, 0.0f};
    ASSERT_NE(m_field->addLookPoint("LP_other", 1, "other", 0xFFFF, at, mark, 1.0f, 0x1), nullptr);
    const auto other = static_cast<std::uint16_t>(m_field->getLookPoints().count() - 1);
    for (const std::uint16_t current : {std::uint16_t{0xFFFF}, other}) {
        m_field->m_lookPointTarget = current;
        run("  field_ctrl 14 0\n  field_ctrl 15");
        EXPECT_EQ(m_script.m_intResult, 0) << current;
        EXPECT_EQ(box->getClipIndex(0), m_close->m_id) << current;
    }
}

TEST_F(FieldControlBox, AnOddFlagIsRefusedButTheBoxIsListed) {
    ObjectWork* box = addBox("box02");
    ASSERT_NE(box, nullptr);
    run("  field_ctrl 13 \"box02\" \"TB_b\" 121 9999");
    EXPECT_TRUE(m_sink.contains(1, "t_box(box02, TB_b):宝箱に指定したGFが間違っています。GFは偶数である必要があります。"
                                   "(奇数はフラグを発見判定に使うことに注意)\n"));
    EXPECT_EQ(box->m_openedFlag, 0);
    EXPECT_EQ(box->m_foundFlag, 0);
    EXPECT_EQ(m_field->getTreasureCount(), 1u);
}

}  // namespace

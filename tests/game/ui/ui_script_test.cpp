// The UI script's widget table: update by priority, render by slot, hidden
// and transparent widgets, releasing, and the refusals and clean-ups of bad
// slot use.
#include "game/ui/ui_script.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ui/ui_item.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

// Writes its letter into the shared log: lower case when updated, upper
// case when rendered, '3' in the 3D pass; counts its deletion.
class Probe : public UIItem {
public:
    // The log and the counter are borrowed and must outlive the probe, whose destructor still
    // writes to the counter. Without a counter the deletion goes unrecorded.
    Probe(std::string* log, char letter, int* deleted = nullptr) : m_log(log), m_letter(letter), m_deleted(deleted) {}
    ~Probe() override {
        if (m_deleted != nullptr) {
            ++*m_deleted;
        }
    }
    // The letter is logged before the base update runs, so the log shows the order in which the
    // script reached its widgets.
    bool update(float dt) override {
        *m_log += m_letter;
        return UIItem::update(dt);
    }
    // The shift to upper case works for the letters a to z only; the base render is not called.
    void render() override { *m_log += static_cast<char>(m_letter - 'a' + 'A'); }
    void render3D() override { *m_log += '3'; }

private:
    std::string* m_log;
    char m_letter;
    int* m_deleted;
};

// m_trace is a fixture member, so it outlives the scripts and probes local to a test. The m_log
// used in the tests holds the captured log messages, unlike the probe's own m_log, which points to
// m_trace.
class UIScriptTest : public UITest::WidgetTest {
protected:
    std::string m_trace;
};

// The higher priority updates first, so b at 10 precedes a and c, which tie at 5 and keep the
// order they were added in. Rendering ignores priorities and goes by slot.
TEST_F(UIScriptTest, PrioritiesOrderTheUpdateAndSlotsTheRender) {
    UIScript script(4, "save");
    EXPECT_STREQ(script.getName(), "save");
    ASSERT_TRUE(script.setItem(0, new Probe(&m_trace, 'a'), 5, -1));
    ASSERT_TRUE(script.setItem(1, new Probe(&m_trace, 'b'), 10, -1));
    // The last argument is the parent's slot, with -1 for none; slot 1 is already filled when c
    // names it.
    ASSERT_TRUE(script.setItem(2, new Probe(&m_trace, 'c'), 5, 1));
    EXPECT_EQ(script.getItem(2)->getParent(), script.getItem(1));
    script.update(0.016f);
    EXPECT_EQ(m_trace, "bac");
    m_trace.clear();
    EXPECT_EQ(script.render(false), 0);
    EXPECT_EQ(m_trace, "ABC");
}

TEST_F(UIScriptTest, HiddenAndTransparentWidgetsUpdateOrRenderByTheirFlags) {
    UIScript script(4, "hud");
    Probe* hidden = new Probe(&m_trace, 'a');
    hidden->addFlags(UIItem::kHidden | UIItem::kUpdateWhileHidden);
    Probe* plainHidden = new Probe(&m_trace, 'b');
    plainHidden->hide();
    Probe* clear = new Probe(&m_trace, 'c');
    // The zero duration makes the widget transparent at once, without waiting for an update.
    clear->fadeTo(0.0f, 0.0f, 0);
    ASSERT_TRUE(script.setItem(0, hidden, 3, -1));
    ASSERT_TRUE(script.setItem(1, plainHidden, 2, -1));
    ASSERT_TRUE(script.setItem(2, clear, 1, -1));
    // c is transparent but not hidden, so it still updates; b has the hidden flag alone and is
    // skipped.
    script.update(0.016f);
    EXPECT_EQ(m_trace, "ac") << "0x4 updates while hidden";
    m_trace.clear();
    (void)script.render(false);
    EXPECT_EQ(m_trace, "") << "nothing hidden or transparent renders";
    (void)script.render(true);
    EXPECT_EQ(m_trace, "3") << "the 3D pass skips only the hidden";
}

TEST_F(UIScriptTest, RemovingAndReleasingKeepTheListPacked) {
    int deleted = 0;
    Probe* kept = new Probe(&m_trace, 'c', &deleted);
    {
        UIScript script(4, "menu");
        ASSERT_TRUE(script.setItem(0, new Probe(&m_trace, 'a', &deleted), 9, -1));
        ASSERT_TRUE(script.setItem(1, new Probe(&m_trace, 'b', &deleted), 8, -1));
        ASSERT_TRUE(script.setItem(2, kept, 7, -1));
        // Only the update record goes and the later ones move up, with a null item ending the
        // list. Widget a stays in its slot and is still deleted with the script.
        script.removeFromDrawOrder(0);
        EXPECT_EQ(script.getDrawOrder()[0].index, 1);
        EXPECT_EQ(script.getDrawOrder()[1].index, 2);
        EXPECT_EQ(script.getDrawOrder()[2].item, nullptr);
        script.update(0.016f);
        EXPECT_EQ(m_trace, "bc");
        // Releasing passes ownership to the caller: the script's end deletes a and b, and c is
        // left for the delete below.
        EXPECT_EQ(script.releaseItem(2), kept);
        EXPECT_EQ(script.getItem(2), nullptr);
        EXPECT_EQ(script.releaseItem(9), nullptr);
    }
    EXPECT_EQ(deleted, 2) << "the released widget is the caller's";
    delete kept;
}

TEST_F(UIScriptTest, BadSlotsAreRefusedAndReusedSlotsCleanUp) {
    int deleted = 0;
    UIScript script(3, "shop");
    // This probe lives on the stack, so it may only be used in calls that are refused; a script
    // that took it would later delete it.
    Probe outside(&m_trace, 'x');
    // The indices lie just past either end of the three slots, then the parents do the same; -2
    // shows that -1 is the one negative parent accepted.
    const struct {
        std::int32_t index;
        std::int16_t parent;
    } refused[] = {{3, -1}, {-1, -1}, {0, 3}, {0, -2}};
    for (const auto& r : refused) {
        // Clearing the log for each case makes every refusal write its own message.
        m_log.clear();
        EXPECT_FALSE(script.setItem(r.index, &outside, 1, r.parent)) << r.index << " " << r.parent;
        EXPECT_TRUE(m_log.contains(1, "setItem")) << r.index;
    }
    EXPECT_FALSE(script.setItem(0, nullptr, 1, -1));
    // Slot 0 was named in several refused calls, and none of them left a record.
    EXPECT_EQ(script.getDrawOrder()[0].item, nullptr);

    ASSERT_TRUE(script.setItem(0, new Probe(&m_trace, 'a', &deleted), 5, -1));
    ASSERT_TRUE(script.setItem(1, new Probe(&m_trace, 'b', &deleted), 4, -1));
    m_log.clear();
    // The old record for slot 0 has to go along with widget a, or the next update would call a
    // deleted widget. The new one at 6 runs before b at 4.
    ASSERT_TRUE(script.setItem(0, new Probe(&m_trace, 'c', &deleted), 6, -1));
    EXPECT_EQ(deleted, 1) << "the replaced widget is deleted";
    EXPECT_TRUE(m_log.contains(1, "slot 0"));
    script.update(0.016f);
    EXPECT_EQ(m_trace, "cb") << "one record per slot, none left behind";
}

TEST_F(UIScriptTest, AWidgetOutOfTheUpdateListStillRendersFromItsSlot) {
    UIScript script(2, "full");
    ASSERT_TRUE(script.setItem(0, new Probe(&m_trace, 'a'), 5, -1));
    ASSERT_TRUE(script.setItem(1, new Probe(&m_trace, 'b'), 1, -1));
    // The update list and the slots are separate: this drops b's record but leaves the widget in
    // slot 1, where render finds it.
    script.removeFromDrawOrder(1);
    script.update(0.016f);
    EXPECT_EQ(m_trace, "a") << "b renders but is no longer updated";
    m_trace.clear();
    (void)script.render(false);
    EXPECT_EQ(m_trace, "AB");
}

TEST_F(UIScriptTest, MissingImagesAreLoggedAndStoreNothing) {
    UIScript script(1, "images");
    m_log.clear();
    EXPECT_EQ(script.loadImage(3, "I_NOTHING", ""), 0);
    EXPECT_TRUE(m_log.contains(1, "UIScript::loadImage( I_NOTHING,  ) is failed"));
    EXPECT_EQ(script.getImage(3), nullptr);
    // Nothing is stored in slot 3, so these two calls pass simply by returning.
    script.releaseImage(3);
    script.releaseImage(500);
}

}  // namespace

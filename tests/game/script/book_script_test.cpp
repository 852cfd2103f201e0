#include "game/script/book_script.h"

#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class BookScriptTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The image's own name is the book's script name, as the compiler writes it.
        for (const char* book : {"bk_a", "bk_b"}) {
            writeFile(std::string("data/scripts/book/dat/") + book + ".dat",
                      assembled(std::string(".script ") + book + "\n.function Page\nPage:\n  end\n"));
        }
    }
};

TEST_F(BookScriptTest, SameBookLoadsOnceAndAnotherReplacesIt) {
    BookScriptSlot slot;
    ScriptScn* field = nullptr;
    ASSERT_TRUE(slot.loadBookScript("bk_a", &field));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFunction("Page"));
    ASSERT_TRUE(slot.loadBookScript("bk_a", &field));
    EXPECT_EQ(countLogged("本スクリプト読込 [data/scripts/book/dat/bk_a.dat]\n"), 1u);
    ASSERT_TRUE(slot.loadBookScript("bk_b", &field));
    ASSERT_TRUE(slot.loadBookScript("bk_a", &field));
    EXPECT_EQ(countLogged("本スクリプト読込 ["), 3u);
    EXPECT_STREQ(field->m_name, "bk_a");
    slot.releaseBookScript();
    EXPECT_TRUE(logged(2, "本スクリプト破棄 [bk_a]\n"));
    EXPECT_EQ(slot.getBookScript(), nullptr);
}

TEST_F(BookScriptTest, FailedLoadLeavesNoScript) {
    BookScriptSlot slot;
    ScriptScn* field = reinterpret_cast<ScriptScn*>(&slot);
    EXPECT_FALSE(slot.loadBookScript("bk_missing", &field));
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(slot.getBookScript(), nullptr);
    EXPECT_TRUE(logged(1, "Script::load: data/scripts/book/dat/bk_missing.dat がありません。\n"));
    ASSERT_TRUE(slot.loadBookScript("bk_b", &field));
    EXPECT_NE(field, nullptr);
    m_log.clear();
    BookScriptSlot empty;
    empty.releaseBookScript();
    EXPECT_TRUE(m_log.lines().empty());
}

}  // namespace

// The bubble chain's commands as the script tools write them, and the
// popup's look-ahead over a chain's continuations.
#include <cstring>

#include "game/script/popup_chain.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class PopupChainTest : public ScriptFixture {
protected:
    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// The popup, face and close commands a bubble chain is made of assemble and
// disassemble to the same bytes (their handlers come with the bubbles).
TEST_F(PopupChainTest, BubbleChainCommandsRoundTrip) {
    const std::string source = ".function Main\nMain:\n  popup 5 1 \"Hello\"\n  set_chr_face 4 5 \"#E1M2\"\n"
                               "  set_chr_face 3 5 \"a\" \"b\" \"c\" \"d\" \"e\"\n  set_chr_face 0 5\n"
                               "  popup_close 0xFFFF 1\n  end\n";
    const ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    EXPECT_NE(text.find(" 4 5 "), std::string::npos) << text;
    EXPECT_EQ(assembled(text), first) << text;
}

// The look-ahead after a popup's text: continuations of the same speaker
// through a message wait and a face change of sub-operation 4, the largest
// of their sizes; sub-operation 3, another speaker or a cut text end it.
TEST_F(PopupChainTest, ThePopupChainLooksAheadOverContinuations) {
    auto measure = [](void*, const char* text, float* width, float* height) {
        *width = static_cast<float>(std::strlen(text));
        *height = text[0] == 'T' ? 3.0f : 1.0f;
    };
    struct Case {
        const char* tail;
        bool continues;
        float width;
        float height;
    };
    const Case cases[] = {
        {"  message_wait\n  set_chr_face 4 5 \"#E1\"\n  popup 5 0 \"Longest line\"\n"
         "  message_wait\n  set_chr_face 4 7 \"x\"\n  popup 5 0 \"Two\"\n  message_wait\n",
         true, 12.0f, 3.0f},
        {"  message_wait\n  set_chr_face 3 5 \"a\" \"b\" \"c\" \"d\" \"e\"\n  popup 5 0 \"Longest\"\n", false, 0.0f,
         0.0f},
        {"  message_wait\n  set_chr_face 4 5 \"a\"\n  popup 6 0 \"Other speaker\"\n", false, 0.0f, 0.0f},
        {"  set_chr_face 4 5 \"a\"\n  popup 5 0 \"No wait\"\n", false, 0.0f, 0.0f},
        {"", false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadSource(m_script, std::string(".function Main\nMain:\n  popup 5 1 \"Hi\"\n") + c.tail + "  end\n"));
        m_thread.init();
        m_thread.attachScript(&m_script);
        const auto start = static_cast<std::uint32_t>(m_script.findFunction("Main") - m_script.m_image);
        // The popup's head, id, options and "Hi".
        const std::uint32_t afterText = start + 5 + 2 + 4 + 3;
        float width = -1.0f;
        float height = -1.0f;
        EXPECT_EQ(continuesPopupChain(m_thread, afterText, 5, &width, &height, nullptr, measure), c.continues) << c.tail;
        EXPECT_FLOAT_EQ(width, c.width) << c.tail;
        EXPECT_FLOAT_EQ(height, c.height) << c.tail;
    }
    // A continuation whose text runs past the image's end does not count.
    ASSERT_TRUE(loadSource(m_script, ".function Main\nMain:\n  popup 5 1 \"Hi\"\n  message_wait\n"
                                     "  set_chr_face 4 5 \"a\"\n  popup 5 0 \"Cut\"\n"));
    m_thread.init();
    m_thread.attachScript(&m_script);
    const auto start = static_cast<std::uint32_t>(m_script.findFunction("Main") - m_script.m_image);
    // The wait (5 bytes), the face (5 + 1 + 2 + "a"), the popup's head, id
    // and options (11), then "Cut" and its end.
    const std::uint32_t textEnd = start + 14 + 5 + 10 + 11 + 4;
    m_thread.m_imageSize = textEnd;
    EXPECT_TRUE(continuesPopupChain(m_thread, start + 14, 5, nullptr, nullptr, nullptr, nullptr));
    m_thread.m_imageSize = textEnd - 1;
    EXPECT_FALSE(continuesPopupChain(m_thread, start + 14, 5, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(m_thread.m_codeFault);
}

}  // namespace

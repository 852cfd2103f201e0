// "inf check": the game's reader over a written file, its listing and its log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/inf/inf_check.h"
#include "tools/inf/inf_writer.h"

namespace {

class InfCheck : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = "inf_check_" + std::to_string(::getpid()) + ".inf";
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    std::string check(const InfTool::Document& document, bool* read = nullptr) {
        std::ofstream(m_path, std::ios::binary) << InfTool::writeDocument(document);
        std::string out;
        const bool ok = InfTool::checkSettings(m_path, out);
        if (read != nullptr) {
            *read = ok;
        }
        return out;
    }
    std::string m_path;
};

TEST_F(InfCheck, ListsWhatTheReaderAppliedAndLogged) {
    InfTool::Document document;
    document.add("node_param").attr("name", "CAwater").attr("water", 1).attr("collisionGroup", "DISABLE");
    document.add("Animation").attr("animName", "idle").attr("soundId", 7);
    document.add("BBCollision").attr("collisionGroup", "NOWHERE");
    document.add("node_param").attr("name", "Hip").attr("springJoint", 1).attr("springJointWindFreq", 0);
    bool read = false;
    const std::string out = check(document, &read);
    EXPECT_TRUE(read);
    EXPECT_NE(out.find("nodeInfo \"CAwater\" flags 0x100 "), std::string::npos) << out;
    EXPECT_NE(out.find("body \"CAwater\" group 11 type 0 out of the world"), std::string::npos) << out;
    EXPECT_NE(out.find("body \"CSbox\" group 4 "), std::string::npos) << "groups as placing assigns them";
    EXPECT_NE(out.find("alias 10000 \"idle\" start -1 end -1 offset -1 flags 0x0 sound 7 timescale 1"),
              std::string::npos);
    EXPECT_NE(out.find("spring \"Hip\" calc 0 rot 0 gravity 0 wind 1 freq 0.01 "), std::string::npos) << out;
    EXPECT_NE(out.find("log 1: 対応していない collisionGroup です: " + m_path.substr(0, m_path.size() - 4) +
                       ".inf: \"NOWHERE\""),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Adding class"), std::string::npos) << "the start-up's lines are not the reader's";
}

TEST_F(InfCheck, AFileThatCannotBeOpened) {
    std::string out;
    EXPECT_FALSE(InfTool::checkSettings("no_such_dir/none.inf", out));
    EXPECT_NE(out.find("no_such_dir/none.inf cannot be opened"), std::string::npos) << out;
    out.clear();
    EXPECT_FALSE(InfTool::checkSettings(std::string(70, 'a') + ".inf", out));
}

}  // namespace

// "inf check": the game's reader over a written file, its listing and its log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/inf/inf_check.h"
#include "tools/inf/inf_writer.h"

namespace {

// Writes a settings or particle document to a temporary file, runs the matching checker over it
// and searches the returned text for applied values and logged lines. The fixture owns the file's
// path: SetUp names it, a test fills it and TearDown deletes it. check() serves the settings
// tests; the particle test writes the file itself because it calls a different checker. Expected
// lines are matched as parts of the listing, so other lines may appear around them.
class InfCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time in one directory from
        // overwriting each other's file.
        m_path = "inf_check_" + std::to_string(::getpid()) + ".inf";
    }
    // Removing a file that was not written is no error, so tests that leave the path unused can
    // share this.
    void TearDown() override { std::filesystem::remove(m_path); }
    std::string check(const InfTool::Document& document, bool* read = nullptr) {
        // The stream is a temporary that is flushed and closed at the end of this statement. A
        // named stream would still be open, perhaps with unwritten data, when the checker reads
        // the file.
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
    // A group name the reader does not know, there to provoke the log line checked below.
    document.add("BBCollision").attr("collisionGroup", "NOWHERE");
    document.add("node_param").attr("name", "Hip").attr("springJoint", 1).attr("springJointWindFreq", 0);
    bool read = false;
    const std::string out = check(document, &read);
    EXPECT_TRUE(read);
    EXPECT_NE(out.find("nodeInfo \"CAwater\" flags 0x100 "), std::string::npos) << out;
    EXPECT_NE(out.find("body \"CAwater\" group 11 type 0 out of the world"), std::string::npos) << out;
    EXPECT_NE(out.find("body \"CSbox\" group 4 "), std::string::npos) << "groups as placing assigns them";
    // The animation sets only its name and sound, so start, end and offset show their default of
    // -1.
    EXPECT_NE(out.find("alias 10000 \"idle\" start -1 end -1 offset -1 flags 0x0 sound 7 timescale 1"),
              std::string::npos);
    // The document gives a wind frequency of 0, yet the listing must show 0.01: zero is not taken
    // over as it stands.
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
    // A name of 74 characters, 70 and the extension, has to fail as well; only the result is
    // compared, not the message.
    EXPECT_FALSE(InfTool::checkSettings(std::string(70, 'a') + ".inf", out));
}

}  // namespace

namespace {

// The particle reader over a written definition file: applied values in
// order, and the lines the reader logged (an element before the first
// particle, a looping definition without a life).
TEST_F(InfCheck, ParticlesListEveryDefinitionAndTheReadersLines) {
    InfTool::Document document;
    // Document starts out with the root of a settings file, so a particle file has to set its own.
    document.root = "simple_particle";
    document.add("alpha").attr("val", 0.5);
    document.add("particle").attr("id", "getitem_main").attr("loop", 1).attr("attach", 1);
    document.add("tex").attr("xy", {0.0, 64.0}).attr("wh", {32.0, 32.0}).attr("blend", "ADD");
    document.add("spd").attr("p0", 0.2).attr("p1", 0.0).attr("interp", "ease-in");
    document.add("particle").attr("id", "getitem_sub");
    document.add("time").attr("min", 0.5).attr("max", 1.5);
    // An empty string means that the schema knows each name used above. A misspelling in the
    // test's own document stops here instead of showing up as a missing line later.
    ASSERT_EQ(InfTool::findUnknownName(InfTool::Schema::Particles, document), "");
    std::ofstream(m_path, std::ios::binary) << InfTool::writeDocument(document);
    std::string out;
    ASSERT_TRUE(InfTool::checkParticles(m_path, out));
    // Loop and attach together give flags 0x3, while the second particle sets neither and lists
    // 0x0. The blend mode is written as ADD and listed in lower case.
    EXPECT_NE(out.find("particle \"getitem_main\" flags 0x3 z_bias 0\n  tex xy 0 64 wh 32 32 blend add\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  spd 0.2 0 ease-in"), std::string::npos) << out;
    EXPECT_NE(out.find("particle \"getitem_sub\" flags 0x0"), std::string::npos) << out;
    EXPECT_NE(out.find("  time 0.5 1.5\n"), std::string::npos) << out;
    // The orphan carried 0.5; a listed alpha of 1 shows that its value did not leak into a
    // particle.
    EXPECT_NE(out.find("  alpha 1 in 0 out 1 linear"), std::string::npos) << "the orphan applied to nothing";
    EXPECT_NE(out.find("log 1: SimpleParticleManager: \"alpha\" before the first particle is ignored"), std::string::npos)
        << out;
    EXPECT_NE(out.find("log 1: SimpleParticleManager: looping particle \"getitem_main\" has no life"), std::string::npos)
        << out;
    out.clear();
    EXPECT_FALSE(InfTool::checkParticles("no_such_dir/none.xml", out));
    EXPECT_NE(out.find("cannot be opened"), std::string::npos);
}

}  // namespace

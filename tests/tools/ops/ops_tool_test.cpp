// The map description writer: the reader's syntax, the damage it makes on
// request, its text source, and the ops command's write and dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/test_folder.h"
#include "tools/ops/ops_writer.h"

namespace {

using OpsTool::Element;
using OpsTool::Value;

// The values are picked for what they bring out in the text: a name with four characters that need
// escaping, hex digits that are letters, a whole number and a large one among the vector's parts,
// and a negative integer. The first child of the skeleton is the MapSetting element, which takes
// the camera.
Element sample() {
    Element root = OpsTool::skeleton(3);
    root.children[0].add({"DefaultCamera", {}, {}}).attr("near", Value::number(0.5)).attr("rot", Value::vector({8, 8, 0}));
    root.add({"AssetObject", {}, {}})
        .attr("name", Value::of("a<b>&\"c\""))
        .attr("flag", Value::hexValue(0x1ABC))
        .attr("pos", Value::vector({1.5, -2, 1e7}));
    root.add({"Light", {}, {}}).attr("group", Value::integer(-3));
    return root;
}

TEST(OpsWriter, WritesTheReadersSyntaxAndTheDamageAsked) {
    // Each string in present has to occur in the written text and none of those in absent may, so
    // a damage is checked both for what it adds and for what it replaces.
    struct Case {
        const char* what;
        OpsTool::Damage damage;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each Damage switches on one thing and leaves the rest at their defaults, so a failing case
    // points to a single switch. The cut is kept out of the table because it is compared with the
    // whole text instead.
    OpsTool::Damage plain, upperHex, exponent, noVersion, unclosed, cut;
    upperHex.upperHexPrefix = true;
    exponent.lowerExponent = true;
    noVersion.noVersion = true;
    unclosed.unclosed = true;
    cut.cutAt = 10;
    // The plain case also rules out \"e+\", so 1e7 must be written out as 10000000.000000. The
    // upper-case damage touches the prefix and not the digits: 0x1abc becomes 0X1abc. The unclosed
    // document lacks the root's end tag while the inner elements still close.
    const Case cases[] = {
        {"plain",
         plain,
         {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ops version=\"3\">", "near=\"0.500000\"", "flag=\"0x1abc\"",
          "pos=\"1.500000, -2.000000, 10000000.000000\"", "name=\"a&lt;b&gt;&amp;&quot;c&quot;\"", "group=\"-3\"",
          "  <MapSetting>\n    <DefaultCamera", "</Ops>\n"},
         {"e+", "0X"}},
        {"upper-case hex", upperHex, {"flag=\"0X1abc\""}, {"0x"}},
        {"lower-case exponent", exponent, {"near=\"5.000000e-01\"", "1.000000e+07"}, {"0.500000"}},
        {"no version", noVersion, {"<Ops>"}, {"version=\"3\""}},
        {"unclosed", unclosed, {"<Ops version=\"3\">\n", "</MapSetting>"}, {"</Ops>"}},
    };
    for (const Case& c : cases) {
        const std::string text = OpsTool::writeDocument(sample(), c.damage);
        for (const std::string& s : c.present) {
            EXPECT_NE(text.find(s), std::string::npos) << c.what << ": " << s << " in\n" << text;
        }
        for (const std::string& s : c.absent) {
            EXPECT_EQ(text.find(s), std::string::npos) << c.what << ": " << s << " in\n" << text;
        }
    }
    const std::string whole = OpsTool::writeDocument(sample());
    // cutAt counts the characters kept, so 10 leaves the first ten of the undamaged text.
    EXPECT_EQ(OpsTool::writeDocument(sample(), cut), whole.substr(0, 10));
    cut.cutAt = static_cast<std::int64_t>(whole.size()) + 5;
    EXPECT_EQ(OpsTool::writeDocument(sample(), cut), whole) << "a cut past the end changes nothing";
}

TEST(OpsSource, ValueKindsAndNestingByIndentation) {
    Element root;
    std::string error;
    // Two spaces more make a child, and going back to an earlier indentation returns to that
    // level. The comment and the blank line count for nothing, so Entrys is still a child of Ops
    // after the gap.
    ASSERT_TRUE(OpsTool::parseSource(R"(# a comment
Ops version=1
  MapSetting
    DefaultCamera near=0.5 rot=8,8,0 name="two words"

  Entrys
    EntryBox name="EN_a" flag=0x5 placeid=-7 far=2e3
)",
                                     root, &error))
        << error;
    EXPECT_EQ(root.name, "Ops");
    ASSERT_EQ(root.children.size(), 2u);
    const Element& camera = root.children[0].children.at(0);
    ASSERT_EQ(camera.attributes.size(), 3u);
    // The kind follows from how the value is spelled: a point or an exponent gives a Number,
    // commas a Vector, a 0x prefix Hex, and plain digits with an optional sign an Integer.
    EXPECT_EQ(camera.attributes[0].second.kind, Value::Kind::Number);
    EXPECT_DOUBLE_EQ(camera.attributes[0].second.numbers[0], 0.5);
    EXPECT_EQ(camera.attributes[1].second.kind, Value::Kind::Vector);
    EXPECT_EQ(camera.attributes[1].second.numbers, (std::vector<double>{8, 8, 0}));
    // The quotes are dropped and the space between them does not split the attribute.
    EXPECT_EQ(camera.attributes[2].second.text, "two words");
    const Element& box = root.children[1].children.at(0);
    ASSERT_EQ(box.attributes.size(), 4u);
    EXPECT_EQ(box.attributes[0].first, "name") << "attributes keep their order";
    EXPECT_EQ(box.attributes[1].second.kind, Value::Kind::Hex);
    EXPECT_EQ(box.attributes[1].second.hex, 0x5u);
    EXPECT_EQ(box.attributes[2].second.kind, Value::Kind::Integer);
    // An integer is kept in the same list of doubles as the other numbers, while a hex value has a
    // field of its own.
    EXPECT_DOUBLE_EQ(box.attributes[2].second.numbers[0], -7);
    EXPECT_EQ(box.attributes[3].second.kind, Value::Kind::Number) << "an exponent makes a number";
    EXPECT_DOUBLE_EQ(box.attributes[3].second.numbers[0], 2000);
}

TEST(OpsSource, FaultsNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"Ops version=1\n  A name=\"open\n", "line 2: unclosed quote"},
        {"Ops version=1\n  A name\n", "line 2: attribute without '='"},
        {"Ops version=1\n  A pos=1,x,3\n", "line 2: "},
        {"Ops version=1\n  A flag=0xzz\n", "line 2: "},
        {"Ops version=1\n  A n=99999999999999999999999\n", "line 2: "},
        {"  Ops version=1\n", "line 1: the first element is the root"},
        {"Ops\nOther\n", "line 2: a second root"},
        {"# only a comment\n", "no root element"},
    };
    for (const Case& c : cases) {
        Element root;
        std::string error;
        EXPECT_FALSE(OpsTool::parseSource(c.source, root, &error)) << c.source;
        // Position 0 is demanded, so the message has to begin with the line and not merely mention
        // it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
    }
}

// A file that cannot be opened gives an empty string, which then fails the caller's search for a
// text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shell runs the command, so the arguments may carry redirections. The result is the raw
// status from std::system, and the tests compare it with zero and nothing else.
int run(const std::string& arguments) { return std::system((std::string(KORVANE_OPS_TOOL) + " " + arguments).c_str()); }

TEST(OpsCommand, WriteThenDumpShowsWhatTheGamesReaderBuilt) {
    const std::filesystem::path folder = TestSupport::testFolder("ops");
    std::filesystem::create_directories(folder);
    const std::string src = (folder / "map.txt").string();
    const std::string out = (folder / "map.ops").string();
    const std::string listing = (folder / "dump.txt").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the tool opens the file.
    std::ofstream(src) << R"(Ops version=1
  MapSetting
    DefaultCamera near=0.5 far=800.0 downLimitPitch=-1.0
  MapObjects
    AssetObject asset="m01" name="door" flag=0x1 pos=1.0,2.0,3.0
  Lights
    Light group=2 name="lamp" type=1 pos=0.0,4.0,0.0
  Entrys
    EntryBox name="EN_a" type="eb_event" flag=0x3 placeid=12
)";
    ASSERT_EQ(run("write " + src + " " + out), 0);
    ASSERT_EQ(run("dump " + out + " --reapply > " + listing), 0);
    const std::string dump = readFile(listing);
    // These are the values after reading, not a copy of the source: the downLimitPitch of -1.0
    // comes back as -45, the entry's flag 0x3 as 0x1, and its type eb_event as kind 1.
    for (const char* line : {"version 1\n", "near 0.5 far 800 ", "downLimitPitch -45\n",
                             "object door asset m01 flags 0x1 pos 1 2 3\n", "light group2 lamp type 1 pos 0 4 0\n",
                             "entry EN_a next  entry  kind 1 flags 0x1 placeid 12\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << " in\n" << dump;
    }

    // A cut document: what came before the cut, and a failing exit.
    ASSERT_EQ(run("write " + src + " " + out + " --cut 180"), 0);
    // The dump must do two things for a cut file: fail by its exit code and still write a listing,
    // which the next check looks into.
    EXPECT_NE(run("dump " + out + " > " + listing), 0);
    EXPECT_NE(readFile(listing).find("(not read whole)"), std::string::npos);

    // Four ways to fail by exit code: a missing file to dump, a missing source to write from, an
    // unknown option and an unknown command.
    EXPECT_NE(run("dump " + (folder / "missing.ops").string() + " > " + listing), 0);
    EXPECT_NE(run("write " + (folder / "missing.txt").string() + " " + out + " 2>/dev/null"), 0);
    EXPECT_NE(run("write " + src + " " + out + " --bogus 2>/dev/null"), 0);
    EXPECT_NE(run("frobnicate 2>/dev/null"), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace

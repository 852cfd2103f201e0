// The settings writer against hand-written bytes, its damaged forms, its
// text source and the names it knows.
#include <gtest/gtest.h>

#include "tools/inf/inf_writer.h"

namespace {

using InfTool::Document;

// Builds a small document with the cases that are awkward to write, namely characters that need
// escaping, a fraction, a list and a very small number, and holds the writer's output against
// exact text. The same document then goes through each kind of deliberate damage, where the
// undamaged text is the yardstick, and through the search for unknown names. A separate test
// parses the line-based text source into a Document and checks its errors. Lengths and offsets in
// the damage test are counted from this sample, so they move when it changes.
Document sample() {
    Document document;
    document.add("node_param").attr("water", 1).attr("name", "CA&<w>\"").attr("offsetY", 0.25);
    document.add("tbox_marker_param").attr("offset", {1.0, -2.5, 1e-7});
    return document;
}

TEST(InfWriter, ElementsAndAttributesInTheGivenOrder) {
    // Attributes keep the order of the attr() calls, the name's four special characters become
    // entities, list values are joined by a comma and a space, and 1e-7 is printed as 1e-07.
    EXPECT_EQ(InfTool::writeDocument(sample()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Settings>\n"
              "  <node_param water=\"1\" name=\"CA&amp;&lt;w&gt;&quot;\" offsetY=\"0.25\"/>\n"
              "  <tbox_marker_param offset=\"1, -2.5, 1e-07\"/>\n"
              "</Settings>\n");
}

TEST(InfWriter, DamagedForms) {
    const std::string whole = InfTool::writeDocument(sample());
    InfTool::Damage cut;
    // The XML declaration and the root's opening tag take 50 bytes with their line ends, so a cut
    // at 60 falls inside the first element's name, after node_pa.
    cut.cutAt = 60;
    EXPECT_EQ(InfTool::writeDocument(sample(), cut), whole.substr(0, 60));
    // A cut beyond the end leaves the document whole.
    cut.cutAt = 100000;
    EXPECT_EQ(InfTool::writeDocument(sample(), cut), whole);

    InfTool::Damage bytes;
    bytes.badUtf8 = true;
    const std::string bad = InfTool::writeDocument(sample(), bytes);
    // The literal is split after the escape because C and A are hex digits and would be read as
    // part of it. The byte 0xFF cannot occur in valid UTF-8.
    EXPECT_NE(bad.find("name=\"\xFF" "CA&amp;"), std::string::npos) << "only the first text value";
    EXPECT_EQ(bad.size(), whole.size() + 1);

    InfTool::Damage overlong;
    overlong.overlongTexts = 40;
    const std::string longer = InfTool::writeDocument(sample(), overlong);
    // The name takes 22 characters once escaped, so 18 filler letters bring it to 40. The length
    // is counted after escaping, not before.
    EXPECT_NE(longer.find("name=\"CA&amp;&lt;w&gt;&quot;" + std::string(18, 'x') + "\""), std::string::npos)
        << "the escaped text stretched to 40";
    EXPECT_NE(longer.find("water=\"1\""), std::string::npos) << "numbers stay";

    InfTool::Damage open;
    open.unclosed = true;
    EXPECT_EQ(InfTool::writeDocument(sample(), open).find("</Settings>"), std::string::npos);
}

TEST(InfWriter, TheTextSource) {
    Document document;
    std::string error;
    // The root line sets the document's root and adds no element, and the comment and the blank
    // line are skipped, which leaves two elements. Quotes keep the space inside a value and are
    // not part of it.
    ASSERT_TRUE(InfTool::parseSource("root Particles\n# a comment\n\n"
                                     "  node_param name=\"two words\" water=1\n"
                                     "sound id=3\n",
                                     document, &error));
    EXPECT_EQ(document.root, "Particles");
    ASSERT_EQ(document.elements.size(), 2u);
    const auto& attributes = document.elements[0].attributes;
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].first, "name");
    EXPECT_EQ(attributes[0].second, "two words");
    EXPECT_EQ(attributes[1].second, "1");

    // In turn a quote that is not closed, an attribute without an equals sign and a value without
    // a name.
    for (const char* wrong : {"node_param name=\"open\n", "node_param water\n", "node_param =1\n"}) {
        Document failed;
        EXPECT_FALSE(InfTool::parseSource(wrong, failed, &error)) << wrong;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
}

TEST(InfWriter, TheNamesTheReadersKnow) {
    using InfTool::Schema;
    EXPECT_TRUE(InfTool::isKnownAttribute(Schema::Settings, "node_param", "springJointAngleLimitAxis"));
    // Element and attribute names match whatever their case.
    EXPECT_TRUE(InfTool::isKnownAttribute(Schema::Settings, "NODE_PARAM", "WATER"));
    // This element accepts even a made-up attribute, whereas sound refuses one it does not know.
    EXPECT_TRUE(InfTool::isKnownAttribute(Schema::Settings, "material_anim_set", "anything"));
    EXPECT_FALSE(InfTool::isKnownAttribute(Schema::Settings, "sound", "volume"));
    EXPECT_FALSE(InfTool::isKnownElement(Schema::Settings, "particle"));
    EXPECT_TRUE(InfTool::isKnownAttribute(Schema::Settings, "FOOT_IK", "parentIk"));
    EXPECT_TRUE(InfTool::isKnownAttribute(Schema::Settings, "chr_head_type", "maxAngleLeft"));
    EXPECT_FALSE(InfTool::isKnownAttribute(Schema::Settings, "chr_stand_type", "point3"));
    EXPECT_TRUE(InfTool::isTextAttribute("attachTarget"));
    EXPECT_TRUE(InfTool::isKnownAttribute(Schema::Particles, "alpha", "out"));
    EXPECT_EQ(InfTool::findUnknownName(Schema::Settings, sample()), "");
    Document typo = sample();
    typo.add("sound").attr("clip", "a").attr("frme", 2);
    // An unknown attribute is reported with its element, and the known clip before it passes.
    EXPECT_EQ(InfTool::findUnknownName(Schema::Settings, typo), "sound.frme");
    // Placed in front, the misspelt element is met before sound.frme. It is reported by its name
    // alone, which shows that the search returns the first unknown name in document order.
    typo.elements.insert(typo.elements.begin(), InfTool::Element("Animaton"));
    EXPECT_EQ(InfTool::findUnknownName(Schema::Settings, typo), "Animaton");
}

}  // namespace

// Bitmap fonts: the text module's classes, fonts made by their class, the
// reflected character array, and script access that reads but never writes.
#include "engine/text/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_member.h"
#include "engine/core/cluster.h"
#include "engine/core/namespace.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/text/utility_text.h"
#include "engine/core/cluster_iterator.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PText;

// Fixture for tests that look at fonts both from C++ and from scripts. The engine modules start
// once per process, the script side is set up anew for each test, and the helpers build a font
// through its class descriptor or list a class's reflected members.
class BitmapFonts : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        // The initializer runs for the first test only, and its result is kept for the rest.
        // Script startup sits between the rendering classes and the text module, whose result
        // decides whether tests may run.
        static const bool started = [] {
            PRendering::getUtilityRendering().initialize();
            PRendering::registerRenderingClasses();
            ZizuzTest::ensureScriptTestsStarted();
            PSerialization::PUtilitySerialization::getInstance().initialize();
            return getUtilityText().initialize() == ZE_RESULT_NO_ERROR;
        }();
        ASSERT_TRUE(started);
        // Reached only when the start succeeded: ASSERT_TRUE returns from SetUp on failure, and
        // the test body is then skipped.
        ZizuzTest::ScriptTest::SetUp();
    }

    // A font built in the cluster by its class, as a cluster load builds one.
    static PBitmapFont* makeFont(PCluster& cluster) {
        PClassDescriptor* descriptor = PBitmapFont::getStaticClassDescriptor();
        // The cluster hands back a slot, not the object itself; objectStart turns it into the
        // address that is constructed and returned. Null comes back both when there is no slot and
        // when the class refuses to construct, so callers assert on the result.
        void* slot = cluster.allocateObject(descriptor, 1);
        if (slot == nullptr || !descriptor->constructInstance(descriptor->objectStart(slot))) {
            return nullptr;
        }
        return static_cast<PBitmapFont*>(descriptor->objectStart(slot));
    }

    // Names come out in the order of the descriptor's list, so comparing the vectors checks order
    // as well as presence. The read-only flag is checked on the way, once for each member.
    static std::vector<std::string> memberNames(PClassDescriptor* descriptor) {
        std::vector<std::string> names;
        for (PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
             member = descriptor->m_dataMembers.next(member)) {
            names.push_back(member->m_name);
            EXPECT_NE(member->m_flags & PClassMember::kFlagReadOnly, 0u) << member->m_name << " is read-only";
        }
        return names;
    }
};

TEST_F(BitmapFonts, TheTextModuleRegistersTheFontThenItsCharacters) {
    EXPECT_STREQ(getUtilityText().getName(), "Text");
    PClassDescriptor* font = PBitmapFont::getStaticClassDescriptor();
    PClassDescriptor* character = PBitmapFontCharInfo::getStaticClassDescriptor();
    // These compare descriptor addresses: the lookup by name must find the very object that the
    // static getter returns, not an equal copy.
    EXPECT_EQ(PNamespace::getClassDescriptor(PNamespace::GetGlobalNamespace(), "PBitmapFont"), font);
    EXPECT_EQ(PNamespace::getClassDescriptor(PNamespace::GetGlobalNamespace(), "PBitmapFontCharInfo"), character);
    // The lower class id stands for the earlier registration, which is how the order in the test's
    // name is checked.
    EXPECT_LT(font->m_classId, character->m_classId);
    EXPECT_EQ(memberNames(font), (std::vector<std::string>{"m_fontSize", "m_isSDF", "m_lineSpacing", "m_baselineOffset",
                                                           "m_characterInfo", "m_kerningInfo", "m_bitmapFontTexture"}));
    EXPECT_EQ(memberNames(character),
              (std::vector<std::string>{"m_characterCode", "m_kernPairs", "m_kernOffset", "m_uv", "m_width", "m_height",
                                        "m_offset", "m_advance", "m_rotated"}));
}

TEST_F(BitmapFonts, AFontMadeByItsClassIsEmptyOnTheDefaultTexture) {
    PCluster cluster;
    const PBitmapFont* font = makeFont(cluster);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_fontSize, 0u);
    EXPECT_FALSE(font->m_isSDF);
    EXPECT_EQ(font->m_lineSpacing, 0.0f);
    EXPECT_EQ(font->m_baselineOffset, 0.0f);
    EXPECT_EQ(font->m_characterInfo.count(), 0u);
    EXPECT_EQ(font->m_kerningInfo.count(), 0u);
    PClassDescriptor* textures = PRendering::PTexture2D::getStaticClassDescriptor();
    void* defaultTexture = PClassDescriptor::getDefaultInstance(textures);
    ASSERT_NE(defaultTexture, nullptr);
    // The default instance also has to go through objectStart before it can be compared with the
    // font's typed pointer.
    EXPECT_EQ(font->m_bitmapFontTexture, textures->objectStart(defaultTexture));

    // Without a default texture the class makes no font.
    void* savedInstance = textures->m_defaultInstance;
    unsigned char* savedBuffer = textures->m_defaultBuffer;
    // Both fields are cleared so that the texture class has no default to offer. The descriptor is
    // shared by the whole process, so they are put back straight after the attempt, ahead of the
    // check.
    textures->m_defaultInstance = nullptr;
    textures->m_defaultBuffer = nullptr;
    unsigned char storage[sizeof(PBitmapFont) + 16];
    const bool constructed = PBitmapFont::getStaticClassDescriptor()->constructInstance(storage);
    textures->m_defaultInstance = savedInstance;
    textures->m_defaultBuffer = savedBuffer;
    EXPECT_FALSE(constructed);
}

TEST_F(BitmapFonts, GrowingTheCharactersKeepsTheFirstAndZeroesTheRest) {
    // The texture is declared before the font that points at it, so it is destroyed after it.
    PRendering::PTexture2D texture;
    PBitmapFont font(&texture);
    ASSERT_EQ(font.m_characterInfo.resize(1), ZE_RESULT_NO_ERROR);
    font.m_characterInfo[0].m_characterCode = 65;
    font.m_characterInfo[0].m_advance[0] = 7.5f;
    font.m_characterInfo[0].m_rotated = true;
    PClassDataMember* member = PClassDescriptor::findDataMember(PBitmapFont::getStaticClassDescriptor(), "m_characterInfo");
    ASSERT_NE(member, nullptr);
    ASSERT_NE(member->asArray(), nullptr);
    // Growing from 1 to 3 goes through the reflected member instead of the array's own resize,
    // because zeroing the added records 1 and 2 is what is being tested here. Record 0 holds
    // non-zero values, so losing it would show.
    ASSERT_EQ(member->asArray()->resize(&font, 3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(font.m_characterInfo.count(), 3u);
    EXPECT_EQ(font.m_characterInfo[0].m_characterCode, 65);
    EXPECT_EQ(font.m_characterInfo[0].m_advance[0], 7.5f);
    EXPECT_TRUE(font.m_characterInfo[0].m_rotated);
    for (std::uint32_t added = 1; added < 3; ++added) {
        const PBitmapFontCharInfo& record = font.m_characterInfo[added];
        EXPECT_EQ(record.m_characterCode, 0) << added;
        EXPECT_EQ(record.m_uv[1], 0.0f) << added;
        EXPECT_EQ(record.m_advance[0], 0.0f) << added;
        EXPECT_FALSE(record.m_rotated) << added;
    }
}

TEST_F(BitmapFonts, ScriptsReadAFontAndMayNotWriteIt) {
    PCluster cluster;
    PBitmapFont* font = makeFont(cluster);
    ASSERT_NE(font, nullptr);
    font->m_fontSize = 24;
    font->m_isSDF = true;
    font->m_lineSpacing = 28.5f;
    ASSERT_EQ(font->m_characterInfo.resize(2), ZE_RESULT_NO_ERROR);
    // Only the second record is filled in, and only its code and width; the script reads below
    // keep to those two fields, since the resize above gives the others no known value.
    font->m_characterInfo[1].m_characterCode = 66;
    font->m_characterInfo[1].m_width = 9.0f;
    ASSERT_EQ(font->m_kerningInfo.pushBack(-2), ZE_RESULT_NO_ERROR);
    setObject("font", font);

    EXPECT_EQ(number("font.m_fontSize"), 24);
    EXPECT_TRUE(boolean("font.m_isSDF"));
    EXPECT_EQ(number("font.m_lineSpacing"), 28.5);
    EXPECT_EQ(number("#font.m_characterInfo"), 2);
    // Script arrays count from 1, so index 2 here is the record at index 1 in C++.
    EXPECT_EQ(number("font.m_characterInfo[2].m_characterCode"), 66);
    EXPECT_EQ(number("font.m_characterInfo[2].m_width"), 9);
    EXPECT_EQ(number("font.m_kerningInfo[1]"), -2);
    EXPECT_EQ(typeOf("font.m_bitmapFontTexture"), "userdata");

    struct Write {
        const char* source;
        const char* member;
    };
    // One write for each kind of member: a number, a flag, an object reference and an array. The
    // assigned values differ from the current ones, so a write that got through would show in the
    // checks after the loop.
    const Write writes[] = {{"font.m_fontSize = 3", "m_fontSize"},
                            {"font.m_isSDF = false", "m_isSDF"},
                            {"font.m_bitmapFontTexture = nil", "m_bitmapFontTexture"},
                            {"font.m_characterInfo = {}", "m_characterInfo"}};
    for (const Write& write : writes) {
        // The error text is matched on both member and class name, so a script that failed for
        // some other reason does not pass.
        const std::string error = run(write.source);
        EXPECT_NE(error.find(std::string("Class member '") + write.member + "' from 'PBitmapFont' is read only"),
                  std::string::npos)
            << write.source << ": " << error;
    }
    EXPECT_EQ(font->m_fontSize, 24u);
    EXPECT_TRUE(font->m_isSDF);
    EXPECT_NE(font->m_bitmapFontTexture, nullptr);
    EXPECT_EQ(font->m_characterInfo.count(), 2u);
}

TEST_F(BitmapFonts, AFontComesBackFromAClusterFileWithItsRecordsForScriptsToRead) {
    PCluster written;
    PBitmapFont* font = makeFont(written);
    ASSERT_NE(font, nullptr);
    font->m_fontSize = 18;
    font->m_baselineOffset = 3.5f;
    // A plain resize leaves records of plain data as the heap gave them, so
    // every member is set: each one must come back, the ones after the
    // fixed-size arrays included.
    ASSERT_EQ(font->m_characterInfo.resize(2), ZE_RESULT_NO_ERROR);
    // Most fields vary with the index, so swapped records would be noticed: the codes are 0x3042
    // and 0x3043, the widths 11 and 12, and only the second is rotated. The fractions are exact in
    // binary, so the script's numbers can be compared for equality.
    for (std::int32_t index = 0; index < 2; ++index) {
        PBitmapFontCharInfo& record = font->m_characterInfo[static_cast<std::uint32_t>(index)];
        record.m_characterCode = 0x3042 + index;
        record.m_kernPairs = index;
        record.m_kernOffset = 0;
        record.m_uv[0] = 0.5f * static_cast<float>(index);
        record.m_uv[1] = 0.25f;
        record.m_width = 11.0f + static_cast<float>(index);
        record.m_height = 13.0f;
        record.m_offset[0] = 1.0f;
        record.m_offset[1] = -2.0f;
        record.m_advance[0] = 12.5f;
        record.m_advance[1] = static_cast<float>(index);
        record.m_rotated = index == 1;
    }
    ASSERT_EQ(font->m_kerningInfo.pushBack(7), ZE_RESULT_NO_ERROR);
    // The texture is the class's default one, which no file holds: it is
    // left out of the graph and comes back null.
    font->m_bitmapFontTexture = nullptr;
    std::vector<std::string> problems;
    const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(written, ZizuzTools::ByteOrder::kLittle, &problems);
    // The streamed problems[0] is evaluated only when the assertion fails, and then the list has
    // an entry.
    ASSERT_TRUE(problems.empty()) << problems[0];
    // Reading into a second cluster makes sure that the values checked come from the bytes and not
    // from the font that was written.
    PCluster read;
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(PSerialization::readCluster(stream, read), ZE_RESULT_NO_ERROR);
    PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &read, PBitmapFont::getStaticClassDescriptor());
    // The end is checked before the object is taken, so a file without a font fails here instead
    // of giving a bad pointer.
    ASSERT_FALSE(iterator.atEnd());
    auto* loaded = static_cast<PBitmapFont*>(PBitmapFont::getStaticClassDescriptor()->objectStart(iterator.object()));
    setObject("font", loaded);
    EXPECT_EQ(number("font.m_fontSize"), 18);
    EXPECT_EQ(number("font.m_baselineOffset"), 3.5);
    EXPECT_EQ(number("#font.m_characterInfo"), 2);
    EXPECT_EQ(number("font.m_characterInfo[1].m_characterCode"), 0x3042);
    EXPECT_EQ(number("font.m_characterInfo[1].m_uv[2]"), 0.25);
    EXPECT_FALSE(boolean("font.m_characterInfo[1].m_rotated"));
    EXPECT_EQ(number("font.m_characterInfo[2].m_characterCode"), 0x3043);
    EXPECT_EQ(number("font.m_characterInfo[2].m_kernPairs"), 1);
    // Shifted by one twice: record 2 and m_uv[1] in the script are index 1 and m_uv[0] in C++, set
    // to 0.5 * 1.
    EXPECT_EQ(number("font.m_characterInfo[2].m_uv[1]"), 0.5);
    EXPECT_EQ(number("font.m_characterInfo[2].m_width"), 12);
    EXPECT_EQ(number("font.m_characterInfo[2].m_height"), 13);
    EXPECT_EQ(number("font.m_characterInfo[2].m_offset[1]"), 1);
    EXPECT_EQ(number("font.m_characterInfo[2].m_offset[2]"), -2);
    EXPECT_EQ(number("font.m_characterInfo[2].m_advance[1]"), 12.5);
    EXPECT_EQ(number("font.m_characterInfo[2].m_advance[2]"), 1);
    EXPECT_TRUE(boolean("font.m_characterInfo[2].m_rotated"));
    EXPECT_EQ(number("font.m_kerningInfo[1]"), 7);
    // A font loaded from a file is as closed to scripts as one built in place, down to the members
    // of its records.
    EXPECT_NE(run("font.m_characterInfo[1].m_width = 2").find("is read only"), std::string::npos);
}

}  // namespace

// Hand-written byte strings of the packed fix-up encoding and the records
// each decodes to, written from the format alone, so that the reader and the
// cluster writer cannot share a misreading of it.
#include "engine/serialization/fixup_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/core/recording_sink.h"

// Comparison and printing of decoded records, where the tests' checks find them.
namespace Zizuz::PSerialization {

// Checks on whole vectors come down to this comparison, element by element, so a field left out
// here could differ without any test failing. A field added to the record has to be added here
// too.
bool operator==(const PArrayFixupRecord& a, const PArrayFixupRecord& b) {
    return a.m_member == b.m_member && a.m_object == b.m_object && a.m_elementCount == b.m_elementCount &&
           a.m_arrayOffset == b.m_arrayOffset;
}

// Values print in decimal: a member that names byte offset 16 carries the 0x80000000 mark and
// appears as 2147483664.
void PrintTo(const PArrayFixupRecord& r, std::ostream* out) {
    *out << "{member " << r.m_member << ", object " << r.m_object << ", count " << r.m_elementCount << ", offset "
         << r.m_arrayOffset << "}";
}

// The target fields count even where a row expects a user fix-up, so one that wrongly picks up
// target data is caught.
bool operator==(const PPointerFixupRecord& a, const PPointerFixupRecord& b) {
    return a.m_member == b.m_member && a.m_object == b.m_object && a.m_targetObject == b.m_targetObject &&
           a.m_targetList == b.m_targetList && a.m_targetOffset == b.m_targetOffset && a.m_element == b.m_element &&
           a.m_userFixup == b.m_userFixup;
}

// An absent user fix-up is held as 0xFFFFFFFF and prints as 4294967295, which tells it from user
// fix-up 0.
void PrintTo(const PPointerFixupRecord& r, std::ostream* out) {
    *out << "{member " << r.m_member << ", object " << r.m_object << ", target " << r.m_targetObject << " in list "
         << r.m_targetList << " at " << r.m_targetOffset << ", element " << r.m_element << ", user " << r.m_userFixup
         << "}";
}

}  // namespace Zizuz::PSerialization

namespace {

using Zizuz::PSerialization::PArrayFixupRecord;
using Zizuz::PSerialization::PByteCursor;
using Zizuz::PSerialization::PPointerFixupRecord;

// Expected in m_userFixup for a pointer with an object target. Zero cannot serve for this, because
// 0 is itself a user fix-up number.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Marks m_member as a byte offset instead of a member number. The stored varint carries the choice
// in its lowest bit and the value above it: 0x06 gives member 3, while 0x21 is 33, odd, and gives
// offset 16 with this bit set.
constexpr std::uint32_t kOffsetForm = 0x80000000u;

// One byte string and what decoding it must yield. The bytes hold neither the length of the object
// list nor the total of records, so m_objectCount and the size of m_records supply both to the
// decoder.
struct ArrayCase {
    const char* m_what;
    std::vector<std::uint8_t> m_bytes;
    // Decides how much a group reads: kind 0 takes fields for this many objects, kind 4 a mask of
    // one bit per object in whole bytes (10 objects, 2 bytes), and kind 5 has no index when this
    // is 1.
    std::uint32_t m_objectCount;
    // member, object, element count, array offset
    std::vector<PArrayFixupRecord> m_records;
    // Messages the decoder must log, in order and with nothing besides. A row that leaves this out
    // demands silence.
    std::vector<std::string> m_log = {};
};

// The low three bits of a group's first byte are its kind, and 0x08 drops the element count, which
// then decodes as 0. The member varint follows, then what the kind needs. Kind 2 lists its object
// indices first and the fields after them, while kind 5 puts each index right before its own
// fields: after 0x0D 0x04 0x02 (member 2, two objects), 0x02 0x01 is object 2 at offset 1 and 0x00
// 0x02 is object 0 at offset 2. Sub-groups of kind 1 write their shared fields before the choice
// of objects.
const ArrayCase kArrayCases[] = {
    {"kind 0: every object with its fields", {0x00, 0x06, 0x02, 0x10, 0x01, 0x20}, 2, {{3, 0, 2, 16}, {3, 1, 1, 32}}},
    {"kind 0, one object, no element count, offset 0", {0x08, 0x06, 0x00}, 1, {{3, 0, 0, 0}}},
    {"an odd member varint names a byte offset", {0x08, 0x21, 0x04}, 1, {{kOffsetForm | 16, 0, 0, 4}}},
    {"a two-byte varint", {0x08, 0x02, 0x80, 0x01}, 1, {{1, 0, 0, 128}}},
    {"kind 2: the objects, then their fields in the same order",
     {0x02, 0x02, 0x02, 0x04, 0x01, 0x03, 0x00, 0x05, 0x08},
     5,
     {{1, 4, 3, 0}, {1, 1, 5, 8}}},
    {"kind 2 of a one-object list still reads the index byte", {0x0A, 0x04, 0x01, 0x00, 0x07}, 1, {{2, 0, 0, 7}}},
    {"kind 3: every object but those left out", {0x0B, 0x02, 0x01, 0x02, 0x00, 0x10, 0x20}, 4,
     {{1, 0, 0, 0}, {1, 1, 0, 16}, {1, 3, 0, 32}}},
    {"kind 4: a bit mask of two bytes for ten objects", {0x0C, 0x04, 0x02, 0x02, 0x07, 0x09}, 10,
     {{2, 1, 0, 7}, {2, 9, 0, 9}}},
    {"kind 5: varint indices whatever the list size", {0x0D, 0x04, 0x02, 0x02, 0x01, 0x00, 0x02}, 3,
     {{2, 2, 0, 1}, {2, 0, 0, 2}}},
    {"kind 5: a two-byte index", {0x0D, 0x04, 0x01, 0xAC, 0x02, 0x05}, 400, {{2, 300, 0, 5}}},
    {"kind 5 of a one-object list has no index (the one-object flag)", {0x0D, 0x04, 0x01, 0x07}, 1, {{2, 0, 0, 7}}},
    {"kind 6: start, step and count", {0x0E, 0x04, 0x01, 0x03, 0x03, 0x01, 0x02, 0x03}, 10,
     {{2, 1, 0, 1}, {2, 4, 0, 2}, {2, 7, 0, 3}}},
    {"kind 1: sub-kinds 2 and 6 share their fields",
     {0x01, 0x04, 0x02, 0x01, 0x10, 0x02, 0x00, 0x02, 0x06, 0x02, 0x20, 0x01, 0x02, 0x02},
     4,
     {{2, 0, 1, 16}, {2, 2, 1, 16}, {2, 1, 2, 32}, {2, 3, 2, 32}}},
    {"kind 1: sub-kinds 3 and 4", {0x09, 0x04, 0x03, 0x10, 0x01, 0x01, 0x04, 0x20, 0x02}, 3,
     {{2, 0, 0, 16}, {2, 2, 0, 16}, {2, 1, 0, 32}}},
    {"kind 1: an unknown sub-kind after its fields produces nothing",
     {0x09, 0x04, 0x05, 0x30, 0x06, 0x10, 0x00, 0x01, 0x01},
     1,
     {{2, 0, 0, 16}},
     {"Unexpected unpacking value for group'1'\n"}},
    {"kind 7 produces nothing and the next group follows", {0x07, 0x04, 0x08, 0x06, 0x09}, 1, {{3, 0, 0, 9}},
     {"Unexpected unpacking value '7'\n"}},
    {"records of two groups", {0x0A, 0x02, 0x01, 0x01, 0x05, 0x0A, 0x06, 0x01, 0x00, 0x06}, 2,
     {{1, 1, 0, 5}, {3, 0, 0, 6}}},
};

TEST(FixupDecoding, HandWrittenArrayGroupsDecodeToTheirRecords) {
    for (const ArrayCase& test : kArrayCases) {
        SCOPED_TRACE(test.m_what);
        // The decoder writes into storage the caller provides, so the vector gets its size before
        // the call; that size is also the number of records asked for.
        std::vector<PArrayFixupRecord> records(test.m_records.size());
        PByteCursor cursor{test.m_bytes.data(), test.m_bytes.data() + test.m_bytes.size()};
        // A new sink for each row keeps the messages of one row out of the next row's comparison.
        ZizuzTest::RecordingSink sink;
        ASSERT_EQ(Zizuz::PSerialization::decodeArrayFixups(cursor, records.data(),
                                                           static_cast<std::uint32_t>(records.size()),
                                                           test.m_objectCount),
                  Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(records, test.m_records);
        // The decoder moves the caller's cursor. Stopping short of the end would reveal a field
        // that was never read, even where the records happen to match.
        EXPECT_EQ(cursor.m_position, cursor.m_end) << "every byte is consumed";
        EXPECT_EQ(sink.lines(), test.m_log);
    }
}

struct PointerCase {
    const char* m_what;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_objectCount;
    // member, object, target object, target list, target offset, element, user fix-up
    std::vector<PPointerFixupRecord> m_records;
};

// Flags sit above the kind. 0x08 drops the element, 0x20 writes the target list once, ahead of the
// objects, and 0x10 and 0x40 together drop the user varint and the offset. So 0x78 0x02 0x03 0x04
// 0x06 is member 1, list 3, targets 4 and 6. A user varint of 0 means an object target; any other
// n means user fix-up n - 1 without target fields. At 255 objects 0xC8 is index 200 and 0x01 the
// target; at 256 both bytes form the index, 72 + 128 = 200.
const PointerCase kPointerCases[] = {
    {"user varint 0: an object target with every field", {0x00, 0x02, 0x00, 0x05, 0x01, 0x08, 0x02}, 1,
     {{1, 0, 5, 1, 8, 2, kNone}}},
    {"user varint 1: user fix-up 0, no target fields", {0x00, 0x02, 0x01, 0x03}, 1, {{1, 0, 0, 0, 0, 3, 0}}},
    {"user varint 3: user fix-up 2", {0x08, 0x02, 0x03}, 1, {{1, 0, 0, 0, 0, 0, 2}}},
    {"no user field, the target list once, no offset and no element", {0x78, 0x02, 0x03, 0x04, 0x06}, 2,
     {{1, 0, 4, 3, 0, 0, kNone}, {1, 1, 6, 3, 0, 0, kNone}}},
    {"an object index is a byte at 255 objects", {0x7A, 0x02, 0x00, 0x01, 0xC8, 0x01}, 255,
     {{1, 200, 1, 0, 0, 0, kNone}}},
    {"an object index is a varint at 256 objects", {0x7A, 0x02, 0x00, 0x01, 0xC8, 0x01, 0x01}, 256,
     {{1, 200, 1, 0, 0, 0, kNone}}},
    {"kind 5 of a one-object list has no index", {0x7D, 0x02, 0x02, 0x01, 0x09}, 1, {{1, 0, 9, 2, 0, 0, kNone}}},
    {"kind 1: a sub-group shares its target", {0x59, 0x02, 0x06, 0x04, 0x01, 0x00, 0x01, 0x02}, 2,
     {{1, 0, 4, 1, 0, 0, kNone}, {1, 1, 4, 1, 0, 0, kNone}}},
};

TEST(FixupDecoding, HandWrittenPointerGroupsDecodeToTheirRecords) {
    for (const PointerCase& test : kPointerCases) {
        SCOPED_TRACE(test.m_what);
        std::vector<PPointerFixupRecord> records(test.m_records.size());
        PByteCursor cursor{test.m_bytes.data(), test.m_bytes.data() + test.m_bytes.size()};
        ASSERT_EQ(Zizuz::PSerialization::decodePointerFixups(cursor, records.data(),
                                                             static_cast<std::uint32_t>(records.size()),
                                                             test.m_objectCount),
                  Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(records, test.m_records);
        EXPECT_EQ(cursor.m_position, cursor.m_end) << "every byte is consumed";
    }
}

// Damage must come back as ZE_RESULT_CORRUPT_DATA_SOURCE and not as a shorter list of records.
TEST(FixupDecoding, StreamsThatEndEarlyOrRunOnAreDamage) {
    const std::vector<std::uint8_t> cases[] = {
        {0x00, 0x06, 0x02},                                            // the last offset is missing
        {0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00},  // a varint of eleven bytes
        {0x0C, 0x04},                                                  // the bit mask is missing
    };
    for (const std::vector<std::uint8_t>& bytes : cases) {
        PArrayFixupRecord records[2];
        PByteCursor cursor{bytes.data(), bytes.data() + bytes.size()};
        // The list has ten objects here, so the mask row lacks two bytes, not one.
        EXPECT_EQ(Zizuz::PSerialization::decodeArrayFixups(cursor, records, 2, 10), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    }
    // Groups of one plain pointer per object (no user fix-up, the target list
    // once, no offset and no element) of a three-object list.
    struct PointerDamage {
        const char* m_what;
        std::vector<std::uint8_t> m_bytes;
        // Kept apart from the bytes because the last row offers room for two records while kind 0
        // covers all three objects.
        std::uint32_t m_recordCount;
    };
    const PointerDamage pointerCases[] = {
        {"the last target is missing", {0x78, 0x02, 0x01, 0x04, 0x05}, 3},
        // What follows the run-on varint would decode as two more targets.
        {"a target varint runs on",
         {0x78, 0x02, 0x01, 0x04, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x06, 0x07, 0x08},
         3},
        {"more objects than the list has records", {0x78, 0x02, 0x01, 0x04, 0x05, 0x06}, 2},
    };
    for (const PointerDamage& damage : pointerCases) {
        std::vector<PPointerFixupRecord> records(damage.m_recordCount);
        PByteCursor cursor{damage.m_bytes.data(), damage.m_bytes.data() + damage.m_bytes.size()};
        EXPECT_EQ(Zizuz::PSerialization::decodePointerFixups(cursor, records.data(), damage.m_recordCount, 3),
                  Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE)
            << damage.m_what;
    }
}

// Each varint read alone, at the section's end and with bytes after it, so
// that both the short-value path and the byte-by-byte path are taken.
TEST(FixupDecoding, VarintsOfEveryLengthKeepTheirLow32Bits) {
    struct Case {
        std::vector<std::uint8_t> m_bytes;
        // False where the varint must be refused: the bytes end before one with a clear top bit,
        // or ten have passed without one.
        bool m_read;
        // Each byte adds seven bits, lowest first: FF FF FF FF 0F gives 28 bits and then 4 more.
        // In the ten-byte row the last byte sets bit 63, which falls away and leaves 1.
        std::uint32_t m_value;
    };
    const Case cases[] = {
        {{0x00}, true, 0},
        {{0x7F}, true, 127},
        {{0x80, 0x01}, true, 128},
        {{0xFF, 0x7F}, true, 16383},
        {{0x80, 0x80, 0x01}, true, 16384},
        {{0xFF, 0xFF, 0x7F}, true, (1u << 21) - 1},
        {{0x80, 0x80, 0x80, 0x01}, true, 1u << 21},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, true, 0xFFFFFFFFu},
        {{0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, true, 1},  // ten bytes, high bits dropped
        {{0x80}, false, 0},
        {{0x80, 0x80}, false, 0},
        {{0x80, 0x80, 0x80}, false, 0},
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, false, 0},  // eleven bytes
    };
    for (const Case& c : cases) {
        for (std::size_t padding : {0u, 4u}) {
            std::vector<std::uint8_t> bytes = c.m_bytes;
            // 0x55 has a clear top bit, so it completes a varint that was cut off: 0x80 0x55 reads
            // as 85 * 128 = 10880. Such rows prove something only without padding, whereas the
            // eleven-byte row must fail both ways.
            bytes.insert(bytes.end(), padding, 0x55);
            PByteCursor cursor{bytes.data(), bytes.data() + bytes.size()};
            // This value is not in the table, so a read that reports success without storing
            // anything fails the check.
            std::uint32_t value = 0xDEADBEEF;
            bool read = cursor.readVarint(value);
            // Run-on varints followed by padding end inside the padding.
            if (!c.m_read && padding != 0 && c.m_bytes.size() < 10) {
                continue;
            }
            ASSERT_EQ(read, c.m_read) << c.m_bytes.size() << " bytes, padding " << padding;
            if (read) {
                EXPECT_EQ(value, c.m_value) << c.m_bytes.size() << " bytes, padding " << padding;
                EXPECT_EQ(cursor.m_position, bytes.data() + c.m_bytes.size());
            }
        }
    }
}

}  // namespace

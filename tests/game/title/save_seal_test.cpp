// The save file's seal and check: sealed and bare images of both kinds, each
// fault alone, and the digest key pinned by a digest computed elsewhere.
#include "game/title/save_seal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/name_hash.h"
#include "game/title/save_key.h"
#include "tests/engine/core/recording_sink.h"
#include "tools/save/save_image_tool.h"

namespace {

using SaveTool::Bytes;

// Reads four bytes as a little-endian number, whatever the machine's byte order or the offset's
// alignment. Each byte is widened before its shift, so the top one cannot run into an int's sign
// bit. The caller must make sure that at + 3 lies inside bytes. The header's first word 5963 is
// stored as 4B 17 00 00.
std::uint32_t word(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The file as the menu's read leaves it: at the start of a zero-filled
// buffer of the full size.
SaveSeal::CheckResult checkAsRead(const Bytes& file, std::int32_t kind, const std::uint8_t** payloadStart = nullptr) {
    // Behind a shortened file the check finds zeros up to the full size. The file must not be
    // larger than kBufferSize, because the copy does not test it.
    std::vector<std::uint8_t> buffer(SaveSeal::kBufferSize, 0);
    std::memcpy(buffer.data(), file.data(), file.size());
    SaveSeal::CheckResult result;
    const std::uint8_t* payload = nullptr;
    // The return value says that the kind is known; whether the image passes is in result.
    EXPECT_TRUE(SaveSeal::checkImageBytes(buffer.data(), SaveSeal::kBufferSize, kind, result, &payload));
    if (payloadStart != nullptr) {
        *payloadStart = payload == nullptr ? nullptr : reinterpret_cast<const std::uint8_t*>(payload - buffer.data());
    }
    return result;
}

// The expected bytes hold under the default key. A test that sets another key therefore has to put
// the default back.
TEST(SaveSeal, DigestAndCrcAreTheFormatsOwn) {
    // SHA-1 of the 8-byte key and "abc", computed by another implementation.
    const std::uint8_t expected[20] = {0x6e, 0x48, 0xcc, 0x1c, 0x03, 0xb8, 0x6f, 0x59, 0xdc, 0xd4,
                                       0x0a, 0x81, 0x2e, 0x73, 0xb9, 0xb4, 0x97, 0x3e, 0x38, 0x73};
    std::uint8_t digest[20] = {};
    SaveSeal::computeDigest(reinterpret_cast<const std::uint8_t*>("abc"), 3, digest);
    EXPECT_EQ(0, std::memcmp(expected, digest, sizeof digest));
    // The register starts at the byte count: not the standard CRC-32 (0x352441C2).
    EXPECT_EQ(0xC8232689u, nameHash("abc", 3));
}

// The header is 36 bytes long, four words and a 20-byte digest, so the sizes below stand for
// payloads of 1720032 and 3488 bytes.
TEST(SaveSeal, SealWritesTheHeaderBeforeThePayload) {
    struct Case {
        SaveTool::PayloadKind kind;
        std::size_t sealedSize;
    };
    for (const Case& c : {Case{SaveTool::PayloadKind::Game, 1720068}, Case{SaveTool::PayloadKind::System, 3524}}) {
        const Bytes payload = SaveTool::makePayload(c.kind, 1, 1);
        // Filled with 0xEE so that the two zero words of the header must really have been written.
        std::vector<std::uint8_t> image(SaveSeal::kBufferSize, 0xEE);
        EXPECT_EQ(c.sealedSize, SaveSeal::sealInto(image.data(), payload.data(), static_cast<std::uint32_t>(payload.size())));
        const Bytes head(image.begin(), image.begin() + 16);
        EXPECT_EQ(5963u, word(head, 0));
        EXPECT_EQ(0u, word(head, 4));
        // The size word counts the header as well as the payload.
        EXPECT_EQ(c.sealedSize, word(head, 8));
        EXPECT_EQ(0u, word(head, 12));
        EXPECT_EQ(0, std::memcmp(image.data() + 36, payload.data(), payload.size()));
        std::uint8_t digest[20];
        SaveSeal::computeDigest(payload.data(), static_cast<std::uint32_t>(payload.size()), digest);
        EXPECT_EQ(0, std::memcmp(image.data() + 16, digest, 20));
    }
}

// One image and what the check should say of it. Version and wholeness are judged separately, so
// each has its own expected value.
struct CheckCase {
    const char* name;
    SaveTool::PayloadKind kind;
    std::uint32_t version;
    bool sealed;
    std::function<void(Bytes&)> damage;
    bool versionAccepted;
    bool intact;
};

// For the cases that leave the file as it was made, so that every row has a function to call.
void none(Bytes&) {}

TEST(SaveSeal, CheckTakesWhatIsWholeAndOfItsVersion) {
    using SaveTool::Damage;
    using SaveTool::PayloadKind;
    const auto apply = [](Damage kind, std::uint32_t n) {
        // The inner function is called after apply has returned, so it keeps copies of both
        // values. A damage that cannot be done fails the case under its traced name.
        return [kind, n](Bytes& file) { ASSERT_TRUE(SaveTool::damage(file, kind, n, nullptr)); };
    };
    // Each fault stands alone where it can, to show which test catches it. A bare image has no
    // digest, so its flipped byte must be caught inside the payload. Version 9 with digest and crc
    // remade is whole but too new. The changed size word makes 1720145 out of 1720068 and still
    // passes, so the check does not depend on that word.
    const CheckCase cases[] = {
        {"bare game v8", PayloadKind::Game, 8, false, none, true, true},
        {"sealed game v8", PayloadKind::Game, 8, true, none, true, true},
        {"sealed, digest byte flipped", PayloadKind::Game, 8, true, apply(Damage::FlipDigest, 7), true, false},
        {"sealed, payload byte flipped", PayloadKind::Game, 8, true, apply(Damage::FlipPayload, 900000), true, false},
        {"sealed, digest remade over a wrong crc", PayloadKind::Game, 8, true,
         [](Bytes& file) {
             // Takes the payload out from behind the header, changes one bit and seals it again.
             // The digest then matches the changed bytes, and only the crc inside the payload can
             // show the fault.
             Bytes payload(file.begin() + 36, file.end());
             payload[20] ^= 1;
             file = SaveTool::seal(payload);
         },
         true, false},
        {"bare, payload byte flipped", PayloadKind::Game, 8, false, apply(Damage::FlipPayload, 20), true, false},
        {"game v9, digest and crc remade", PayloadKind::Game, 8, true, apply(Damage::Version, 9), false, true},
        {"game v9 and a flipped digest", PayloadKind::Game, 9, true, apply(Damage::FlipDigest, 0), false, false},
        {"system v2", PayloadKind::System, 2, true, none, false, true},
        {"bare system v1", PayloadKind::System, 1, false, none, true, true},
        {"wrong total size", PayloadKind::Game, 8, true, [](Bytes& file) { file[8] ^= 0x55; }, true, true},
        {"cut after the header", PayloadKind::Game, 8, true, apply(Damage::Cut, 100000), true, false},
        {"bare, cut", PayloadKind::System, 1, false, apply(Damage::Cut, 3000), true, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = SaveTool::makePayload(c.kind, 3, c.version);
        if (c.sealed) {
            file = SaveTool::seal(file);
        }
        // Done after sealing, so that the digest does not cover the fault.
        c.damage(file);
        const std::int32_t kind = c.kind == PayloadKind::Game ? SaveSeal::kCheckGame : SaveSeal::kCheckSystem;
        const std::uint8_t* payloadAt = nullptr;
        const SaveSeal::CheckResult result = checkAsRead(file, kind, &payloadAt);
        EXPECT_EQ(c.versionAccepted, result.versionAccepted);
        EXPECT_EQ(c.intact, result.intact);
        // The payload's place is expected for the damaged images too: failing the check does not
        // stop it from being found.
        EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(c.sealed ? 36 : 0), payloadAt);
    }
}

// Older versions stay accepted, up to 8 for the game and 1 for the system. The cases above show 9
// and 2 refused, so these limits have to move together when a version is raised.
TEST(SaveSeal, EveryVersionUpToTheCurrentOnePasses) {
    for (std::uint32_t version = 0; version <= 8; ++version) {
        EXPECT_TRUE(checkAsRead(SaveTool::seal(SaveTool::makePayload(SaveTool::PayloadKind::Game, 0, version)),
                                SaveSeal::kCheckGame)
                        .accepted())
            << version;
    }
    for (std::uint32_t version = 0; version <= 1; ++version) {
        EXPECT_TRUE(checkAsRead(SaveTool::makePayload(SaveTool::PayloadKind::System, 0, version), SaveSeal::kCheckSystem)
                        .accepted())
            << version;
    }
}

TEST(SaveSeal, ShortBufferAndUnknownKindAreRefusedWithoutReadingPast) {
    const Bytes sealed = SaveTool::seal(SaveTool::makePayload(SaveTool::PayloadKind::System, 0, 1));
    SaveSeal::CheckResult result;
    const std::uint8_t* payload = nullptr;
    // Exactly the bytes the file has: no zeros behind it to read.
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{36}, sealed.size() - 1}) {
        // Allocated at exactly the tested size, so a read past the end leaves the allocation and a
        // memory checker can see it. For size 0 this still gives a pointer that is not null.
        const std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[size]);
        std::memcpy(cut.get(), sealed.data(), size);
        // A short buffer is not an error of the call: it returns true and the refusal is in
        // result, with the payload left null.
        ASSERT_TRUE(SaveSeal::checkImageBytes(cut.get(), static_cast<std::uint32_t>(size), SaveSeal::kCheckSystem,
                                              result, &payload));
        EXPECT_FALSE(result.accepted()) << size;
        EXPECT_EQ(nullptr, payload);
    }
    // The same bytes pass once the last one is there, so the refusals above come from the missing
    // bytes alone.
    ASSERT_TRUE(SaveSeal::checkImageBytes(sealed.data(), static_cast<std::uint32_t>(sealed.size()),
                                          SaveSeal::kCheckSystem, result, &payload));
    EXPECT_TRUE(result.accepted());
    // A system image is not a game image: too short for one.
    ASSERT_TRUE(SaveSeal::checkImageBytes(sealed.data(), static_cast<std::uint32_t>(sealed.size()),
                                          SaveSeal::kCheckGame, result, &payload));
    EXPECT_FALSE(result.accepted());
    // A kind that is neither game nor system makes the call itself return false, unlike an image
    // that merely fails.
    for (std::int32_t kind : {0, 2, 3, 5, -1}) {
        EXPECT_FALSE(SaveSeal::checkImageBytes(sealed.data(), static_cast<std::uint32_t>(sealed.size()), kind, result,
                                               &payload))
            << kind;
    }
}

TEST(SaveSeal, DigestKeyIsASettingWithALengthCheck) {
    // Created before the first key is set, so that it is listening when a refused key is reported.
    ZizuzTest::RecordingSink log;
    EXPECT_STREQ("QNTVSAVE", SaveKey::defaultKey());
    const Bytes payload = SaveTool::makePayload(SaveTool::PayloadKind::Game, 3, 8);
    const Bytes underDefault = SaveTool::seal(payload);

    ASSERT_TRUE(SaveKey::set("OTHERKEY"));
    const Bytes underOther = SaveTool::seal(payload);
    EXPECT_EQ(0, std::memcmp(underDefault.data(), underOther.data(), 16)) << "the head words do not hold the key";
    EXPECT_NE(0, std::memcmp(underDefault.data() + 16, underOther.data() + 16, 20)) << "the digest follows the key";
    EXPECT_TRUE(checkAsRead(underOther, SaveSeal::kCheckGame).accepted());
    // The check uses the key set at that moment, so a file sealed under the earlier key is no
    // longer whole, although not one of its bytes has changed.
    EXPECT_FALSE(checkAsRead(underDefault, SaveSeal::kCheckGame).intact);

    // A key of another length is refused and the default takes its place.
    EXPECT_FALSE(SaveKey::set("SHORT"));
    EXPECT_FALSE(SaveKey::set("NINEBYTES"));
    EXPECT_TRUE(checkAsRead(underDefault, SaveSeal::kCheckGame).accepted());
    EXPECT_FALSE(checkAsRead(underOther, SaveSeal::kCheckGame).intact);
    // Reported once a process: a repeat of the test (--gtest_repeat) hears nothing.
    static bool firstRun = true;
    // Compared with firstRun instead of expected true, so the message must be there in the first
    // run and must be absent in a repeat.
    EXPECT_EQ(firstRun, log.contains(1, "SaveKey: a key of 5 bytes is not 8 bytes long; the default key is used."));
    firstRun = false;
    // The key is shared by the whole process, so it is put back for the tests that run after this
    // one in any order.
    SaveKey::set(SaveKey::defaultKey());
}

}  // namespace

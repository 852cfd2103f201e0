// Reading the saved id lists and the character count.
#include "game/app/save/save_image_lists.h"

#include "framework/core/text_helpers.h"
#include "game/app/save/save_image_bytes.h"

// Turns id lists and the character count from an image into values fit for use as indices. Both
// list readers pass what they find through keepId, which filters ids and respects the caller's
// capacity. The asserts tie the slot counts to the section sizes.
static_assert(SaveImage::kPartyList.size == kPartySlots * 2 && SaveImage::kAltPartyList.size == kPartySlots * 2);
static_assert(SaveImage::kFixedMemberList.size == kFixedMemberSlots * 2);
static_assert(SaveImage::kTeamLists.size == kTeamCount * kTeamSlots * 2);

namespace {

// Both readers test for this before calling keepId, so empty slots cause no log lines.
constexpr std::uint16_t kEmpty = 0xFFFF;
constexpr std::uint16_t kCharacterLimit = 64;

// Appends a valid id; an id no character has is dropped with a log line.
void keepId(std::uint16_t id, const char* list, std::uint16_t* out, std::uint32_t capacity, std::uint32_t& count) {
    if (id >= kCharacterLimit) {
        frameworkLog(1, "restore: %s id %u is not a character; dropped\n", list, id);
        return;
    }
    // Once out is full, further valid ids are left out without a log line, and the count returned
    // stays at the capacity.
    if (count < capacity) {
        out[count++] = id;
    }
}

}  // namespace

std::uint32_t readSavedPartyIds(const std::uint8_t* image, const FSaveSection& list, std::uint16_t* out,
                                std::uint32_t capacity) {
    std::uint32_t count = 0;
    for (std::uint32_t slot = 0; slot < list.size / 2; ++slot) {
        const std::uint16_t id = SaveBytes::getU16(image + list.offset + 2 * slot);
        if (id != kEmpty) {
            keepId(id, "party", out, capacity, count);
        }
    }
    return count;
}

std::uint32_t readSavedTeamList(const std::uint8_t* image, std::uint32_t team, std::uint16_t* out,
                                std::uint32_t capacity) {
    std::uint32_t count = 0;
    // Team 15 would start at byte 1,920, the end of the section.
    if (team >= kTeamCount) {
        return 0;
    }
    const std::uint8_t* slots = image + SaveImage::kTeamLists.offset + team * kTeamSlots * 2;
    for (std::uint32_t slot = 0; slot < kTeamSlots; ++slot) {
        const std::uint16_t id = SaveBytes::getU16(slots + 2 * slot);
        if (id == kEmpty) {
            // Stops where readSavedPartyIds would skip: 5, 0xFFFF, 7 gives one id here and two
            // there.
            break;
        }
        keepId(id, "team", out, capacity, count);
    }
    return count;
}

std::uint32_t readSavedCharacterCount(const std::uint8_t* image) {
    const std::uint32_t count = SaveBytes::getU16(image + SaveImage::kSavedCharacterCount.offset);
    if (count > kSavedCharacterMax) {
        frameworkLog(1, "restore: %u saved characters; the image holds %u\n", count, kSavedCharacterMax);
        return kSavedCharacterMax;
    }
    return count;
}

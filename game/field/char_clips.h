// What a character knows of its animation clips: the entries of its clip
// tables (the ani script's "AnimeClipTable" and those added at run time) and
// the clips bound into its animation set, each a copy of a clip of a loaded
// package that keeps a reference on that package's asset for every binding.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

namespace Zizuz::PAnimation {
class PAnimationClip;
}

// One clip-table entry, the same 68 bytes in the script image and in memory.
struct AnimeClipTableEntry {
    static constexpr std::uint32_t kNameLength = 31;
    // Bit mask of categories; 0 ends a table.
    std::uint32_t m_category = 0;
    char m_assetName[32] = {};
    char m_clipName[32] = {};
};
static_assert(sizeof(AnimeClipTableEntry) == 68, "the script image's entry layout");

// One node of the character's list of bound clips.
struct BoundClip : public Zizuz::PMemoryBase {
    static constexpr std::int32_t kGroupCount = 8;
    BoundClip* m_next = nullptr;
    // The package (its group) and the clip's asset in it; the package name
    // for the messages.
    std::uint32_t m_groupHash = 0;
    std::uint32_t m_assetHash = 0;
    char m_packageName[32] = {};
    // The character's own copy, named with the short clip name.
    Zizuz::PAnimation::PAnimationClip* m_clip = nullptr;
    std::int32_t m_group = 0;
    std::int32_t m_refCount = 0;
    // Bindings made per group by ani function.
    std::int32_t m_groupRefCounts[kGroupCount] = {};
};

// The record kinds of an ani function's clip-use block ("_" and its name).
struct ClipUseRecord {
    static constexpr std::uint32_t kSize = 40;
    static constexpr std::uint16_t kEnd = 0;
    static constexpr std::uint16_t kCall = 1;
    static constexpr std::uint16_t kOtherCharacter = 9;
    static constexpr std::uint16_t kSelf = 10;
    // Kind 9's character id for the acting character.
    static constexpr std::uint16_t kActingCharacter = 0xFFFE;
};

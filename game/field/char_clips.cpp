// A character's clip tables and bound clips: binding by category, by the
// ani functions that will play them, by name and by package; unbinding in
// the same ways; the default binding and unbinding of a character and its
// face character; replaying the body slots after the set changed.
//
// Every binding keeps one reference on the clip's asset in its package (the
// copies share the package's channels), so a package stays while any
// character still plays a clip of it; a binding refused after its load gives
// its reference back.
#include <cstdio>
#include <cstring>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "framework/animation/animation_controller.h"
#include "framework/core/anim_clips.h"
#include "framework/core/asset_loader.h"
#include "framework/core/name_hash.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_world.h"
#include "game/script/kx3_script.h"

using Zizuz::PAnimation::PAnimationClip;
using Zizuz::PAnimation::PAnimationSet;

namespace {

// The capacity includes the terminator, so a symbol has at most 63 characters.
constexpr std::uint32_t kSymbolCapacity = 64;
constexpr std::uint32_t kPrefixLimit = 32;
// Bounds the nesting of clip-use blocks and with it the visited array on the stack.
constexpr std::uint32_t kGatherDepth = 16;
// Pending packages queued for no DLC (0xffff).
constexpr std::int16_t kNoDlc = -1;

FAssetLoader* assetLoader() { return getObjectWorld().getAssetLoader(); }

// A 32-byte name field of an image: 31 characters at most.
void copyNameField(char* out, const std::uint8_t* field) {
    ObjectText::copyBounded(out, AnimeClipTableEntry::kNameLength, reinterpret_cast<const char*>(field));
}

// Clip and package names are compared without regard to case.
bool sameText(const char* a, const char* b) { return _stricmp(a, b) == 0; }

// The asset of the symbol in that package's own group (another package may
// hold an asset of the same name), or null when the package lacks it.
FAsset* findPackageAsset(const FAssetLoader& loader, const char* packageName, const char* symbol) {
    const FAssetGroup* group = loader.findGroup(nameHashText(packageName));
    if (group == nullptr) {
        return nullptr;
    }
    const std::uint32_t hash = hashAssetName(symbol, true);
    for (FAsset* asset : group->m_assets) {
        // An asset can stay listed in the group with no load left, so only one with a positive
        // load count is returned.
        if (asset != nullptr && asset->m_assetHash == hash && asset->m_loadCount > 0) {
            return asset;
        }
    }
    return nullptr;
}

}  // namespace

// ---- Tables ----

bool CharWork::readScriptClipEntry(std::uint32_t index, AnimeClipTableEntry& out) const {
    if (m_ownScript == nullptr || m_ownScript->m_image == nullptr || m_scriptClipTable == nullptr) {
        return false;
    }
    const std::uint8_t* begin = m_ownScript->m_image;
    const std::uint8_t* end = begin + m_ownScript->m_imageSize;
    if (m_scriptClipTable < begin || m_scriptClipTable > end) {
        return false;
    }
    // The struct's size is the stride through the image, so adding a field to it would shift every
    // entry after the first.
    const std::size_t offset = static_cast<std::size_t>(index) * sizeof(AnimeClipTableEntry);
    const std::size_t room = static_cast<std::size_t>(end - m_scriptClipTable);
    if (offset + sizeof(AnimeClipTableEntry) > room) {
        frameworkLog(1, "AnimeClipTable of %s runs past the end of its image (entry %u)\n", m_ownScript->m_name,
                     index);
        return false;
    }
    const std::uint8_t* entry = m_scriptClipTable + offset;
    std::memcpy(&out.m_category, entry, 4);
    // A category of 0 ends the table. By then out already holds that 0, while its names are still
    // those of the entry read before.
    if (out.m_category == 0) {
        return false;
    }
    copyNameField(out.m_assetName, entry + 4);
    // Behind the 4-byte category come two name fields of 32 bytes, at 4 and 36.
    copyNameField(out.m_clipName, entry + 36);
    return true;
}

// The script's table is searched before the added entries, so it wins when both have the name. On
// false, out may still hold the last entry read. Without a script the added entries are not
// searched either.
bool CharWork::findClipTableEntry(const char* clipName, AnimeClipTableEntry& out) const {
    if (m_ownScript == nullptr || clipName == nullptr) {
        return false;
    }
    for (std::uint32_t n = 0; readScriptClipEntry(n, out); ++n) {
        if (sameText(out.m_clipName, clipName)) {
            return true;
        }
    }
    for (const AnimeClipTableEntry& entry : m_clipTable) {
        if (sameText(entry.m_clipName, clipName)) {
            out = entry;
            return true;
        }
    }
    return false;
}

// Appends to out without clearing it. One shared bit is enough: a mask of 9 takes entries of
// category 1 and of category 8, and an entry with both bits is taken once.
void CharWork::collectClipTableEntries(std::uint32_t categoryMask, Zizuz::PArray<AnimeClipTableEntry>& out) const {
    if (m_ownScript == nullptr) {
        return;
    }
    AnimeClipTableEntry entry;
    for (std::uint32_t n = 0; readScriptClipEntry(n, entry); ++n) {
        if ((entry.m_category & categoryMask) != 0) {
            (void)out.pushBack(entry);
        }
    }
    for (const AnimeClipTableEntry& added : m_clipTable) {
        if ((added.m_category & categoryMask) != 0) {
            (void)out.pushBack(added);
        }
    }
}

// The first entry added under a clip name stays. A second one is dropped, with a message only if
// it names another package.
void CharWork::add_animeclip_table(std::uint32_t category, const char* assetName, const char* clipName) {
    if (clipName == nullptr) {
        return;
    }
    AnimeClipTableEntry entry;
    entry.m_category = category;
    ObjectText::copyBounded(entry.m_assetName, AnimeClipTableEntry::kNameLength, assetName);
    ObjectText::copyBounded(entry.m_clipName, AnimeClipTableEntry::kNameLength, clipName);
    for (const AnimeClipTableEntry& present : m_clipTable) {
        if (std::strcmp(present.m_clipName, entry.m_clipName) != 0) {
            continue;
        }
        if (std::strcmp(present.m_assetName, entry.m_assetName) != 0) {
            frameworkLog(1,
                         "エラー:%d(%s): add_animeclip_table(%s %s) は重複しています。初回は "
                         "clear_added_animeclip_table()を行ってください。\n",
                         m_chrId, getName(), entry.m_assetName, entry.m_clipName);
        }
        return;
    }
    (void)m_clipTable.pushBack(entry);
}

BoundClip* CharWork::findBoundClip(const char* clipName) const {
    if (clipName == nullptr) {
        return nullptr;
    }
    for (BoundClip* node = m_boundClips; node != nullptr; node = node->m_next) {
        // The name compared is the one bindLoadedClip gave the copy, not the asset's symbol.
        if (node->m_clip != nullptr && sameText(node->m_clip->getName().c_str(), clipName)) {
            return node;
        }
    }
    return nullptr;
}

// Counts the distinct bound clips, not the references they hold.
std::uint32_t CharWork::getBoundClipCount() const {
    std::uint32_t count = 0;
    for (const BoundClip* node = m_boundClips; node != nullptr; node = node->m_next) {
        ++count;
    }
    return count;
}

// ---- The clips an ani function plays ----

void CharWork::gatherAnimeClipInAniFunc(const char* functionName, Zizuz::PArray<ClipNameText>& out) {
    ClipNameText visited[kGatherDepth];
    gatherClipUses(functionName, out, visited, 0);
}

// Follows the clip-use block of a function and, through call records, those of the functions it
// calls. A clip used twice is listed twice, and a binding made from the list then holds two
// references for it.
void CharWork::gatherClipUses(const char* functionName, Zizuz::PArray<ClipNameText>& out, ClipNameText* visited,
                              std::uint32_t depth) {
    if (m_ownScript == nullptr || functionName == nullptr) {
        return;
    }
    // visited holds the path from the first function down to this one, not all functions seen. Two
    // calls of the same function side by side are therefore fine; only a call back into the path
    // is stopped.
    for (std::uint32_t n = 0; n < depth; ++n) {
        if (std::strcmp(visited[n].m_text, functionName) == 0) {
            frameworkLog(1, "gatherAnimeClipInAniFunc(%s): the clip-use blocks call back into it\n", functionName);
            return;
        }
    }
    if (depth >= kGatherDepth) {
        frameworkLog(1, "gatherAnimeClipInAniFunc(%s): calls nested deeper than %u\n", functionName, kGatherDepth);
        return;
    }
    // Siblings at the same depth overwrite this slot, which keeps the array equal to the current
    // path.
    ObjectText::copyBounded(visited[depth].m_text, sizeof visited[depth].m_text - 1, functionName);
    char blockName[64];
    // The block of AniWait, for instance, is looked up as _AniWait.
    if (snprintf_s(blockName, sizeof blockName, "_%s", functionName) < 0) {
        return;
    }
    const KX3Script* script = m_ownScript;
    // The character's own script goes first and the common ani script is the fallback. script has
    // to follow the choice, since the bounds below are taken from its image.
    const std::uint8_t* block = script->m_image != nullptr ? script->findFunction(blockName) : nullptr;
    if (block == nullptr) {
        script = getCharWorld().getCommonAniScript();
        block = script != nullptr && script->m_image != nullptr ? script->findFunction(blockName) : nullptr;
    }
    if (block == nullptr || block < script->m_image || block > script->m_image + script->m_imageSize) {
        frameworkLog(2, "gatherAnimeClipInAniFunc(%s) is not found\n", functionName);
        return;
    }
    const std::uint8_t* end = script->m_image + script->m_imageSize;
    for (const std::uint8_t* record = block;; record += ClipUseRecord::kSize) {
        // The room is checked before each record is read, so record cannot pass end and the
        // difference stays non-negative.
        if (static_cast<std::size_t>(end - record) < ClipUseRecord::kSize) {
            frameworkLog(1, "gatherAnimeClipInAniFunc(%s): the clip-use block runs past the end of %s\n",
                         functionName, script->m_name);
            return;
        }
        std::uint16_t kind = 0;
        std::uint16_t chrId = 0;
        std::memcpy(&kind, record, 2);
        std::memcpy(&chrId, record + 2, 2);
        if (kind == ClipUseRecord::kEnd) {
            return;
        }
        ClipNameText name;
        // A record holds its kind at 0, a character id at 2 and the name at 8.
        copyNameField(name.m_text, record + 8);
        if (kind == ClipUseRecord::kCall) {
            // The called function is looked up afresh, own script first, even when this block came
            // from the common one.
            gatherClipUses(name.m_text, out, visited, depth + 1);
        } else if (kind == ClipUseRecord::kSelf ||
                   (kind == ClipUseRecord::kOtherCharacter &&
                    (chrId == ClipUseRecord::kActingCharacter || chrId == m_chrId))) {
            (void)out.pushBack(name);
        }
    }
}

// ---- Binding ----

bool CharWork::formClipSymbol(const char* assetName, const char* clipName, char* symbol) const {
    const char* last = assetName != nullptr ? std::strrchr(assetName, '_') : nullptr;
    const std::size_t prefix = last != nullptr ? static_cast<std::size_t>(last - assetName) : 0;
    if (last == nullptr || prefix > kPrefixLimit) {
        frameworkLog(1, "アニメクリップのパッケージ名が不正です: %s (chrId:%d)(%s)\n", assetName != nullptr ? assetName : "",
                     m_chrId, getName());
        return false;
    }
    const int length = snprintf_s(symbol, kSymbolCapacity, "%.*s_CLIP_%s", static_cast<int>(prefix), assetName,
                                  clipName);
    // A cut symbol would hash to a different asset, so a text that does not fit is refused, not
    // shortened.
    if (length < 0 || static_cast<std::uint32_t>(length) >= kSymbolCapacity) {
        frameworkLog(1, "アニメクリップのシンボル名が長すぎます: %s %s (chrId:%d)(%s)\n", assetName, clipName, m_chrId,
                     getName());
        return false;
    }
    return true;
}

// True guarantees both a model and an animation set, which the binding methods then use without
// further tests.
bool CharWork::canBindClips(const char* assetName) const {
    if (m_model == nullptr) {
        return false;
    }
    if (m_animationSet == nullptr) {
        if (assetName != nullptr && std::strncmp(assetName, "C_", 2) == 0) {
            frameworkLog(1,
                         "アニメクリップをバインドできません。誤ってカバーモデルにアニメが埋め込まれている可能性があります: "
                         "(chrId:%d)(%s)(%s)\n",
                         m_chrId, getName(), assetName);
        }
        return false;
    }
    return true;
}

// An asset hash of 0 gives back the reference on the package as a whole.
void CharWork::dropAssetReference(std::uint32_t groupHash, std::uint32_t assetHash) {
    if (FAssetLoader* loader = assetLoader()) {
        (void)loader->unload(groupHash, assetHash);
    }
}

// The asset must be loaded already. On each way out, one reference is either kept by a node or
// given back. With byFunction set, group is used as an array index and must have been
// range-checked by the caller.
void CharWork::bindLoadedClip(FAsset* asset, const char* packageName, const char* clipName, std::int32_t group,
                              bool byFunction) {
    const std::uint32_t groupHash = asset->getGroupHash();
    BoundClip* bound = findBoundClip(clipName);
    if (bound != nullptr) {
        // Clip names are unique within a character, so a clip of the same name from another
        // package is refused and the first one stays.
        if (bound->m_groupHash != groupHash) {
            frameworkLog(1, "異なるアセットが同名のアニメクリップを上書きしようとしました: %s (%s ← %s) (chrId:%d)(%s)\n",
                         clipName, bound->m_packageName, packageName, m_chrId, getName());
            dropAssetReference(groupHash, asset->m_assetHash);
        } else if (byFunction && bound->m_group != group) {
            frameworkLog(1, "異なるグループで同名のアニメクリップを読み込もうとしました: %s (%d ← %d) (chrId:%d)(%s)\n",
                         clipName, bound->m_group, group, m_chrId, getName());
            dropAssetReference(groupHash, asset->m_assetHash);
        } else {
            // A repeated binding makes no second copy. Two function bindings in group 2 leave a
            // count of 2 and a group count of 2, and unbinding group 2 drops both.
            bound->m_refCount += 1;
            if (byFunction) {
                bound->m_groupRefCounts[group] += 1;
            }
        }
        return;
    }
    PAnimationClip* clip = cloneAnimClip(&m_ownCluster, asset);
    auto* node = clip != nullptr ? new BoundClip : nullptr;
    // The null test comes first because clip is null whenever node is. Appending to the set comes
    // last, so a failure leaves nothing in the set to take out again.
    if (node == nullptr || clip->setName(clipName) != Zizuz::ZE_RESULT_NO_ERROR ||
        m_animationSet->appendAnimation(clip) != Zizuz::ZE_RESULT_NO_ERROR) {
        if (clip != nullptr) {
            (void)m_ownCluster.deleteObject(clip);
        }
        delete node;
        dropAssetReference(groupHash, asset->m_assetHash);
        return;
    }
    node->m_groupHash = groupHash;
    node->m_assetHash = asset->m_assetHash;
    ObjectText::copyBounded(node->m_packageName, sizeof node->m_packageName - 1, packageName);
    node->m_clip = clip;
    node->m_group = group;
    node->m_refCount = 1;
    if (byFunction) {
        node->m_groupRefCounts[group] = 1;
    }
    // New nodes go to the tail, which keeps the list in binding order.
    BoundClip** tail = &m_boundClips;
    while (*tail != nullptr) {
        tail = &(*tail)->m_next;
    }
    *tail = node;
}

// Ends a binding or unbinding by building the controller that its start released. This is why
// refused bindings call it too: returning without it would leave the character with no controller.
void CharWork::finishBinding(std::uint32_t clipCountBefore, bool recompile) {
    if (m_model == nullptr || m_animationSet == nullptr) {
        return;
    }
    const std::uint32_t count = m_animationSet->getClipCount();
    // Compiling is needed only when clips were added. Bindings only add, so comparing the counts
    // is enough; a binding that merely raised reference counts skips it.
    if (recompile && count != clipCountBefore && m_animationSet->compile(m_ownCluster) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "animation set of %s (chrId:%d) cannot be compiled\n", getName(), m_chrId);
    }
    if (count != 0) {
        (void)m_model->createAnimationController(m_animationSet, m_blendChannels, m_slotCount);
    }
}

// Works in two passes: first it loads the packages run by run, then it binds the entries one by
// one. In a gathering pass the packages are only queued and nothing is bound.
void CharWork::bindEntries(const Zizuz::PArray<AnimeClipTableEntry>& entries, std::int32_t group, bool byFunction) {
    FAssetLoader* loader = assetLoader();
    const std::uint32_t count = entries.count();
    Zizuz::PArray<ClipSymbolText> symbols;
    // Sized once before use, because the runs below hold pointers into these texts and a later
    // growth could move them.
    if (symbols.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    Zizuz::PArray<std::uint8_t> usable;
    if (usable.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        // An entry whose symbol cannot be formed is marked and left out of both passes; the others
        // still go on.
        usable[n] = formClipSymbol(entries[n].m_assetName, entries[n].m_clipName, symbols[n].m_text) ? 1 : 0;
    }
    // A run of entries of one package is one load.
    // Each entry's package as it was loaded: the name its run began with.
    Zizuz::PArray<std::uint32_t> loadedAs;
    if (loadedAs.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    for (std::uint32_t first = 0; first < count;) {
        std::uint32_t last = first + 1;
        // Only neighbours are joined. Packages A, A, B, A make three runs, and loadedAs becomes 0,
        // 0, 2, 3.
        while (last < count && sameText(entries[last].m_assetName, entries[first].m_assetName)) {
            ++last;
        }
        for (std::uint32_t n = first; n < last; ++n) {
            loadedAs[n] = first;
        }
        Zizuz::PArray<const char*> run;
        for (std::uint32_t n = first; n < last; ++n) {
            if (usable[n] != 0) {
                (void)run.pushBack(symbols[n].m_text);
            }
        }
        if (run.count() != 0) {
            if (m_gatherAssetsOnly != 0) {
                addPendingPackage(entries[first].m_assetName, kNoDlc);
            } else if (loader != nullptr) {
                (void)loader->load(entries[first].m_assetName, nullptr, &run, nullptr);
            }
        }
        first = last;
    }
    if (m_gatherAssetsOnly != 0 || loader == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        if (usable[n] == 0) {
            continue;
        }
        const AnimeClipTableEntry& entry = entries[n];
        // Names in a run may differ in case, so the lookup uses the spelling that was given to the
        // loader.
        const char* package = entries[loadedAs[n]].m_assetName;
        FAsset* asset = findPackageAsset(*loader, package, symbols[n].m_text);
        if (asset == nullptr) {
            frameworkLog(1, "指定されたアニメクリップは読込めませんでした: %s   (chrId:%d)(%s)\n", entry.m_assetName, m_chrId,
                         getName());
            continue;
        }
        bindLoadedClip(asset, package, entry.m_clipName, group, byFunction);
    }
}

// Binds each table entry whose category shares a bit with the mask. Finding none is reported, and
// the controller is built again all the same.
void CharWork::add_chr_animeclip_by_category(std::uint32_t categoryMask, std::int32_t group) {
    if (!canBindClips(nullptr)) {
        return;
    }
    (void)m_model->releaseAnimationController();
    const std::uint32_t before = m_animationSet->getClipCount();
    Zizuz::PArray<AnimeClipTableEntry> entries;
    collectClipTableEntries(categoryMask, entries);
    if (entries.count() == 0) {
        frameworkLog(1,
                     "add_chr_animeclip_by_category(): 指定されたカテゴリのアニメクリップは存在しませんでした: "
                     "category(0x%x)(chrId:%d)(%s)\n",
                     categoryMask, m_chrId, getName());
    } else {
        bindEntries(entries, group, false);
        // A gathering pass leaves the controller released, since no clip has been added to the set
        // yet.
        if (m_gatherAssetsOnly != 0) {
            return;
        }
    }
    finishBinding(before, true);
}

void CharWork::add_chr_animeclip_by_anifunc(const char* const* functionNames, std::uint32_t functionCount,
                                            std::int32_t group) {
    if (!canBindClips(nullptr)) {
        return;
    }
    (void)m_model->releaseAnimationController();
    const std::uint32_t before = m_animationSet->getClipCount();
    // The group indexes the per-group counts of a bound clip, so it is checked before any work.
    // The controller is already released by then, hence the finishing call.
    if (group < 0 || group >= BoundClip::kGroupCount) {
        frameworkLog(1, "add_chr_animeclip_by_anifunc(): 指定できるグループの上限を超えています: %d > %d\n", group,
                     BoundClip::kGroupCount - 1);
        finishBinding(before, true);
        return;
    }
    Zizuz::PArray<AnimeClipTableEntry> entries;
    // The clips of all functions are gathered into one list first, so neighbouring entries of one
    // package share a load even across functions.
    for (std::uint32_t f = 0; f < functionCount; ++f) {
        const char* function = functionNames[f];
        if (function == nullptr || function[0] == '\0') {
            continue;
        }
        Zizuz::PArray<ClipNameText> clips;
        gatherAnimeClipInAniFunc(function, clips);
        for (const ClipNameText& clip : clips) {
            AnimeClipTableEntry entry;
            // A clip missing from the table is reported and skipped without stopping the rest.
            if (findClipTableEntry(clip.m_text, entry)) {
                (void)entries.pushBack(entry);
            } else {
                frameworkLog(1, "add_chr_animeclip_by_anifunc(%s): AnimeClipTable に該当するデータは存在しません %s (chrId:%d)(%s)\n",
                             function, clip.m_text, m_chrId, getName());
            }
        }
    }
    bindEntries(entries, group, true);
    if (m_gatherAssetsOnly != 0) {
        return;
    }
    finishBinding(before, true);
}

// With no package name the clip table supplies it; with one, the table is not consulted.
void CharWork::bindClipByName(const char* assetName, const char* clipName, std::int32_t group) {
    if (!canBindClips(assetName)) {
        return;
    }
    (void)m_model->releaseAnimationController();
    const std::uint32_t before = m_animationSet->getClipCount();
    AnimeClipTableEntry entry;
    if (assetName == nullptr || assetName[0] == '\0') {
        if (!findClipTableEntry(clipName, entry)) {
            frameworkLog(1, "add_chr_animeclip: AnimeClipTable に該当するデータは存在しません : %s (chrId:%d)(%s)\n",
                         clipName, m_chrId, getName());
            finishBinding(before, true);
            return;
        }
    } else {
        ObjectText::copyBounded(entry.m_assetName, AnimeClipTableEntry::kNameLength, assetName);
    }
    // The caller's spelling replaces the table's, and both the symbol and the bound name are made
    // from it.
    ObjectText::copyBounded(entry.m_clipName, AnimeClipTableEntry::kNameLength, clipName);
    char symbol[kSymbolCapacity];
    if (!formClipSymbol(entry.m_assetName, entry.m_clipName, symbol)) {
        finishBinding(before, true);
        return;
    }
    if (m_gatherAssetsOnly != 0) {
        addPendingPackage(entry.m_assetName, kNoDlc);
        return;
    }
    FAssetLoader* loader = assetLoader();
    Zizuz::PArray<const char*> symbols;
    (void)symbols.pushBack(symbol);
    FAsset* asset = nullptr;
    // A result of 0 means the load succeeded. The asset is then sought in this package's own
    // group, as another package may hold the same symbol.
    if (loader != nullptr && loader->load(entry.m_assetName, nullptr, &symbols, nullptr) == 0) {
        asset = findPackageAsset(*loader, entry.m_assetName, symbol);
        if (asset == nullptr) {
            frameworkLog(1, "アセット内に指定のアニメクリップが存在しません: %s (in %s) (chrId:%d)(%s)\n", symbol,
                         entry.m_assetName, m_chrId, getName());
        }
    } else if (loader != nullptr) {
        frameworkLog(1, "アセット内に指定のアニメクリップが存在しません: %s (in %s) (chrId:%d)(%s)\n", symbol,
                     entry.m_assetName, m_chrId, getName());
    }
    if (asset != nullptr) {
        bindLoadedClip(asset, entry.m_assetName, entry.m_clipName, group, false);
    }
    finishBinding(before, true);
}

// Loads the package as a whole and binds each asset in it whose name contains CLIP_. A gathering
// pass only queues the package.
void CharWork::bindWholePackage(const char* assetName, std::int32_t group) {
    if (!canBindClips(assetName)) {
        return;
    }
    (void)m_model->releaseAnimationController();
    const std::uint32_t before = m_animationSet->getClipCount();
    if (m_gatherAssetsOnly != 0) {
        addPendingPackage(assetName, kNoDlc);
        return;
    }
    FAssetLoader* loader = assetLoader();
    std::uint32_t groupHash = 0;
    // Passing no symbol list asks for the entire package, and groupHash receives the key under
    // which its assets are collected.
    if (loader != nullptr && loader->load(assetName, &groupHash, nullptr, nullptr) == 0) {
        Zizuz::PArray<FAsset*> assets;
        (void)loader->collectAssets(assets, groupHash, nullptr);
        bool anyClip = false;
        for (FAsset* asset : assets) {
            const char* found = std::strstr(asset->name(), "CLIP_");
            if (found == nullptr) {
                continue;
            }
            anyClip = true;
            char clipName[32];
            // The clip's name is what follows CLIP_, five characters on: AB_C01_CLIP_WAIT gives
            // WAIT. This undoes formClipSymbol, so clips bound either way share one name.
            ObjectText::copyBounded(clipName, AnimeClipTableEntry::kNameLength, found + 5);
            BoundClip* bound = findBoundClip(clipName);
            if (bound != nullptr && bound->m_groupHash == groupHash) {
                // The count rises without a load of its own. Unbinding by package lowers it in the
                // same way and unloads the package once.
                bound->m_refCount += 1;
            } else if (bound != nullptr) {
                frameworkLog(1, "異なるアセットが同名のアニメクリップを上書きしようとしました: %s (%s ← %s) (chrId:%d)(%s)\n",
                             clipName, bound->m_packageName, assetName, m_chrId, getName());
            } else {
                bindLoadedClip(asset, assetName, clipName, group, false);
            }
        }
        // The package's load is the one reference its clips hold; one
        // without clips goes again.
        if (!anyClip) {
            (void)loader->unload(groupHash, 0);
        }
    }
    finishBinding(before, true);
}

// The first selector given decides: category mask, then functions, clip name, and package. The
// ones after it are ignored, except that a clip name still uses the package name. With none given
// nothing happens.
void CharWork::add_chr_animeclip(const char* assetName, const char* clipName, const char* const* functionNames,
                                 std::uint32_t functionCount, std::int32_t group, std::uint32_t categoryMask) {
    if (m_model == nullptr) {
        return;
    }
    if (categoryMask != 0) {
        add_chr_animeclip_by_category(categoryMask, group);
    } else if (functionNames != nullptr && functionCount != 0) {
        add_chr_animeclip_by_anifunc(functionNames, functionCount, group);
    } else if (clipName != nullptr && clipName[0] != '\0') {
        bindClipByName(assetName, clipName, group);
    } else if (assetName != nullptr && assetName[0] != '\0') {
        bindWholePackage(assetName, group);
    }
}

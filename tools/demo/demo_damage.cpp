/*
 * Spoils one file of an already written demo data tree so that the game's handling of bad data can
 * be tried out. A name is first turned into a DemoDamage value, and damageDemoData then maps that
 * value to a path below root and changes the file there in place. Three kinds of change are used:
 * removing the file, cutting it short, or replacing it with newly built bytes. The data has to be
 * on disk beforehand, since the cuts and removals start from the existing file. Failures come back
 * as false with a text in problem.
 */
#include "tools/demo/demo_damage.h"

#include <filesystem>
#include <string_view>

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

// The file's first half kept.
bool cutInHalf(const std::string& path, std::string* problem) {
    // A file of fewer than two bytes counts as unreadable, because half of it would be nothing at
    // all.
    Bytes bytes;
    if (!PkgTool::readFileBytes(path, bytes) || bytes.size() < 2) {
        return fail(problem, "cannot read " + path);
    }
    // Integer division rounds down, so 7 bytes become 3. With at least two bytes read, at least
    // one is kept.
    bytes.resize(bytes.size() / 2);
    return PkgTool::writeFileBytes(path, bytes) || fail(problem, "cannot write " + path);
}

// The file kept up to the middle of the first place the text stands, so
// that what reads it runs out inside that text.
bool cutWithin(const std::string& path, const std::string& text, std::string* problem) {
    // The cut depends on the content, not on the file's size: a 10-byte text found at offset 100
    // leaves 105 bytes, the last five being the text's first half.
    Bytes bytes;
    if (!PkgTool::readFileBytes(path, bytes)) {
        return fail(problem, "cannot read " + path);
    }
    // The view borrows the buffer without copying it. Only the offset found through it is used
    // once the buffer is resized.
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t at = all.find(text);
    // A text of one byte is refused because its half is zero bytes, which would end the file
    // before the text instead of inside it.
    if (at == std::string_view::npos || text.size() < 2) {
        return fail(problem, "no \"" + text + "\" in " + path);
    }
    bytes.resize(at + text.size() / 2);
    return PkgTool::writeFileBytes(path, bytes) || fail(problem, "cannot write " + path);
}

}  // namespace

// The match is exact and case-sensitive. On false, the caller's damage value is left as it was;
// kNone has no name here and cannot be asked for.
bool parseDemoDamage(const std::string& name, DemoDamage* damage) {
    // A new kind of damage needs a row here and a case in damageDemoData; without the case it ends
    // in the "unknown damage" failure.
    static const std::pair<const char*, DemoDamage> kNames[] = {
        {"no-auto-icon", DemoDamage::kMissingAutoIcon},
        {"cut-system-package", DemoDamage::kSystemPackageCut},
        {"malformed-index", DemoDamage::kMalformedIndex},
        {"flipped-texture-field", DemoDamage::kFlippedTextureField},
        {"no-first-map", DemoDamage::kMissingFirstMap},
        {"cut-map-description", DemoDamage::kMapDescriptionCut},
        {"cut-field-bgm", DemoDamage::kFieldBgmCut},
        {"cut-character-package", DemoDamage::kCharacterPackageCut},
        {"cut-talk-script", DemoDamage::kTalkScriptCut},
        {"no-box-item-row", DemoDamage::kMissingBoxItemRow},
        {"cut-battle-script", DemoDamage::kBattleScriptCut},
    };
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            *damage = value;
            return true;
        }
    }
    return false;
}

// Running the same damage twice is not neutral: a halved file is halved again, and a removed one
// makes the second run fail.
bool damageDemoData(const std::string& root, DemoDamage damage, std::string* problem) {
    // Built ahead of the switch because three of the cases work on this same package.
    const std::string system = root + "/" + kDemoAssetFolder + "I_SYSTEM.pkg";
    switch (damage) {
        case DemoDamage::kNone:
            return true;
        case DemoDamage::kMissingFirstMap: {
            std::error_code error;
            // With an error code, remove does not throw on a file system error, and it returns
            // false for a file that was not there as well. Both end as a failure, so a run that
            // changed nothing is not reported as done.
            if (!std::filesystem::remove(root + "/" + kDemoMapFolder + kDemoFirstMap + ".ops", error)) {
                return fail(problem, "no first map to remove");
            }
            return true;
        }
        case DemoDamage::kMapDescriptionCut:
            return cutInHalf(root + "/" + kDemoMapFolder + kDemoFieldMap + ".ops", problem);
        case DemoDamage::kFieldBgmCut:
            return cutInHalf(root + "/" + demoBgmPath(kDemoFieldBgm), problem);
        case DemoDamage::kCharacterPackageCut:
            return cutInHalf(root + "/" + kDemoAssetFolder + kDemoMapCharacter.model + ".pkg", problem);
        // Found by searching for the page's text, so the script has to hold that text as plain,
        // unbroken bytes.
        case DemoDamage::kTalkScriptCut:
            // Inside her first page, before the talk's first wait.
            return cutWithin(root + "/" + kDemoTalkScriptFolder + "tk_" + kDemoTalkName + ".dat", kDemoTalkPages[0],
                             problem);
        case DemoDamage::kBattleScriptCut:
            return cutInHalf(root + "/data/scripts/battle/dat/" + kDemoBattleScript + ".dat", problem);
        case DemoDamage::kMissingBoxItemRow: {
            // The table itself stays readable: only the box's row is gone.
            const std::string items = root + "/" + kDemoTableFolder + "t_item.tbl";
            // The new table is written over the old file without reading it, so no row is carried
            // over from what stood there.
            return PkgTool::writeFileBytes(items, TblTool::writeTable(TblTool::Table())) ||
                   fail(problem, "cannot write " + items);
        }
        case DemoDamage::kMissingAutoIcon: {
            std::error_code error;
            if (!std::filesystem::remove(root + "/" + kDemoSystemFolder + "autoicon.bmp", error)) {
                return fail(problem, "no auto icon to remove");
            }
            return true;
        }
        case DemoDamage::kSystemPackageCut: {
            Bytes bytes;
            // The steps run in order and stop at the first failure: the package is cut in memory,
            // and the file is not written if reading or cutting fails.
            if (!PkgTool::readFileBytes(system, bytes) || !PkgTool::damagePackage(bytes, PkgTool::Damage::Truncate) ||
                !PkgTool::writeFileBytes(system, bytes)) {
                return fail(problem, "cannot cut " + system);
            }
            return true;
        }
        case DemoDamage::kMalformedIndex: {
            // The index breaks off right after "path=", with no value and no closing tags. It is
            // packed like an ordinary entry, so the fault lies in the XML text and not in the
            // package around it.
            const std::string index = "<fassets><asset symbol=\"I_WHITE\"><cluster path=";
            const Bytes package = PkgTool::writePackage(
                {{"I_WHITE.tex.clu", textureCluster(systemImagePicture("I_WHITE"))},
                 {"asset_D3D11.xml", Bytes(index.begin(), index.end())}});
            return PkgTool::writeFileBytes(system, package) || fail(problem, "cannot write " + system);
        }
        case DemoDamage::kFlippedTextureField: {
            ZizuzTools::ClusterLayout layout;
            // The layout is filled in along with the cluster and tells where the parts of these
            // very bytes lie, so the byte to flip is found without a fixed offset.
            Bytes cluster = textureCluster(systemImagePicture("I_WHITE"), &layout);
            // Checked before the flip, which needs a byte at the layout's offset.
            if (cluster.empty()) {
                return fail(problem, "the texture I_WHITE");
            }
            // Flipped before packing, so the package is built around the already changed cluster.
            ZizuzTools::flipByte(cluster, layout.m_listHeaders);
            DemoPackage package;
            package.add("I_WHITE", "I_WHITE.tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Stored);
            return PkgTool::writeFileBytes(system, package.write()) || fail(problem, "cannot write " + system);
        }
    }
    // Reached only by a value that matches none of the cases, as each of them returns.
    return fail(problem, "unknown damage");
}

}  // namespace DemoTool

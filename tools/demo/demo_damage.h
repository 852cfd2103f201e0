// Damaged forms of the demo data, one required file at a time, for the
// failure paths of the game's start-up: a save icon removed, the system
// images' package cut short, a package with a malformed asset index, and a
// texture cluster with a flipped field, the first map's description removed;
// and on the road past start-up: the walkable map's description, the
// field's BGM, the map character's package and its talk script cut in half,
// and the item table without the treasure box's item.
#pragma once

#include <string>

namespace DemoTool {

enum class DemoDamage {
    kNone,
    kMissingAutoIcon,       // "no-auto-icon"
    kSystemPackageCut,      // "cut-system-package"
    kMalformedIndex,        // "malformed-index"
    kFlippedTextureField,   // "flipped-texture-field"
    kMissingFirstMap,       // "no-first-map": the description of "tlogo" removed
    kMapDescriptionCut,     // "cut-map-description": the walkable map's description cut in half
    kFieldBgmCut,           // "cut-field-bgm": the walkable map's BGM file cut in half
    kCharacterPackageCut,   // "cut-character-package": the map character's figure package cut in half
    kTalkScriptCut,         // "cut-talk-script": the map character's talk script cut inside its first page
    kMissingBoxItemRow,     // "no-box-item-row": t_item written without the treasure box's item
    kBattleScriptCut,       // "cut-battle-script": the encounter's battle script cut in half
};

// False for a name that is none of the above.
bool parseDemoDamage(const std::string& name, DemoDamage* damage);

// Applies the damage to the demo data written below root (the asset writing
// started). False with the problem when a file cannot be read or written.
bool damageDemoData(const std::string& root, DemoDamage damage, std::string* problem);

}  // namespace DemoTool

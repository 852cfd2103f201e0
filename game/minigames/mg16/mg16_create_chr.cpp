// Making a stage-shooter character from its table row: the field character
// found or made, the class the row's key or kind asks for, its shots and
// hit spheres, and the report of a creation after the stage's set-up.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_afterimage.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"

namespace {

using Mg16::Chr;
using Zizuz::Math::Vector3;

// The key is compared before the kind, so a row keyed "boss_21a" gets its own class whatever its
// charaKind says. The comparison is exact and case-sensitive.
Chr* newChrFor(const MG16Chara& row) {
    static const struct {
        const char* key;
        Chr* (*make)();
    } kBosses[] = {
        {"boss_10", []() -> Chr* { return new Mg16::ChrBoss_Mordrake(); }},
        {"boss_11", []() -> Chr* { return new Mg16::ChrBoss_Orsela(); }},
        {"boss_20", []() -> Chr* { return new Mg16::ChrBoss_Haldur(); }},
        {"boss_21a", []() -> Chr* { return new Mg16::ChrBoss_Brisa(); }},
        {"boss_21b", []() -> Chr* { return new Mg16::ChrBoss_Kolta(); }},
        {"boss_30", []() -> Chr* { return new Mg16::ChrBoss_Vesh(); }},
        {"boss_31", []() -> Chr* { return new Mg16::ChrBoss_Talvo(); }},
        {"boss_32", []() -> Chr* { return new Mg16::ChrBoss_Dark(); }},
    };
    for (const auto& boss : kBosses) {
        if (std::strcmp(row.key.text(), boss.key) == 0) {
            return boss.make();
        }
    }
    // kBoss has no case here: a boss row whose key is missing from kBosses becomes a plain Chr,
    // and createChr then skips setUp for it.
    switch (row.charaKind) {
        case MG16Chara::kPlayer: return new Mg16::ChrPlayer();
        case MG16Chara::kEnemy: return new Mg16::ChrEnemy();
        default: return new Chr();
    }
}

// The clip set of a player row's afterimage copies ("" for other keys).
const char* playerClipSet(const char* key) {
    static const struct {
        const char* key;
        const char* clips;
    } kSets[] = {{"quill", "C_CHR011_MG16"}, {"ravel", "C_CHR013_MG16"}, {"orsela", "C_CHR015_MG16"},
                 {"nerith", "C_CHR001_MG16"}};
    for (const auto& set : kSets) {
        if (std::strcmp(key, set.key) == 0) {
            return set.clips;
        }
    }
    // An empty string rather than null, because createChr looks at clips[0] without a null test.
    return "";
}

}  // namespace

// Chr entries without a field character are passed over, so a Chr can be found here only once its
// charWork is set and it is in chars.
Chr* MG16::findChrByFieldId(std::uint16_t id) const {
    for (Chr* c : chars) {
        if (c != nullptr && c->charWork != nullptr && c->charWork->getId() == id) {
            return c;
        }
    }
    return nullptr;
}

// Works in two independent steps, field character first and Chr second, and reuses whichever
// already exists for the id. A second call with the same id therefore returns the same Chr and
// only renews the key name, the object flags and the deactivation; init, shots and spheres are
// left as they were.
Chr* MG16::createChr(std::uint16_t id, const char* key) {
    // The cast turns an id of 0xFFFF into -1, which findChara never matches by id, so the row is
    // then chosen by key alone.
    const MG16Chara* row = dataTable != nullptr ? dataTable->findChara(static_cast<std::int16_t>(id), key) : nullptr;
    FieldMap* field = Mg16::currentField();
    if (row == nullptr || field == nullptr) {
        return nullptr;
    }
    CharWork* c = field->findChara(id, 1);
    bool created = false;
    if (c == nullptr) {
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        c = field->createChara(row->modelName.text(), row->modelName.text(), id, zero, zero, Vector3(1.0f, 1.0f, 1.0f),
                               1.0f, 1.0f, 0, 1, 3, 8, true, 0, false);
        if (c == nullptr) {
            return nullptr;
        }
        if (!row->aniScriptName.empty()) {
            (void)c->loadAniScript(row->aniScriptName.text(), false, false);
        }
        created = true;
    }
    c->deactivate(true);
    // strncpy writes no terminator when the key fills the buffer, hence the explicit zero below.
    // The name has to be in place before buildHitSpheres, which selects sphere rows by comparing
    // with it.
    std::strncpy(c->m_keyName, key != nullptr ? key : "", sizeof c->m_keyName - 1);
    c->m_keyName[sizeof c->m_keyName - 1] = '\0';
    // The net effect is that 0x40 and 0x400 go off, 0x20, 0x80, 0x100 and 0x200 go on (0x3A0
    // together), and the other bits keep their state.
    c->setObjectFlags((c->getObjectFlags() & ~(0x260u | 0x400u)) | 0x200u | 0x20u | 0x80u | 0x100u);
    Chr* chr = findChrByFieldId(id);
    if (chr == nullptr) {
        chr = newChrFor(*row);
        if (chr == nullptr) {
            return nullptr;
        }
        if (dynamic_cast<Mg16::ChrPlayer*>(chr) != nullptr && field->m_afterimageMgr != nullptr) {
            // The afterimage copies of the field character wear the
            // player's clip set.
            afterimageCreate(field->m_afterimageMgr, c, 2);
            const char* clips = playerClipSet(row->key.text());
            if (clips[0] != '\0') {
                afterimageAddAnimeClip(field->m_afterimageMgr, c, clips, "");
            }
        }
        chr->charWork = c;
        // Marks ownership only when this call made the field character; one that was already on
        // the field is merely borrowed.
        chr->ownsCharWork = created ? 1 : 0;
        chr->init(row, play);
        if (auto* boss = dynamic_cast<Mg16::ChrBoss*>(chr)) {
            boss->setUp();
        }
        // One scale serves all three axes. applyCharacterScales has already multiplied the sphere
        // and shot offsets in the table by the same number, so they must not be scaled again here.
        c->setScale(Vector3(row->scale, row->scale, row->scale));
        c->updateModelMatrix(1);
        (void)chr->shots.reset();
        // Owners are compared by address, which works because row and shot.owner both point into
        // the table's charas array. The Chr keeps pointers to the table's shot rows, so the table
        // has to outlive it.
        for (const MG16Shot& shot : dataTable->shots) {
            if (shot.used && shot.owner == row) {
                (void)chr->shots.pushBack(&shot);
            }
        }
        buildHitSpheres(c, chr->hitRows, chr->hitNodes);
        (void)chars.pushBack(chr);
    }
    const char* name = c->getName() != nullptr ? c->getName() : "";
    frameworkLog(2, "│MG16::createChr(%04d:%s) : createFieldChr:%d\n", c->getId(), name, created ? 1 : 0);
    // Only a report: in PLAY_INIT with phase 2 the message is logged, with phase 1 it is not, and
    // the character is returned either way.
    if (state == PLAY_INIT && phase > 1) {
        frameworkLog(6, "mg16_create_chr(id:%d)は 初期化時に行う必要があります。\n", id);
    }
    return chr;
}

// Fills two parallel arrays: entry i of hitNodes belongs to entry i of hitRows. Both are emptied
// first, so a null character or table leaves them empty rather than stale.
void MG16::buildHitSpheres(CharWork* c, Zizuz::PArray<const MG16Atari*>& hitRows,
                           Zizuz::PArray<Mg16::HitNode>& hitNodes) const {
    (void)hitRows.reset();
    (void)hitNodes.reset();
    if (c == nullptr || dataTable == nullptr) {
        return;
    }
    for (const MG16Atari& row : dataTable->ataris) {
        if (!row.used || std::strcmp(row.key.text(), c->m_keyName) != 0) {
            continue;
        }
        Mg16::HitNode node;
        if (!row.nodeName.empty()) {
            node.first = c->findNodeByPath(row.nodeName.text());
        }
        // The second node is looked up only when the first was found. The pair is stored even if
        // no node was found, which keeps the two arrays in step.
        if (node.first != nullptr && !row.nodeName2.empty()) {
            node.second = c->findNodeByPath(row.nodeName2.text());
        }
        (void)hitRows.pushBack(&row);
        (void)hitNodes.pushBack(node);
    }
}

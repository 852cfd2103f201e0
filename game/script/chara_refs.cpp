/*
 * Turns the 16-bit character ids of scripts into live characters and reads or writes their values.
 * An id passes through mapCharaId and the ranges of resolveCharaRef; ScriptScn::resolveChara then
 * swaps in a clone where clone mode asks for one, and the value functions build on that result.
 * The acting character, taken from a scene thread, gives relative ids their meaning, so the same
 * id can name different characters on different threads. Fractions cross to scripts as integers in
 * thousandths. The last function picks a script by selector instead of a character.
 */
#include "game/script/chara_refs.h"

#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/script/command_constants.h"
#include "game/script/kx3_script.h"
#include "game/script/random_pick.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"

using ScriptCommands::kNoCharacter;

namespace {

// The endless dungeon's strong monster of the floor.
constexpr std::uint16_t kDungeonCharacter = 0xF0A9;
// The battle stage's centre (two ids name it).
constexpr std::uint16_t kBattleCentre = 0xFFDB;
constexpr std::uint16_t kStageCentre = 0xFFEB;

// The running battle, or null.
const BattleProcBase* runningBattle() {
    const KX3App* app = getApp();
    const BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
    return battle != nullptr && battle->isActive() ? battle : nullptr;
}

// The kind test guards the cast: m_chrId is read only from a thread of kind 1, and other threads
// act for nobody.
std::uint16_t actingIdOf(ScriptThread* thread) {
    return thread != nullptr && thread->m_threadKind == 1 ? static_cast<ScriptScnThread*>(thread)->m_chrId : kNoCharacter;
}

// The n-th (1-based) character 0-63 that passes the test; 0xFFFF when none.
template <class Test>
std::uint16_t nthCharacter(std::uint32_t n, Test test) {
    // The order of the && matters, since n drops only for ids that pass. With n = 2 and ids 3 and
    // 7 passing, 3 lowers n to 1 and 7 lowers it to 0 and is returned. n must start at 1 or more,
    // because 0 would wrap.
    for (std::uint16_t id = 0; id < 64; ++id) {
        if (test(id) && --n == 0) {
            return id;
        }
    }
    return kNoCharacter;
}

// Converts to thousandths and truncates toward zero: 1.5 becomes 1500. The checks before the cast
// keep out values for which the conversion to int32 is undefined.
std::int32_t scaled(float value) {
    const float x = value * 1000.0f;
    // Only a NaN differs from itself.
    if (!(x == x)) {
        return 0;
    }
    // This bound is the largest float below 2^31, so from here up the result is pinned to the
    // integer maximum.
    if (x >= 2147483520.0f) {
        return 2147483647;
    }
    if (x <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<std::int32_t>(x);
}

}  // namespace

std::uint16_t mapCharaId(std::uint16_t id) {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return id;
    }
    if (id >= 0xFD00 && id <= 0xFD3F) {
        const std::uint32_t n = id - 0xFD00u;
        // The alternative list needs both flag 814 and an existing list; otherwise the ordinary
        // party answers. 0xFD02 asks for index 2 of whichever is chosen.
        const bool alternative = app->checkFlag(814) && app->hasAltPartyList();
        return (alternative ? app->getAltPartyList() : app->getPartyList()).at(n);
    }
    if (id >= 0xFD40 && id <= 0xFD7F) {
        const CharacterList& excluded = app->getExclusionList();
        // An empty exclusion list yields no character, not the plain party slot.
        if (excluded.m_count == 0) {
            return kNoCharacter;
        }
        std::uint32_t n = id - 0xFD40u;
        const CharacterList& party = app->getPartyList();
        for (std::uint32_t i = 0; i < party.m_count; ++i) {
            // n counts down only on members that are not excluded. With party 5, 8, 9 and 8
            // excluded, 0xFD41 starts at n = 1: 5 lowers it to 0, 8 is skipped and 9 is returned.
            if (!excluded.contains(party.m_ids[i]) && n-- == 0) {
                return party.m_ids[i];
            }
        }
        return kNoCharacter;
    }
    if (id >= 0xF0A0 && id <= 0xF0A7) {
        const CharacterList& team = app->getTeamList(id - 0xF0A0u);
        // An empty team hands back the reference itself, so callers can still receive an id in
        // 0xF0A0-0xF0A7.
        return team.m_count != 0 ? team.m_ids[0] : id;
    }
    return id;
}

// The result is wider than an id, so -1 cannot be mistaken for a 16-bit id such as 0xFFFF.
std::int32_t getActingChrId(ScriptCharacter* character, ScriptThread* thread) {
    if (character != nullptr) {
        return character->getId();
    }
    if (thread != nullptr && thread->m_threadKind == 1) {
        return static_cast<ScriptScnThread*>(thread)->m_chrId;
    }
    return -1;
}

// The steps run in a fixed order, each seeing the id the previous one produced: relative ids, menu
// sets, the mini-game, mapCharaId, then the ranges below.
ScriptCharacter* resolveCharaRef(std::uint16_t id, ScriptThread* thread) {
    ScriptFieldMap* field = getFieldMap();
    const KX3App* app = getApp();
    const std::uint16_t acting = actingIdOf(thread);
    ScriptCharacter* actingChara = field != nullptr && acting != kNoCharacter ? field->findChara(acting, 1 | 4) : nullptr;

    if (id >= 3020 && id <= 3023 && actingChara != nullptr) {
        id = actingChara->mapRelativeId(id);
    }
    // Once a character set is present its answer is final, even when null, and the field is not
    // searched. Acting ids 1990-1998 bypass both sets and resolve against the field.
    if (field != nullptr && !(acting >= 1990 && acting <= 1998)) {
        if (ScriptCharacterSet* set = field->getMenuCharacterSet()) {
            if (id == 0xFFE0 || id == 0xFFE1) {
                id = set->partnerOf(acting);
            } else if (id == 0xFFFC || id == 0xFFFE) {
                id = acting;
            }
            return set->find(id);
        }
        if (ScriptCharacterSet* set = field->getAlternativeCharacterSet()) {
            // This set translates only the two self references; partner ids reach it unchanged,
            // unlike in the menu set above.
            return set->find(id == 0xFFFC || id == 0xFFFE ? acting : id);
        }
    }
    // The running mini-game's own ids first.
    if (app != nullptr) {
        id = app->getMinigameMgr().mapCharId(id, thread);
    }
    id = mapCharaId(id);
    if (field == nullptr) {
        return nullptr;
    }
    // Ids below 64 are looked up with mask 1 alone, whereas the lookup at the end uses 1 | 4.
    if (id < 64) {
        return field->findChara(id, 1);
    }

    // From here a branch either returns a character directly or sets plain for the final lookup.
    // An id that no branch changes is looked up as it stands.
    std::uint16_t plain = id;
    if (id == 0xFFFC || id == 0xFFFE) {
        plain = acting;
    } else if (id == 0xF015) {
        return field->getRoleSlot(0);
    } else if (id >= 0xF019 && id <= 0xF01B) {
        // Slot 0 belongs to 0xF015, so this range begins at slot 1: 0xF019 gives 1 and 0xF01B
        // gives 3.
        return field->getRoleSlot(id - 0xF018u);
    } else if (id == 0xF016 || id == 0xF017) {
        return field->findChara(field->getRoleId(id - 0xF016u), 1);
    } else if (id >= 0xF028 && id <= 0xF02B) {
        // Outside a battle: the party's first four.
        plain = app != nullptr ? app->getPartyList().at(id - 0xF028u) : kNoCharacter;
    } else if (id >= 0xF030 && id <= 0xF038) {
        // Subtracting 0xF02F makes the position 1-based, as nthCharacter needs: 0xF030 asks for
        // the first party member for whom menu flag 48 is not set.
        plain = app == nullptr ? kNoCharacter : nthCharacter(id - 0xF02Fu, [app](std::uint16_t c) {
            return app->isPartyMember(c) && !app->check_menu_chr_flag(c, 48, -1);
        });
    } else if (id >= 0xF039 && id <= 0xF042) {
        plain = app == nullptr ? kNoCharacter
                               : nthCharacter(id - 0xF038u, [app](std::uint16_t c) { return !app->isPartyMember(c); });
    } else if (id == 0xF050 || id == 0xF054) {
        return field->getGroupMember(id == 0xF050 ? 0 : 1, -1);
    } else if (id >= 0xF051 && id <= 0xF053) {
        return field->getGroupMember(0, id - 0xF051);
    } else if (id >= 0xF055 && id <= 0xF056) {
        return field->getGroupMember(1, id - 0xF055);
    } else if (id >= 0xF060 && id <= 0xF067) {
        // Two ids per pair: 0xF063 gives n = 3, hence pair 1, member 1.
        const std::uint32_t n = id - 0xF060u;
        return field->getGroupPair(0, n / 2, n % 2);
    } else if (id >= 0xF070 && id <= 0xF078) {
        // Group 1 is divided by three instead: 0xF075 gives n = 5, hence 1 and 2.
        const std::uint32_t n = id - 0xF070u;
        return field->getGroupPair(1, n / 3, n % 3);
    } else if (id == 0xF0A8) {
        const std::int32_t picked = ScriptPickList::picked();
        if (picked < 0) {
            return nullptr;
        }
        plain = static_cast<std::uint16_t>(picked);
    } else if (id == 0xF0AA) {
        // With the viewer open, plain keeps 0xF0AA and goes to the final lookup.
        if (!field->isCharacterViewerOpen()) {
            return field->getPlayerChara();
        }
    } else if (id == kDungeonCharacter) {
        const Infinity* mode = getApp() != nullptr ? getApp()->getInfinity() : nullptr;
        plain = mode != nullptr ? mode->findSpecialMonster() : kNoCharacter;
    } else if (id == 0xFE19) {
        // Without an acting character the id itself goes on to the final lookup.
        if (actingChara != nullptr) {
            return actingChara->getCarriedObject();
        }
    } else if (id == 0xFFE0 || id == 0xFFE1) {
        if (actingChara != nullptr) {
            plain = actingChara->getPartnerId();
        }
    } else if (id == 0xFFD8) {
        // The character at the cursor of the acting fighter's script list.
        const BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
        plain = battle != nullptr && battle->isActive() && acting != kNoCharacter ? battle->scriptListCharacter(acting)
                                                                                  : kNoCharacter;
    } else if ((id >= 0xF020 && id <= 0xF027) || (id >= 0xF043 && id <= 0xF04B) || (id >= 0xF080 && id <= 0xF082) ||
               (id >= 0xF090 && id <= 0xF09F) || (id >= 0xF0B0 && id <= 0xF0B7) || (id >= 0xFFE4 && id <= 0xFFE7) ||
               id == 0xFFEC || id == 0xFFF7 || id == 0xFFFA || id == 0xFFFB) {
        // Battle roles: the running battle names them.
        const BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
        plain = battle != nullptr && battle->isActive() ? battle->scriptRoleCharacter(id, acting) : kNoCharacter;
    } else if (id == kNoCharacter || (id >= 0xF02C && id <= 0xF02E) || id == 0xFFF6) {
        // The victory pair and the link partner answer nothing without their
        // owners.
        return nullptr;
    }
    // Catches the branches that found nobody, including a self reference on a thread without an
    // acting character.
    if (plain == kNoCharacter) {
        return nullptr;
    }
    return field->findChara(plain, 1 | 4);
}

void getCharaPosition(KX3Script* script, float out[4], void*, std::uint16_t id, const float offset[3],
                      float* rotation, ScriptThread* thread) {
    FMath::Vector3 place(offset[0], offset[1], offset[2]);
    // Only the two centre ids consult the battle. If none is running, battle stays null and they
    // resolve like other references.
    const BattleProcBase* battle = id == kBattleCentre || id == kStageCentre ? runningBattle() : nullptr;
    ScriptCharacter* character =
        battle == nullptr && script != nullptr ? script->resolveChara(id, thread, 0) : nullptr;
    if (battle != nullptr) {
        // The stage's centre with the offset as it is; the rotation turns by
        // the stage's facing.
        place = FMath::Vector3(place.getX() + battle->stageOrigin[0], place.getY() + battle->stageOrigin[1],
                               place.getZ() + battle->stageOrigin[2]);
        if (rotation != nullptr) {
            rotation[1] += battle->stageFacing;
        }
    } else if (character != nullptr) {
        const float facing = character->getRotationY();
        // The offset must be turned before the position is added; turning the sum would swing the
        // character's own position around the origin.
        rotateAroundY(place, facing);
        float position[3];
        character->getPosition(position);
        place = FMath::Vector3(place.getX() + position[0], place.getY() + position[1], place.getZ() + position[2]);
        if (rotation != nullptr) {
            // The facing is in radians, as the degree conversion in getCharaValue shows, so the
            // caller's rotation must be too.
            rotation[1] += facing;
        }
    }
    out[0] = place.getX();
    out[1] = place.getY();
    out[2] = place.getZ();
    out[3] = 1.0f;
}

ScriptCharacter* ScriptScn::resolveChara(std::uint16_t id, ScriptThread* thread, int) {
    ScriptCharacter* character = resolveCharaRef(id, thread);
    ScriptFieldMap* field = getFieldMap();
    if (field != nullptr && field->isCloneModeOn()) {
        // An unresolved reference falls back to the raw id, so a replacement can be found even
        // when the original is absent. If the replacement is not on the field, the result is null
        // and not the original.
        const std::uint16_t source = character != nullptr ? character->getId() : id;
        const std::uint16_t replacement = field->getCloneReplacement(source);
        if (replacement != kNoCharacter) {
            return field->findChara(replacement, 1);
        }
    }
    return character;
}

// A missing character and an unknown kind both give 0; kind 1 returns 1 for a resolved character
// and so tells whether one exists.
std::int32_t ScriptScn::getCharaValue(std::uint16_t id, std::uint32_t kind, ScriptThread* thread) {
    ScriptCharacter* character = resolveChara(id, thread, 0);
    if (character == nullptr) {
        return 0;
    }
    float position[3];
    float state[4];
    switch (kind) {
        case 1: return 1;
        case 2: return static_cast<std::int32_t>(character->getFlags());
        case 3: return scaled(character->getSize(1));
        case 4: return character->getValue16(0);
        case 5:
        case 6:
        // The kind selects the axis: kind 6 with a y of 2.5 returns 2500.
        case 7: character->getPosition(position); return scaled(position[kind - 5]);
        case 8: return character->getId();
        case 9: return character->getValue16(1);
        case 10: return scaled(character->getSize(0));
        case 11: return character->getKind();
        case 12:
        case 13:
        case 14:
        case 15: character->getStateVector(0, state); return scaled(state[kind - 12]);
        case 16:
        case 17:
        case 18: character->getStateVector(1, state); return scaled(state[kind - 16]);
        // Radians to degrees, then thousandths: a quarter turn reads as about 90000.
        case 21: return scaled(character->getRotationY() * 57.2957763671875f);
        case 22: return character->getAppearanceId();
        default: return 0;
    }
}

// Returns the character even for a kind it does not handle, so null means only that the reference
// did not resolve.
ScriptCharacter* ScriptScn::setCharaValue(std::uint16_t id, std::uint32_t kind, std::int32_t value,
                                          ScriptThread* thread) {
    ScriptCharacter* character = resolveChara(id, thread, 0);
    if (character == nullptr) {
        return nullptr;
    }
    const float real = static_cast<float>(value) / 1000.0f;
    switch (kind) {
        case 3: character->setSize(1, real); break;
        case 5:
        case 6:
        case 7: character->setPositionAxis(kind - 5, real); break;
        case 11: character->setKind(static_cast<std::uint8_t>(value & 0xFF)); break;
        // A negative value selects the margin 0.4 instead of being stored.
        case 20: character->setContactMargin(value < 0 ? 0.4f : real); break;
        // Reverses the reading of kind 21: 90000 becomes 90 degrees, about 1.571 radians. The
        // other two angles are reset to 0.
        case 21: character->setRotation(0.0f, real * 3.14159265358979f / 180.0f, 0.0f); break;
        default: break;
    }
    return character;
}

KX3Script* getScriptBySelector(KX3Script* script, ScriptThread* thread, std::uint32_t selector) {
    // Selectors 11 and 10 are answered before the field map is fetched, so they work without one;
    // the rest, battle selectors included, give null then.
    if (selector == 11) {
        return thread != nullptr && thread->m_script != nullptr ? thread->m_script : script;
    }
    if (selector == 10) {
        const KX3App* app = getApp();
        return app != nullptr ? app->getSystemScript() : nullptr;
    }
    ScriptFieldMap* field = getFieldMap();
    if (field == nullptr) {
        return nullptr;
    }
    switch (selector) {
        // Selector numbers are not getScript indexes: 0 maps to 2, 12 to 4 and 19 to 1.
        case 0: return field->getScript(2);
        case 12: return field->getScript(4);
        case 14: return field->getScript(6);
        case 15: return field->getScript(7);
        case 16: {
            if (thread == nullptr || thread->m_threadKind != 1 || thread->m_script == nullptr) {
                return nullptr;
            }
            // Looks up the thread's own id directly, so clone replacement does not apply here.
            ScriptCharacter* character = field->findChara(static_cast<ScriptScnThread*>(thread)->m_chrId, 1);
            return character != nullptr ? character->getAnimationScript() : nullptr;
        }
        case 18: return field->getScript(9);
        case 19: return field->getScript(1);
        case 21: return field->getScript(11);
        case 22: return field->getScript(12);
        case 23: return field->getScript(8);
        case 24: return field->getScript(13);
        case 25: return field->getScript(14);
        case 27: return field->getScript(15);
        case 17:
        case 26:
        case 28: {
            // The battle's scripts: the animation scripts while a battle
            // exists, its own while it runs.
            const KX3App* app = getApp();
            const BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
            if (battle == nullptr || (selector == 28 && !battle->isActive())) {
                return nullptr;
            }
            return battle->scriptOfSelector(selector);
        }
        default: return nullptr;
    }
}

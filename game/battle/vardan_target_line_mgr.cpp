/*
 * Keeps three groups of three lines, each group leading from one enemy to the targets of its
 * action. resetTargetLines binds the enemies to groups, showTargets copies the targets and starts
 * the fades, update advances the timers and places the strips, and drawTargetLines draws them.
 * Line n of group g is lines[g * kLinesPerGroup + n]; the lines of a group share one source, so
 * the first line's source stands for the group. Retargeting and substitution change the action's
 * own target list together with the lines, so that both keep naming the same characters.
 */
#include "game/battle/vardan_target_line_mgr.h"

#include <cmath>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_line_strip.h"
#include "game/field/char_work.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_draw.h"

namespace {

constexpr std::uint32_t kNoTargetsFlag = 0x1000000;
constexpr std::uint32_t kDrawHidingCondition = 16;

// The model's centre node; without a model, half its height above its feet.
Zizuz::Math::Vector3 centreOf(const BattleCharWork* c) {
    if (c->chara != nullptr) {
        return c->chara->getCenterPosition();
    }
    const Zizuz::Math::Vector3 at = c->getPosition();
    return Zizuz::Math::Vector3(at.getX(), at.getY() + 0.5f * c->getHeight(), at.getZ());
}

void jump(LerpedValue<float>& value, float to) { value.set(to, 0.0f, 0); }

}  // namespace

// Builds the strips only. Sources and targets stay null until resetTargetLines and showTargets
// fill them, and lines without both are neither updated nor drawn.
VardanTargetLineMgr::VardanTargetLineMgr(BattleProc* battle, const UIScript* ui) : m_battle(battle) {
    for (std::uint8_t g = 0; g < kGroups; ++g) {
        holdTime[g] = 0.0f;
        for (std::uint32_t n = 0; n < kLinesPerGroup; ++n) {
            buildLine(lines[g * kLinesPerGroup + n], g, ui);
        }
    }
}

// The strips belong to the lines and are deleted here; the characters are only pointed to.
VardanTargetLineMgr::~VardanTargetLineMgr() {
    for (TargetLine& line : lines) {
        delete line.lowerStrip;
        delete line.upperStrip;
        line.lowerStrip = line.upperStrip = nullptr;
    }
}

void VardanTargetLineMgr::buildLine(TargetLine& line, std::uint8_t group, const UIScript* ui) {
    delete line.lowerStrip;
    delete line.upperStrip;
    // Resetting the whole line also clears the pointers just deleted and the group number, so the
    // group has to be written after it.
    line = TargetLine();
    line.group = group;
    Zizuz::PRendering::PTexture2D* texture = ui != nullptr ? ui->getImage(kLineImage) : nullptr;
    float w = 1.0f;
    float h = 1.0f;
    // Width and height turn texel positions into texture fractions: at a width of 256, texel 16
    // becomes 0.0625. A missing texture or a size of zero falls back to 1, which avoids a division
    // by zero.
    if (texture != nullptr) {
        w = UIDraw::textureWidth(texture) > 0.0f ? UIDraw::textureWidth(texture) : 1.0f;
        h = UIDraw::textureHeight(texture) > 0.0f ? UIDraw::textureHeight(texture) : 1.0f;
    }
    line.lowerStrip = new BattleLineStrip(32, 0, 0.5f, -0.5f, 16.0f / w, 992.0f / h, 112.0f / w, 0.0f / h);
    line.upperStrip = new BattleLineStrip(32, 1, 0.5f, -0.5f, 128.0f / w, 1024.0f / h, 256.0f / w, 0.0f / h);
    for (BattleLineStrip* strip : {line.lowerStrip, line.upperStrip}) {
        if (strip != nullptr) {
            strip->setTexture(texture);
            strip->setAnchor(0.0f, -0.5f, 0.0f);
        }
    }
}

bool VardanTargetLineMgr::inVardanBattle() const { return m_battle != nullptr && m_battle->isVardan != 0; }

bool VardanTargetLineMgr::renderActive() const { return inVardanBattle(); }

// Returns a copy of the pointers, so a caller's loop is not disturbed when the lines are bound
// again; the characters themselves are not copied.
VardanTargetLineMgr::Sources VardanTargetLineMgr::lineSources() const {
    Sources out;
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        out.items[g] = lines[g * kLinesPerGroup].source;
    }
    return out;
}

// Clears every line and timer, then binds enemies in the order of the battle's character list. It
// has to run again when that list changes, as showTargets and setGroupVisible find groups by these
// sources. Without a battle all groups stay unbound.
void VardanTargetLineMgr::resetTargetLines() {
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        holdTime[g] = 0.0f;
        jump(showFade[g], 0.0f);
        jump(visibility[g], 0.0f);
        jump(growth[g], 0.0f);
    }
    for (TargetLine& line : lines) {
        line.target = nullptr;
        line.source = nullptr;
    }
    if (m_battle == nullptr) {
        return;
    }
    std::uint32_t group = 0;
    for (BattleCharWork* c : m_battle->chars) {
        if (group >= kGroups) {
            break;
        }
        // Characters passed over here use up no group: with the list ally, enemy A, alternate
        // form, enemy B, group 0 gets A, group 1 gets B and group 2 stays empty.
        if ((c->stateFlags & BattleCharWork::kEnemySide) != 0 && (c->stateFlags & BattleCharWork::kAlternateForm) == 0) {
            for (std::uint32_t n = 0; n < kLinesPerGroup; ++n) {
                lines[group * kLinesPerGroup + n].source = c;
            }
            ++group;
        }
    }
}

void VardanTargetLineMgr::showTargets(float fade, BattleCharWork* source, float hold) {
    if (source == nullptr || source->magicWork == nullptr) {
        return;
    }
    const BattleMagic& craft = *source->magicWork;
    const bool none = (craft.action.flags & kNoTargetsFlag) != 0;
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        if (lines[g * kLinesPerGroup].source != source) {
            continue;
        }
        for (std::uint32_t n = 0; n < kLinesPerGroup; ++n) {
            // Writes all three lines, so targets left from an earlier action disappear when the
            // new one has fewer. A fourth target gets no line.
            lines[g * kLinesPerGroup + n].target = !none && n < craft.targets.count() ? craft.targets[n] : nullptr;
        }
        for (LerpedValue<float>* value : {&showFade[g], &growth[g]}) {
            // Starting again from zero makes a group that is already showing grow anew. A fade of
            // 0 skips the animation and puts both values at full.
            jump(*value, 0.0f);
            if (fade != 0.0f) {
                value->set(1.0f, fade, 3);
            } else {
                jump(*value, 1.0f);
            }
        }
    }
    // With a fade of 0 the group's visibility is left as it was, and since it is a factor of the
    // alpha, the caller has to switch the group on with setGroupVisible.
    if (fade > 0.0f) {
        setGroupVisible(true, source, hold);
    }
    show();
}

// A null source addresses all groups. When switching on, a hold of 0 or less means no countdown:
// the group stays until it is switched off, because update counts down positive hold times only.
void VardanTargetLineMgr::setGroupVisible(bool on, const BattleCharWork* source, float hold) {
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        if (source != nullptr && lines[g * kLinesPerGroup].source != source) {
            continue;
        }
        if (on) {
            jump(visibility[g], 1.0f);
            visibility[g].kind = 0;
            holdTime[g] = hold > 0.0f ? hold : 0.0f;
        } else {
            // Ends the countdown as well, otherwise update would start the fade-out a second time
            // when it ran out.
            holdTime[g] = 0.0f;
            visibility[g].set(0.0f, 0.1f, 0);
        }
    }
}

void VardanTargetLineMgr::retargetOnTakeIn(BattleCharWork* character) {
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        BattleCharWork* source = lines[g * kLinesPerGroup].source;
        if (source == nullptr || source->magicWork == nullptr) {
            continue;
        }
        BattleMagic& craft = *source->magicWork;
        // Only an action with exactly one target is redirected; one that strikes several keeps its
        // list, and one already aimed at this character needs no change.
        if (craft.targets.count() != 1 || craft.targets[0] == character) {
            continue;
        }
        craft.targets.clear();
        (void)craft.targets.append(character);
        craft.currentTarget = character;
        lines[g * kLinesPerGroup].target = character;
        lines[g * kLinesPerGroup + 1].target = nullptr;
        lines[g * kLinesPerGroup + 2].target = nullptr;
    }
}

void VardanTargetLineMgr::substituteInLines(BattleCharWork* from, BattleCharWork* to) {
    // Rebuilds the list with the new character in the old one's position, so the order of targets
    // still matches the order of the lines. One call replaces one occurrence.
    auto replaceFirst = [from, to](BattleCharList& list) {
        const std::int32_t at = list.indexOf(from);
        if (at < 0) {
            return;
        }
        BattleCharList copy;
        for (std::uint32_t n = 0; n < list.count(); ++n) {
            (void)copy.append(static_cast<std::int32_t>(n) == at ? to : list[n]);
        }
        (void)list.copyFrom(copy);
    };
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        for (std::uint32_t n = 0; n < kLinesPerGroup; ++n) {
            TargetLine& line = lines[g * kLinesPerGroup + n];
            // Unused lines have a null target, so without the second test a null from would match
            // them and fill them in.
            if (line.target != from || from == nullptr) {
                continue;
            }
            line.target = to;
            BattleMagic* craft = line.source != nullptr ? line.source->magicWork : nullptr;
            if (craft == nullptr) {
                continue;
            }
            if (n == 2 && craft->currentTarget == from) {
                craft->currentTarget = to;
            }
            replaceFirst(craft->targets);
        }
    }
}

bool VardanTargetLineMgr::update(float dt) {
    if (m_battle != nullptr && !inVardanBattle()) {
        return true;
    }
    if (!UIItem::update(dt)) {
        return false;
    }
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        // Runs before the values are advanced, so a fade-out that begins here already moves by
        // this frame's dt. A hold of 0.05 with dt 0.1 drops below zero, is set back to 0 and
        // starts the fade.
        if (holdTime[g] > 0.0f) {
            holdTime[g] -= dt;
            if (holdTime[g] <= 0.0f) {
                holdTime[g] = 0.0f;
                visibility[g].set(0.0f, 0.1f, 0);
            }
        }
        (void)showFade[g].update(dt);
        (void)visibility[g].update(dt);
        (void)growth[g].update(dt);
        for (std::uint32_t n = 0; n < kLinesPerGroup; ++n) {
            TargetLine& line = lines[g * kLinesPerGroup + n];
            // The product lets either fade dim the line: full visibility with showFade at 0.25
            // gives alpha 0.25.
            line.alpha = visibility[g].current * showFade[g].current;
            line.length = growth[g].current;
            updateLine(line, dt);
        }
    }
    return true;
}

void VardanTargetLineMgr::updateLine(TargetLine& line, float dt) {
    if (line.lowerStrip == nullptr || line.upperStrip == nullptr || line.source == nullptr || line.target == nullptr) {
        return;
    }
    line.upperStrip->textureOffset[0] -= 0.1f * dt;
    line.upperStrip->textureOffset[1] -= 0.1f * dt;
    const Zizuz::Math::Vector4 colour = line.target->isEnemy()
                                            ? Zizuz::Math::Vector4(0.5992157f, 0.7121569f, 1.0f, line.alpha)
                                            : Zizuz::Math::Vector4(1.0f, 0.5992157f, 0.5992157f, line.alpha);
    const Zizuz::Math::Vector3 s = centreOf(line.source);
    const Zizuz::Math::Vector3 t = centreOf(line.target);
    // Points from the target back to the source; the pitch and yaw below depend on this direction.
    Zizuz::Math::Vector3 d = s - t;
    const float length = std::sqrt(d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ());
    // When both centres coincide the vector stays zero, which gives pitch and yaw 0 where a
    // division would give NaN.
    if (length != 0.0f) {
        d = d / length;
    }
    // Rounding can leave a unit vector's component slightly outside -1 to 1, where asin returns
    // NaN.
    const float pitch = std::asin(d.getY() > 1.0f ? 1.0f : d.getY() < -1.0f ? -1.0f : d.getY());
    const float yaw = std::atan2(d.getX(), d.getZ());
    // 4.712389 is three quarters of a turn. For a level line the first angle stays at that value;
    // with the source straight above the target the pitch is a quarter turn and the angle becomes
    // half a turn.
    const Zizuz::Math::Vector3 rotation(4.712389f - pitch, yaw, 0.0f);
    // Groups differ in width, with 1.0, 1.3 and 1.6 for groups 0 to 2.
    const float width = 1.0f + 0.3f * static_cast<float>(line.group);
    struct Placement {
        BattleLineStrip* strip;
        float lift;
        float across;
    };
    // The upper strip lies slightly higher and is 1.2 times as wide across, so the two do not
    // share a plane.
    for (const Placement& p : {Placement{line.lowerStrip, 0.0f, 1.0f}, Placement{line.upperStrip, 0.005f, 1.2f}}) {
        p.strip->setColour(colour);
        p.strip->setAddColour(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        p.strip->position.set(Zizuz::Math::Vector3(s.getX(), s.getY() + p.lift, s.getZ()), 0.0f, 0);
        p.strip->rotation.set(rotation, 0.0f, 0);
        // Growth scales the real distance: 8 units at a growth of 0.5 give a strip 4 long.
        p.strip->scale.set(Zizuz::Math::Vector3(p.across, length * line.length, width), 0.0f, 0);
        p.strip->update(dt);
        p.strip->prepare();
    }
}

void VardanTargetLineMgr::drawTargetLines() {
    if (!inVardanBattle()) {
        return;
    }
    for (TargetLine& line : lines) {
        if (line.lowerStrip == nullptr || line.source == nullptr || line.target == nullptr) {
            continue;
        }
        // Tested on each draw without touching the line, so a hidden line comes back once the
        // state that hides it ends.
        if (line.source->isIncapacitated(false) || line.target->isIncapacitated(false) ||
            (line.source->magicWork != nullptr &&
             line.source->magicWork->findConditionSlot(kDrawHidingCondition, false, false) != nullptr)) {
            continue;
        }
        line.lowerStrip->draw(0);
        if (line.upperStrip != nullptr) {
            line.upperStrip->draw(2);
        }
    }
}

// "inf check FILE --particles": the game's definition reader over a file,
// every definition as it was applied, then the reader's log lines.
#include <fstream>
#include <iterator>

#include "game/objects/simple_particles.h"
#include "tests/engine/core/recording_sink.h"
#include "tools/common/text_output.h"
#include "tools/inf/inf_check.h"

namespace InfTool {
namespace {

const char* interpName(std::uint32_t kind) {
    static const char* const kNames[] = {"linear", "ease", "ease-in", "ease-out"};
    // A kind outside the table prints "?" instead of indexing past its end.
    return kind < 4 ? kNames[kind] : "?";
}

void listDefinition(const SimpleParticleDef& d, std::string& out) {
    using ZizuzTools::appendLine;
    appendLine(out, "particle \"%s\" flags 0x%x z_bias %g", d.m_id, d.m_flags, d.m_zBias);
    // The two-way choices here and in the vec line name one constant and print the other word for
    // any other value.
    appendLine(out, "  tex xy %g %g wh %g %g blend %s", d.m_texXY[0], d.m_texXY[1], d.m_texWH[0], d.m_texWH[1],
               d.m_blend == SimpleParticleDef::kBlendAdd ? "add" : "alpha");
    appendLine(out, "  time %g %g", d.m_lifeMin, d.m_lifeMax);
    static const char* const kPositions[] = {"origin", "sphere", "cylinder"};
    // The remainder keeps the index inside the three names, so a kind of 4 is printed as "sphere".
    appendLine(out, "  pos %s radius %g top %g bottom %g", kPositions[d.m_positionKind % 3], d.m_radius, d.m_top,
               d.m_bottom);
    appendLine(out, "  vec %s radius %g dir %g %g %g",
               d.m_directionKind == SimpleParticleDef::kDirectionCone ? "cone" : "sphere", d.m_coneRadius,
               d.m_direction.getX(), d.m_direction.getY(), d.m_direction.getZ());
    appendLine(out, "  spd %g %g %s force gravity %g wind %g", d.m_speed[0], d.m_speed[1], interpName(d.m_speedInterp),
               d.m_gravity, d.m_wind);
    appendLine(out, "  scl %g %g to %g %g %s rand %g", d.m_scale0[0], d.m_scale0[1], d.m_scale1[0], d.m_scale1[1],
               interpName(d.m_scaleInterp), d.m_scaleRandom);
    appendLine(out, "  rot %g %g %s rand %g", d.m_rotation[0], d.m_rotation[1], interpName(d.m_rotationInterp),
               d.m_rotationRandom);
    appendLine(out, "  rgb %g %g %g to %g %g %g %s", d.m_colour0[0], d.m_colour0[1], d.m_colour0[2], d.m_colour1[0],
               d.m_colour1[1], d.m_colour1[2], interpName(d.m_colourInterp));
    appendLine(out, "  alpha %g in %g out %g %s", d.m_alpha, d.m_alphaIn, d.m_alphaOut, interpName(d.m_alphaInterp));
}

}  // namespace

// Returns false just when the file cannot be opened. Complaints from the reader do not change the
// result; they show up as log lines at the end of the listing.
bool checkParticles(const std::string& path, std::string& out) {
    // Binary mode hands the reader the file's bytes without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ZizuzTools::appendLine(out, "%s cannot be opened", path.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::vector<std::uint32_t> levels;
    // The definitions belong to the manager, not to this call, so the list is emptied first to
    // keep earlier ones out of this listing.
    SimpleParticleManager::freeDefinitions();
    {
        ZizuzTest::RecordingSink log;
        SimpleParticleManager::loadDefinitionsText(text.data(), static_cast<std::uint32_t>(text.size()));
        // Copied while the sink still exists: it is destroyed at the end of this block, and the
        // lines are printed after the definitions.
        lines = log.lines();
        levels = log.levels();
    }
    for (const SimpleParticleDef* d = SimpleParticleManager::getDefinitions(); d != nullptr; d = d->m_next) {
        listDefinition(*d, out);
    }
    // Has to follow the loop, which walks the manager's own nodes through m_next.
    SimpleParticleManager::freeDefinitions();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        // Strips newlines and blanks from the end in any mix, so "a \n" becomes "a". The empty
        // test comes first because back() on an empty string is undefined.
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
            line.pop_back();
        }
        // Indexes levels by the line's position, which relies on the sink recording one level per
        // line.
        ZizuzTools::appendLine(out, "log %u: %s", levels[n], line.c_str());
    }
    return true;
}

}  // namespace InfTool

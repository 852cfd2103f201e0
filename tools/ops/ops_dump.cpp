/*
 * Loads a map description through the game's FieldMap and appends what it holds to a string, one
 * line per item. The map's settings come first, then colour sets, objects, lights, entries, look
 * points and sounds, and last the bare counts of some further lists. Everything is taken from one
 * local FieldMap once reading is over, so the text shows the final state and not the steps. The
 * outcome of the reading stands both in the first line and in the return value.
 */
#include "tools/ops/ops_dump.h"

#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tools/common/text_output.h"

namespace OpsTool {

using ZizuzTools::appendLine;

bool dumpDescription(const std::string& path, bool reapply, std::string& out) {
    FieldMap field(0, nullptr);
    bool read = field.readDescription(path.c_str(), nullptr, 0, false);
    // The second pass runs on the same FieldMap, with true as the last argument, and only after a
    // first pass that succeeded. Its result replaces the first, so a failure here also marks the
    // text as not read whole.
    if (read && reapply) {
        read = field.readDescription(path.c_str(), nullptr, 0, true);
    }
    const FieldEnvironment& env = field.getEnvironment();
    // A failed read does not end the function: whatever the map holds by then is still listed.
    // Lines are added to out, and text already in it stays.
    appendLine(out, "version %d%s", static_cast<int>(field.getDocumentVersion()), read ? "" : " (not read whole)");
    appendLine(out, "mapFlags 0x%x timeType %d", env.mapFlags, static_cast<int>(env.timeType));
    // %g keeps six significant digits, so values that differ only beyond them print alike: 1234567
    // becomes 1.23457e+06.
    appendLine(out, "camera near %g far %g rot %g %g %g dist %g fov %g downLimitPitch %g", env.defaultCamera.nearClip,
         env.defaultCamera.farClip, env.defaultCamera.angle[0], env.defaultCamera.angle[1], env.defaultCamera.angle[2],
         env.defaultCamera.distance, env.defaultCamera.fov, env.defaultCamera.downLimitPitch);
    appendLine(out, "shadow %g %g %g %g", env.shadowHorizontal.map, env.shadowVertical.map, env.shadowUpstair.map,
         env.shadowResolution);
    appendLine(out, "dof %g %g filterDepth %g wind %g %g", env.dofRange, env.dofRatio, env.filterDepthValue, env.windDir.map,
         env.windPower.map);
    for (std::uint32_t n = 0; n < env.colorSets.count(); ++n) {
        const MapColorSet& s = env.colorSets[n];
        appendLine(out, "colorSet %u type %d fog %g %g ambient %g %g %g %g lightRotation %g %g %g nodeFlags %u", n,
             static_cast<int>(s.timeType), s.fogNear, s.fogFar, s.ambient[0], s.ambient[1], s.ambient[2], s.ambient[3],
             s.lightRotation[0], s.lightRotation[1], s.lightRotation[2], s.nodeFlags.count());
    }
    for (const ObjectWork* o : field.getMapObjectList()) {
        appendLine(out, "object %s asset %s flags 0x%x pos %g %g %g", o->getName(), o->getAssetName(), o->getFlags(),
             o->getPosition()[0], o->getPosition()[1], o->getPosition()[2]);
    }
    // The group's name appears only on the lines of its lights, so a group without lights leaves
    // no trace in the text.
    for (std::uint32_t g = 0; g < field.getLightGroups().count(); ++g) {
        const LightGroup* group = field.getLightGroups()[g];
        for (const MapLight* l : group->lights) {
            appendLine(out, "light %s %s type %u pos %g %g %g", group->name, l->name, l->type, l->position[0],
                 l->position[1], l->position[2]);
        }
    }
    for (const EntryBox* b : field.getEntryBoxes()) {
        appendLine(out, "entry %s next %s entry %s kind %d flags 0x%x placeid %d", b->name, b->next, b->entry,
             static_cast<int>(b->kind), b->flags, static_cast<int>(b->placeId));
    }
    for (const LookPoint* p : field.getLookPoints()) {
        appendLine(out, "lookPoint %s obj %s radius %g", p->name, p->objName, p->radius);
    }
    for (const SoundObject* s : field.getSoundObjects()) {
        // Only the number of positions is printed; a moved point does not change this line.
        appendLine(out, "sound %s group %d type %d points %u", s->seName, static_cast<int>(s->seGroupId),
             static_cast<int>(s->seType), s->positions.count());
    }
    // These lists are given by count alone, so a difference inside one of their items does not
    // show when two dumps are compared.
    appendLine(out, "occlusionBoxes %u groupBoxes %u effects %u cameras %u", field.getOcclusionBoxes().count(),
         field.getGroupBoxes().count(), field.getEffectObjects().count(), field.getCameraMngr().getMapCameraCount());
    return read;
}

}  // namespace OpsTool

#include "tools/ops/ops_dump.h"

#include <cstdarg>
#include <cstdio>

#include "game/field/field_map.h"
#include "game/objects/object_work.h"

namespace OpsTool {
namespace {

void line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void line(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    out += buffer;
    out += '\n';
}

}  // namespace

bool dumpDescription(const std::string& path, bool reapply, std::string& out) {
    FieldMap field(0, nullptr);
    bool read = field.readDescription(path.c_str(), nullptr, 0, false);
    if (read && reapply) {
        read = field.readDescription(path.c_str(), nullptr, 0, true);
    }
    const FieldEnvironment& env = field.getEnvironment();
    line(out, "version %d%s", static_cast<int>(field.getDocumentVersion()), read ? "" : " (not read whole)");
    line(out, "mapFlags 0x%x timeType %d", env.mapFlags, static_cast<int>(env.timeType));
    line(out, "camera near %g far %g rot %g %g %g dist %g fov %g downLimitPitch %g", env.defaultCamera.nearClip,
         env.defaultCamera.farClip, env.defaultCamera.angle[0], env.defaultCamera.angle[1], env.defaultCamera.angle[2],
         env.defaultCamera.distance, env.defaultCamera.fov, env.defaultCamera.downLimitPitch);
    line(out, "shadow %g %g %g %g", env.shadowHorizontal.map, env.shadowVertical.map, env.shadowUpstair.map,
         env.shadowResolution);
    line(out, "dof %g %g filterDepth %g wind %g %g", env.dofRange, env.dofRatio, env.filterDepthValue, env.windDir.map,
         env.windPower.map);
    for (std::uint32_t n = 0; n < env.colorSets.count(); ++n) {
        const MapColorSet& s = env.colorSets[n];
        line(out, "colorSet %u type %d fog %g %g ambient %g %g %g %g lightRotation %g %g %g nodeFlags %u", n,
             static_cast<int>(s.timeType), s.fogNear, s.fogFar, s.ambient[0], s.ambient[1], s.ambient[2], s.ambient[3],
             s.lightRotation[0], s.lightRotation[1], s.lightRotation[2], s.nodeFlags.count());
    }
    for (const ObjectWork* o : field.getMapObjectList()) {
        line(out, "object %s asset %s flags 0x%x pos %g %g %g", o->getName(), o->getAssetName(), o->getFlags(),
             o->getPosition()[0], o->getPosition()[1], o->getPosition()[2]);
    }
    for (std::uint32_t g = 0; g < field.getLightGroups().count(); ++g) {
        const LightGroup* group = field.getLightGroups()[g];
        for (const MapLight* l : group->lights) {
            line(out, "light %s %s type %u pos %g %g %g", group->name, l->name, l->type, l->position[0],
                 l->position[1], l->position[2]);
        }
    }
    for (const EntryBox* b : field.getEntryBoxes()) {
        line(out, "entry %s next %s entry %s kind %d flags 0x%x placeid %d", b->name, b->next, b->entry,
             static_cast<int>(b->kind), b->flags, static_cast<int>(b->placeId));
    }
    for (const LookPoint* p : field.getLookPoints()) {
        line(out, "lookPoint %s obj %s radius %g", p->name, p->objName, p->radius);
    }
    for (const SoundObject* s : field.getSoundObjects()) {
        line(out, "sound %s group %d type %d points %u", s->seName, static_cast<int>(s->seGroupId),
             static_cast<int>(s->seType), s->positions.count());
    }
    line(out, "occlusionBoxes %u groupBoxes %u effects %u cameras %u", field.getOcclusionBoxes().count(),
         field.getGroupBoxes().count(), field.getEffectObjects().count(), field.getCameraMngr().getMapCameraCount());
    return read;
}

}  // namespace OpsTool

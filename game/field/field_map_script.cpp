// The map's scene script and the hooks the field runs by name.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

void FieldMap::runHook(KX3Script& script, const char* name, std::uint16_t chrId) {
    // Hooks run for one resume: a hook that yields stops there.
    if (script.hasFunction(name)) {
        (void)runScriptFunction(&script, name, chrId);
    }
}

void FieldMap::loadMapScript() {
    char relative[64];
    (void)snprintf_s(relative, sizeof relative, "scripts/scena/dat/%s.dat", app->getCurrentMapName());
    (void)Script::Load(&m_scripts[kMapScript], makeDataPath(relative), 2, true);
}

void FieldMap::runPreInit() {
    runHook(m_scripts[kMapScript], "PreInit");
    runInfinityStep();
    runHook(m_scripts[kInfinityScript], "FC_updateInfinity");
}

void FieldMap::runInfinityStep() { noteStep("infinityStep"); }

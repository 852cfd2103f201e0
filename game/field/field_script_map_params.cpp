// The map settings that set_map_param changes: the shadow ranges, wind,
// reflection and near clip of the environment block (a negative value puts
// the map's own back), the stealth of map objects by name pattern, and the
// values and flag word the field keeps for the scripts.
#include "framework/core/text_helpers.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/script/script_world.h"

namespace {

// Zero counts as a real value; only a number below it restores. With a map value of 30, passing 12
// gives 12, 0 gives 0 and -1 gives 30.
void setOrRestore(MapValue& setting, float value) { setting.current = value < 0.0f ? setting.map : value; }

}  // namespace

void FieldMap::applyScriptMapParam(const MapParam& param) {
    FieldEnvironment& env = m_environment;
    ScriptMapSettings& kept = m_scriptMapSettings;
    const float value = param.values[0];
    switch (param.mode) {
        case 1: setOrRestore(env.shadowHorizontal, value); break;
        case 7: setOrRestore(env.shadowVertical, value); break;
        case 6: setOrRestore(env.shadowUpstair, value); break;
        case 2: kept.programValue = value; break;
        case 4: kept.fieldByte = 1; break;
        case 5: kept.fieldByte = 0; break;
        case 1000:
        case 1001: {
            MapValue& wind = param.mode == 1000 ? env.windDir : env.windPower;
            if (param.bytes[0] == 0) {
                // Byte 0 changes only the current value, byte 1 goes through MapValue::set, and
                // other bytes leave the wind alone.
                wind.current = value;
            } else if (param.bytes[0] == 1) {
                wind.set(value);
            }
            break;
        }
        case 2000:
            env.mapFlags = param.bytes[0] != 0 ? env.mapFlags | MapFlag::kReflection : env.mapFlags & ~MapFlag::kReflection;
            // The height is written even when the reflection is being switched off.
            env.reflectionHeight.current = value;
            // The state reaches the saved pair only on request. Without this byte the change is a
            // passing one, and mode 2001 goes back to what an earlier call saved.
            if (param.bytes[1] == 1) {
                kept.savedReflection = param.bytes[0] == 1;
                kept.savedReflectionHeight = value;
            }
            break;
        case 2001:
            env.mapFlags = kept.savedReflection ? env.mapFlags | MapFlag::kReflection : env.mapFlags & ~MapFlag::kReflection;
            env.reflectionHeight.current = kept.savedReflectionHeight;
            break;
        case 3000:
            kept.easedValues[0] = param.values[0];
            kept.easedValues[1] = param.values[1];
            // The time is in milliseconds: 1500 gives 1.5 s, and 0 or less gives 0.
            kept.easeSeconds = param.time > 0 ? static_cast<float>(param.time) / 1000.0f : 0.0f;
            // The near clip goes straight to the camera; a negative third value takes the
            // environment block's own.
            cameraMngr.setNearClip(param.values[2] < 0.0f ? env.nearClip : param.values[2]);
            break;
        case 4001: {
            Zizuz::PArray<ObjectWork*> found;
            (void)collectMapObjects(found, param.name);
            if (found.count() == 0) {
                frameworkLog(1, "set_obj_stealth : \"%s\" is not found\n", param.name);
            }
            for (ObjectWork* object : found) {
                // Each object the pattern collected gets the same value, time and mode byte.
                object->setStealth(value, static_cast<float>(param.time) / 1000.0f, param.bytes[0]);
            }
            break;
        }
        case 5000: kept.appValue = value; break;
        case 5001: kept.fieldValue = value; break;
        case 5002: kept.screenColourFactor = value; break;
        // Setting and clearing are separate modes, so bits that aren't named keep their state:
        // setting 0x5 and then clearing 0x1 leaves 0x4.
        case 6000: kept.flagWord |= param.bits; break;
        case 6001: kept.flagWord &= ~param.bits; break;
        case 9000: kept.lightValue = value; break;
        case 10000:
            // The first vector is taken as it comes, negative components included. The second is
            // taken only when all three of its components are 0 or more, so a single -1 keeps the
            // old one whole. Each extra value is judged alone.
            for (std::uint32_t n = 0; n < 3; ++n) {
                kept.lightVectors[0][n] = param.values[n];
            }
            if (param.values[3] >= 0.0f && param.values[4] >= 0.0f && param.values[5] >= 0.0f) {
                for (std::uint32_t n = 0; n < 3; ++n) {
                    kept.lightVectors[1][n] = param.values[3 + n];
                }
            }
            if (param.values[6] >= 0.0f) {
                kept.lightExtras[0] = param.values[6];
            }
            if (param.values[7] >= 0.0f) {
                kept.lightExtras[1] = param.values[7];
            }
            break;
        default: break;  // 7000, 7001 and 8000's instanced groups: nothing here
    }
}

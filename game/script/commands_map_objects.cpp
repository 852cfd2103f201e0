// Scene commands on the map's placed objects, on loaded assets and on
// names: object flags, models, placement, colours, animation times and the
// clip bounds of characters (obj_cmd); assets loaded for the acting
// character or the map, also asynchronously while the thread waits
// (chr_asset); the map names and a character's model and clip names
// (check_name). Only chr_asset sub 3 waits.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/objects/object_work.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// clipBounds compares with this before it looks the character up, so the number is never resolved
// there.
constexpr std::uint16_t kNoClipBoundCharacter = 0xFE05;
// Characters kept of a fragment, without the terminator; the buffer in objCmdCommand is one
// larger.
constexpr std::uint32_t kFragmentLength = 31;

// The message of each sub that names a missing object (null: none).
const char* missingMessage(std::uint8_t sub) {
    // The table has a second use: objCmdCommand takes a null message as the sign that a sub has no
    // single object to look up, with sub 10 as the exception. A new sub that works on a named
    // object needs a message here, or it returns before its object is searched.
    switch (sub) {
        case 0: return "set_obj_flag : \"%s\" is not found\n";
        case 1: return "reset_obj_flag : \"%s\" is not found\n";
        case 5: return "load_obj_asset : \"%s\" is not found\n";
        case 6: return "release_obj_asset : \"%s\" is not found\n";
        case 2:
        case 12: return "obj_pos(\"%s\") is not found\n";
        case 3:
        case 13: return "obj_rot(\"%s\") is not found\n";
        case 4:
        case 14: return "obj_size(\"%s\") is not found\n";
        case 7: return "obj_color(\"%s\") is not found\n";
        case 8: return "obj_specular(\"%s\") is not found\n";
        case 11: return "obj_chr_pos(\"%s\") is not found\n";
        case 24: return "check_obj_flag(\"%s\") is not found\n";
        case 25: return "get_obj_animetime(\"%s\") is not found\n";
        default: return nullptr;
    }
}

// The app can silence these messages; without an app they are written. Sub 10 has no message
// because a missing object is a normal answer for it.
void reportMissing(std::uint8_t sub, const char* name) {
    const KX3App* app = getApp();
    const char* message = missingMessage(sub);
    if (message != nullptr && (app == nullptr || app->m_quietMissingMapObjects == 0)) {
        frameworkLog(1, message, name);
    }
}

// Holds the operands of any sub, with those the sub does not have left at zero. The six floats are
// shared: a placement uses three, a colour four and a clip bound two groups of three.
struct ObjCmdOperands {
    std::uint32_t bits = 0;
    float values[6] = {};
    std::int16_t milliseconds = 0;
    std::uint8_t easing = 0;
    std::uint16_t chr = 0;
    std::uint8_t kind = 0;
    const char* node = "";
};

// Reads what follows the name. This must match the script's layout for each sub exactly, also for
// operands that go unused, because the next command begins where the reading stops.
void readObjCmdOperands(ScriptThread& thread, std::uint32_t& pos, std::uint8_t sub, ObjCmdOperands& out) {
    // Fills from the first place on each call, so a sub can use it once only; the count must not
    // exceed 6.
    auto floats = [&](std::uint32_t count) {
        for (std::uint32_t n = 0; n < count; ++n) {
            out.values[n] = thread.readCode<float>(pos);
        }
    };
    switch (sub) {
        case 0:
        case 1:
        case 24: out.bits = thread.readCode<std::uint32_t>(pos); break;
        case 2:
        case 3:
        case 4:
        case 12:
        case 13:
        case 14: floats(3); break;
        case 7:
        case 8:
            // Sub 8 uses three of the four floats, but the fourth is in the script as well and
            // must be read to reach the time behind it.
            floats(4);
            out.milliseconds = thread.readCode<std::int16_t>(pos);
            out.easing = thread.readCode<std::uint8_t>(pos);
            break;
        case 11:
        case 15: out.chr = thread.readCode<std::uint16_t>(pos); break;
        case 16:
            out.chr = thread.readCode<std::uint16_t>(pos);
            out.kind = thread.readCode<std::uint8_t>(pos);
            out.node = thread.readCodeString(pos);
            floats(6);
            break;
        default: break;
    }
}

// Subs 0, 1, 5 and 6 act on every object the pattern matches.
void actOnMatches(ScriptFieldMap& field, std::uint8_t sub, const char* pattern, std::uint32_t bits) {
    Zizuz::PArray<ObjectWork*> matches;
    field.findMapObjects(pattern, matches);
    // A pattern without a match is reported once, with the pattern itself in place of an object
    // name.
    if (matches.count() == 0) {
        reportMissing(sub, pattern);
        return;
    }
    for (ObjectWork* object : matches) {
        switch (sub) {
            case 0: object->setObjFlag(bits); break;
            case 1: object->resetObjFlag(bits); break;
            case 5:
                field.loadMapObjectAsset(object);
                object->setObjFlag(ObjectWork::kFlagActive);
                break;
            case 6:
                field.releaseMapObjectAsset(object);
                object->setObjFlag(ObjectWork::kFlagActive);
                break;
            default: break;
        }
    }
}

// The subs below 10 set a value and those ten higher add to the present one, so 12 moves from
// where the object stands and 2 places it.
void placeObject(ObjectWork& object, std::uint8_t sub, const float* v) {
    const Vector3 value(v[0], v[1], v[2]);
    switch (sub) {
        case 2: object.setPosition(value); break;
        case 12: object.setPosition(object.getPosition() + value); break;
        // Scripts give degrees and the object keeps radians: 90 becomes about 1.571. For sub 13
        // the operand must be converted before the addition, since the present rotation is in
        // radians already.
        case 3: object.setRotation(value * kDegreesToRadians); break;
        case 13: object.setRotation(object.getRotation() + value * kDegreesToRadians); break;
        case 4: object.setScale(value); break;
        // The scale grows by addition, not by a factor: 1.0 with an operand of 0.5 gives 1.5, and
        // with -1.0 it gives 0.
        case 14: object.setScale(object.getScale() + value); break;
        // Returns past the matrix update below, which is needed only after one of the three values
        // has changed.
        default: return;
    }
    object.updateModelMatrix(1);
}

// Subs 15 and 16 work on a character's clip bounds; 0xFE05 is none.
void clipBounds(KX3Script& script, ScriptThread& thread, std::uint8_t sub, const ObjCmdOperands& in) {
    if (in.chr == kNoClipBoundCharacter) {
        return;
    }
    ScriptCharacter* c = script.resolveChara(in.chr, &thread, 0);
    ObjectBase* object = c != nullptr ? c->asObject() : nullptr;
    if (object == nullptr) {
        return;
    }
    // Sub 15 clears the bounds and sub 16 adds a single one, so a script that wants to replace
    // them has to clear first.
    if (sub == 15) {
        object->clearClipBounds();
        return;
    }
    // The six floats go in as two vectors, the second starting at the fourth value. The script has
    // no operand for the scale, so it is fixed at one.
    const float scale[3] = {1.0f, 1.0f, 1.0f};
    (void)object->addClipBound(in.kind, in.node, in.values, in.values + 3, scale);
}

// Works in stages: read the operands, prepare the answer, serve the subs that need no single
// object, then look the object up and apply the rest. It never waits, so each path ends with the
// position behind the operands.
int objCmdCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    ObjCmdOperands in;
    readObjCmdOperands(thread, pos, sub, in);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    // The subs that ask something start from 0, so a missing field or object counts as "no" and
    // does not leave an older answer standing. After a code fault the old answer stays.
    if (sub == 10 || sub == 24 || sub == 25) {
        script.m_intResult = 0;
    }
    if (field == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
        // These take a pattern and do their own search and report, so they leave before the search
        // for one object below.
        case 0:
        case 1:
        case 5:
        case 6: actOnMatches(*field, sub, name, in.bits); return next(thread, pos);
        case 9: {
            char fragment[kFragmentLength + 1] = {};
            // The buffer is zeroed and one longer than what is copied, which guarantees the
            // terminator: of a name with 40 characters the first 31 are kept.
            std::strncpy(fragment, name, kFragmentLength);
            field->addNoLoadFragment(fragment);
            return next(thread, pos);
        }
        case 15:
        case 16: clipBounds(script, thread, sub, in); return next(thread, pos);
        default: break;
    }
    // Lets through the subs that have a message, plus sub 10. An unknown sub ends here without a
    // search.
    if (missingMessage(sub) == nullptr && sub != 10) {
        return next(thread, pos);
    }
    // The character of sub 11 comes first: without it nothing is said.
    ScriptCharacter* c = sub == 11 ? script.resolveChara(in.chr, &thread, 0) : nullptr;
    if (sub == 11 && c == nullptr) {
        return next(thread, pos);
    }
    ObjectWork* object = field->findMapObject(name);
    if (object == nullptr) {
        reportMissing(sub, name);
        return next(thread, pos);
    }
    switch (sub) {
        case 7:
        case 8: {
            // The script gives milliseconds and the object takes seconds: 500 becomes 0.5. The
            // signed 16-bit operand limits the time to 32.767 seconds.
            const float seconds = in.milliseconds / 1000.0f;
            if (sub == 7) {
                object->setColor(Vector4(in.values[0], in.values[1], in.values[2], in.values[3]), seconds, in.easing);
            } else {
                object->setAddColor(Vector3(in.values[0], in.values[1], in.values[2]), seconds, in.easing);
            }
            break;
        }
        // Having come this far means that the object was found, which is the whole question of
        // this sub.
        case 10: script.m_intResult = 1; break;
        case 11: {
            float at[3];
            float angles[3];
            c->getPosition(at);
            // These angles are passed on as they are, without the degree conversion that
            // placeObject applies to angles written in a script.
            c->getRotationAngles(angles);
            object->setPosition(Vector3(at[0], at[1], at[2]));
            object->setRotation(Vector3(angles[0], angles[1], angles[2]));
            object->updateModelMatrix(1);
            break;
        }
        // One common bit is enough: flags 0x4 asked with 0x6 answer 1. A script that needs several
        // bits together has to ask for each.
        case 24: script.m_intResult = (object->getFlags() & in.bits) != 0 ? 1 : 0; break;
        case 25:
            script.m_intResult = thousandths(object->getCurrentTime(0, nullptr));
            break;
        // Subs 2, 3, 4, 12, 13 and 14 arrive here.
        default: placeObject(*object, sub, in.values); break;
    }
    return next(thread, pos);
}

// The character a scene thread acts for; none for other threads.
ObjectBase* threadOwner(KX3Script& script, ScriptThread& thread) {
    // The kind has to be tested before the cast below: only a thread of kind 1 is treated as a
    // ScriptScnThread with a character id.
    if (thread.m_threadKind != 1) {
        return nullptr;
    }
    ScriptCharacter* c = script.resolveChara(static_cast<ScriptScnThread&>(thread).m_chrId, &thread, 0);
    // Null both for an unknown character and for one without an object. Subs 0 and 1 of chr_asset
    // then turn to the map instead.
    return c != nullptr ? c->asObject() : nullptr;
}

// The load runs while the thread waits at the command; every thread keeps
// its own request, so two threads loading at once each wait for their own.
int asyncAssetLoad(ScriptThread& thread, std::uint32_t start, std::uint32_t pos, const char* name,
                   ScriptFieldMap& field, ObjectBase* owner) {
    if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
        KX3App* app = getApp();
        FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
        FAssetLoadRequest* request = loader != nullptr ? loader->loadAsync(name, nullptr, false) : nullptr;
        // Without a loader or a request there is nothing to wait for, so the script goes on and
        // nothing is recorded.
        if (request == nullptr) {
            return next(thread, pos);
        }
        // The request is stored in the thread because the locals are gone by the next run, which
        // finds it again through m_assetRequest.
        thread.keepAssetRequest(loader, request);
        thread.m_flags |= ScriptThread::kWaiting;
        // The thread is set back to the start of the command, so that the next run reads the sub
        // and the name again and comes back to this function.
        thread.m_codeOffset = start;
        return 0;
    }
    FAssetLoadRequest* request = thread.m_assetRequest;
    if (request != nullptr && !request->m_done) {
        thread.m_codeOffset = start;
        return 0;
    }
    // A result of 0 is the success case. With another result nothing is recorded, but the script
    // still goes on, so it does not learn of the failure here.
    if (request != nullptr && request->m_result == 0) {
        field.recordMapAsset(request->m_groupHash);
        // The package is recorded for the map in any case and for the owner in addition, if there
        // is one.
        if (owner != nullptr) {
            owner->addLoadedPackage(-1, request->m_groupHash);
        }
    }
    // A finished request is let go by the same call. With the mark cleared too, the next
    // asynchronous load of this thread starts a request of its own.
    thread.cancelAssetRequest();
    thread.m_flags &= ~ScriptThread::kWaiting;
    return next(thread, pos);
}

int chrAssetCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // Taken before the first read, because asyncAssetLoad needs the offset of the command itself
    // to run it again.
    const std::uint32_t start = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    // Subs above 3 have no known operands, so no name is read for them.
    const char* name = sub <= 3 ? thread.readCodeString(pos) : "";
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr || sub > 3) {
        // Without a field the question of sub 2 is answered with 0; the other subs leave the
        // answer alone.
        if (sub == 2 && !thread.m_codeFault) {
            script.m_intResult = 0;
        }
        return next(thread, pos);
    }
    // Looked up on each run, also while sub 3 waits: the finished package goes to the owner found
    // in the last run.
    ObjectBase* owner = threadOwner(script, thread);
    switch (sub) {
        case 0:
            if (owner != nullptr) {
                (void)owner->loadPackage(name, -1, -1);
            } else {
                field->loadMapAsset(name);
            }
            break;
        case 1:
            if (owner != nullptr) {
                owner->unloadPackage(name, 0, 1);
            } else {
                field->unloadMapAsset(name);
            }
            break;
        // Asks the owner alone. A thread without one gets 0, even if the asset was loaded for the
        // map.
        case 2: script.m_intResult = owner != nullptr && owner->findLoadedPackage(name) != 0 ? 1 : 0; break;
        case 3: return asyncAssetLoad(thread, start, pos, name, *field, owner);
        default: break;
    }
    return next(thread, pos);
}

int checkNameCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    // 0xFFFF stands for no character. A script that passes this number itself gets the same
    // treatment: no lookup, and the answer 0.
    std::uint16_t id = 0xFFFF;
    if (sub == 1 || sub == 2) {
        id = thread.readCode<std::uint16_t>(pos);
    }
    const char* text = sub <= 3 ? thread.readCodeString(pos) : "";
    // A fault or an unknown sub returns before the answer is written, so the earlier one stays.
    if (thread.m_codeFault || sub > 3) {
        return next(thread, pos);
    }
    const KX3App* app = getApp();
    ScriptCharacter* c = id != 0xFFFF ? script.resolveChara(id, &thread, 0) : nullptr;
    bool result = false;
    switch (sub) {
        // The script's text is the pattern and the map name is what it is tested on, here and in
        // sub 3. The two character subs compare whole names instead.
        case 0: result = app != nullptr && wildcardMatch(text, app->getCurrentMapName()); break;
        // Upper and lower case count for the model name, while the clip name in sub 2 is compared
        // without regard to case.
        case 1: result = c != nullptr && std::strcmp(c->getModelName(), text) == 0; break;
        case 2: {
            const ObjectBase* object = c != nullptr ? c->asObject() : nullptr;
            // A character without an object or without a clip name gives the answer 0 and is not
            // compared.
            const char* clip = object != nullptr ? object->getClipName(0) : nullptr;
            result = clip != nullptr && _stricmp(clip, text) == 0;
            break;
        }
        case 3: {
            const char* previous = app != nullptr ? app->getPreviousMapName() : "";
            frameworkLog(2, "★%s\n", previous);
            result = wildcardMatch(text, previous);
            break;
        }
        default: break;
    }
    script.m_intResult = result ? 1 : 0;
    return next(thread, pos);
}

}  // namespace

// The highest index is 122, so the table must have at least 123 entries.
void registerMapObjectCommands(ScriptCommand* scene) {
    scene[49] = chrAssetCommand;
    scene[104] = objCmdCommand;
    scene[122] = checkNameCommand;
}

}  // namespace ScriptCommands

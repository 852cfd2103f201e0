// Materials: an effect variant paired with a parameter buffer of this
// material's values, optionally answering one scene pass type with another;
// the record that names a material with its switch texts; and the
// name-value pairs of material switches.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PInstanceList;

namespace PRendering {

class PEffectVariant;
class PParameterBuffer;
class PSceneRenderPassType;
class PShaderParameterDefinition;

class PMaterial : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMaterial() = default;
    PMaterial(PEffectVariant* variant, PParameterBuffer* buffer) : m_effectVariant(variant), m_parameterBuffer(buffer) {}

    // The setters find the parameter by exact name (tweakable definitions
    // first) and copy the definition's size of the value's bytes to its
    // slot; an unknown name, a null value or an invalid slot changes nothing.
    void setParameterFloat(const char* name, float value);
    void setParameterInt32(const char* name, std::int32_t value);
    void setParameterUInt32(const char* name, std::uint32_t value);
    void setParameterPoint3(const char* name, const Math::Point3& value);
    void setParameterVector3(const char* name, const Math::Vector3& value);
    void setParameterVector4(const char* name, const Math::Vector4& value);
    void setParameterMatrix4(const char* name, const Math::Matrix4& value);
    // The body of every setter: at most available bytes of value are copied.
    void setParameterBytes(const char* name, const void* value, std::uint32_t available);
    // After a load: 6 (and a log line) when a material's buffer belongs to
    // another variant, whose definitions would lay out the buffer otherwise
    // than the material's variant reads it.
    static PResult fixupLoaded(PInstanceList* list);

    PEffectVariant* m_effectVariant = nullptr;
    PParameterBuffer* m_parameterBuffer = nullptr;
    // While drawing in pass type m_remapFrom the material uses m_remapTo's
    // pass instead (none when m_remapTo is null).
    PSceneRenderPassType* m_remapFrom = nullptr;
    PSceneRenderPassType* m_remapTo = nullptr;
};

class PMaterialData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMaterialData() = default;
    ~PMaterialData();
    PMaterialData(const PMaterialData&) = delete;
    // Copies the reference and both texts.
    PMaterialData& operator=(const PMaterialData& other);

    PMaterial* m_material = nullptr;
    PString m_materialSwitches;
    PString m_contextSwitches;
};

class PMaterialSwitch : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMaterialSwitch() = default;
    ~PMaterialSwitch();
    // Copies both texts (arrays of switches copy element by element).
    PMaterialSwitch(const PMaterialSwitch& other);
    PMaterialSwitch& operator=(const PMaterialSwitch& other);

    PString m_name;
    PString m_value;
};

// The copy of a parameter value into a buffer slot under the slot rule: 1
// for a null value, 3 when the slot starts in the buffer's fixed part or
// ends beyond the buffer, else 0. At most available bytes are copied.
PResult setMaterialParameter(PParameterBuffer* buffer, const PShaderParameterDefinition* definition, const void* value,
                             std::uint32_t available = 0xFFFFFFFF);

}  // namespace PRendering
}  // namespace Zizuz

// Fuzz target of the simple-particle definitions: the input is a definition
// file; the first definitions are then emitted into a world and a screen
// manager (looping, several per burst, one attached to a moving source and
// paused now and then) and 60 frames are updated and filled into instance
// records, before everything is removed. Nothing may crash, overrun a
// bounded text, write past the records or leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "fuzz/fuzz_support.h"
#include "game/objects/simple_particles.h"

namespace {

constexpr std::uint32_t kEmittedDefinitions = 12;
constexpr std::uint32_t kCapacity = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    if (size > (1u << 20)) {
        return 0;
    }
    SimpleParticleManager::loadDefinitionsText(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
    {
        Zizuz::PRendering::PTexture2D texture;
        texture.m_width = 128;
        texture.m_height = 64;
        SimpleParticleManager world;
        SimpleParticleManager screen;
        (void)world.setup(&texture, kCapacity, false);
        (void)screen.setup(&texture, kCapacity, true);
        Zizuz::Math::Vector3 source(0.0f, 0.0f, 0.0f);
        std::uint32_t n = 0;
        for (const SimpleParticleDef* d = SimpleParticleManager::getDefinitions(); d != nullptr && n < kEmittedDefinitions;
             d = d->m_next, ++n) {
            SimpleParticleEmitRequest request;
            std::memcpy(request.m_name, d->m_id, sizeof request.m_name);
            request.m_flags = (n & 1) != 0 ? SimpleParticleEmitRequest::kLoop : 0;
            request.m_duration = 0.5f + 0.25f * static_cast<float>(n);
            request.m_interval = (n % 3) * 0.05f;
            request.m_count = 1 + n % 4;
            request.m_burstCount = (n % 5) == 0 ? -1 : static_cast<std::int32_t>(n % 5);
            SimpleParticleEmitter* emitter = ((n & 2) != 0 ? screen : world).emit(request);
            if (emitter != nullptr && (n % 3) == 0) {
                emitter->m_positionSource = &source;
                emitter->m_owner = &source;
            }
        }
        std::vector<ParticleInstanceRecord> records(kCapacity);
        for (int frame = 0; frame < 60; ++frame) {
            source = Zizuz::Math::Vector3(static_cast<float>(frame), 1.0f, -2.0f);
            for (SimpleParticleEmitter* e = world.getFirstEmitter(); e != nullptr; e = e->m_next) {
                e->m_flags ^= (frame % 7) == 3 ? SimpleParticleEmitRequest::kPaused : 0;
            }
            world.update(1.0f / 30.0f);
            screen.update(1.0f / 30.0f);
            (void)world.writeRecords(records.data(), kCapacity);
            (void)screen.writeRecords(records.data(), kCapacity);
            if (frame == 40) {
                world.removeEmittersOfOwner(&source);
            }
        }
        screen.clear();
    }
    SimpleParticleManager::freeDefinitions();
    return 0;
}

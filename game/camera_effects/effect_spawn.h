// Spawn events of a node instance: the records of its node's key array 14
// create further instances of the effect's nodes or child play works of its
// sub-effects, timed, on landing, at the end of life, on a kill or on a
// signal, at the instance, per target or at a model node.
#pragma once

class EffectNodeWork;
struct EffectKey;

// True while some record can still fire.
bool putParticle(EffectNodeWork& node, float dt);
// A fresh interval of the record: between interval and interval + random.
float effectSpawnInterval(const EffectKey& record);

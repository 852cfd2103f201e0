// Animation clips taken out of loaded assets: a clip copied into another
// cluster, and clips removed from an animation set together with what they own.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PAnimation {
class PAnimationClip;
class PAnimationSet;
}  // namespace PAnimation
}  // namespace Zizuz

class FAsset;

// A copy of the first clip of the asset's first scene cluster that holds one,
// made in the destination cluster; null (with a log line) when none is found
// or the copy cannot be made.
Zizuz::PAnimation::PAnimationClip* cloneAnimClip(Zizuz::PCluster* destination, const FAsset* asset);
// 13 when a part of the copy cannot be had; the copy is then incomplete and
// the caller deletes it.
Zizuz::PResult copyAnimClip(Zizuz::PCluster* destination, Zizuz::PAnimation::PAnimationClip& copy,
                            const Zizuz::PAnimation::PAnimationClip& source);
// 19 when the set holds no clip of that name; else the deletion's result.
Zizuz::PResult removeAnimClip(Zizuz::PCluster* cluster, Zizuz::PAnimation::PAnimationSet& set, const char* name);
// Removes every clip, then deletes the set and clears the holder; stops at
// the first failed deletion.
void deleteAnimClips(Zizuz::PCluster* cluster, Zizuz::PAnimation::PAnimationSet** holder);

#!/usr/bin/env bash
# Makes the test movies with our own writer and the reference decoder's
# pictures of two of them: make_test_movies.sh OUT WEBM_TOOL
# Each picture is a flat background with a mark moving right; the sound is a
# 440 Hz tone at an eighth of full scale.
set -euo pipefail
out="$1"
webm="$(realpath "$2")"
mkdir -p "$out"
cd "$out"
mark="FFCC00@8,8,24,24+6"

"$webm" write vp8_vorbis.webm vp8 160x120 10 10 336699 "$mark" --sound vorbis 48000 2 440
"$webm" write vp9_opus.webm vp9 321x181 10 10 993366 "$mark" --sound opus 48000 2 440
"$webm" write vp9_444.webm vp9-444 64x48 10 5 336699 "$mark"
"$webm" write no_sound.webm vp8 64x48 10 5 336699 "$mark"
"$webm" sound no_picture.webm vorbis 48000 2 440 0.5
"$webm" write mono_44100.webm vp8 64x48 10 10 336699 "$mark" --sound vorbis 44100 1 440

# The pictures as the reference decoder sees them, frame after frame.
for movie in vp8_vorbis vp9_opus; do
  "$webm" decode "$movie.webm" "$movie.yuv"
done

# Damaged copies.
"$webm" patch vp9_opus.webm opus_44100.webm SamplingFrequency 44100
"$webm" patch vp8_vorbis.webm vorbis_bad_lacing.webm CodecPrivate 03
# Lacing sizes that run past the private data.
"$webm" patch vp8_vorbis.webm vorbis_long_lacing.webm CodecPrivate 02FFFFFFFF
"$webm" patch vp8_vorbis.webm unknown_codec.webm CodecID V_VP7
# Cut half-way through the clusters: the header and the track list (the
# Vorbis private data alone is some kilobytes) stay whole.
size=$(stat -c %s vp8_vorbis.webm)
cluster=$("$webm" tree vp8_vorbis.webm | awk '$1 == "Cluster" { sub("@", "", $2); print $2; exit }')
"$webm" truncate vp8_vorbis.webm truncated.webm $((cluster + (size - cluster) / 2))
"$webm" truncate vp8_vorbis.webm header_only.webm 40
# A track that declares a narrower picture than its frames hold, and one whose
# declared picture is too large to decode (sides of two bytes to patch).
"$webm" patch no_sound.webm picture_past_track.webm PixelWidth 32
"$webm" write small_picture.webm vp8 300x260 10 1 336699
"$webm" patch small_picture.webm wide_picture.webm PixelWidth 5000
"$webm" patch wide_picture.webm huge_picture.webm PixelHeight 5000

#!/usr/bin/env bash
# Makes the test movies and their decoded reference pictures: make_test_movies.sh OUT WEBM_TOOL
set -euo pipefail
out="$1"
webm="$(realpath "$2")"
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
picture() { echo "testsrc=size=$1:rate=10:duration=$2"; }
sine() { echo "sine=frequency=440:sample_rate=$1:duration=$2"; }
fast_vp9=(-pix_fmt yuv420p -c:v libvpx-vp9 -deadline realtime -cpu-used 8)

ff -f lavfi -i "$(picture 160x120 1)" -f lavfi -i "$(sine 48000 1)" -ac 2 -c:v libvpx -b:v 300k \
  -c:a libvorbis -shortest vp8_vorbis.webm
ff -f lavfi -i "$(picture 321x181 1)" -f lavfi -i "$(sine 48000 1)" -ac 2 "${fast_vp9[@]}" \
  -c:a libopus -shortest vp9_opus.webm
ff -f lavfi -i "$(picture 64x48 0.5)" "${fast_vp9[@]}" -pix_fmt yuv444p vp9_444.webm
ff -f lavfi -i "$(picture 64x48 0.5)" -c:v libvpx no_sound.webm
ff -f lavfi -i "$(sine 48000 0.5)" -ac 2 -c:a libvorbis no_picture.webm
ff -f lavfi -i "$(picture 64x48 1)" -f lavfi -i "$(sine 44100 1)" -ac 1 -c:v libvpx -c:a libvorbis \
  -shortest mono_44100.webm

# The pictures as the reference decoder sees them, frame after frame.
for movie in vp8_vorbis vp9_opus; do
  ff -i "$movie.webm" -f rawvideo -pix_fmt yuv420p "$movie.yuv"
done

# Damaged copies.
"$webm" patch vp9_opus.webm opus_44100.webm SamplingFrequency 44100
"$webm" patch vp8_vorbis.webm vorbis_bad_lacing.webm CodecPrivate 03
# Lacing sizes that run past the private data.
"$webm" patch vp8_vorbis.webm vorbis_long_lacing.webm CodecPrivate 02FFFFFFFF
"$webm" patch vp8_vorbis.webm unknown_codec.webm CodecID V_VP7
size=$(stat -c %s vp8_vorbis.webm)
"$webm" truncate vp8_vorbis.webm truncated.webm $((size / 2))
"$webm" truncate vp8_vorbis.webm header_only.webm 40

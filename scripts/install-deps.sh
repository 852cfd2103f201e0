#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs use.
# Idempotent: packages already present are left alone, and nothing is fetched
# when all of them are installed.
set -euo pipefail

packages=(
  # toolchain; clang with its sanitizer and fuzzer runtimes for the sanitizer
  # build, whose reports llvm-symbolizer gives their lines; lld links the test
  # programs (each holds the whole engine) several times faster
  g++ cmake ninja-build ccache pkg-config clang libclang-rt-dev llvm lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # crash report line numbers
  libdw-dev
  # script bridge: the Lua 5.2 library, and luac5.2 to compile test chunks
  liblua5.2-dev lua5.2
  # physics bridge: Bullet, the single-precision build (pkg-config "bullet")
  libbullet-dev
  # settings tool: dialogs, pad, display modes, video memory, CJK texts, tests without a display
  libgtk-3-dev libsdl2-dev libxrandr-dev libvulkan-dev fonts-wqy-zenhei xvfb xauth
  # game framework: the archive codecs (LZ4, zstd) and the XML reader (Expat)
  liblz4-dev libzstd-dev libexpat1-dev
  # the Direct3D 11 back end's own shaders: HLSL to SPIR-V, and its validator
  glslang-tools spirv-tools
  # the Vulkan Direct3D 11 device: Mesa's software driver (lavapipe), the
  # validation layer its tests turn on, the bytecode translator (pkg-config
  # libvkd3d-shader), PNG output of presented frames, vulkaninfo for checks
  mesa-vulkan-drivers vulkan-validationlayers libvkd3d-dev libpng-dev vulkan-tools
  # game data tables: Blowfish of enciphered tables (pkg-config "libcrypto++")
  libcrypto++-dev
  # the engine framework's debug overlay (pkg-config "imgui", with its font packer "stb")
  libimgui-dev libstb-dev
  # movies: the WebM container, VP8/VP9 pictures, Vorbis and Opus sound (tools/webm makes the test movies)
  libwebm-dev libvpx-dev libvorbis-dev libogg-dev libopus-dev
  # the game's bitmap fonts: FreeType rasterises these font files into .itf fonts
  libfreetype-dev fonts-vlgothic fonts-dejavu-core
  # the sound layer: Ogg Opus music, effects and voices (pkg-config "opusfile")
  libopusfile-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

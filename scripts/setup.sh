# Shared by the scripts: installs what is missing, then configures and builds. Sourced, not run.
# All it says, and all the build says, goes to stderr: stdout is left to the scripts' results.

QUORVALE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every build's generator, which each build makes sure of (also for the lists without it).
QUORVALE_GENERATOR_PACKAGE="ninja-build:the presets' generator, quick to see what is up to date"

# Debian packages and why they are needed.
QUORVALE_BUILD_PACKAGES=(
  "g++:the C++ compiler"
  "cmake:the build"
  "$QUORVALE_GENERATOR_PACKAGE"
  "pkg-config:finding SDL2"
  "libsdl2-dev:windows and events"
  "libsdl2-image-dev:PNG and JPEG writing in the tools and tests"
  "libpng-dev:PNG decoding, with libpng's own reason for a damaged file"
  "libjpeg62-turbo-dev:JPEG decoding, with its header read and its scans counted before pixels"
  "libsdl2-ttf-dev:step labels in the frame exporter"
  "fonts-dejavu-core:the font of those labels"
  "libfontconfig-dev:finding that font"
  "libwebp-dev:WebP pictures as cat.bmp, still or animated; the exported period as a lossless animation"
  "libgif-dev:the exported period as a GIF, and reading it back in its test"
  "libimagequant-dev:one palette for a GIF of a picture with more than 256 colours"
  "libssl-dev:hashes of the exported steps"
  "libgtest-dev:the tests"
  "libbenchmark-dev:the benchmarks"
  "libx11-dev:the window layer's Xlib parts (a lost connection, mapping, floods, drawing, the message box) and the end-to-end tests' reading back"
)
QUORVALE_TEST_PACKAGES=(
  "xvfb:a private X server for the end-to-end tests"
  "openbox:a real window manager for the end-to-end tests' window-manager variant"
  "xdotool:real keys and clicks in the end-to-end tests under the window manager"
  "clang:the fuzzing build"
  "libclang-rt-14-dev:the fuzzer's runtime"
  "clang-format:the format check of every C++ file (scripts/check-format)"
  "git:the format check's list of the checkout's files, and its test's own checkout"
)
# The Debian package (scripts/package linux) and the checks of what is installed (its tests).
QUORVALE_DEB_PACKAGES=(
  "dpkg-dev:dpkg-shlibdeps, which reads the package's dependencies from its binaries"
  "file:CPack's test of which files are binaries"
)
QUORVALE_INSTALL_TEST_PACKAGES=(
  "lintian:checking the Debian package"
  "desktop-file-utils:checking the desktop entry"
  "groff:rendering the manual pages, warnings as errors"
  "mandoc:checking the manual pages"
)
QUORVALE_MEASURE_PACKAGES=(
  "xvfb:a private X server for scripts/measure-window"
  "xdotool:unmapping the window in scripts/measure-window --unmapped"
)

# The zip for Windows users (scripts/package): quorvale.exe and the tools that make its resources.
QUORVALE_PACKAGE_PACKAGES=(
  "g++-mingw-w64-x86-64:the cross-compiler for quorvale.exe, with its Windows headers"
  "g++:the icon maker, which runs on this machine during the build"
  "zlib1g-dev:the icon's largest image, compressed as a PNG"
  "cmake:the build, and packing the zip"
)

# The Windows build and its tests under Wine (scripts/test windows) need these besides.
QUORVALE_WINDOWS_PACKAGES=(
  "g++-mingw-w64-x86-64:the cross-compiler for quorvale.exe, with its Windows headers"
  "wine:running quorvale.exe in the Windows tests"
  "wine64:Wine for 64-bit programs"
  "libgl1-mesa-dri:Mesa's llvmpipe and softpipe, under Wine's Direct3D 8"
  "xvfb:a private X server for the Windows tests"
)

# The page (scripts/test web, scripts/run web, scripts/package web) needs these besides.
QUORVALE_WEB_PACKAGES=(
  "emscripten:compiling the program to WebAssembly for the page"
  "nodejs:emscripten's own tools, the page's tests and scripts/run web's server"
)
QUORVALE_WEB_TEST_PACKAGES=(
  "chromium:the page's tests, in a real browser, headless"
  "python3:a plain static server for scripts/run web"
)

quorvale_missing_packages() {
  local entry name
  for entry in "$@"; do
    name=${entry%%:*}
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
      printf '%s\n' "$entry"
  done
}

# Installs the packages of the given lists that are missing, saying which and why first.
quorvale_install() {
  local missing
  mapfile -t missing < <(quorvale_missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local names=() entry
  for entry in "${missing[@]}"; do names+=("${entry%%:*}"); done
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "quorvale: this system has no apt-get; please install the equivalents of:" >&2
    for entry in "${missing[@]}"; do echo "  ${entry%%:*} (${entry#*:})" >&2; done
    exit 1
  fi
  echo "quorvale: installing ${#missing[@]} missing package(s) with apt-get:" >&2
  for entry in "${missing[@]}"; do echo "  ${entry%%:*}: ${entry#*:}" >&2; done
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq >&2 || exit 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${names[@]}" >/dev/null || exit 1
}

# A build folder configured with another generator (Unix Makefiles, before the presets named
# Ninja) cannot switch in place, nor can the sub-builds inside it: it is removed and made again.
quorvale_keep_generator() {
  local folder=$1 cache=$1/CMakeCache.txt generator
  [ -f "$cache" ] || return 0
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
  [ -z "$generator" ] || [ "$generator" = Ninja ] && return 0
  echo "quorvale: $folder was configured for $generator; removing it to build with Ninja" >&2
  rm -rf -- "$folder"
}

# Configures and builds the given preset's targets; a configured tree only rebuilds what changed.
quorvale_build() {
  local preset=$1
  shift
  cd "$QUORVALE_ROOT" || exit 1
  quorvale_install "$QUORVALE_GENERATOR_PACKAGE"
  quorvale_keep_generator "$QUORVALE_ROOT/build/$preset"
  cmake --preset "$preset" >/dev/null || exit 1
  cmake --build --preset "$preset" --parallel "$(nproc)" "$@" >&2 || exit 1
}

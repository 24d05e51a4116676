#!/usr/bin/env bash
# Installs the Debian packages and the pinned npm packages that the build needs, only when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# python3: the content generator and the test scripts (the network tests' scenario server among
# them) use its standard library only (the build runs the generator with -S, without site
# packages, so that an import of anything else fails there). openssl: the network tests make the
# certificate of their https server.
PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
    libfluidsynth-dev fluidr3mono-gm-soundfont libsndfile1-dev libyaml-cpp-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-sil-andika fonts-noto-core
    xvfb xauth python3 openssl
    pulseaudio pulseaudio-utils libxtst6
    lintian desktop-file-utils appstream dpkg-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# Node.js may come from another package source that bundles npm: install Debian's only when absent.
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Pinned picture set (lock file committed); installed once per checkout.
if [ -f tools/pictures/package-lock.json ] && [ ! -d tools/pictures/node_modules ]; then
    (cd tools/pictures && npm ci --no-audit --no-fund --loglevel=error)
fi

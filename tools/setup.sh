# Sourced by ./run and ./test: installs the Debian packages the build needs when missing.
PACKAGES="build-essential cmake ninja-build clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgtk-3-dev libx11-dev libxtst-dev libxdamage-dev libpng-dev libjpeg-dev lib3ds-dev libglew-dev libglu1-mesa-dev
  libgl1-mesa-dri libcurl4-openssl-dev ca-certificates libsecret-1-dev gnome-keyring dbus-daemon dbus-bin libfreetype-dev libmd-dev
  fonts-dejavu-core xvfb xauth python3 evilwm xfonts-base
  libharfbuzz-dev fonts-noto-color-emoji lomiri-wallpapers-16.04
  mypaint-data-extras mate-backgrounds gcovr"

install_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
            echo "Missing packages and no root or sudo: ${missing[*]}" >&2; return 1
        fi
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

JOBS=${JOBS:-$(nproc 2>/dev/null || echo 4)}

configure_and_build() { # dir [cmake args...]
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# Shared by the set-up scripts: installs missing Debian packages and builds the project.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QUILLMERE_BUILD_DIR:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
# Installs whichever of the named Debian packages are missing. Without root or sudo it
# names them and stops.
need_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=sudo
    else
      echo "These Debian packages are missing; install them as root and run this again:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  # Once per run of the set-up scripts, however many of them ask for packages.
  if [ -z "${QUILLMERE_APT_UPDATED:-}" ]; then
    $sudo apt-get update
    export QUILLMERE_APT_UPDATED=yes
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

# The packages the normal build and its tests need.
base_packages=(g++ cmake make libgtest-dev libbenchmark-dev qt6-base-dev qt6-l10n-tools
  qt6-translations-l10n libcli11-dev nlohmann-json3-dev acl attr poppler-utils)

# Whether a warning stops a build. scripts/test turns it on for every build it makes, so a new
# warning fails the tests; a build with another compiler, which may warn more, still goes on.
warnings_as_errors=-DCMAKE_COMPILE_WARNING_AS_ERROR=${QUILLMERE_WARNINGS_AS_ERRORS:-OFF}

# Configures and builds the project in $build_dir; extra arguments go to cmake.
build_project() {
  cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$warnings_as_errors" "$@"
  cmake --build "$build_dir" -j "$jobs"
}

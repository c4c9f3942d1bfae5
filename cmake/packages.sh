# Sourced by ./check and ./run: makes sure the Debian packages that the build and the tests need are there.
# On Debian it installs the missing ones (through sudo when not root); elsewhere it names them.

SORVID_PACKAGES=(
  build-essential cmake ninja-build ccache pkgconf clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-gtk-platformtheme qt6-translations-l10n libgl-dev
  libxkbcommon-dev
  zlib1g-dev libsqlite3-dev libssl-dev libarchive-dev libgtest-dev libgmock-dev libbenchmark-dev
  bootstrap-icons fonts-dejavu-core
  samtools bcftools bedtools tabix plink1.9 poppler-utils xvfb xauth strace unzip time
  shapeit4-example
)

sorvid_missing_packages() {
  local missing=() package
  for package in "${SORVID_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

sorvid_install_packages() {
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "This system has no apt. Sorvid Nucleora needs: Qt 6.4 or later (Widgets, Network, Svg, Xml, PrintSupport," >&2
    echo "Test) and Qt's translations, zlib, SQLite 3, OpenSSL, libarchive, GoogleTest, CMake, Ninja; for the tests" >&2
    echo "samtools, bcftools, bedtools, tabix, plink1.9, poppler-utils, Xvfb, strace and the HapMap genetic maps of" >&2
    echo "shapeit4-example." >&2
    return 0
  fi
  local missing
  missing=$(sorvid_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    sudo="sudo"
  fi
  # shellcheck disable=SC2086
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# The example trees of Debian's genealogy package (a GEDCOM file and a Gramps XML file), for the tests of
# the tree readers: unpacked from the package without installing it, into build/examples/trees.
sorvid_fetch_example_trees() {
  local folder="build/examples/trees"
  [ -f "$folder/sample.ged" ] && [ -f "$folder/example.gramps" ] && return 0
  command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null || return 0
  local work
  work=$(mktemp -d)
  if (cd "$work" && apt-get download -qq gramps >/dev/null 2>&1 && dpkg-deb -x gramps_*.deb unpacked); then
    mkdir -p "$folder"
    cp "$work"/unpacked/usr/share/doc/gramps/example/gedcom/sample.ged "$folder/"
    cp "$work"/unpacked/usr/share/doc/gramps/example/gramps/example.gramps "$folder/"
  else
    echo "The example trees could not be fetched; their tests will say so." >&2
  fi
  rm -rf "$work"
}

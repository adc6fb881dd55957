# Debian source packages, fetched with apt-get source under a private apt configuration, so
# deb-src entries are added without touching the system's apt setup. Shared by the scripts that
# build libraries for another target (setup-web-deps, setup-windows-deps).
#
#   fetch_debian_source ROOT NAME PACKAGE VERSION
#
# leaves the extracted (Debian-patched) source of PACKAGE in ROOT/NAME/src, fetching it only
# when it is not there yet, and warns when its version does not start with VERSION. Callers
# define log and die.

_debian_lists_fresh=0

_debian_apt_opts() {
  local apt_dir=$1
  printf '%s\n' -o "Dir::Etc::SourceList=$apt_dir/sources.list" \
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  if [ "$(id -u)" -eq 0 ]; then
    # The private dirs sit in root's home, which apt's _apt download user cannot enter.
    printf '%s\n' -o APT::Sandbox::User=root
  fi
}

_debian_write_private_sources() {
  local apt_dir=$1 system_sources=/etc/apt/sources.list.d/debian.sources
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  : >"$apt_dir/sources.list"
  local out="$apt_dir/sources.list.d/deb-src.sources"
  if [ -f "$system_sources" ]; then
    # deb822: every enabled stanza of binary packages becomes the same stanza for source
    # packages.
    awk '
      function flush() {
        if (n > 0 && has_deb && !disabled) {
          for (i = 1; i <= n; i++) print lines[i]
          print ""
        }
        n = 0; has_deb = 0; disabled = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" {
        for (i = 2; i <= NF; i++) if ($i == "deb") has_deb = 1
        lines[++n] = "Types: deb-src"; next
      }
      tolower($1) == "enabled:" && tolower($2) == "no" { disabled = 1 }
      { lines[++n] = $0 }
      END { flush() }
    ' "$system_sources" >"$out"
  elif [ -f /etc/apt/sources.list ]; then
    rm -f "$out"
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
      >"$apt_dir/sources.list"
  else
    die "no apt sources found ($system_sources or /etc/apt/sources.list)"
  fi
  [ -s "$out" ] || [ -s "$apt_dir/sources.list" ] ||
    die "could not derive deb-src entries from the system's apt sources"
}

fetch_debian_source() {
  local root=$1 name=$2 pkg=$3 want=$4
  local dir="$root/$name" apt_dir="$root/apt" opts=()
  mapfile -t opts < <(_debian_apt_opts "$apt_dir")
  if [ ! -f "$dir/.extracted" ]; then
    if [ "$_debian_lists_fresh" -eq 0 ]; then
      _debian_write_private_sources "$apt_dir"
      log "updating private deb-src lists"
      apt-get "${opts[@]}" update -qq
      _debian_lists_fresh=1
    fi
    rm -rf "$dir"
    mkdir -p "$dir/dl"
    log "fetching source package $pkg"
    (cd "$dir/dl" && apt-get "${opts[@]}" source --download-only -qq "$pkg") >&2
    local dscs=("$dir"/dl/*.dsc) dsc
    dsc="${dscs[0]}"
    [ -f "$dsc" ] || die "apt-get source $pkg gave no .dsc"
    # apt has already checked the files against the signed Release file.
    dpkg-source --no-check -x "$dsc" "$dir/src" >/dev/null
    basename "$dsc" >"$dir/.extracted"
    rm -rf "$dir/dl" "$dir"/*.tar.* "$dir"/*.dsc "$dir"/*.asc
  fi
  local version
  version="$(cat "$dir/.extracted")"
  version="${version#*_}"
  case "$version" in
    "$want".*) ;;
    *) log "warning: $pkg is $version; these build options were written for $want" ;;
  esac
}

# SDL2_image 2.6's package config asks for libjpeg and libpng whenever JPG/PNG are on, even when
# stb_image decodes them, which makes find_package(SDL2_image) fail for consumers without those
# libraries. Edits the extracted source in place; a second call changes nothing.
sdl2_image_config_without_codec_libs() {
  sed -i -E \
    's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$1/SDL2_imageConfig.cmake.in"
}

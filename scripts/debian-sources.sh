# shellcheck shell=bash disable=SC2034  # src, version and sqlite are for the scripts that source this file
# Debian's source packages for the builds that make the game's libraries from them (scripts/android-check.sh,
# scripts/web.sh), fetched through an apt configuration of the caller's own: nothing on the machine changes.
# Sourced, after the caller defines log and fail:
#   debian_sources_init DIR [--binaries]
#                               apt's configuration and lists of source packages under DIR/apt (apt_opts, for
#                               other apt-get calls through it), and with --binaries of binary ones too; the
#                               sources are unpacked under DIR/src
#   debian_source PACKAGE...    each package's source, fetched and unpacked once for its version: src[PACKAGE] is
#                               its folder, version[PACKAGE] the name of its .dsc without the suffix
#   debian_sqlite_amalgamation  SQLite's amalgamation made once in src[sqlite3]; sqlite is its folder
#   debian_prune PACKAGE SUB... removes the folders SUB of a package's source and the archives it came in
declare -gA src=() version=()
debian_sources_dir=""
apt_opts=()

debian_sources_init() {
  debian_sources_dir=$1
  local apt_dir=$1/apt keyring=/usr/share/keyrings/debian-archive-keyring.gpg binaries=false
  [ "${2:-}" = --binaries ] && binaries=true
  mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  {
    # The list of binary packages is the largest by far: only for a caller that downloads some.
    if $binaries; then echo "deb [signed-by=$keyring] http://deb.debian.org/debian bookworm main"; fi
    cat <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
  } >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
  log "Debian's package lists"
  apt-get "${apt_opts[@]}" update -qq >"$apt_dir/update.log" 2>&1 ||
    { cat "$apt_dir/update.log" >&2; fail "apt-get update failed"; }
}

debian_source() {
  local package dsc dir
  for package in "$@"; do
    dsc=$(apt-get "${apt_opts[@]}" source --print-uris "$package" | awk '$2 ~ /\.dsc$/ { print $2 }')
    [ -n "$dsc" ] || fail "no source package $package"
    version[$package]=${dsc%.dsc}
    dir=$debian_sources_dir/src/${dsc%.dsc}
    if [ ! -e "$dir/.unpacked" ]; then
      log "fetching and unpacking ${dsc%.dsc}"
      rm -rf "$dir" && mkdir -p "$dir"
      (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$package" >source.log 2>&1) ||
        { cat "$dir/source.log" >&2; fail "apt-get source $package failed"; }
      touch "$dir/.unpacked"
    fi
    src[$package]=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  done
}

# SQLite's source makes its amalgamation with tclsh and the host's compiler.
debian_sqlite_amalgamation() {
  [ -n "${src[sqlite3]:-}" ] || debian_source sqlite3
  sqlite=${src[sqlite3]}/amalgamation
  if [ ! -e "$sqlite/sqlite3.c" ]; then
    log "making SQLite's amalgamation"
    rm -rf "$sqlite" && mkdir -p "$sqlite"
    (cd "$sqlite" && "${src[sqlite3]}/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
      fail "SQLite's amalgamation failed (see $sqlite)"
  fi
}

# What of a package's source no build here reads (its tests, its documents: folders under src[PACKAGE]), and the
# archives it was unpacked from, removed to keep the disk small.
debian_prune() {
  local dir=${src[$1]} sub
  shift
  for sub in "$@"; do rm -rf "${dir:?}/$sub"; done
  rm -f "$(dirname "$dir")"/*.tar.* "$(dirname "$dir")"/*.asc
}

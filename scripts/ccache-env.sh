# Sourced by the build scripts: one compiler cache for every clone of the
# project, whatever folder it sits in. Paths under the checkout are hashed
# relative to it, the working folder is left out of the hash, and the build
# writes no absolute source path into its objects (-ffile-prefix-map), so a
# fresh clone elsewhere (as CI makes) hits what an earlier build stored.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Room for the sanitizer and release presets side by side.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

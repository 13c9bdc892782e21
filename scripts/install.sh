#!/usr/bin/env bash
# Builds Vantplex and installs it for this user: the program, its desktop entry, the
# project file type "*.vx" (application/x-vantplex-project) and the icons, under the
# prefix ~/.local (or the one given as the first argument or in PREFIX). Then the
# desktop's caches are refreshed and Vantplex becomes the program that opens "*.vx" files.
#
#   bash scripts/install.sh [--no-build] [prefix]
#
# --no-build installs what the build folder (VANTPLEX_BUILD_DIR, default build/) holds.
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
if [ "${1:-}" = "--no-build" ]; then
  build=0
  shift
fi
prefix="${1:-${PREFIX:-$HOME/.local}}"
build_dir="${VANTPLEX_BUILD_DIR:-build}"

if [ "$build" = 1 ]; then
  bash scripts/build.sh
fi
cmake --install "$build_dir" --prefix "$prefix"

share="$prefix/share"
update-mime-database "$share/mime"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database -q "$share/applications"
fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$share/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q -t -f "$share/icons/hicolor" || true
fi
if command -v xdg-mime >/dev/null; then
  xdg-mime default vantplex.desktop application/x-vantplex-project
fi

echo "Vantplex is installed in $prefix."
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "Add $prefix/bin to PATH to start it as 'vantplex' from a terminal." ;;
esac

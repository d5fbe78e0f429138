#!/usr/bin/env bash
# Checks that every include goes down the layers, never up:
#   platform < lumo < vela < app; tools/, bench/ and tests/ may include anything;
#   inside platform/: core < graphics, system, runtime < streaming < ui, where graphics,
#   system and runtime sit side by side and include none of each other.
# Prints each wrong include as file:line and exits 1 when there is one.
# Usage: tools/check_layers.sh [project folder]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

find platform lumo vela app -type f \( -name '*.hpp' -o -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 awk '
    function rank(layer) {
      if (layer == "platform") return 0
      if (layer == "lumo") return 1
      if (layer == "vela") return 2
      if (layer == "app") return 3
      return 4  # tests, tools, bench: nothing of the product includes them
    }
    function partRank(part) {
      if (part == "core") return 0
      if (part == "graphics" || part == "system" || part == "runtime") return 1
      if (part == "streaming") return 2
      if (part == "ui") return 3
      return -1
    }
    # Where an include lands, as a path from the project folder.
    function target(name, file,   dir) {
      if (name ~ /^(platform|lumo|vela|app|tests|tools|bench)\//) return name
      dir = file
      sub(/\/[^\/]*$/, "", dir)
      return dir "/" name
    }
    function fail(why) {
      printf "%s:%d: includes \"%s\": %s\n", FILENAME, FNR, included, why
      bad = 1
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      included = $0
      sub(/^[^"]*"/, "", included)
      sub(/".*$/, "", included)
      to = target(included, FILENAME)
      split(FILENAME, from, "/")
      split(to, into, "/")
      if (rank(into[1]) > rank(from[1])) {
        fail(from[1] "/ lies below " into[1] "/ (platform < lumo < vela < app)")
        next
      }
      if (from[1] == "platform" && into[1] == "platform") {
        fp = partRank(from[2]); tp = partRank(into[2])
        if (fp < 0 || tp < 0) {
          fail("every file of platform/ belongs to one of its parts")
        } else if (tp > fp) {
          fail("platform/" from[2] " lies below platform/" into[2] " (core < graphics, system, runtime < streaming < ui)")
        } else if (tp == fp && from[2] != into[2]) {
          fail("platform/" from[2] " and platform/" into[2] " sit side by side and include none of each other")
        }
      }
    }
    END { exit bad }
  ' || { echo "check_layers: wrong includes above" >&2; exit 1; }

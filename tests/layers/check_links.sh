#!/usr/bin/env bash
# The libraries' link lines keep the order of the layers (src/layers.txt):
# a library links only libraries of its own folder or of the folders it may
# include, so the link graph is the include graph and has no cycle. A link
# up the tiers stands only beside a known exception of the same two folders,
# and goes when they go.
#
#   check_links.sh checkout links.txt
#
# links.txt is what CMake writes at configure time (build/layers/links.txt,
# cmake/layers.cmake): "from-folder to-folder from-library to-library" for
# every layered library and each library it links.
set -euo pipefail
root=$1
links=$(realpath "$2")
cd "$root"
source tests/layers/layers_list.sh

# The folders each known exception joins: "from-folder to-folder".
declare -A excepted
for e in "${known_exceptions[@]}"; do
  read -r file header <<<"$e"
  file=${file#src/}
  case $file in tools/convert/*) from=tools/convert ;; *) from=$(folder_of "$file") ;; esac
  excepted["$from $(folder_of "$header")"]=1
done

bad=0
count=0
same_folder=()
while read -r from to lib dep; do
  [[ -z $from || $from == '#'* ]] && continue
  count=$((count + 1))
  if [[ $from == "$to" ]]; then
    same_folder+=("$lib $dep")
  elif ! allowed "$from" "$to"; then
    if [[ -n ${excepted["$from $to"]:-} ]]; then
      echo "known: $lib links $dep ($from up to $to, beside its include exceptions)"
    else
      echo "$lib links $dep   ($from may not use $to)"
      bad=1
    fi
  fi
done < "$links"

if ((count == 0)); then
  echo "no link lines in $links"
  bad=1
fi
# Links inside one folder (the resident room's two libraries) must not loop.
if ((${#same_folder[@]})) && ! printf '%s\n' "${same_folder[@]}" | tsort >/dev/null 2>&1; then
  echo "libraries of one folder link each other in a loop:"
  printf '  %s\n' "${same_folder[@]}"
  bad=1
fi

if ((bad)); then
  echo "link lines against the order of the layers (tests/layers/check_links.sh)"
  exit 1
fi
echo "link lines keep the order of the layers: $count links"

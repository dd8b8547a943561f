#!/usr/bin/env bash
# The order of the layers, as the includes must keep it: a folder includes
# its own headers and those of the tiers below it, never a peer's or a
# higher one's, nor what another folder keeps in its internal/ folder.
# System headers of the machine (POSIX, curses) stay in the platform, curses
# in its terminal room alone.
#
#   check_includes.sh [checkout]      (default: two folders up from here)
#
# Prints each offending include as file:line: text (and why), and fails.
# The order comes from src/layers.txt. A known exception there that no
# longer occurs fails too, so that list only ever shrinks.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# The tiers, the converter's folders and the known exceptions.
source tests/layers/layers_list.sh
declare -A known used
for e in "${known_exceptions[@]}"; do known[$e]=1; done

posix='unistd|fcntl|poll|termios|dirent|pwd|grp|spawn|getopt|pthread|strings|langinfo|malloc|dlfcn|syslog|sys/[a-z_/]+|netinet/[a-z_]+|arpa/[a-z_]+'
curses='curses|ncurses|ncursesw/[a-z_]+|term|termcap'
bad=0
mapfile -t sources < <(find src tools/convert \( -name '*.h' -o -name '*.cpp' \) | sort)
for file in "${sources[@]}"; do
  case $file in
    src/*/*) from=$(folder_of "${file#src/}") ;;
    tools/convert/*) from=tools/convert ;;
    *) continue ;;  # the programs' main files may use every layer
  esac
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header=${BASH_REMATCH[1]}
      to=$(folder_of "$header")
      [[ -z $to ]] && continue
      if [[ $header == */internal/* && $from != "$to" ]]; then
        echo "$file:$line: $text   (internal to $to)"
        bad=1
        continue
      fi
      allowed "$from" "$to" && continue
      if [[ -n ${known["$file $header"]:-} ]]; then
        used["$file $header"]=1
        continue
      fi
      echo "$file:$line: $text   ($from may not include $to)"
      bad=1
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\.h\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header =~ ^($curses)$ && $from != platform/terminal ]]; then
        echo "$file:$line: $text   (curses belongs to platform/terminal)"
        bad=1
      elif [[ $header =~ ^($posix)$ && $from != platform/* ]]; then
        echo "$file:$line: $text   (a system header belongs to the platform)"
        bad=1
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

for e in "${known_exceptions[@]}"; do
  if [[ -z ${used[$e]:-} ]]; then
    echo "known exception no longer found, take it off the list: $e"
    bad=1
  fi
done

if ((bad)); then
  echo "includes against the order of the layers (tests/layers/check_includes.sh)"
  exit 1
fi
echo "includes keep the order of the layers: ${#sources[@]} files"

#!/usr/bin/env bash
# The order of the layers, as the includes must keep it: a folder includes
# its own headers and those of the tiers below it, never a peer's or a
# higher one's. System headers of the machine (POSIX, curses) stay in the
# platform, curses in its terminal room alone.
#
#   check_includes.sh [checkout]      (default: two folders up from here)
#
# Prints each offending include as file:line: text (and why), and fails.
# A known exception that no longer occurs fails too, so the list below only
# ever shrinks.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# Tiers from the bottom; folders on one line are peers.
tiers=(
  "platform/core"
  "platform/files platform/terminal"
  "platform/resident"
  "ui"
  "store"
  "phone errors"
  "browse reports"
  "options"
  "startup"
)
# The converter stands beside the program, on these folders.
convert_uses="platform/core platform/files platform/terminal platform/resident ui store phone"

# Includes against the order that are there already: "file include".
known_exceptions=(
  # The field editor hands telephone numbers to phone/.
  "src/ui/field_edit.cpp phone/phone_edit.h"
  "src/ui/field_edit.cpp phone/phone_forms.h"
  # The converter finds the data folder as the program does.
  "tools/convert/run_converter.cpp startup/program_directory.h"
)

declare -A tier_of
for i in "${!tiers[@]}"; do
  for f in ${tiers[$i]}; do tier_of[$f]=$i; done
done
declare -A known used
for e in "${known_exceptions[@]}"; do known[$e]=1; done

# The folder a path names: platform/<room>/... or <folder>/...; empty for a
# header of the same folder or a program's own file at the top of src/.
folder_of() {
  case $1 in
    platform/*/*) local rest=${1#platform/}; echo "platform/${rest%%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

allowed() {  # from-folder to-folder
  local from=$1 to=$2
  [[ $from == "$to" ]] && return 0
  if [[ $from == tools/convert ]]; then
    [[ " $convert_uses " == *" $to "* ]]
    return
  fi
  [[ -n ${tier_of[$to]:-} && ${tier_of[$to]} -lt ${tier_of[$from]} ]]
}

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

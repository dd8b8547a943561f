#!/usr/bin/env bash
# The include views (cmake/layers.cmake) refuse what the order of the layers
# refuses: each case preprocesses one include as the named library compiles,
# against its view and the generated headers, and expects it seen or refused.
#
# And no library's source is compiled with the whole of src/ on its include
# path (compile_commands.json): only the programs' main files are.
#
#   check_views.sh checkout compiler build-folder
set -euo pipefail
root=$(realpath "$1")
cxx=$2
build=$(realpath "$3")

cases=(
  # library                       include                            expected
  "vel_store                      store/data_set.h                   seen"
  "vel_store                      browse/list_screen.h               refused"
  "vel_store                      store/internal/save_journal.h      seen"
  "vel_browse                     store/data_set.h                   seen"
  "vel_browse                     store/internal/save_journal.h      refused"
  "vel_browse                     reports/report_walk.h              refused"
  "vel_ui                         phone/phone_forms.h                refused"
  "vel_phone                      ui/field_edit.h                    seen"
  "vel_platform_files             platform/terminal/terminal_io.h    refused"
  "vel_platform_resident_client   platform/terminal/terminal_io.h    refused"
  "vel_platform_resident          platform/terminal/terminal_io.h    seen"
  "vel_platform_resident          platform/terminal/internal/key_decoder.h refused"
  "vel_platform_core              platform/core/build_version.h      seen"
  "vel_errors                     platform/core/build_version.h      seen"
  "vel_convert                    store/catalogue.h                  seen"
  "vel_convert                    startup/start_up.h                 refused"
)

bad=0
for c in "${cases[@]}"; do
  read -r library header expected <<<"$c"
  view=$build/layers/$library
  if [[ ! -d $view ]]; then
    echo "$library: no include view at $view"
    bad=1
    continue
  fi
  if printf '#include "%s"\n' "$header" |
      "$cxx" -std=c++20 -E -x c++ -I "$view" -I "$build/generated" - >/dev/null 2>&1; then
    got=seen
  else
    got=refused
  fi
  if [[ $got != "$expected" ]]; then
    echo "$library: \"$header\" $got, expected $expected"
    bad=1
  fi
done

# "command" comes before "file" in each entry CMake writes.
whole=$(awk -v root="$root" '
  /"command":/ { command = $0 }
  /"file":/ {
    file = $0; sub(/^[^:]*: *"/, "", file); sub(/".*$/, "", file)
    layered = index(file, root "/src/") == 1 || index(file, root "/tools/convert/") == 1
    if (!layered || file ~ /\/(main|popup_main)\.cpp$/) next
    sources++
    if (index(command " ", "-I" root "/src ") > 0) print file
  }
  END { if (sources == 0) print "(no library sources in compile_commands.json)" }' "$build/compile_commands.json")
if [[ -n $whole ]]; then
  echo "compiled with the whole of src/ on the include path:"
  echo "$whole" | sed 's/^/  /'
  bad=1
fi

if ((bad)); then
  echo "include views against the order of the layers (tests/layers/check_views.sh)"
  exit 1
fi
echo "include views keep the order of the layers: ${#cases[@]} cases"

# Reads the order of the layers from src/layers.txt (sourced by the layer
# checks, from the checkout's top): the tiers from the bottom, the folders
# the converter stands on, and the known exceptions, one "FILE HEADER" each.
layers_file=src/layers.txt
tiers=()
convert_uses=""
known_exceptions=()
while read -r kind rest; do
  case $kind in
    ''|'#'*) ;;
    tier) tiers+=("$rest") ;;
    convert) convert_uses=$rest ;;
    except) known_exceptions+=("$rest") ;;
    *) echo "$layers_file: unknown line: $kind $rest" >&2; exit 2 ;;
  esac
done < "$layers_file"

declare -A tier_of
for i in "${!tiers[@]}"; do
  for f in ${tiers[$i]}; do tier_of[$f]=$i; done
done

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

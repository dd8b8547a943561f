# The book the release benchmarks measure: 799 contacts using every field,
# some accented, the same for vellamor and abook. Sourced.

# make_vellamor_book WORK CONVERT: the contacts as WORK/in.csv, imported by
# CONVERT (vellamor-convert) into the data set WORK/book/ and exported from
# it as the vCard file WORK/book.vcf.
make_vellamor_book() {
  local work=$1 convert=$2 i
  {
    echo "FirstName,LastName,Title,Street,Suite,City,State,Zip,Phone1,Phone2,Notes1,Notes2"
    for ((i = 1; i <= 799; i++)); do
      printf 'Jürgen%d,Müller%04d,Dr.,%d Long Road,Suite %d,Springfield,IL,62701-%04d,(555) %03d-%04d,+49 30 %d,"Met at, the fair",second line\n' \
        "$i" "$i" "$i" "$i" "$i" "$((i % 1000))" "$i" "$i"
    done
  } >"$work/in.csv"
  mkdir -p "$work/book"
  VELLAMOR_HOME="$work/book" "$convert" import "$work/in.csv" 2>/dev/null
  VELLAMOR_HOME="$work/book" "$convert" export --format vcard -o "$work/book.vcf" 2>/dev/null
}

# make_abook_book WORK: WORK/book.vcf converted by abook into its own file
# WORK/book.abook, and an empty WORK/abook-home for abook's HOME (no user's
# settings).
make_abook_book() {
  abook --convert --informat vcard --infile "$1/book.vcf" --outformat abook --outfile "$1/book.abook"
  mkdir -p "$1/abook-home"
}

# shellcheck shell=bash
# Reads tests/program_face.txt, the program's face as the tests expect it
# (its head tells the format), for shell scripts to source:
#   face NAME [I [F]]      field F (default 1) of the I-th (default 1) entry NAME
#   face_count NAME        how many entries NAME has
#   face_fill TEXT K=V...  TEXT with each {K} replaced by V
#   face_menu              the whole menu, from the greeting to its prompt
#   face_conversion FROM TO   the menu number of the conversion FROM to TO
#   face_prompt N          the quantity prompt of the conversion N
#   face_sentence N Q      the sentence of the conversion N for the quantity Q
#   face_message TEXT      TEXT as standard error starts it ("sizeconv: TEXT")
#   face_quoted WORD       WORD as a message quotes it (printable ASCII)
#   face_expected, face_too_large: whole messages, told where they are
face_file=${face_file:-$(dirname "${BASH_SOURCE[0]}")/program_face.txt}
face_names=()
face_fields=()
face_read() {
    local line number=0 name rest fields
    while IFS= read -r line || [[ -n $line ]]; do
        number=$((number + 1))
        line=${line%$'\r'}
        [[ -z $line || $line == '#'* ]] && continue
        if [[ ! $line =~ ^([a-z_]+)((\ \"[^\"]*\")+)$ ]]; then
            echo "$face_file:$number: not NAME \"FIELD\" ...: $line" >&2
            return 1
        fi
        name=${BASH_REMATCH[1]} rest=${BASH_REMATCH[2]} fields=
        while [[ $rest =~ ^\ \"([^\"]*)\"(.*)$ ]]; do
            fields+=${BASH_REMATCH[1]}$'\x1f'
            rest=${BASH_REMATCH[2]}
        done
        face_names+=("$name")
        face_fields+=("$fields")
    done <"$face_file"
}
face_read || exit 2

face() {
    local name=$1 want=${2:-1} field=${3:-1} i seen=0 fields
    for i in "${!face_names[@]}"; do
        [[ ${face_names[i]} == "$name" ]] || continue
        if ((++seen == want)); then
            IFS=$'\x1f' read -r -d '' -a fields <<<"${face_fields[i]}" || true
            printf '%s' "${fields[field - 1]}"
            return 0
        fi
    done
    echo "$face_file: no entry $name $want" >&2
    return 1
}

face_count() {
    local i count=0
    for i in "${!face_names[@]}"; do
        [[ ${face_names[i]} == "$1" ]] && count=$((count + 1))
    done
    echo "$count"
}

face_fill() {
    local text=$1 pair
    shift
    for pair in "$@"; do
        text=${text//"{${pair%%=*}}"/"${pair#*=}"}
    done
    printf '%s' "$text"
}

face_menu() {
    local i
    for ((i = 1; i <= $(face_count menu_line); i++)); do
        printf '%s\n' "$(face menu_line "$i")"
    done
    face menu_prompt
}

# The units of the sentence of the conversion N, in its order, one a line.
face_units() {
    grep -o '{[a-z_]*}' <<<"$(face_sentence_of "$1")" | tr -d '{}'
}

# face_lookup NAME KEY F: field F of the entry NAME whose first field is KEY.
face_lookup() {
    local i
    for ((i = 1; i <= $(face_count "$1"); i++)); do
        if [[ $(face "$1" "$i") == "$2" ]]; then
            face "$1" "$i" "$3"
            return 0
        fi
    done
    echo "$face_file: no entry $1 \"$2\"" >&2
    return 1
}

face_sentence_of() { face_lookup conversion "$1" 2; }

face_conversion() {
    local i number units
    for ((i = 1; i <= $(face_count conversion); i++)); do
        number=$(face conversion "$i")
        units=$(face_units "$number" | head -n 2 | tr '\n' ' ')
        if [[ $units == "$1 $2 " ]]; then
            echo "$number"
            return 0
        fi
    done
    echo "$face_file: no conversion from $1 to $2" >&2
    return 1
}

face_prompt() {
    face_fill "$(face quantity_prompt)" "unit=$(face_units "$1" | head -n 1)"
}

# Each figure the quantity Q in its unit, over its own, written as %g
# writes it (awk's doubles: exact, as every size is a power of two).
face_bits() { face_lookup unit "$1" 2; }

face_sentence() {
    local text from unit figure
    text=$(face_sentence_of "$1")
    from=$(face_units "$1" | head -n 1)
    while read -r unit; do
        figure=$(awk -v q="$2" -v a="$(face_bits "$from")" -v b="$(face_bits "$unit")" -v d="$(face figure_digits)" \
            'BEGIN { printf "%." d "g", q * a / b }')
        text=$(face_fill "$text" "$unit=$figure")
    done < <(face_units "$1")
    printf '%s' "$text"
}

face_message() {
    printf '%s%s' "$(face message_start)" "$1"
}

face_quoted() {
    face_fill "$(face quote)" "text=$1"
}

# face_expected WHAT [WORD]: the message for a read that wanted a menu
# number (WHAT "menu") or a quantity of the unit WHAT, and found WORD, or
# without WORD the end of input.
face_expected() {
    local what found
    what=$(face expected_menu_number)
    [[ $1 == menu ]] || what=$(face_fill "$(face expected_quantity)" "unit=$1")
    found=$(face end_of_input)
    (($# < 2)) || found=$(face_quoted "$2")
    face_message "$(face_fill "$(face expected)" "what=$what" "found=$found")"
}

# face_too_large TYPED UNIT FIGURE_UNIT: the message for the quantity TYPED
# of UNIT whose figure in FIGURE_UNIT would be beyond the largest.
face_too_large() {
    face_message "$(face_fill "$(face out_of_range)" "quote=$(face_quoted "$1")" "unit=$2" \
        "which=$(face_fill "$(face out_of_range_figure)" "figure_unit=$3")" \
        "how=$(face_fill "$(face too_large)" "largest=$(face largest)")")"
}

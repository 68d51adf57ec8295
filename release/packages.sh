#!/usr/bin/env bash
# Makes every package that the presets of CMakePresets.json list (their
# vendor entries' "packages") and whose tools are here, each in a fresh
# build of its preset in build-packages/NAME/ without the tests (the test
# workflows keep build-NAME/), up to JOBS presets at once; then copies them
# into OUTPUT (default packages/) with SHA256SUMS, and says which presets it
# left out and why. CONTACT and HOMEPAGE, where set, are the packager's.
# make packages runs it. cpack makes one preset's packages; gathering many
# presets' into one folder with their sums is this script's.
#
# usage: [JOBS=N] [CONTACT='Name <address>'] [HOMEPAGE=url] release/packages.sh [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-packages}")
parallel=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The same packages whatever the session that makes them: umask 022, since
# tar, rpm and the .deb's ar record the modes of what the build and cpack
# make; UTC, since a zip stores its files' times as local time; the C locale.
umask 022
export TZ=UTC0 LC_ALL=C

packager=()
[[ -z ${CONTACT-} ]] || packager+=("-DSIZECONV_CONTACT=$CONTACT")
[[ -z ${HOMEPAGE-} ]] || packager+=("-DSIZECONV_HOMEPAGE=$HOMEPAGE")

# make_preset NAME: its packages, in build-packages/NAME/packages.
make_preset() {
    local name=$1 folder=build-packages/$1 targets=() cpack=false line target
    while read -r line; do
        case $line in
        targets\ *) read -ra targets <<<"${line#targets }" ;;
        cpack) cpack=true ;;
        esac
    done < <(cmake -DSTEPS="$name" -P release/presets.cmake 2>&1)
    rm -rf "$folder"
    if ! (
        set -e
        cmake --preset "$name" -B "$folder" -DBUILD_TESTING=OFF -DSIZECONV_PACKAGE_CHECKS= ${packager[@]+"${packager[@]}"}
        for target in "${targets[@]}"; do cmake --build "$folder" --target "$target" -j "$parallel"; done
        if $cpack; then cpack --config "$folder/CPackConfig.cmake" -B "$folder/packages"; fi
    ) >"$folder.log" 2>&1; then
        echo "$name: failed; its output, $folder.log:"
        cat "$folder.log"
        return 1
    fi
    echo "$name: made"
}

mkdir -p build-packages
# "NAME FILE" for each package; the presets whose tools are here (make
# test's "run" and "left" alike).
listed=$(cmake -DPACKAGES=ON -P release/presets.cmake 2>&1)
here=$(cmake -P release/presets.cmake 2>&1)
chosen=()
for name in $(cut -d' ' -f1 <<<"$listed" | uniq); do
    if grep -qE "^(run|left) $name( |\$)" <<<"$here"; then
        chosen+=("$name")
    else
        grep -E "^(skip|host) $name " <<<"$here" | sed 's/^[a-z]* /left out: /' || true
    fi
done
failed=0
for name in "${chosen[@]}"; do
    make_preset "$name" &
    while (($(jobs -rp | wc -l) >= parallel)); do wait -n || failed=1; done
done
while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
((failed == 0)) || exit 1

rm -rf "$output"
mkdir -p "$output"
while read -r name file; do
    [[ " ${chosen[*]} " == *" $name "* ]] || continue
    [[ -f build-packages/$name/packages/$file ]] || { echo "$name did not make $file"; exit 1; }
    cp "build-packages/$name/packages/$file" "$output/"
done <<<"$listed"
(cd "$output" && sha256sum -- * >SHA256SUMS)
echo "$(($(wc -l <"$output/SHA256SUMS"))) packages in $output, with SHA256SUMS"

#!/usr/bin/env bash
# What of the Android project can be checked without the Android SDK: the manifest and resources are well-formed
# XML, the launcher's icon and the backup rules are there, the Java sources compile against stubs of the Android
# and SDL classes they use (when a JDK is here), the project keeps no wrapper binaries, every fetched library and
# the font are pinned by a SHA256, and the versions docs/android.md names are the ones the build files pin. Only
# the project's tracked files are looked at: what the guide's steps make beside them (the wrapper, a build) is
# the developer's.
set -u
root=${1:?usage: check.sh SOURCE_DIR}
android=$root/android
failures=0
fail() { echo "android: $*" >&2; failures=$((failures + 1)); }

# The project's tracked files (all of them outside a git checkout).
tracked() {
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$root" ls-files -- "$@" | sed "s|^|$root/|"
    else
        (cd "$root" && find "$@" -type f) | sed "s|^|$root/|"
    fi
}
wellformed() {
    if command -v xmllint >/dev/null; then xmllint --noout "$1"
    else python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$1"; fi
}

manifest=$android/app/src/main/AndroidManifest.xml
for xml in $(tracked android | grep '\.xml$'); do
    wellformed "$xml" || fail "$xml is not well-formed XML"
done
for want in 'android.permission.INTERNET' 'android:screenOrientation="sensorLandscape"' 'Theme.NoTitleBar.Fullscreen' \
            'com.drevmark.game.DrevmarkActivity' 'android:icon="@drawable/ic_launcher"' \
            'android:fullBackupContent="@xml/backup_rules"' 'android:dataExtractionRules="@xml/data_extraction_rules"'; do
    grep -q "$want" "$manifest" || fail "the manifest lacks $want"
done
res=$android/app/src/main/res
# The launcher's icon is drawn as vectors: no picture of pixels to go blurry on a dense screen.
grep -q '<adaptive-icon' "$res/drawable-anydpi-v26/ic_launcher.xml" 2>/dev/null || fail "no adaptive launcher icon"
for layer in ic_launcher_foreground ic_launcher_background; do
    grep -q '<vector' "$res/drawable/$layer.xml" 2>/dev/null || fail "the icon's $layer is not a vector"
done
[ -z "$(tracked android | grep -Ei '\.(png|webp|jpg)$')" ] || fail "the project holds pictures of pixels"
# The backups keep the store's files together, and leave out only what the game rebuilds.
for rules in "$res/xml/backup_rules.xml" "$res/xml/data_extraction_rules.xml"; do
    grep -q '<include domain="file" path="\." />' "$rules" 2>/dev/null || fail "$rules does not keep the store's files together"
done

if command -v javac >/dev/null && command -v java >/dev/null; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    javac -Xlint:all -Werror -d "$out" -sourcepath "$root/tests/android/stubs" \
        $(tracked android | grep '\.java$') || fail "the Java sources do not compile"
else
    echo "android: no JDK here; the Java sources were not compiled"
fi

[ -z "$(tracked android | grep -E '\.jar$|/gradlew(\.bat)?$')" ] || fail "the Gradle project holds wrapper binaries or scripts"
grep -q '^distributionUrl=.*gradle-[0-9.]*-bin.zip$' "$android/gradle/wrapper/gradle-wrapper.properties" || fail "no pinned Gradle"
grep -q '^distributionSha256Sum=[0-9a-f]\{64\}$' "$android/gradle/wrapper/gradle-wrapper.properties" || fail "Gradle is not pinned by its hash"

# The font Gradle puts into the assets is pinned by its package's hash and its own, and is the desktop's font.
app_gradle=$android/app/build.gradle
font_sha=$(sed -n 's/^def fontSha256 = "\([0-9a-f]\{64\}\)"$/\1/p' "$app_gradle")
grep -q '^def fontPackageSha256 = "[0-9a-f]\{64\}"$' "$app_gradle" || fail "the font's package is not pinned by its hash"
if [ -z "$font_sha" ]; then
    fail "the font is not pinned by its hash"
elif [ -r /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] && command -v sha256sum >/dev/null; then
    [ "$(sha256sum </usr/share/fonts/truetype/dejavu/DejaVuSans.ttf | cut -c1-64)" = "$font_sha" ] ||
        fail "the phone's font is not the desktop's DejaVu Sans"
fi
grep -q 'assets.srcDirs += fontAssets' "$app_gradle" || fail "the font does not go into the assets"

deps=$root/cmake/AndroidDependencies.cmake
declared=$(grep -c 'FetchContent_Declare(' "$deps")
hashed=$(grep -c 'URL_HASH SHA256=[0-9a-f]\{64\})\?$' "$deps")
[ "$declared" -gt 0 ] && [ "$declared" -eq "$hashed" ] || fail "$declared libraries fetched, $hashed pinned by SHA256"

# The versions the build pins, each of which the guide must name.
doc=$root/docs/android.md
app=$android/app/build.gradle
pinned=(
    "$(sed -n 's/.*id "com.android.application" version "\([^"]*\)".*/\1/p' "$android/build.gradle")"
    "$(sed -n 's/.*gradle-\([0-9.]*\)-bin.zip/\1/p' "$android/gradle/wrapper/gradle-wrapper.properties")"
    "$(sed -n 's/.*ndkVersion "\([^"]*\)".*/\1/p' "$app")"
    "$(sed -n 's/.*compileSdk \([0-9]*\).*/\1/p' "$app")"
    "$(sed -n 's/.*targetSdk \([0-9]*\).*/\1/p' "$app")"
    "$(sed -n 's/.*minSdk \([0-9]*\).*/\1/p' "$app")"
    "$(sed -n 's/.*def sdlVersion = "\([^"]*\)".*/\1/p' "$app")"
    "$(sed -n 's/.*release-\([0-9.]*\)\/SDL2-.*/\1/p' "$deps")"
    "$(sed -n 's/^ *version "\([^"]*\)".*/\1/p' "$app")"
)
for v in "${pinned[@]}"; do
    if [ -z "$v" ]; then fail "a pinned version could not be read from the build files"; continue; fi
    grep -qF "$v" "$doc" || fail "docs/android.md does not name version $v"
done
[ "${pinned[6]}" = "${pinned[7]}" ] || fail "Gradle takes SDL ${pinned[6]}'s Java, CMake builds SDL ${pinned[7]}"

exit $((failures > 0))

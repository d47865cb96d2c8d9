#!/usr/bin/env bash
# What of the Android project can be checked without the Android SDK: the manifest is well-formed XML, the Java
# sources compile against stubs of the Android and SDL classes they use (when a JDK is here) and keep the
# desktop's address rule, the wrapper holds no binaries, every fetched library is pinned by a SHA256, and the
# versions docs/android.md names are the ones the build files pin.
set -u
root=${1:?usage: check.sh SOURCE_DIR}
android=$root/android
failures=0
fail() { echo "android: $*" >&2; failures=$((failures + 1)); }

manifest=$android/app/src/main/AndroidManifest.xml
if command -v xmllint >/dev/null; then
    xmllint --noout "$manifest" || fail "the manifest is not well-formed XML"
else
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$manifest" || fail "the manifest is not well-formed XML"
fi
for want in 'android.permission.INTERNET' 'android:screenOrientation="sensorLandscape"' 'Theme.NoTitleBar.Fullscreen' \
            'com.drevmark.game.DrevmarkActivity'; do
    grep -q "$want" "$manifest" || fail "the manifest lacks $want"
done

if command -v javac >/dev/null && command -v java >/dev/null; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    if javac -Xlint:all -Werror -d "$out" -sourcepath "$root/tests/android/stubs" \
        $(find "$android/app/src/main/java" -name '*.java') "$root/tests/android/UrlRule.java"; then
        java -cp "$out" UrlRule || fail "the Java address rule differs from the desktop's"
    else
        fail "the Java sources do not compile"
    fi
else
    echo "android: no JDK here; the Java sources were not compiled"
fi

[ -z "$(find "$android" -name '*.jar' -o -name 'gradlew*')" ] || fail "the Gradle project holds wrapper binaries or scripts"
grep -q '^distributionUrl=.*gradle-[0-9.]*-bin.zip$' "$android/gradle/wrapper/gradle-wrapper.properties" || fail "no pinned Gradle"
grep -q '^distributionSha256Sum=[0-9a-f]\{64\}$' "$android/gradle/wrapper/gradle-wrapper.properties" || fail "Gradle is not pinned by its hash"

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

#!/usr/bin/env bash
# The gauge kit as a developer outside this repository gets it: the build
# installed under a scratch prefix, examples/my_first_gauge built against
# it with its own CMakeLists.txt, then listed, probed, rendered and
# stress-validated by the installed gaugehost, which also finds the modules
# installed with it; then the Debian package, its contents and its declared
# dependencies, and its programs run from where it unpacks.
#
#   tests/kit_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gaugekit_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "kit test: $*" >&2
    exit 1
}
# JSON checks: the document on standard input, a Python expression over it (d).
holds() {
    python3 -c "import json, sys; d = json.load(sys.stdin); sys.exit(0 if ($1) else 1)"
}

echo "== install"
prefix=$work/kit
cmake --install "$build" --prefix "$prefix" >/dev/null
gaugehost=$prefix/bin/gaugehost
for file in bin/gaugehost lib/libgaugeplatform.so lib/libgaugeaudio_sdl.so include/gaugekit/records.h \
    include/gaugekit/gauge.h include/gaugekit/gauge_platform/audio.h lib/cmake/GaugeKit/GaugeKitConfig.cmake \
    lib/cmake/GaugeKit/GaugeKitModule.cmake lib/gaugehost/modules/Tervalin.gau libexec/gaugekit/respack; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
# Each program finds the libraries by its own place, not by the build's.
readelf -d "$gaugehost" | grep -q 'R[UN]*PATH.*\[\$ORIGIN/\.\./lib\]' || fail "gaugehost's run path is not \$ORIGIN/../lib"
if readelf -d "$gaugehost" | grep -q "$build"; then fail "gaugehost still points into the build folder"; fi

echo "== the example, out of tree"
example=$work/example
cmake -S "$source/examples/my_first_gauge" -B "$example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$example" >/dev/null
module=$example/My_First_Gauge.gau
[ -f "$module" ] || fail "the example built no My_First_Gauge.gau"

"$gaugehost" list "$module" >"$work/list.txt"
grep -q 'My_First_Dial' "$work/list.txt" && grep -q 'My_First_Switch' "$work/list.txt" &&
    grep -q 'My First Gauge' "$work/list.txt" || fail "list: $(cat "$work/list.txt")"

# N1 at 55 % points the needle straight up; a click on the switch sends the
# beacon toggle and plays the module's own WAVE 1.
"$gaugehost" probe --module "$module" --place My_First_Dial --place My_First_Switch --set 624=55 \
    --click 1:30,40 --frames 1 >"$work/probe.json"
holds 'abs(d["instances"][0]["elements"][1]["angle"]) < 1e-6' <"$work/probe.json" || fail "probe: the dial at 55 %"
holds '[e["id"] for e in d["events"]] == [66239]' <"$work/probe.json" || fail "probe: the switch's event"
holds '[(s["instance"], s["wave"]) for s in d["sounds"]] == [(1, 1)]' <"$work/probe.json" || fail "probe: the click"
holds 'd["instances"][1]["elements"][1]["image"] == 1' <"$work/probe.json" || fail "probe: the lever is up"

"$gaugehost" render --module "$module" --place My_First_Dial --set 624=100 -o "$work/dial.png" >/dev/null
[ "$(head -c 8 "$work/dial.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "render: no PNG"

"$gaugehost" validate "$module" >/dev/null || fail "validate: load-time findings"
"$gaugehost" validate --stress "$module" --seed 42 --frames 300 --jobs 2 >"$work/stress.txt" ||
    fail "validate --stress: $(cat "$work/stress.txt")"
grep -q '^0 findings in 2 gauges of 1 module; stress: seed 42' "$work/stress.txt" || fail "$(cat "$work/stress.txt")"

# The installed gaugehost finds the installed modules for a panel that
# names them, as the build's finds the built ones.
cat >"$work/panel.cfg" <<'EOF'
[Window Titles]
Window00=Main Panel
[Window00]
size_mm=300,300
visible=1
gauge00=Tervalin!Airspeed, 0, 0, 276, 276
EOF
"$gaugehost" render --panel "$work/panel.cfg" -o "$work/panel" >/dev/null 2>"$work/panel.err"
[ ! -s "$work/panel.err" ] || fail "render --panel: $(cat "$work/panel.err")"
[ -f "$work/panel/main_panel.png" ] || fail "render --panel drew no main_panel.png"

# And its FlightGear protocol file: a live run beside no FlightGear, on a
# free loopback port, for a moment.
printf 'flight: live\ngauges: [Airspeed]\n' >"$work/live.yaml"
"$gaugehost" play "$work/live.yaml" --no-pictures --flightgear 127.0.0.1:0 --duration 0.3 -o "$work/live" \
    >/dev/null 2>"$work/live.err" || fail "play --flightgear: $(cat "$work/live.err")"

echo "== the Debian package"
package=$work/package
(cd "$build" && cpack -G DEB -B "$package" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$package"/gaugehost_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
for file in ./usr/bin/gaugehost ./usr/lib/libgaugeplatform.so ./usr/lib/libgaugeaudio_sdl.so \
    ./usr/include/gaugekit/records.h ./usr/include/gaugekit/module_entry.h \
    ./usr/lib/cmake/GaugeKit/GaugeKitConfig.cmake ./usr/lib/cmake/GaugeKit/GaugeKitTargets.cmake \
    ./usr/lib/gaugehost/modules/Tervalin.gau ./usr/lib/gaugehost/modules/Skyra_HUD_R.gau \
    ./usr/libexec/gaugekit/respack ./usr/share/doc/gaugehost/writing-gauges.md \
    ./usr/share/doc/gaugehost/examples/my_first_gauge/CMakeLists.txt ./usr/share/gaugehost/flightgear/gaugehost.xml; do
    grep -qxF "$file" "$work/contents.txt" || fail "the package lacks $file"
done
[ "$(dpkg-deb -f "$deb" Package)" = gaugehost ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libcairo2 libpng16-16 libsdl2-2.0-0 libsndfile1 libelf1 fonts-dejavu-core \
    fonts-liberation; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
# Its programs work from wherever it unpacks: run paths, modules folder.
root=$work/root
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/gaugehost" list "$root/usr/lib/gaugehost/modules/Skyra_HUD_R.gau" | grep -q Skyra_HUD_R ||
    fail "the unpacked gaugehost cannot list its own module"
"$root/usr/bin/gaugehost" render --panel "$work/panel.cfg" -o "$work/unpacked_panel" >/dev/null 2>"$work/unpacked.err"
[ ! -s "$work/unpacked.err" ] || fail "unpacked render --panel: $(cat "$work/unpacked.err")"
echo "kit test: passed"

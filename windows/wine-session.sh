# Sourced by test.sh and bench.sh: a throwaway Wine prefix in a scratch folder, and a virtual X
# display of its own with a window manager, on which Wine draws; all of it is removed on exit.
# Sets scratch, WINEPREFIX and DISPLAY; `windows_path` gives a build-machine path as Wine's Z: path.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kivo-wine.XXXXXX")"
export WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_session_end() {
  wineserver -k 2>/dev/null || true
  [ -z "${wine_session_wm:-}" ] || kill "$wine_session_wm" 2>/dev/null || true
  [ -z "${wine_session_xvfb:-}" ] || kill "$wine_session_xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap wine_session_end EXIT
exec 8>"$scratch/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
wine_session_xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "wine-session.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"
icewm >/dev/null 2>&1 &
wine_session_wm=$!
wine_session_start=$SECONDS
wineboot -i >/dev/null 2>&1
echo "Wine prefix ready in $((SECONDS - wine_session_start)) s"

windows_path() { local p="${1//\//\\}"; echo "Z:$p"; }

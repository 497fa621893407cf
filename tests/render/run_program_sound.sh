#!/usr/bin/env sh
# Plays a script in a window on a virtual X display with SDL's disk audio driver: once with
# sound and music on, once with both switched off in the save; then checks the samples the
# driver wrote. Last, without any sound device the game must play on silently. Usage: run_program_sound.sh FORGEYARD TEST_RENDER SCRIPT. Exit 77: skipped.
set -e
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run not found; install xvfb (scripts/setup.sh does) to run the sound output test"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The script's screenshots land with the samples, not in the build folder.
cd "$dir"
# play NAME OPTIONS...: the script's run with those options, its samples in NAME.raw.
play() {
  name=$1
  shift
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/$name.raw" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$FORGEYARD" "$@" --script "$SCRIPT" >/dev/null
}
FORGEYARD=$1
SCRIPT=$3
"$FORGEYARD" prefs set SoundOn 0 --kind int --save "$dir/off.db" >/dev/null
"$FORGEYARD" prefs set MusicOn 0 --kind int --save "$dir/off.db" >/dev/null
play on --memory-save
play off --save "$dir/off.db"
FORGEYARD_SOUND_ON="$dir/on.raw" FORGEYARD_SOUND_OFF="$dir/off.raw" "$2" --gtest_filter='ProgramSound.*'
SDL_AUDIODRIVER=no-such-driver xvfb-run -a -s "-screen 0 1280x1024x24" "$FORGEYARD" --memory-save --seconds 2 \
  --log "$dir/nodevice.log" >/dev/null
if ! grep -q "playing silently" "$dir/nodevice.log"; then
  echo "FAILED: without a sound device the log does not say that the game plays silently"
  exit 1
fi

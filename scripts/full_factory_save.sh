#!/usr/bin/env bash
# Writes the full factory's levels (every floor at 20, three tunnels, the highest miner,
# minecar and melting levels) into a save, for measurements that run the end game.
# Usage: scripts/full_factory_save.sh FORGEYARD_PROGRAM SAVE_PATH
set -euo pipefail
native="$1"
save="$2"
for key in Floor_Sword Floor_Axe Floor_Shield Floor_Dagger Floor_Ring; do
  "$native" prefs set "$key" 20 --save "$save" >/dev/null
done
"$native" prefs set Mine 3 --save "$save" >/dev/null
"$native" prefs set MinerLevel 20 --save "$save" >/dev/null
"$native" prefs set Minecar 20 --save "$save" >/dev/null
"$native" prefs set MeltingLevel 10 --save "$save" >/dev/null

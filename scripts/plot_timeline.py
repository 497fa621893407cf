#!/usr/bin/env python3
"""Plots a timeline of `forgeyard simulate` to a PNG and prints when the economy's
milestones were reached: each floor built after the first, and a floor at level 20.

Usage: plot_timeline.py TIMELINE.csv PLOT.png
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import floor_types  # noqa: E402

FLOORS = floor_types.NAMES
ORDINALS = ["second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth"]
BUILDINGS = ["mine", "miners", "minecar", "furnace"]


def read(path):
    with open(path, newline="") as file:
        return [{key: float(value) for key, value in row.items()} for row in csv.DictReader(file)]


def first_minute(rows, test):
    return next((row["minute"] for row in rows if test(row)), None)


def as_time(minute):
    if minute is None:
        return "not reached"
    return "%d h %02d min" % divmod(int(minute), 60)


def milestones(rows):
    floors = ["floor_" + name for name in FLOORS]
    built = [(ordinal + " floor built", first_minute(rows, lambda r, f=floor: r[f] >= 1))
             for ordinal, floor in zip(ORDINALS, floors[1:])]
    level_mark = ("a floor at level 20", first_minute(rows, lambda r: max(r[f] for f in floors) >= 20))
    return built[:1] + [level_mark] + built[1:]


def plot(rows, path):
    hours = [row["minute"] / 60.0 for row in rows]
    figure, (coins, levels, counts) = plt.subplots(3, 1, figsize=(10, 11), sharex=True)
    coins.plot(hours, [max(row["coins"], 1.0) for row in rows], color="goldenrod")
    coins.set_yscale("log")
    coins.set_ylabel("coins")
    for name in FLOORS:
        levels.plot(hours, [row["floor_" + name] for row in rows], label=name + " floor")
    for name in BUILDINGS:
        levels.plot(hours, [row[name] for row in rows], linestyle="--", label=name)
    levels.plot(hours, [row["level"] for row in rows], color="black", label="player level")
    levels.set_ylabel("level")
    levels.legend(ncol=3, fontsize="small")
    for column in ["orders_completed", "weapons_sold", "weapons_delivered"]:
        counts.plot(hours, [row[column] for row in rows], label=column.replace("_", " "))
    counts.set_yscale("symlog")
    counts.set_ylabel("count")
    counts.set_xlabel("game hours")
    counts.legend(fontsize="small")
    for name, minute in milestones(rows):
        if minute is not None:
            for axis in (coins, levels, counts):
                axis.axvline(minute / 60.0, color="grey", linewidth=0.6)
            levels.annotate(name, (minute / 60.0, levels.get_ylim()[1]), rotation=90, va="top", fontsize="small")
    figure.suptitle("Forgeyard played by itself")
    figure.tight_layout()
    figure.savefig(path, dpi=90)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = read(sys.argv[1])
    if not rows:
        sys.exit("%s has no rows" % sys.argv[1])
    plot(rows, sys.argv[2])
    for name, minute in milestones(rows):
        print("%-20s %s" % (name, as_time(minute)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the benchmarks on the display in force and prints each figure beside its floor.

Usage: report.py BUILD_BENCH_DIR [--startup-runs N] [--key-presses N]
"""
import argparse
import json
import os
import platform
import re
import statistics
import shutil
import subprocess
import tempfile
import time


def run_benchmarks(directory):
    out = os.path.join(directory, "stakor_bench.json")
    subprocess.run([os.path.join(directory, "stakor_bench"), f"--benchmark_out={out}",
                    "--benchmark_out_format=json"], check=True)
    with open(out) as file:
        return json.load(file)


def start_once(command):
    """Start-up to the first painted window in ms, peak memory in KiB, number of widgets."""
    start = time.monotonic_ns()
    result = subprocess.run(["/usr/bin/time", "-v", *command], capture_output=True, text=True,
                            check=True)
    painted = int(re.search(r"first_paint_ns (\d+)", result.stdout).group(1))
    widgets = int(re.search(r"widgets (\d+)", result.stdout).group(1))
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr).group(1))
    return (painted - start) / 1e6, peak, widgets


def startup_programs(directory):
    floor = os.path.join(directory, "stakor_startup_floor")
    return {"game": [os.path.join(directory, "stakor_startup")], "floor": [floor],
            "look": [floor, "--look"]}


def measure_startup(directory, runs):
    programs = startup_programs(directory)
    for command in programs.values():  # warm the file cache
        start_once(command)
    samples = {name: [] for name in programs}
    for _ in range(runs):  # interleaved, so that load changes hit both alike
        for name, command in programs.items():
            samples[name].append(start_once(command))
    return {name: {"ms": statistics.median(s[0] for s in runs_),
                   "kib": statistics.median(s[1] for s in runs_),
                   "widgets": runs_[0][2]}
            for name, runs_ in samples.items()}


# The windows that key to pixel presses keys in, by their titles.
KEY_WINDOWS = {"game": "My Stakor", "floor": "Key floor", "actions": "Key floor with actions",
               "picture": "Key floor with the picture",
               "bitmap": "Key floor with the picture in a bitmap"}
KEY_ROUND = 50


def measure_key_to_pixel(directory, presses):
    """Milliseconds from each key press to the damage its window reports, by window; the game
    and its floors run at once and take turns, a round of presses each."""
    floor = os.path.join(directory, "stakor_key_floor")
    programs = [[os.path.join(directory, os.pardir, "stakor")], [floor], [floor, "--actions"],
                [floor, "--picture"], [floor, "--bitmap"]]
    started = [subprocess.Popen(command, stdout=subprocess.DEVNULL) for command in programs]
    try:
        result = subprocess.run([os.path.join(directory, "stakor_key_to_pixel"), str(presses),
                                 str(KEY_ROUND), *KEY_WINDOWS.values()],
                                capture_output=True, text=True, check=True, timeout=600)
    finally:
        for process in started:
            process.terminate()
            process.wait(timeout=10)
    samples = {}
    for line in result.stdout.splitlines():
        title, *values = line.split("\t")
        samples[title] = [float(value) for value in values]
    return {name: samples[title] for name, title in KEY_WINDOWS.items()}


def count_instructions(command):
    """Instructions the program runs up to its first paint, by callgrind; the same on a busy
    machine as on a quiet one. Children that Qt forks are left out."""
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(["valgrind", "--tool=callgrind",
                                 f"--callgrind-out-file={folder}/callgrind.%p", *command],
                                capture_output=True, text=True, check=True)
    program = re.search(r"==(\d+)== Command:", result.stderr).group(1)
    return int(re.search(rf"=={program}== Collected : (\d+)", result.stderr).group(1))


def medians(report, kind):
    """Median wall ("real_time") or CPU ("cpu_time") time in microseconds of each repeated
    benchmark, by name."""
    result = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            result[entry["run_name"].split("/")[0]] = entry[kind]
    return result


def counters(report, name):
    for entry in report["benchmarks"]:
        if entry["name"].startswith(name):
            return entry
    raise KeyError(name)


def cpu_model():
    with open("/proc/cpuinfo") as file:
        models = re.findall(r"model name\s*:\s*(.*)", file.read())
    return f"{models[0]} x {len(models)}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("--startup-runs", type=int, default=30)
    parser.add_argument("--key-presses", type=int, default=1000)
    arguments = parser.parse_args()

    load = os.getloadavg()[0]
    report = run_benchmarks(arguments.directory)
    keys = measure_key_to_pixel(arguments.directory, arguments.key_presses)
    startup = measure_startup(arguments.directory, arguments.startup_runs)
    times = medians(report, "real_time")
    cpu = medians(report, "cpu_time")
    context = report["context"]

    cpus = len(os.sched_getaffinity(0))
    print(f"\nMachine: {cpu_model()}; kernel {platform.release()}; Qt {context['qt_version']}, "
          f"platform plugin {context['qt_platform']} on Xvfb; runs on {cpus} CPU(s); "
          f"load average {load:.2f} at start")
    # Wall time is what the player waits for; the game's CPU time, which leaves out the X
    # server's share, tells how much of it a busy machine added.
    painting, painting_cpu = times["BM_PaintFloor"], cpu["BM_PaintFloor"]
    paired = counters(report, "BM_RepaintFloor")
    print("\n| Figure | Median | Floor | Ratio | Target | CPU time | CPU ratio |")
    print("|---|---|---|---|---|---|---|")
    print(f"| Painting floor: the same drawing with QPainter onto a QImage | {painting:.0f} us "
          f"| | | | {painting_cpu:.0f} us | |")
    print(f"| Repaint floor: the same drawing with QPainter in a widget's paintEvent, shown with "
          f"repaint() | {paired['floor_us']:.0f} us | | | | {paired['floor_cpu_us']:.0f} us | |")
    print(f"| Full playfield repaint (Draw + Refresh), in turns with the repaint floor "
          f"| {paired['game_us']:.0f} us | {paired['floor_us']:.0f} us "
          f"| {paired['game_us'] / paired['floor_us']:.2f}x | <= 0.6x "
          f"| {paired['game_cpu_us']:.0f} us "
          f"| {paired['game_cpu_us'] / paired['floor_cpu_us']:.2f}x |")
    rows = [("Full playfield repaint (Draw + Refresh), on its own", "BM_PlayfieldRepaint"),
            ("  of which Draw onto the canvas", "BM_PlayfieldDrawOnly"),
            ("  of which Refresh", "BM_RefreshOnly"),
            ("A repaint of one pixel (the fixed cost)", "BM_RepaintOnePixel"),
            ("Drop-timer tick, through the window", "BM_DropTick"),
            ("Four-line landing, through the window", "BM_FourLineLanding")]
    for label, name in rows:
        print(f"| {label} | {times[name]:.0f} us | {painting:.0f} us "
              f"| {times[name] / painting:.2f}x | | {cpu[name]:.0f} us "
              f"| {cpu[name] / painting_cpu:.2f}x |")
    key = {name: statistics.median(samples) for name, samples in keys.items()}
    print(f"| Key to pixel: F or H through the X server to the window's damage, in turns with "
          f"the floors | {key['game'] * 1000:.0f} us | {key['floor'] * 1000:.0f} us "
          f"| {key['game'] / key['floor']:.2f}x | <= 1.05x | | |")
    print(f"| Key to pixel, against the floor with actions and a synchronous repaint "
          f"| {key['game'] * 1000:.0f} us | {key['actions'] * 1000:.0f} us "
          f"| {key['game'] / key['actions']:.2f}x | | | |")
    print(f"| Key to pixel, against the floor that does what the game must: actions, a "
          f"synchronous repaint, the game's picture kept in a bitmap "
          f"| {key['game'] * 1000:.0f} us | {key['bitmap'] * 1000:.0f} us "
          f"| {key['game'] / key['bitmap']:.2f}x | <= 1.05x | | |")
    for name, label in (("actions", "the floor with actions"),
                        ("picture", "the floor with actions and the game's picture"),
                        ("bitmap", "the floor with the game's picture in a bitmap")):
        print(f"| Key to pixel of {label}, against the bare floor "
              f"| {key[name] * 1000:.0f} us | {key['floor'] * 1000:.0f} us "
              f"| {key[name] / key['floor']:.2f}x | | | |")
    game, bare, look = (startup[name]["ms"] for name in ("game", "floor", "look"))
    print(f"| Start-up to the first painted window | {game:.0f} ms | {bare:.0f} ms "
          f"| {game / bare:.2f}x | <= 1.05x | | |")
    print(f"| Start-up, against the floor with the game's look | {game:.0f} ms | {look:.0f} ms "
          f"| {game / look:.2f}x | | | |")
    game, bare = startup["game"]["kib"], startup["floor"]["kib"]
    print(f"| Peak memory (max RSS) | {game:.0f} KiB | {bare:.0f} KiB | {game / bare:.2f}x "
          "| <= 1.15x | | |")
    print(f"\nWidgets: game {startup['game']['widgets']}, floor {startup['floor']['widgets']}; "
          f"{arguments.startup_runs} start-ups each, interleaved; the floor with the game's look "
          f"took {look:.0f} ms.")
    spread = {name: statistics.quantiles(samples, n=10) for name, samples in keys.items()}
    print(f"Key to pixel: {len(keys['game'])} presses of each window, in rounds of {KEY_ROUND}; "
          "10th to 90th percentile: " + ", ".join(
              f"{name} {spread[name][0] * 1000:.0f} to {spread[name][-1] * 1000:.0f} us"
              for name in keys) + ".")
    if shutil.which("valgrind"):
        counts = {name: count_instructions(command)
                  for name, command in startup_programs(arguments.directory).items()}
        print(f"Instructions to the first paint (callgrind): game {counts['game'] / 1e6:.1f} M, "
              f"floor {counts['floor'] / 1e6:.1f} M ({counts['game'] / counts['floor']:.2f}x), "
              f"floor with the game's look {counts['look'] / 1e6:.1f} M "
              f"({counts['game'] / counts['look']:.2f}x).")

    print("\n| Drop timer | Late, mean | Late, max | Period error, mean | Period error, max |")
    print("|---|---|---|---|---|")
    for interval in (750, 175):
        entry = counters(report, f"BM_DropTimerAccuracy/{interval}")
        print(f"| {interval} ms, 20 ticks | {entry['late_mean_ms']:.2f} ms "
              f"| {entry['late_max_ms']:.2f} ms | {entry['period_error_mean_ms']:.2f} ms "
              f"| {entry['period_error_max_ms']:.2f} ms |")
    drop = counters(report, "BM_HardDropRowPeriod")
    print(f"\nHard drop, {drop['rows']:.0f} row periods: median {drop['median_period_ms']:.2f} ms, "
          f"mean {drop['mean_period_ms']:.2f} ms, min {drop['min_period_ms']:.2f} ms, "
          f"max {drop['max_period_ms']:.2f} ms (target 50 +- 2 ms)")


if __name__ == "__main__":
    main()

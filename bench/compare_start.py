#!/usr/bin/env python3
"""Starts two or more builds of the game side by side, taking turns, and
prints for each the median wall-clock and CPU time (the process's own,
user and system) of --smoke-test (loading the program and its libraries)
and --capture (that, plus a hidden window, OpenGL and the first frame
drawn and written). CPU time is the steadier figure on a loaded machine.
    bench/compare_start.py GAME [GAME...]
"""
import os, resource, subprocess, sys, time, statistics, tempfile
games = sys.argv[1:]
env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
d = tempfile.mkdtemp()
games = [os.path.abspath(g) for g in games]
res = {g: {"smoke": ([], []), "capture": ([], [])} for g in games}
def run(g, args):
    r0 = resource.getrusage(resource.RUSAGE_CHILDREN); t0 = time.perf_counter()
    subprocess.run([g] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True, cwd=d)
    t1 = time.perf_counter(); r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    return t1 - t0, (r1.ru_utime - r0.ru_utime) + (r1.ru_stime - r0.ru_stime)
for i in range(20):
    for g in games:
        for mode, args in (("smoke", ["--smoke-test"]), ("capture", ["--capture", "f.png"])):
            if mode == "capture" and i >= 8: continue
            w, c = run(g, args)
            res[g][mode][0].append(w); res[g][mode][1].append(c)
for g in games:
    for mode in ("smoke", "capture"):
        w, c = res[g][mode]
        print(f"{g}: {mode}: median wall {statistics.median(w)*1e3:.1f} ms, median CPU {statistics.median(c)*1e3:.1f} ms (n={len(w)})")

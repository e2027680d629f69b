#!/usr/bin/env python3
"""Groups the allocation stacks a benchmark wrote (OSTRA_BENCH_ALLOC_TRACE, see
bench/support/AllocationCounter.h) and names their frames with addr2line.

alloc_stacks.py TRACE [--top N] [--depth D]: the N commonest stacks, each cut at D frames of
the program's own code (the allocator's and the standard library's frames are skipped)."""
import argparse
import collections
import os
import re
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__))) + os.sep

FRAME = re.compile(r'^(?P<mod>[^(\[]+)\((?P<sym>[^)+]*)\+(?P<off>0x[0-9a-f]+)\) ?\[(?P<abs>0x[0-9a-f]+)\]')


def read(path):
    stacks, cur = [], None
    for line in open(path, errors='replace'):
        if line.startswith('@@'):
            cur = []
            stacks.append(cur)
            continue
        m = FRAME.match(line.strip())
        if m and cur is not None:
            cur.append((m['mod'], m['sym'], int(m['off'], 16)))
    return stacks


def resolve(stacks):
    wanted = collections.defaultdict(set)
    for s in stacks:
        for mod, sym, off in s:
            if not sym:
                wanted[mod].add(off)
    names = {}
    for mod, offs in wanted.items():
        offs = sorted(offs)
        out = subprocess.run(['addr2line', '-f', '-C', '-i', '-a', '-e', mod] +
                             [hex(o - 1) for o in offs], capture_output=True, text=True).stdout
        cur, frames = None, []
        lines = out.splitlines()
        i = 0
        while i < len(lines):
            if lines[i].startswith('0x'):
                if cur is not None:
                    names[(mod, cur)] = frames
                cur, frames = int(lines[i], 16) + 1, []
                i += 1
                continue
            fn = lines[i]
            loc = lines[i + 1] if i + 1 < len(lines) else '?'
            frames.append((fn, loc.replace(ROOT, '')))
            i += 2
        if cur is not None:
            names[(mod, cur)] = frames
    return names


SKIP = re.compile(r'^(operator new|std::|__gnu_cxx::|void std::|ostra_bench::|__libc|_Zn)')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('trace')
    ap.add_argument('--top', type=int, default=25)
    ap.add_argument('--depth', type=int, default=6)
    a = ap.parse_args()
    stacks = read(a.trace)
    names = resolve(stacks)
    groups = collections.Counter()
    for s in stacks:
        frames = []
        for mod, sym, off in s:
            for fn, loc in names.get((mod, off), [(sym or mod, '')]):
                if not frames and (SKIP.match(fn) or 'AllocationCounter' in loc or 'backtrace' in fn):
                    continue
                frames.append(f'{fn[:100]}  {loc}')
        groups[tuple(frames[:a.depth])] += 1
    print(f'{len(stacks)} allocations, {len(groups)} stacks')
    for key, n in groups.most_common(a.top):
        print(f'\n{n}:')
        for f in key:
            print('   ', f)


if __name__ == '__main__':
    main()

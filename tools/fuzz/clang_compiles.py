#!/usr/bin/env python3
"""Compiles sources of the normal build once more with the fuzzing build's
clang, so that code clang refuses fails the tests rather than the fuzzing
build. Through ccache when there is one (objects into a scratch folder, so
that a later run of unchanged sources costs next to nothing), else syntax
and semantics only.
Usage: clang_compiles.py CLANG BUILD_DIR SOURCE_DIR FOLDER...
(FOLDER relative to SOURCE_DIR: every source of the build under it)."""
import json, os, shlex, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

clang, build, source, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
ccache = shutil.which('ccache')
scratch = tempfile.mkdtemp(prefix='clang-compiles-')
entries = json.load(open(os.path.join(build, 'compile_commands.json')))
roots = [os.path.join(os.path.realpath(source), f) + os.sep for f in folders]
jobs = []
for e in entries:
    file = os.path.realpath(os.path.join(e['directory'], e['file']))
    if not any(file.startswith(r) for r in roots) or not file.endswith('.cpp'):
        continue
    args = e['arguments'] if 'arguments' in e else shlex.split(e['command'])
    keep, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if a in ('-c', '-MD', '-MMD', '-Werror') or a.startswith('-Werror='):
            continue
        keep.append(a)
    if ccache:
        output = os.path.join(scratch, f'{len(jobs)}.o')
        command = [ccache, clang, '-c', '-o', output, '-Wno-unknown-warning-option'] + keep
    else:
        command = [clang, '-fsyntax-only', '-Wno-unknown-warning-option'] + keep
    jobs.append((file, e['directory'], command))
if not jobs:
    sys.exit('clang_compiles.py: no source of the build under ' + ' '.join(folders))

def run(job):
    file, directory, command = job
    r = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return file, r.returncode, r.stderr

failed = 0
try:
    with ThreadPoolExecutor(max_workers=int(os.environ.get('SUITE_CLANG_JOBS') or os.cpu_count() or 2)) as pool:
        for file, code, err in pool.map(run, jobs):
            if code != 0:
                failed += 1
                print(f'{clang} refuses {os.path.relpath(file, source)}:\n{err}', file=sys.stderr)
finally:
    shutil.rmtree(scratch, ignore_errors=True)
print(f'{len(jobs) - failed} of {len(jobs)} sources compile with {clang}')
sys.exit(1 if failed else 0)

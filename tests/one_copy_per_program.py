"""Each source in one module of every program.

    one_copy_per_program.py BUILD/build.ninja

Reads the link lines of the build: every program's modules (the program and
the suite's shared libraries it loads) and the sources compiled into each,
directly or through static libraries. A source in two modules of one program
is two copies of its code and its globals (the address sanitizer's
odr-violation); each is named with the libraries it came through.
"""
import re
import sys

ninja = open(sys.argv[1]).read()
archives, mods = {}, {}
def src(o):
    m = re.match(r"(.*?)CMakeFiles/[^/]+\.dir/(.*)\.o$", o)
    return None if not m or "autogen" in o else m.group(1) + m.group(2)
for m in re.finditer(r"^build ([^:\n]+): (CXX_SHARED_LIBRARY_LINKER|CXX_EXECUTABLE_LINKER|CXX_STATIC_LIBRARY_LINKER)\S* ([^\n|]*)[^\n]*\n((?:  [^\n]*\n)*)", ninja, re.M):
    out, kind, inputs, vars_ = m.group(1).split()[0], m.group(2), m.group(3).split(), m.group(4)
    objs = {src(i) for i in inputs if i.endswith(".o")} - {None}
    if kind == "CXX_STATIC_LIBRARY_LINKER":
        archives[out] = objs; continue
    libs = re.search(r"LINK_LIBRARIES = (.*)", vars_)
    libs = libs.group(1).split() if libs else []
    mods[out] = (kind, [l for l in libs if l.endswith(".a") and not l.startswith("/")],
                 [l for l in libs if ".so" in l and not l.startswith(("/", "-"))], objs)
bad = set()
for out, (kind, statics, shared, objs) in sorted(mods.items()):
    if kind != "CXX_EXECUTABLE_LINKER": continue
    stack, loaded = list(shared), set()
    while stack:
        s = stack.pop()
        if s in loaded or s not in mods: continue
        loaded.add(s); stack.extend(mods[s][2])
    owners = {}
    for mod in [out] + sorted(loaded):
        sources = set(mods[mod][3])
        for a in mods[mod][1]: sources |= {(s, a) for s in archives.get(a, ())}
        for s in sources:
            key, via = (s if isinstance(s, tuple) else (s, "own"))
            owners.setdefault(key, set()).add((mod, via))
    for s, ms in owners.items():
        if len({m for m, _ in ms}) > 1:
            bad.add((out, " + ".join(sorted(set(v if v != "own" else m for m, v in ms)))))
for out, what in sorted(bad): print(out, ":", what)
print("programs with two copies:", len({o for o, _ in bad}))
sys.exit(1 if bad else 0)

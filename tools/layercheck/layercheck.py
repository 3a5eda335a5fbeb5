#!/usr/bin/env python3
"""Checks that the includes between module folders run one way.

The build writes a map of its modules (name, folder, whether the module
declares what it uses, and the modules it uses). Two modes:

  layercheck.py module MAP NAME [STAMP]
      The includes of one module's files may only name files of the module
      itself, of platform/ and of the modules it uses, directly or through
      them. Written as a build step of every module, so an include that runs
      back up fails the build. STAMP is touched when the module passes.

  layercheck.py tree MAP
      The whole tree: every module as above (so no include from engine/
      into game/ or from platform/ into engine/ or game/, and no declared
      use that runs that way), and no cycle between module folders.

A module under game/ that declares nothing yet may use every module; its
includes are left out of the cycle check (the cycles they close are listed
as notes).
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.cpp', '.h')


class Module:
    def __init__(self, name, folder, declared, uses):
        self.name = name
        self.folder = folder
        self.declared = declared
        self.uses = uses


def read_map(path):
    root = None
    modules = {}
    with open(path) as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if fields[0] == 'root':
                root = fields[1]
            elif fields[0] == 'module' and len(fields) == 5:
                uses = [u for u in fields[4].split(',') if u]
                modules[fields[1]] = Module(fields[1], fields[2], fields[3] == '1', uses)
    if root is None or not modules:
        raise SystemExit('layercheck: %s is not a module map' % path)
    return root, modules


def rank(folder):
    """platform 0, engine 1, game 2: uses may only point to a lower or equal rank."""
    top = folder.split('/', 1)[0]
    return {'platform': 0, 'engine': 1, 'game': 2}.get(top, 3)


def owner(modules, path):
    best = None
    for m in modules.values():
        if path.startswith(m.folder + '/') and (best is None or len(m.folder) > len(best.folder)):
            best = m
    return best


def module_files(root, modules, module):
    """The module's sources, leaving out folders that belong to another module."""
    base = os.path.join(root, module.folder)
    for folder, dirs, files in os.walk(base):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            rel = os.path.relpath(os.path.join(folder, name), root)
            if owner(modules, rel) is module:
                yield rel


def includes(root, modules, rel):
    """(line number, include text, module) of every include that names a module file."""
    folder = os.path.dirname(rel)
    with open(os.path.join(root, rel), errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            text = m.group(1)
            target = owner(modules, text)
            if target is None:
                local = os.path.normpath(os.path.join(folder, text))
                if os.path.exists(os.path.join(root, local)):
                    target = owner(modules, local)
            if target is not None:
                yield number, text, target


def closure(modules, name):
    seen = set()
    todo = [name]
    while todo:
        current = todo.pop()
        if current in seen or current not in modules:
            continue
        seen.add(current)
        todo.extend(modules[current].uses)
    return seen


def allowed(modules, module):
    if not module.declared:
        return None  # everything
    names = closure(modules, module.name)
    if 'qh_platform' in modules:
        names.add('qh_platform')
    return names


def direction_errors(modules, module):
    errors = []
    if not module.declared and rank(module.folder) < 2:
        errors.append('%s (%s/) declares no uses; every module outside game/ must (qh_module ... USES ...)'
                      % (module.name, module.folder))
    for use in module.uses:
        if use not in modules:
            errors.append('%s uses %s, which is no module' % (module.name, use))
        elif rank(modules[use].folder) > rank(module.folder):
            errors.append('%s (%s/) uses %s (%s/): the layers run platform, engine, game'
                          % (module.name, module.folder, use, modules[use].folder))
    return errors


def check_module(root, modules, module):
    errors = direction_errors(modules, module)
    names = allowed(modules, module)
    for rel in module_files(root, modules, module):
        for number, text, target in includes(root, modules, rel):
            if target is module:
                continue
            if rank(target.folder) > rank(module.folder):
                errors.append('%s:%d: includes "%s": %s/ may not include %s/'
                              % (rel, number, text, module.folder.split('/')[0], target.folder.split('/')[0]))
            elif names is not None and target.name not in names:
                uses = ', '.join(sorted(names - {module.name})) or 'nothing'
                errors.append('%s:%d: includes "%s" of %s, which %s does not use (it uses: %s)'
                              % (rel, number, text, target.name, module.name, uses))
    return errors


def cycles(graph):
    """Strongly connected components of more than one node (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            part = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                part.append(top)
                if top == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def check_tree(root, modules):
    errors = []
    every = {}   # module -> modules it includes (all)
    checked = {}  # without the includes of undeclared modules
    for module in modules.values():
        errors += check_module(root, modules, module)
        targets = set()
        for rel in module_files(root, modules, module):
            for number, text, target in includes(root, modules, rel):
                if target is module:
                    continue
                targets.add(target.name)
        every[module.name] = targets | set(module.uses)
        checked[module.name] = (targets if module.declared else set()) | set(module.uses)
    for part in cycles(checked):
        errors.append('cycle between module folders: ' + ', '.join(modules[n].folder for n in part))
    notes = [p for p in cycles(every) if p not in cycles(checked)]
    for part in notes:
        print('layercheck: note: a cycle through modules that declare nothing yet: '
              + ', '.join(modules[n].folder for n in part))
    undeclared = sorted(m.folder for m in modules.values() if not m.declared)
    if undeclared:
        print('layercheck: note: these modules declare no uses and may use every module: ' + ', '.join(undeclared))
    return errors


def main(argv):
    if len(argv) >= 4 and argv[1] == 'module':
        root, modules = read_map(argv[2])
        if argv[3] not in modules:
            raise SystemExit('layercheck: no module %s in %s' % (argv[3], argv[2]))
        errors = check_module(root, modules, modules[argv[3]])
        stamp = argv[4] if len(argv) > 4 else None
    elif len(argv) == 3 and argv[1] == 'tree':
        root, modules = read_map(argv[2])
        errors = check_tree(root, modules)
        stamp = None
    else:
        raise SystemExit(__doc__)
    for e in errors:
        print('layercheck: error: ' + e, file=sys.stderr)
    if errors:
        return 1
    if stamp:
        with open(stamp, 'w') as f:
            f.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

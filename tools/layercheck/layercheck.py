#!/usr/bin/env python3
"""Checks that the includes between module folders run one way.

The build writes a map of its modules (name, folder, whether the module
declares what it uses, and the modules it uses). Two modes:

  layercheck.py module MAP NAME [STAMP]
      The includes of one module's files may only name files of the module
      itself, of platform/ and of the modules it uses, directly or through
      them. Written as a build step of every module, so an include that runs
      back up fails the build. STAMP is touched when the module passes.

  layercheck.py tree MAP [STAMP]
      The whole tree: every module as above (so no include from engine/
      into game/ or from platform/ into engine/ or game/, and no declared
      use that runs that way), and no cycle between module folders.

The map also holds the layer order (QH_LAYER_ORDER in cmake/Layers.cmake):
a module may declare uses of modules of earlier layers only, so a use
against the order fails the module's own step with the line of its
CMakeLists that declares it. Includes are checked in both forms ("..." and
<...>, the latter where it names a file of the tree), and a forward
declaration of a class that only a module it may not use defines is refused
like an include of it.

A module under game/ that declares nothing yet may use every module; its
includes are left out of the cycle check (the cycles they close are listed
as notes).
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# "class Name;" or "struct Name;" at the start of a line (also inside a
# one-line namespace block), and a definition "class Name ... {" or ":".
FORWARD = re.compile(r'(?:^|[{;]\s*)(?:class|struct)\s+([A-Za-z_]\w*)\s*;')
DEFINITION = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\w+\s+)*?([A-Za-z_]\w*)\s*(?:final\s*)?(?:[:{]|$)',
                        re.M)
SOURCE_SUFFIXES = ('.cpp', '.h')


class Module:
    def __init__(self, name, folder, declared, uses):
        self.name = name
        self.folder = folder
        self.declared = declared
        self.uses = uses


def read_map(path):
    """The root, the modules by name and the layer of each module named in
    the order (0 for the lowest; modules of one layer are joined by '|')."""
    root = None
    modules = {}
    layers = {}
    with open(path) as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if fields[0] == 'root':
                root = fields[1]
            elif fields[0] == 'order' and len(fields) == 2:
                for level, names in enumerate(n for n in fields[1].split(',') if n):
                    for name in names.split('|'):
                        layers[name] = level
            elif fields[0] == 'module' and len(fields) == 5:
                uses = [u for u in fields[4].split(',') if u]
                modules[fields[1]] = Module(fields[1], fields[2], fields[3] == '1', uses)
    if root is None or not modules:
        raise SystemExit('layercheck: %s is not a module map' % path)
    for m in modules.values():
        m.layer = layers.get(m.name)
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
            text = m.group(1) or m.group(2)
            target = owner(modules, text)
            if target is None and m.group(1):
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


def declaring_line(root, module, use):
    """'folder/CMakeLists.txt:N' of the line that names the use, else the file."""
    path = os.path.join(module.folder, 'CMakeLists.txt')
    try:
        with open(os.path.join(root, path), errors='replace') as f:
            for number, line in enumerate(f, 1):
                if re.search(r'(^|\s)%s(\s|\)|$)' % re.escape(use), line):
                    return '%s:%d' % (path, number)
    except OSError:
        pass
    return path


def direction_errors(root, modules, module):
    errors = []
    if not module.declared and rank(module.folder) < 2:
        errors.append('%s (%s/) declares no uses; every module outside game/ must (qh_module ... USES ...)'
                      % (module.name, module.folder))
    if module.layer is None and any(m.layer is not None for m in modules.values()):
        errors.append('%s: %s is not in the layer order (QH_LAYER_ORDER, cmake/Layers.cmake)'
                      % (os.path.join(module.folder, 'CMakeLists.txt'), module.name))
    for use in module.uses:
        if use not in modules:
            errors.append('%s: %s uses %s, which is no module' % (declaring_line(root, module, use), module.name, use))
        elif rank(modules[use].folder) > rank(module.folder):
            errors.append('%s: %s (%s/) uses %s (%s/): the layers run platform, engine, game'
                          % (declaring_line(root, module, use), module.name, module.folder, use,
                             modules[use].folder))
        elif module.layer is not None and modules[use].layer is not None and modules[use].layer >= module.layer:
            errors.append('%s: %s uses %s, which is not below it in the layer order (QH_LAYER_ORDER, '
                          'cmake/Layers.cmake)' % (declaring_line(root, module, use), module.name, use))
    return errors


def definitions(root, modules):
    """Class name -> the modules whose files define it."""
    found = {}
    for module in modules.values():
        for rel in module_files(root, modules, module):
            with open(os.path.join(root, rel), errors='replace') as f:
                text = f.read()
            for name in DEFINITION.findall(text):
                found.setdefault(name, set()).add(module.name)
    return found


def forward_errors(root, modules, module, names, defined):
    """Forward declarations of classes that only modules outside names define."""
    errors = []
    for rel in module_files(root, modules, module):
        with open(os.path.join(root, rel), errors='replace') as f:
            for number, line in enumerate(f, 1):
                if line.lstrip().startswith(('//', '*', 'friend')):
                    continue
                for name in FORWARD.findall(line):
                    owners = defined.get(name)
                    if not owners or module.name in owners or owners & names:
                        continue
                    errors.append('%s:%d: declares class %s, which only %s defines: %s does not use it'
                                  % (rel, number, name, ', '.join(sorted(owners)), module.name))
    return errors


def check_module(root, modules, module, defined=None):
    errors = direction_errors(root, modules, module)
    names = allowed(modules, module)
    if names is not None:
        if defined is None:
            defined = definitions(root, modules)
        errors += forward_errors(root, modules, module, names, defined)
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
    defined = definitions(root, modules)
    for module in modules.values():
        errors += check_module(root, modules, module, defined)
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
    elif len(argv) in (3, 4) and argv[1] == 'tree':
        root, modules = read_map(argv[2])
        errors = check_tree(root, modules)
        stamp = argv[3] if len(argv) > 3 else None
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

#!/usr/bin/env python3
"""The layer check on small trees: what passes, and each fault it must catch."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layercheck.py')

# name, folder, declared, uses
MODULES = [
    ('qh_platform', 'platform', True, []),
    ('qh_core', 'engine/core', True, ['qh_platform']),
    ('qh_ui', 'engine/ui', True, ['qh_core']),
    ('qh_app', 'engine/app', True, ['qh_ui']),
    ('qh_flow', 'game/flow', False, []),
    ('qh_menus', 'game/menus', False, []),
]

# Files every tree has: each one includes only what it may.
BASE = {
    'platform/Window.h': [],
    'engine/core/Log.h': ['platform/Window.h'],
    'engine/core/math/Vector.h': ['engine/core/Log.h'],
    'engine/ui/Panel.h': ['engine/core/math/Vector.h', 'Local.h'],
    'engine/ui/Local.h': ['class Panel {', 'class Vector;'],  # Vector: declared, defined below
    'engine/core/math/Vector2.h': ['struct Vector {'],
    'engine/app/App.cpp': ['engine/ui/Panel.h', 'engine/core/Log.h'],  # core through ui
    'game/flow/Game.cpp': ['engine/app/App.cpp', 'game/menus/Menu.h'],
    'game/menus/Menu.h': ['game/flow/Game.cpp'],  # a cycle of undeclared modules: a note
}


ORDER = 'qh_platform,qh_core,qh_ui,qh_app,qh_flow|qh_menus'


def run(mode, extra_files=None, modules=MODULES, module=None, order=ORDER):
    with tempfile.TemporaryDirectory() as root:
        files = dict(BASE)
        files.update(extra_files or {})
        for rel, incs in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), 'w') as f:
                # An entry is an include, or a line of its own when it starts with '#', 'class' or 'struct'.
                f.write(''.join((i if i.startswith(('#', 'class', 'struct')) else '#include "%s"' % i) + '\n'
                                for i in incs))
        path = os.path.join(root, 'layers.map')
        with open(path, 'w') as f:
            f.write('root\t%s\n' % root)
            if order:
                f.write('order\t%s\n' % order)
            for name, folder, declared, uses in modules:
                f.write('module\t%s\t%s\t%d\t%s\n' % (name, folder, declared, ','.join(uses)))
        args = [sys.executable, CHECK, mode, path] + ([module] if module else [])
        done = subprocess.run(args, capture_output=True, text=True)
        return done.returncode, done.stderr


class LayerCheckTest(unittest.TestCase):
    def test_a_tree_that_runs_one_way_passes(self):
        for mode, module in [('tree', None), ('module', 'qh_app'), ('module', 'qh_flow')]:
            code, err = run(mode, module=module)
            self.assertEqual(code, 0, (mode, module, err))

    def test_faults_fail_with_the_line_that_names_them(self):
        cases = [
            ('upward include', 'module', 'qh_core', {'engine/core/Bad.cpp': ['engine/ui/Panel.h']},
             MODULES, 'engine/core/Bad.cpp:1: includes "engine/ui/Panel.h" of qh_ui'),
            ('engine into game', 'module', 'qh_app', {'engine/app/Bad.cpp': ['game/flow/Game.cpp']},
             MODULES, 'engine/ may not include game/'),
            ('platform into engine', 'tree', None, {'platform/Bad.cpp': ['engine/core/Log.h']},
             MODULES, 'platform/ may not include engine/'),
            ('cycle of declared modules', 'tree', None, {'engine/ui/Bad.cpp': ['engine/app/App.cpp']},
             [m if m[0] != 'qh_ui' else ('qh_ui', 'engine/ui', True, ['qh_core', 'qh_app']) for m in MODULES],
             'cycle between module folders: engine/app, engine/ui'),
            ('undeclared engine module', 'tree', None, {},
             [m if m[0] != 'qh_ui' else ('qh_ui', 'engine/ui', False, []) for m in MODULES],
             'qh_ui (engine/ui/) declares no uses'),
            ('declared use up the layers', 'tree', None, {},
             [m if m[0] != 'qh_core' else ('qh_core', 'engine/core', True, ['qh_flow']) for m in MODULES],
             'qh_core (engine/core/) uses qh_flow (game/flow/)'),
            ('upward include in angle brackets', 'module', 'qh_core',
             {'engine/core/Bad.cpp': ['#include <engine/ui/Panel.h>']},
             MODULES, 'engine/core/Bad.cpp:1: includes "engine/ui/Panel.h" of qh_ui'),
            ('declared use against the order', 'module', 'qh_core',
             {'engine/core/CMakeLists.txt': ['qh_module(qh_core', '  USES qh_platform qh_ui)']},
             [m if m[0] != 'qh_core' else ('qh_core', 'engine/core', True, ['qh_platform', 'qh_ui'])
              for m in MODULES],
             'engine/core/CMakeLists.txt:2: qh_core uses qh_ui, which is not below it in the layer order'),
            ('use of a module of the same layer', 'module', 'qh_menus', {},
             [m if m[0] != 'qh_menus' else ('qh_menus', 'game/menus', True, ['qh_flow']) for m in MODULES],
             'qh_menus uses qh_flow, which is not below it in the layer order'),
            ('forward declaration of a higher class', 'module', 'qh_core',
             {'engine/core/Bad.h': ['#pragma once', 'class Panel;']},
             MODULES, 'engine/core/Bad.h:2: declares class Panel, which only qh_ui defines'),
        ]
        for what, mode, module, files, modules, message in cases:
            code, err = run(mode, files, modules, module)
            self.assertEqual(code, 1, what)
            self.assertIn(message, err, what)

    def test_a_module_left_out_of_the_order_fails(self):
        code, err = run('module', module='qh_app', order=ORDER.replace('qh_app,', ''))
        self.assertEqual(code, 1)
        self.assertIn('qh_app is not in the layer order', err)


if __name__ == '__main__':
    unittest.main()

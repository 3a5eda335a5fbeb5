#!/usr/bin/env python3
"""The scene check on small trees: what passes, and each call it must refuse."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'scenecheck.py')

CLEAN = '''#include "game/scenes/SceneScript.h"
using namespace script;
// SetGlobalVar("x", 1) in a comment, and "PlaySound(" in a string, are no calls.
void Scene::Load() {
    SetGlobal("ch1_done", 1);
    if (GlobalSet("ch1_door")) SetStage(GetStage() + 1);
    Highlight(*this, "zone_door", HighlightLevel::Plain, {.unlessUsed = true});
    Sound("ch1_door");
    ShowMessage("PlaySound(");
    m_sound.PlaySound();  // a member of the scene's own
}
'''


def run(files):
    with tempfile.TemporaryDirectory() as root:
        scenes = os.path.join(root, 'game', 'scenes')
        for rel, text in files.items():
            path = os.path.join(scenes, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        stamp = os.path.join(root, 'stamp')
        done = subprocess.run([sys.executable, CHECK, scenes, stamp], capture_output=True, text=True)
        return done.returncode, done.stderr, os.path.exists(stamp)


class SceneCheck(unittest.TestCase):
    def test_a_scene_in_the_vocabulary_passes(self):
        # The script helpers themselves, beside the chapters, may call the base.
        code, err, stamped = run({'ch1/Door.cpp': CLEAN, 'SceneScript.cpp': 'void f() { SetGlobalVar("a", 1); }\n'})
        self.assertEqual((code, err, stamped), (0, '', True))

    def test_each_raw_call_is_refused_with_its_file_and_line(self):
        cases = [
            ('    SetGlobalVar("ch1_done", 1);', 'SetGlobalVar', 'script::SetGlobal'),
            ('    if (GetSceneVar("m_open") > 0) {}', 'GetSceneVar', 'script::SceneSet'),
            ('    PlaySound("door", -1.0f);', 'PlaySound', 'script::Sound'),
            ('    this->AddHighlight(FindNode("zone"), false, true, false);', 'AddHighlight', 'script::Highlight'),
            ('    qhAdventure::RemoveHighlight(zone, true);', 'RemoveHighlight', 'script::Unhighlight'),
            ('    Highlights().Add(zone, HighlightLevel::Plain);', 'Highlights', 'script::Highlight'),
            ('    scene.Sounds().PlayLoop("fire", 0.3f);', 'Sounds', 'script::PlayLoopSound'),
        ]
        for line, name, instead in cases:
            with self.subTest(name=name):
                code, err, stamped = run({'ch3/Hall.h': '#pragma once\n', 'ch3/Hall.cpp': CLEAN + 'void g() {\n' + line + '\n}\n'})
                self.assertEqual(code, 1)
                self.assertFalse(stamped)
                where = os.path.join('game', 'scenes', 'ch3', 'Hall.cpp') + ':%d:' % (CLEAN.count('\n') + 2)
                self.assertIn(where, err)
                self.assertIn(name, err)
                self.assertIn(instead, err)
                self.assertEqual(err.count('\n'), 1)


if __name__ == '__main__':
    unittest.main()

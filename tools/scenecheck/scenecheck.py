#!/usr/bin/env python3
"""Refuses a scene script (a file under game/scenes/ch*/) that reaches the
scene's state past the script vocabulary (game/scenes/SceneScript.h): the
game and scene variables, sounds and highlights go through script::, the
stage through GetStage/SetStage.

    scenecheck.py SCENES_FOLDER [STAMP]

Every call found is written to standard error as FILE:LINE: and the name
with what to write instead; the exit status is 1 when one is found. The
stamp file is written when none is."""

import os
import re
import sys

# The calls a scene may not make, with what it writes instead. This list is
# the one place they are named.
BANNED = {
    'GetGlobalVar': 'script::GlobalSet or script::GlobalValue',
    'SetGlobalVar': 'script::SetGlobal',
    'GetSceneVar': 'script::SceneSet or script::SceneValue',
    'SetSceneVar': 'script::SetScene',
    'PlaySound': 'script::Sound, or the scene\'s loop and ambient sounds',
    'AddHighlight': 'script::Highlight',
    'AddMiddleHighlight': 'script::Highlight',
    'AddStrongHighlight': 'script::Highlight',
    'AddHighlightEffect': 'script::Highlight',
    'RemoveHighlight': 'script::Unhighlight',
}

# The scene's parts, which a scene reaches through script:: only.
PARTS = {
    'Highlights': 'script::Highlight, script::Unhighlight or script::ForceHighlight',
    'Sounds': 'script::PlayLoopSound, script::AddRandomSound and the others beside them',
}

CALL = re.compile(r'(?<![\w.>:])(?:this->)?(?:qhAdventure::)?(%s)\s*\(' % '|'.join(BANNED))
PART = re.compile(r'(?<!\w)(%s)\s*\(\s*\)' % '|'.join(PARTS))
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def blank(match):
    # Keeps the line breaks, so that line numbers stay.
    return re.sub(r'[^\n]', ' ', match.group(0))


def check_file(path, shown):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    text = STRING.sub(blank, COMMENT.sub(blank, text))
    faults = []
    for m in CALL.finditer(text):
        line = text.count('\n', 0, m.start()) + 1
        faults.append('%s:%d: a scene calls %s; write %s' % (shown, line, m.group(1), BANNED[m.group(1)]))
    for m in PART.finditer(text):
        line = text.count('\n', 0, m.start()) + 1
        faults.append('%s:%d: a scene reaches the part %s; write %s' % (shown, line, m.group(1), PARTS[m.group(1)]))
    faults.sort(key=lambda f: int(f.split(':')[1]))
    return faults


def scene_files(folder):
    for chapter in sorted(os.listdir(folder)):
        path = os.path.join(folder, chapter)
        if not (chapter.startswith('ch') and os.path.isdir(path)):
            continue
        for base, _, names in sorted(os.walk(path)):
            for name in sorted(names):
                if name.endswith(('.cpp', '.h')):
                    yield os.path.join(base, name)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    faults = []
    for path in scene_files(folder):
        faults += check_file(path, os.path.relpath(path, os.path.dirname(os.path.dirname(folder.rstrip('/')))))
    for fault in faults:
        sys.stderr.write(fault + '\n')
    if faults:
        return 1
    if len(argv) == 3:
        with open(argv[2], 'w') as f:
            f.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

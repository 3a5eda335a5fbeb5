#pragma once
// Handlers of the game's vocabulary that scene classes own, for the
// application to register: each is defined beside its scene.

class PanelControl;
class PaneObject;

// Panel-animation-complete "ch6_Vamp_anim": the vampire guard scene of
// chapter 6 ends its overlay animation.
void OnCh6VampAnimComplete(PaneObject* panel);
// Action "LiftNoteClose": the lift scene of chapter 3 closes its note.
void OnLiftNoteClose(PanelControl* control);

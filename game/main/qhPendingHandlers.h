#pragma once
// Handlers of the game's vocabulary whose owners are not built yet: scene
// classes of the later chapters. Each logs that it was reached and does
// nothing; its owner takes it over when it comes.

class PaneObject;

// Panel-animation-complete "ch6_Vamp_anim": the vampire guard scene of
// chapter 6 ends its overlay animation.
void OnCh6VampAnimComplete(PaneObject* panel);


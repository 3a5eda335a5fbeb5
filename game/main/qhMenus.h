#pragma once
// The game's menu functions: the start buttons and the chapter select, the
// continue-or-intro decision, the options panel, the player-profile panel
// and the two panel functions that hook scene and bar panels to the game.

class PanelControl;
class PaneObject;

// The main menu's continue: the resume point, the intro for a new player,
// or back to the main menu once the game was finished (answers false).
bool ContinueGame();

void StartAction(PanelControl* control);           // action "start"
void LevelPanelCreated(PaneObject* panel);         // create "level"
void HintSkipPanelCreated(PaneObject* panel);      // create "hintskip"
void OptionsPanelCreated(PaneObject* panel);       // create "options"
void OptionsAction(PanelControl* control);         // action "options"
void ProfilePanelCreated(PaneObject* panel);       // create "profile"
void ProfileAction(PanelControl* control);         // action "profile"

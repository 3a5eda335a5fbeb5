#pragma once
// The panel functions of the start-up screens: logos, the loading screen,
// the main menu and the intro skip, and the scene test buttons.

class PanelControl;
class PaneObject;

void MainMenuPanelCreated(PaneObject* panel);      // create "mainmenu"
void MainMenuAnimCompleted(PaneObject* panel);     // anim "mainmenu"
void OnStartAnimCompleted(PaneObject* panel);      // anim "OnStartAnimComplete"
// The debug help buttons in sight or out of it.
void PlaceHelpButtons();
void CloseIntroToMainMenu(PanelControl* control);  // action "mmenu_skip"
void LogoPanelCreated(PaneObject* panel);          // create "logo"
void LogoAction(PanelControl* control);            // action "logo"
void LoadPanelCreated(PaneObject* panel);          // create "load"
void TestHOAction(PanelControl* control);          // action "TestHO"
// "ch5_Hall" -> chapter 5, scene "Hall"; false for a shorter name.
bool ParseTestSceneName(const char* controlName, int& chapter, const char*& scene);

class TransformNode;
// Text on a model (controls are models); nothing for any other node.
void SetNodeText(TransformNode* node, const char* text);

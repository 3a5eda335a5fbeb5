#pragma once
// The loading screen's progress bar. The renderer reports the preload's
// progress as an event (GfxServices::onLoadingProgress); the frame hands it
// to the bar followed here.

class PanelControl;

class LoadingBar {
public:
    // The bar the loading progress goes to; null for none. The renderer
    // reports the progress while a bar is followed, until its preload has
    // run empty.
    static void Follow(PanelControl* bar);
    // The renderer's event: the bar, if one is followed, shows the value.
    static void OnProgress(float value);
};

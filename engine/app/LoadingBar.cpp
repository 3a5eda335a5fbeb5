/*
 * Holds the one followed bar in g_bar: Follow replaces it and switches the renderer's reporting,
 * OnProgress passes values on.
 */
#include "engine/app/LoadingBar.h"

#include "engine/render/Gfx.h"
#include "engine/ui/PanelControlProgress.h"

namespace {
PanelControl* g_bar = nullptr;
} // namespace

void LoadingBar::Follow(PanelControl* bar)
{
    g_bar = bar;
    if (Gfx::Exists())
        Gfx::Instance()->ReportLoadingProgress(bar != nullptr);
}

void LoadingBar::OnProgress(float value)
{
    if (g_bar)
        GuiProgress::SetValue(g_bar, value);
}

#include "engine/ui/PanelManager.h"

#include "engine/core/TraceScope.h"

// Stand-in until the panel code lands: no panels are built; the
// localisation table (Localisation.cpp) is the real one.

PanelManager::PanelManager() { TraceScope trace("PanelManager::PanelManager"); }

PanelManager::~PanelManager() { TraceScope trace("PanelManager::~PanelManager"); }

PaneObject* PanelManager::AddPanel(const char*, CustomData*)
{
    TraceScope trace("PanelManager::AddPanel");
    return nullptr;
}

PaneObject* PanelManager::NewPanel(const char*, CustomData*)
{
    TraceScope trace("PanelManager::NewPanel");
    return nullptr;
}

void PanelManager::Update() { TraceScope trace("PanelManager::Update"); }

/*
 * Handlers here only write their own name to the log, ignoring the panel.
 */
#include "game/main/qhPendingHandlers.h"

#include "engine/core/Log.h"

namespace {

void NotBuilt(const char* handler) { Out_log("%s: not built yet", handler); }

} // namespace

void OnCh6VampAnimComplete(PaneObject*) { NotBuilt("OnCh6VampAnimComplete"); }

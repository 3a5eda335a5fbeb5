/*
 * Forwards the module's start-up registration to RegisterServerLoader, its only step.
 */
#include "game/flow/FlowRegistration.h"

#include "game/flow/qhHighScores.h"

void RegisterFlowModule() { RegisterServerLoader(); }

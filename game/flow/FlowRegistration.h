#pragma once
// What game/flow hands to the registries: the score server's loader.
// Called once, in layer order, by RegisterGame (game/main).

void RegisterFlowModule();

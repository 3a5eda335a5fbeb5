#include "engine/core/IFunctors.h"

namespace {

IFunctors::Provider g_provider = nullptr;

} // namespace

IFunctors* IFunctors::Get() { return g_provider ? g_provider() : nullptr; }

void IFunctors::SetProvider(Provider provider) { g_provider = provider; }

/*
 * Connects the engine's modules by installing loaders, services and handlers, with the
 * application's own part last. RegisterEngine guards itself with a flag, whereas RegisterAppModule
 * repeats its installations if called directly.
 */
#include "engine/app/EngineRegistration.h"

#include "engine/app/Application.h"
#include "engine/app/DefaultGfxServices.h"
#include "engine/app/Functors.h"
#include "engine/app/GfxSceneBridge.h"
#include "engine/app/StartupDocuments.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/render/Gfx.h"
#include "engine/render/RenderRegistration.h"
#include "engine/resources/Profile.h"
#include "engine/resources/ResourcesRegistration.h"
#include "engine/scene/SceneRegistration.h"
#include "engine/ui/UiRegistration.h"

void RegisterAppModule()
{
    RegisterStartupLoaders();
    InstallFunctors();
    Gfx::SetServices(DefaultGfxServices());
    Gfx::SetSceneAttachmentFactory(&GfxSceneBridge::Attach);
    // Passed as function pointers, so profile code can read and apply the settings without calling
    // Application by name.
    Profile::SetSettingsHandlers(&Application::CurrentSettings, &Application::ApplySettings);
}

void RegisterEngine()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the modules register, so a nested call returns at once.
    registered = true;
    RegisterResourcesModule();
    RegisterRenderModule();
    RegisterAudioModule();
    RegisterSceneModule();
    RegisterUiModule();
    RegisterAppModule();
}

// The program's entry point.

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Storage.h"
#include "game/flow/qhGameManager.h"
#include "game/main/qhApplication.h"
#include "platform/System.h"

namespace {

void CreateRenderer() { Gfx::Instance(); }

// How long the shutdown after the main loop may take.
constexpr unsigned kShutdownLimitMs = 750;

} // namespace

int main(int, char**)
{
    platform::SetWorkingDir(platform::ExecutableDir());
    qhApplication* app = qhApplication::Instance();
    app->SetInstance(nullptr);
    // The data appended to the executable, else "qh.dat" beside it.
    if (!OpenArchiveInExecutable())
        OpenArchive("qh.dat");

    if (!app->Initialize("Quillhaven", &CreateRenderer, nullptr)) {
        // A second start has shown the running window: a normal end.
        bool otherInstance = app->IsOtherInstanceRunning();
        if (const char* error = app->GetErrorText())
            platform::ShowMessageBox("Error", error);
        SingletonDestroyList::Get().DestroyAll();
        CloseArchive();
        return otherInstance ? 0 : -1;
    }

    Out_log("Version:%i.%i", 1, 0);
    // No module instance on this platform: the cursors come from the data set.
    qhGameManager::Instance()->LoadCursors(nullptr);
    app->Run();
    // The window is gone and the player's data saved (the exit action saves
    // it before it closes the window): what is left of the shutdown may not
    // keep the program running after a close.
    platform::EndProcessAfter(kShutdownLimitMs, 0);
    SingletonDestroyList::Get().DestroyAll();
    platform::DebugOutput("Out app\n");
    CloseArchive();
    return 0;
}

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
    SingletonDestroyList::Get().DestroyAll();
    platform::DebugOutput("Out app\n");
    CloseArchive();
    return 0;
}

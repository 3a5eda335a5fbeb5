// The program's entry point.

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Storage.h"
#include "game/flow/qhGameManager.h"
#include "game/main/GameRegistration.h"
#include "game/main/qhApplication.h"
#include "platform/SingleInstance.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

void CreateRenderer() { Gfx::Instance(); }

// How long the shutdown after the main loop may take.
constexpr unsigned kShutdownLimitMs = 750;

constexpr char kArchiveName[] = "qh.dat";

// The data appended to the executable, else "qh.dat" beside it. Answers
// what went wrong with the archive (empty when it opened, or when there is
// none and the loose files are read); the log has a line either way.
std::string OpenData()
{
    if (OpenArchiveInExecutable())
        return {};
    const std::string path = platform::ExecutableDir() + kArchiveName;
    struct stat st {};
    if (stat(kArchiveName, &st) != 0) {
        Out_log("No data archive %s (%s): the loose data files are read", path.c_str(), std::strerror(errno));
        return "no data archive " + path;
    }
    if (std::FILE* file = std::fopen(kArchiveName, "rb")) {
        std::fclose(file);
    } else {
        const std::string reason = std::strerror(errno);
        Out_log("Can't open the data archive %s (%s)", path.c_str(), reason.c_str());
        return "can't open the data archive " + path + " (" + reason + ")";
    }
    if (!OpenArchive(kArchiveName)) {
        Out_log("Data archive damaged, not read:%s", path.c_str());
        return "the data archive " + path + " is damaged";
    }
    return {};
}

// The box that ends a failed start. The profile folder is given back first:
// a game that is killed while its box is up keeps no later start out.
void ShowStartError(const char* error)
{
    platform::ReleaseSingleInstance();
    Out_log("Start-up failed: %s", error);
    platform::ShowMessageBox("Error", error);
}

} // namespace

int main(int, char**)
{
    RegisterGame();
    platform::SetWorkingDir(platform::ExecutableDir());
    qhApplication* app = qhApplication::Instance();
    app->SetInstance(nullptr);
    // The profile folder and the log come first, so everything read after
    // them, the archive too, can say in the log what went wrong.
    const bool begun = app->Begin("Quillhaven");
    const std::string dataProblem = begun ? OpenData() : std::string();

    if (!begun || !app->Initialize("Quillhaven", &CreateRenderer, nullptr)) {
        // A second start has shown the running window: a normal end.
        const bool otherInstance = app->IsOtherInstanceRunning();
        const std::string error = app->GetErrorText() ? app->GetErrorText() : "";
        // The window and the renderer go before the box shows.
        if (platform::IsWindow(IApplication::GetMainWindow()))
            platform::DestroyAppWindow(IApplication::GetMainWindow());
        SingletonDestroyList::Get().DestroyAll();
        CloseArchive();
        if (!error.empty()) {
            if (otherInstance) // the running game's log has the line already
                platform::ShowMessageBox("Error", error.c_str());
            else if (dataProblem.empty())
                ShowStartError(error.c_str());
            else // a failure after a bad archive comes from the archive
                ShowStartError((dataProblem + "\n(" + error + ")").c_str());
        }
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

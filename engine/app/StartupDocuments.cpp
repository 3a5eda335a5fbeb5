// The start-up documents: the two passes over the configuration document,
// the logo queue, and the loaders of its elements "Initialisation", "Logo",
// "Data", "Loading", "Animations", "Localisation", "Show" and "Version".

#include "engine/app/StartupDocuments.h"

#include "engine/app/Application.h"
#include "engine/app/LoadingBar.h"
#include "engine/audio/MusicManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Gfx.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/Localisation.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/AnimationLoad.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControlProgress.h"
#include "engine/ui/PanelManager.h"
#include "platform/System.h"

#include <cstring>
#include <memory>

// Built on the first call and kept until the program ends, so the reference stays valid;
// VersionLoad writes into it.
DataVersion& GetDataVersion()
{
    static DataVersion version;
    return version;
}

void Application::QueueLogo(const char* name, float time, float hold, bool panel)
{
    // A null name is stored as an empty one, since a std::string cannot be made from null.
    m_logos.push_back({name ? name : "", time, hold, panel});
}

void Application::SetProgressValue(const char* name, float value)
{
    if (name)
        m_progress[name] = value;
}

// Reads the configuration in two passes. The first queues the logos; if there are any, the front
// one is shown and NextLogo starts the second pass after the last. If there are none, the second
// pass follows at once. The second pass reads the document with a NoLogo context, so LogoLoad does
// not queue the same logos again.
bool Application::LoadConfig(const char* path, bool withLogos)
{
    if (withLogos) {
        std::unique_ptr<IDocumentLoad> reader(CreateXMLDocumentLoad("Logo"));
        if (!reader->Load(path) || reader->HasError())
            return SetErrorText(FormatText("can't load:%s", path ? path : ""));
    } else {
        if (Gfx::Exists())
            Gfx::Instance()->HideCursor();
        NoLogo context;
        if (!LoadData(path, &context))
            return false;
    }
    // Kept for the second pass, which NextLogo may start long after the caller's path is gone.
    m_configPath = path ? path : "";
    if (withLogos && m_logos.empty()) {
        if (Gfx::Exists())
            Gfx::Instance()->HideCursor();
        return LoadConfig(m_configPath.c_str(), false);
    }
    if (!m_logos.empty()) {
        const LogoRecord& logo = m_logos.front();
        PanelManager::Instance()->ShowLogo(logo.name.c_str(), logo.time, logo.hold);
    }
    return true;
}

// Called when the front logo has finished; the logo on screen stays in the queue until then. With
// two logos, the first call drops one and shows the other, and the second call empties the queue
// and loads the rest of the configuration.
void Application::NextLogo()
{
    // Nothing is queued: nothing has finished.
    if (m_logos.empty())
        return;
    m_logos.pop_front();
    if (m_logos.empty()) {
        // LoadConfig assigns m_configPath itself, so it gets a copy, and the member is cleared
        // after the call and not before.
        std::string path = m_configPath;
        LoadConfig(path.c_str(), false);
        m_configPath.clear();
        return;
    }
    const LogoRecord& logo = m_logos.front();
    PanelManager::Instance()->ShowLogo(logo.name.c_str(), logo.time, logo.hold);
}

// Searches depth first and returns the first progress bar named "progress". A node with that name
// but another type does not end the search; its children are still visited. Null is accepted, so
// the result of NewPanel can be passed unchecked.
PanelControlProgress* Application::FindProgressBar(TransformNode* panel)
{
    if (!panel)
        return nullptr;
    for (TransformNode* child = panel->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() && std::strcmp(child->GetName(), "progress") == 0)
            if (auto* bar = dynamic_cast<PanelControlProgress*>(child))
                return bar;
        if (PanelControlProgress* bar = FindProgressBar(child))
            return bar;
    }
    return nullptr;
}

namespace {

// The context's type is the flag. A document read without a context gives null here and keeps its
// logos.
bool IsNoLogo(IElementLoad& element) { return dynamic_cast<NoLogo*>(element.GetDocument().GetContext()) != nullptr; }

class InitialisationLoad : public ILoadable {
public:
    static ILoadable* Create() { return new InitialisationLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        Application* app = Application::GetInstance();
        const char* local = element.Attribute("local").GetString();
        float fader = element.Attribute("fader").GetFloat();
        if (app) {
            app->SetLanguage(local ? local : "EN");
            app->SetOnline(element.Attribute("online").GetBool());
        }
        // Zero or less becomes 3 seconds. The fade in MusicManager runs only while its remaining
        // time is above zero, and a new music starts silent, so it needs a positive duration to
        // become audible. This is set even without an application.
        MusicManager::Instance()->SetCrossFadeTime(fader <= 0.0f ? 3.0f : fader);
    }
};

class LogoLoad : public ILoadable {
public:
    static ILoadable* Create() { return new LogoLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        Application* app = Application::GetInstance();
        if (!app || IsNoLogo(element))
            return;
        // A "panel" attribute selects a logo made of a panel. Its animation documents are read
        // before it is queued, so they are in place when it is shown, and -1 is passed for both
        // time and hold.
        if (const char* panel = element.Attribute("panel").GetString()) {
            if (const char* files = element.Attribute("files").GetString())
                for (const std::string& name : SplitFiles(files)) {
                    AnimationNameData context(name.c_str());
                    ReadDocument(name.c_str(), &context);
                }
            app->QueueLogo(panel, -1.0f, -1.0f, true);
            return;
        }
        const char* name = element.Attribute("name").GetString();
        app->QueueLogo(name, element.Attribute("time").GetFloat(), element.Attribute("hold").GetFloat(), false);
        platform::DebugOutput(FormatText("Add logo:%s\n", name ? name : ""));
    }

private:
    // Every comma ends a name (an empty one too); a non-empty rest is the last.
    static std::vector<std::string> SplitFiles(const char* files) { return SplitString(files, ','); }
};

class DataLoad : public ILoadable {
public:
    static ILoadable* Create() { return new DataLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        // A missing name is skipped silently; a document that cannot be read is reported, and
        // loading goes on with the next element.
        if (name && !ReadDocument(name, nullptr))
            Error(FormatText("can't load data:%s", name));
    }
};

// The preload's one-shot callback: the start panel opens.
struct LoadingCompletion {
    void Run(CallbackArg)
    {
        if (Application* app = Application::GetInstance())
            app->OnLoadingComplete();
    }
};

class LoadingLoad : public ILoadable {
public:
    static ILoadable* Create() { return new LoadingLoad(); }
    // Opens the loading panel and picks one of two ways by "val". Any value but 0 means a panel
    // with a progress bar, which starts at "offset" and receives the preload's progress. With 0 no
    // bar is followed. In both, "load" decides whether the preload starts or the panel is merely
    // drawn.
    void Load(ILoadable*, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        if (!name) {
            Out_log("Loading without name skipped");
            return;
        }
        const int val = element.Attribute("val").GetInt();
        const float offset = element.Attribute("offset").GetFloat();
        const bool load = element.Attribute("load").GetBool();
        PanelManager* panels = PanelManager::Instance();
        // Panels left from an earlier "Loading" of the same name are released before the new one
        // is made; those already closing are left to finish.
        for (PaneObject* old : panels->FindPanels(name))
            if (!old->IsClosing())
                old->Release();
        PaneObject* panel = panels->NewPanel(name, nullptr);
        Gfx* gfx = Gfx::Exists() ? Gfx::Instance() : nullptr;
        // Static because the callback holds its address and the preload can finish after this
        // method has returned.
        static LoadingCompletion completion;
        Callback done = Callback::Member<&LoadingCompletion::Run>(&completion);
        if (val != 0) {
            PanelControlProgress* progress = Application::FindProgressBar(panel);
            if (progress)
                GuiProgress::SetValue(progress, offset);
            // Without a renderer the panel is still made and its bar still set; only drawing and
            // preloading are left out.
            if (!gfx)
                return;
            if (load) {
                if (panel)
                    panel->AddTextureRefs(val);
                // The bar is followed before the preload starts, so the first report already has
                // somewhere to go. Without a bar this is null and turns the reporting off.
                LoadingBar::Follow(progress);
                gfx->StartLoading(std::uint32_t(val), done);
            } else {
                LoadingBar::Follow(progress);
                // One frame is drawn at once, so the panel shows with its bar at the offset.
                gfx->RenderFrame();
            }
            return;
        }
        if (!gfx)
            return;
        if (load) {
            // The loading panel's own textures stay through the switch.
            if (panel)
                panel->AddTextureRefs(-1);
            // A bar followed for an earlier "Loading" may belong to a panel released above, so it
            // must be let go before the preload reports anything.
            LoadingBar::Follow(nullptr);
            gfx->StartLoading(0, done);
        }
        gfx->RenderFrame();
        gfx->UpdateSprites();
    }

};

class LocalisationLoad : public ILoadable {
public:
    static ILoadable* Create() { return new LocalisationLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        Localisation::Instance()->LoadLocalisation(element.Attribute("name").GetString());
    }
};

class ShowLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ShowLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        if (Application* app = Application::GetInstance())
            app->SetProgressValue(element.Attribute("name").GetString(), element.Attribute("val").GetFloat());
    }
};

class VersionLoad : public ILoadable {
public:
    static ILoadable* Create() { return new VersionLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        DataVersion& version = GetDataVersion();
        version.major = element.Attribute("major").GetInt();
        version.minor = element.Attribute("minor").GetInt();
        Application* app = Application::GetInstance();
        // The language logged is the one set so far, so "Initialisation" has to stand before
        // "Version" in the document for its value to appear here.
        Out_log("Application:%s %i.%i %s", app ? app->GetName() : "", version.major, version.minor,
                app ? app->GetLanguage() : "EN");
    }
};

} // namespace

// Has to run before LoadConfig: the elements are matched to their loaders by these names.
void RegisterStartupLoaders()
{
    RegisterLoader("Initialisation", &InitialisationLoad::Create);
    RegisterLoader("Logo", &LogoLoad::Create);
    RegisterLoader("Data", &DataLoad::Create);
    RegisterLoader("Loading", &LoadingLoad::Create);
    RegisterLoader("Localisation", &LocalisationLoad::Create);
    RegisterLoader("Show", &ShowLoad::Create);
    RegisterLoader("Version", &VersionLoad::Create);
}

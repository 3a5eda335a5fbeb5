#include "engine/audio/SoundLoad.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

const LoaderRegistration g_soundsRegistration("Sounds", &SoundsLoad::Create);
const LoaderRegistration g_soundRegistration("Sound", &SoundLoad::Create);

// Named documents loaded inside one another; beyond this a document is
// taken to name itself, directly or through others.
constexpr int kMaxDocumentNesting = 16;
int g_documentNesting = 0;

} // namespace

bool LoadNamedDocument(const char* name)
{
    Application* application = Application::GetInstance();
    if (!application || !name || g_documentNesting >= kMaxDocumentNesting) {
        Out_log("can't load data:%s", name ? name : "");
        return false;
    }
    ++g_documentNesting;
    const bool loaded = application->LoadData(name, nullptr);
    --g_documentNesting;
    return loaded;
}

void SoundsLoad::Load(ILoadable*, IElementLoad&) { SoundManager::CreateDevice(); }

void SoundLoad::Load(ILoadable* parent, IElementLoad& element)
{
    if (!dynamic_cast<SoundsLoad*>(parent)) {
        LoadNamedDocument(element.Attribute("name").GetString());
        return;
    }
    SoundDesc desc;
    desc.name = element.Attribute("name").GetStdString();
    desc.filename = element.Attribute("filename").GetStdString();
    desc.multi = element.Attribute("multi").GetInt();
    desc.stream = element.Attribute("stream").GetBool();
    desc.volume = element.Attribute("volume").GetFloat();
    desc.looped = element.Attribute("looped").GetBool();
    desc.pitch = element.Attribute("pitch").GetFloat();
    desc.musicVolume = element.Attribute("music_volume").GetFloat();
    desc.musicTime = element.Attribute("music_time").GetFloat();
    const char* key = element.Attribute("key").GetString();
    desc.key = key ? key[0] : 0;
    if (!SoundManager::Instance()->LoadSound(desc))
        Error(FormatText("Can't load sound buffer:%s", desc.filename.c_str()));
}

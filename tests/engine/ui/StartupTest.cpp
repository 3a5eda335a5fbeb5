#include "tests/support/PanelWorld.h"
#include "tests/support/GfxFixture.h"
#include "tests/support/ScaledScreen.h"

#include "engine/app/Application.h"
#include "engine/app/DefaultGfxServices.h"
#include "engine/core/Log.h"
#include "engine/ui/LogoObject.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

struct StartApp : Application {
    int loaded = 0;
    void OnExit() override {}
    void OnLoadingComplete() override { ++loaded; }
};

// A renderer over the recording device: the loading screen's preload runs
// in its frames.
struct Startup : PanelWorld {
    StartApp app;
    void SetUp() override
    {
        PanelWorld::SetUp();
        Gfx::SetServices(TestServices::Make());
        Gfx_DX8::SetDeviceMaker([]() -> std::unique_ptr<RenderDevice> { return std::make_unique<RecordingDevice>(); });
        ASSERT_TRUE(Gfx::Instance()->Init(800, 600, true, 32, false, true));
    }
    void TearDown() override
    {
        PanelWorld::TearDown();
        Gfx::Destroy();
        Gfx_DX8::SetDeviceMaker(nullptr);
        Gfx::SetServices(DefaultGfxServices());
    }
};

TEST_F(Startup, TwoPassesLogosAndLoading)
{
    ASSERT_TRUE(LoadXml("startup_panels.xml", R"(<Panels><Panel name="Loader"/></Panels>)"));
    const char* config = R"(<Config>
      <Initialisation local="DE" fader="-2"/>
      <Logo name="one" time="2.5" hold="2.0"/>
      <Logo name="two" time="0" hold="0"/>
      <Show name="nosuchdoc.xml" val="0.5"/>
      <Show name="nosuchdoc.xml" val="0.7"/>
      <Loading val="1" offset="0.2"/>
      <Loading name="Loader" val="0" load="true"/>
      <Version major="3" minor="4"/>
    </Config>)";
    std::FILE* f = std::fopen("startup_config.xml", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(config, f);
    std::fclose(f);

    ASSERT_TRUE(app.LoadConfig("startup_config.xml", true));
    EXPECT_EQ(app.GetLogoCount(), 2u);
    EXPECT_EQ(app.loaded, 0); // the second pass waits for the logos
    ref<PaneObject> logo(PanelManager::Instance()->FindPanel("one"));
    ASSERT_TRUE(logo.IsValid());
    auto* one = static_cast<LogoObject*>(logo.Get());
    Frame(0.1f);
    EXPECT_EQ(one->GetClickArea()->GetColor() >> 24, 102u); // fading in
    Frame(0.3f);
    EXPECT_EQ(one->GetClickArea()->GetColor(), 0xFFFFFFFFu); // holding
    Pointer(400.0f, 300.0f, false);
    Frame(0.01f);
    Pointer(400.0f, 300.0f, true);
    Frame(0.01f);
    Pointer(400.0f, 300.0f, false);
    Frame(0.01f); // a click during the hold skips to the fade-out
    EXPECT_FLOAT_EQ(one->GetElapsed(), 2.25f);
    Frame(0.3f); // the first logo ends, the second (no fade times) follows
    EXPECT_FALSE(logo.IsValid());
    ASSERT_NE(PanelManager::Instance()->FindPanel("two"), nullptr);
    Frame(0.01f); // zero fade times divide by nothing: it ends at once
    EXPECT_EQ(PanelManager::Instance()->FindPanel("two"), nullptr);

    // Second pass.
    EXPECT_EQ(app.GetLogoCount(), 0u);
    EXPECT_STREQ(app.GetLanguage(), "DE");
    EXPECT_EQ(app.GetProgressTable().at("nosuchdoc.xml"), 0.7f);
    EXPECT_EQ(GetDataVersion().major, 3);
    EXPECT_EQ(app.loaded, 1);
    EXPECT_NE(PanelManager::Instance()->FindPanel("Loader"), nullptr);

    app.NextLogo(); // an empty queue: nothing
    EXPECT_EQ(app.loaded, 1);
    EXPECT_FALSE(app.LoadConfig("no_such_config.xml", true));
    EXPECT_STREQ(app.GetErrorText(), "can't load:no_such_config.xml");
}

// A configuration document that names itself through "Data" runs the
// start-up once: the second load is refused with a log line naming it, and
// the loader's report names the document and the element.
TEST_F(Startup, ConfigNamingItselfRunsOnce)
{
    ASSERT_TRUE(LoadXml("startup_panels.xml", R"(<Panels><Panel name="Loader"/></Panels>)"));
    std::FILE* f = std::fopen("self_config.xml", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(R"(<Config><Data name="self_config.xml"/><Loading name="Loader" val="0" load="true"/>
      <Version major="1" minor="2"/></Config>)", f);
    std::fclose(f);
    const std::string oldLog = GetLogPath();
    const std::string log = "self_config_log_" + std::to_string(getpid()) + ".txt";
    std::remove(log.c_str());
    SetLogPath(log);
    EXPECT_TRUE(app.LoadConfig("self_config.xml", true));
    SetLogPath(oldLog);
    EXPECT_EQ(app.loaded, 1);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    EXPECT_NE(text.find("Document self_config.xml names self_config.xml, which is already being loaded: refused"),
              std::string::npos) << text;
    EXPECT_NE(text.find("Load error in self_config.xml, element Data: can't load data:self_config.xml"),
              std::string::npos) << text;
    std::size_t versions = 0;
    for (std::size_t at = text.find("Application:"); at != std::string::npos; at = text.find("Application:", at + 1))
        ++versions;
    EXPECT_EQ(versions, 1u) << text;
}

TEST_F(Startup, ModalBlocksOlderPanelsAndExposureFiresOnce)
{
    PanelManager* manager = PanelManager::Instance();
    auto menu = std::make_unique<PanelDesc>();
    menu->name = "Menu";
    manager->AddDescriptor(std::move(menu));
    auto modal = std::make_unique<PanelDesc>();
    modal->name = "Options";
    modal->modal = true;
    manager->AddDescriptor(std::move(modal));
    auto timed = std::make_unique<PanelDesc>();
    timed->name = "Timed";
    timed->exposure = 0.05f;
    manager->AddDescriptor(std::move(timed));

    PaneObject* under = manager->AddPanel("Menu", nullptr);
    PaneObject* options = manager->AddPanel("Options", nullptr);
    EXPECT_FALSE(under->IsInteractive(false));
    EXPECT_TRUE(options->IsInteractive(false));
    PaneObject* later = manager->AddPanel("Timed", nullptr); // opened after: not blocked
    EXPECT_TRUE(later->IsInteractive(false));
    options->Close(false, false);
    EXPECT_TRUE(under->IsInteractive(false)); // the close lifts the block at once

    // A countdown in a panel without an "exposure" button just runs out.
    for (int i = 0; i < 10; ++i)
        Frame(0.01f);
    EXPECT_LT(later->GetExposure(), 0.0f);
}

// Where the 800 x 600 picture is shown scaled into the desktop's mode (full
// screen on a display without an 800 x 600 mode), every reader of the
// application's screen size gets the picture's size; shown one to one, the
// size the renderer recorded (the screen its wide mode fills). Each reader
// over the one getter: the frame itself, the renderer's service, the logo.
TEST_F(Startup, ScreenSizeReadersGetThePictureWhereItIsScaled)
{
    ScaledScreen screen(app);
    if (!screen.Ready())
        GTEST_SKIP() << "no X display";
    struct Reader {
        const char* what;
        std::function<void(int&, int&)> read;
    };
    const Reader readers[] = {
        {"Application::GetScreenSize", [this](int& w, int& h) { app.GetScreenSize(w, h); }},
        {"IApplication::GetScreenSize",
         [](int& w, int& h) { IApplication::GetInstance()->GetScreenSize(w, h); }},
        {"the renderer's getScreenSize service", [](int& w, int& h) { DefaultGfxServices().getScreenSize(w, h); }},
        {"the logo's full-window sprite",
         [](int& w, int& h) {
             LogoObject* logo = LogoObject::Create("logo", 2.5f, 2.0f);
             const math::rect& r = logo->GetClickArea()->GetSprite(0)->GetRect();
             w = int(r.Width());
             h = int(r.Height());
             logo->Release();
         }},
    };
    for (bool scaled : {true, false}) {
        screen.Scale(scaled);
        for (const Reader& reader : readers) {
            int w = 0, h = 0;
            reader.read(w, h);
            EXPECT_EQ(w, scaled ? 800 : 1280) << reader.what << (scaled ? ", scaled" : ", one to one");
            EXPECT_EQ(h, scaled ? 600 : 1024) << reader.what << (scaled ? ", scaled" : ", one to one");
        }
    }
}

} // namespace

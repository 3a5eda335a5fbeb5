// The "Sounds" and "Music" documents, read through the application's
// document loading as XML and, for the sounds, in the binary form.

#include "AudioTestSupport.h"

#include "engine/app/Application.h"
#include "engine/audio/Volume.h"
#include "platform/System.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::AudioDevice;

namespace {

// Each test writes small documents into the working directory, loads them through the application
// and then checks the sound or music manager by playing the declared names and asking the device
// for level, rate and state. The sound test repeats the same checks for each form of the document,
// from a fresh manager and a closed device. The music test first lets the manager's own thread
// run, then ends it and goes on with Run.
struct TestApp : Application {
    void OnExit() override {}
};

// The temporary stream closes at the end of the statement, so the file is complete before anything
// loads it. Binary mode keeps the text byte for byte.
void WriteText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

class AudioDocumentTest : public AudioTest {
protected:
    TestApp app;
};

TEST_F(AudioDocumentTest, SoundDocumentsDeclareTheirSounds)
{
    WriteToneWav("doc_tone.wav", 4410);
    WriteText("doc_sounds.xml", "<Sounds>"
                                "<Sound name=\"click\" filename=\"doc_tone.wav\" multi=\"2\" volume=\"0.5\" key=\"abc\" pitch=\"0.1\"/>"
                                "<Sound name=\"CLICK\" filename=\"doc_tone.wav\"/>"
                                "<Sound name=\"wind\" filename=\"" + TestStream("stereo_2500ms.ogg") +
                                    "\" stream=\"true\" looped=\"true\"/>"
                                "<Sound name=\"lost\" filename=\"doc_missing.wav\"/>"
                                "</Sounds>");
    // A "Sound" outside "Sounds" names a document; one that names itself stops.
    WriteText("doc_index.xml", "<Data><Sound name=\"doc_sounds.xml\"/><Sound name=\"doc_index.xml\"/></Data>");
    std::vector<const char*> indexes = {"doc_index.xml"};
    // The binary form where the converter was built (the sanitizer builds
    // make the test suites only).
    const char* tool = QH_BINARY_DIR "/tools/qhxmlb/qhxmlb";
    if (std::filesystem::exists(tool)) {
        ASSERT_EQ(std::system((std::string(tool) + " doc_sounds.xml doc_sounds.xmlb").c_str()), 0);
        // Only the sounds document is binary here; the index that names it is still XML.
        WriteText("doc_indexb.xml", "<Data><Sound name=\"doc_sounds.xmlb\"/></Data>");
        indexes.push_back("doc_indexb.xml");
    }

    for (const char* index : indexes) {
        SCOPED_TRACE(index);
        // Without a fresh manager the second pass would meet names declared by the first, and its
        // checks could succeed on the old sounds. Closing the device lets the check below show
        // that loading opens it.
        Singleton<SoundManager>::Destroy();
        AudioDevice::Close();
        app.LoadData(index, nullptr);
        EXPECT_TRUE(AudioDevice::IsOpen()) << "\"Sounds\" opens the device";
        SoundManager& sounds = *SoundManager::Instance();

        // With -1 as the volume the declared one applies, as the level check below shows: 0.5
        // times 0.75, that is 0.375.
        const int first = sounds.Play("click", -1.0f);
        const int second = sounds.Play("click", -1.0f);
        EXPECT_NE(second, -1) << "two instances; the second declaration of the name is ignored";
        // multi="2" allows two instances and both are busy, so a third start is refused.
        EXPECT_EQ(sounds.Play("click", -1.0f), -1);
        EXPECT_EQ(LevelOf(first), VolumeToLevel(0.5f * 0.75f));
        int hz = 0;
        AudioDevice::GetFrequency(first, &hz);
        // The pitch of 0.1 allows a tenth of 44100 either way, so 39690 to 48510 passes.
        EXPECT_NEAR(hz, 44100, 4410);

        // Both instances must be silent first, or the check after PlayByKey would hold without the
        // key having started anything. Either one may be picked, so the check accepts both.
        sounds.Stop(first);
        sounds.Stop(second);
        sounds.PlayByKey('a');
        EXPECT_TRUE(sounds.IsPlaying(first) || sounds.IsPlaying(second)) << "the key is the first character";

        const int wind = sounds.Play("wind", -1.0f);
        EXPECT_GE(wind, 0);
        // As unsigned, a failed -1 becomes 4294967295 and fails this bound too.
        EXPECT_LE(static_cast<unsigned>(wind), 1024u) << "streamed";
        EXPECT_TRUE(sounds.IsPlaying(wind));
        EXPECT_EQ(sounds.Play("lost", -1.0f), -1);
    }
}

TEST_F(AudioDocumentTest, MusicDocumentsRegisterMusicsAndStartTheThread)
{
    const std::string stereo = TestStream("stereo_2500ms.ogg");
    const std::string mono = TestStream("mono_500ms.ogg");
    WriteText("doc_musics.xml", "<Musics>"
                                "<Music name=\"menu\" val=\"" + stereo + "\" volume=\"0.8\"/>"
                                "<Music name=\"menu\" val=\"" + mono + "\" volume=\"0.2\" loop=\"false\"/>"
                                "<Music name=\"once\" val=\"" + stereo + "\" volume=\"1\" loop=\"false\"/>"
                                "<Music name=\"mute\" val=\"" + mono + "\"/>"
                                "<Music name=\"lost\" val=\"doc_missing.ogg\" volume=\"1\"/>"
                                "</Musics>");
    MusicManager& music = *MusicManager::Instance();
    music.SetCrossFadeTime(0.01f);
    // Loading succeeds although one declared file does not exist; that shows only when "lost" is
    // played.
    ASSERT_TRUE(app.LoadData("doc_musics.xml", nullptr));

    // Only the started thread steps the cross-fade to the music's own level.
    const int menu = music.Play("menu");
    ASSERT_GE(menu, 0);
    // The level of 0.6 belongs to the first "menu"; the second declaration, with volume 0.2, must
    // not replace it.
    const int target = VolumeToLevel(0.75f * 0.8f);
    // Polls every 5 ms for at most 5 seconds. Running out of time only ends the loop, and the
    // check after it reports the failure.
    for (unsigned deadline = platform::Milliseconds() + 5000; LevelOf(menu) != target && platform::Milliseconds() < deadline;)
        platform::SleepMs(5);
    EXPECT_EQ(LevelOf(menu), target);
    music.EndThread();

    EXPECT_EQ(music.Play("lost"), -1);
    const int mute = music.Play("mute");
    // Longer than the cross-fade time of 0.01 set above, so the fade is over when the level is
    // read.
    Run(0.04);
    EXPECT_EQ(LevelOf(mute), platform::kSilentLevel) << "no volume: a silent music";

    music.Play("once");
    // The run must outlast the stereo stream, or "once" would have no end to report.
    Run(3.5);
    EXPECT_TRUE(music.TakeFinishedFlag());
    // "menu" plays the same stream as "once" but has no loop attribute, so the different outcome
    // comes from looping. The check also needs the flag raised by "once" to be gone by now.
    music.Play("menu");
    Run(3.5);
    EXPECT_FALSE(music.TakeFinishedFlag()) << "loops unless told";
}

} // namespace

// The loader walk, the attribute parsers and both document readers: an XML
// document and its qhxmlb conversion give the same loader calls and values.

#include "engine/core/Log.h"
#include "engine/resources/AttributeParsers.h"
#include "engine/resources/BinaryDocument.h"
#include "engine/resources/XmlDocument.h"
#include "tools/qhxmlb/AttributeNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Shared by all TraceLoad objects, including their destructors, so it must be cleared before a
// load and read after the document is gone.
std::string g_trace;

// Records its calls and every getter's answer for the attributes it knows.
class TraceLoad : public ILoadable {
public:
    // The document that calls this owns the loader and deletes it, which the trace shows by the
    // entry the destructor writes.
    static ILoadable* Create() { return new TraceLoad; }
    ~TraceLoad() override { g_trace += "~" + m_name + ";"; }

    void Load(ILoadable* parent, IElementLoad& e) override
    {
        m_name = e.Attribute("name").GetStdString();
        // The variables are set beforehand, so a getter that leaves its argument alone still gives
        // a fixed trace. A text that stays null is written as the word null.
        bool b = false;
        float f = 0;
        int i = 0;
        const char* s = nullptr;
        e.GetBool("loop", b);
        e.GetFloat("val", f);
        // The same attribute is read as a float and as an integer: 2.9 gives f=2.9 and i=2, so the
        // conversion cuts off and does not round.
        e.GetInt("val", i);
        e.GetString("text", s);
        math::vector2 p = e.GetPoint();
        g_trace += "L " + m_name + " p=" + Name(parent) + " blend=" + std::to_string(e.GetBlend()) +
                   " flag=" + std::to_string(e.GetFlags()) + " color=" + std::to_string(e.GetColor()) +
                   " type=" + std::to_string(e.GetType()) + " align=" + std::to_string(e.GetAlign()) +
                   " vel=" + std::to_string(e.GetParticleMode(15)) + " hex=" + std::to_string(e.GetHex("first")) +
                   " on=" + std::to_string(b) + " f=" + std::to_string(f) + " i=" + std::to_string(i) +
                   " s=" + (s ? s : "null") + " pt=" + std::to_string(p.x) + "," + std::to_string(p.y) + ";";
    }
    void End(ILoadable* parent) override { g_trace += "E " + m_name + " p=" + Name(parent) + ";"; }

private:
    // The cast holds only while the parent is a TraceLoad. An A placed inside a Nest element of
    // the same document would break it.
    static std::string Name(ILoadable* l) { return l ? static_cast<TraceLoad*>(l)->m_name : "null"; }
    std::string m_name;
};

class Documents : public ::testing::Test {
protected:
    // CTest runs the cases as parallel processes: each works in a folder of its own.
    void SetUp() override
    {
        m_dir = "docs_" + std::to_string(getpid());
        std::filesystem::create_directories(m_dir);
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        g_trace.clear();
        // Registration is global to the process, so TearDown takes back these three. Root and
        // Unknown are left unregistered on purpose of the walk: they get no loader, yet their
        // children are still visited.
        RegisterLoader("A", &TraceLoad::Create);
        RegisterLoader("Logo", &TraceLoad::Create);
        RegisterLoader("Font", &TraceLoad::Create);
    }
    void TearDown() override
    {
        UnregisterLoader("A");
        UnregisterLoader("Logo");
        UnregisterLoader("Font");
        // The folder name is relative, so the working folder has to be left before it can be
        // removed.
        ASSERT_EQ(chdir(".."), 0);
        std::filesystem::remove_all(m_dir);
    }
    std::string m_dir;

    // Takes ownership of the document and deletes it before returning, so that the loaders'
    // destructors are part of the trace.
    static std::string LoadTrace(IDocumentLoad* document, const char* path, bool expect = true)
    {
        g_trace.clear();
        std::unique_ptr<IDocumentLoad> d(document);
        EXPECT_EQ(d->Load(path), expect) << path;
        d.reset();
        return g_trace;
    }
};

// Several tests compare against these values, so a change here needs their expected texts changed
// too. It covers a full set of attributes, an empty colour, an escaped character, a comment and an
// element without a loader.
const char* kDocument = R"(<Root name="root">
  <A name="a1" blend="ADDITIVE" flag="B_NORMAL|B_PRESSED" color="FF00FF00" type="button" align="LEFT|TOP"
     velocity_type="tangent" loop="True" val="2.9" text="12" x="1.5" y="-2"/>
  <Font name="font" first="#1F"/>
  <!-- skipped -->
  <A name="a2" val="-7" color="" loop="false">
    <Unknown><A name="a3" text="some &amp; text"/></Unknown>
    <A name="a4" blend="COMMON_05_02"/>
  </A>
  <Logo name="logo"/>
</Root>)";

TEST_F(Documents, BinaryConversionGivesTheSameLoaderCalls)
{
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the converter reads it.
    std::ofstream("doc.xml") << kDocument;
    ASSERT_EQ(std::system(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb doc.xml doc.xmlb"), 0);
    std::string xml = LoadTrace(CreateXMLDocumentLoad(nullptr), "doc.xml");
    std::string bin = LoadTrace(CreateBinDocumentLoad(nullptr), "doc.xmlb");
    EXPECT_EQ(xml, bin);
    // The flags are 0x100 and 0x400, together 1280. The colour FF00FF00 read as a signed number is
    // -16711936, and LEFT with TOP gives 5.
    EXPECT_NE(xml.find("L a1 p=null blend=1 flag=1280 color=-16711936 type=1 align=5 vel=2 hex=0 on=1 "
                       "f=2.900000 i=2 s=12 pt=1.500000,-2.000000;"),
              std::string::npos)
        << xml;
    // The parent passed on is that of the enclosing element alone: Unknown has no loader, so a3
    // gets null and not a2 from one level higher.
    EXPECT_NE(xml.find("L a3 p=null"), std::string::npos) << "below an unregistered element";
    EXPECT_NE(xml.find("hex=31"), std::string::npos) << xml;
    // 84017160 is 0x05020008: the 05 goes to the top byte, the 02 to the one below, and 8 stays in
    // the lowest.
    EXPECT_NE(xml.find("L a4 p=a2 blend=84017160"), std::string::npos) << xml;
    EXPECT_NE(xml.find("color=-1 "), std::string::npos) << "empty colour";
    // Loaders are deleted last created first.
    EXPECT_NE(xml.find("~logo;~a4;~a3;~a2;~font;~a1;"), std::string::npos) << xml;

    // The dumped text need not equal the original document; it is enough that loading it gives the
    // same trace.
    ASSERT_EQ(std::system(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb -d doc.xmlb > dumped.xml"), 0);
    EXPECT_EQ(LoadTrace(CreateXMLDocumentLoad(nullptr), "dumped.xml"), xml);
}

// A dump names every attribute of the documents, whatever its value type,
// and keeps the hash form for a name no document uses.
TEST_F(Documents, DumpNamesEveryDocumentAttribute)
{
    std::string doc = "<Panels>\n<Panel name=\"p\" modal=\"true\" moveable=\"false\">\n"
                      "<PanelControl type=\"Button\" name=\"b\" sx=\"1.5\" sy=\"2\">"
                      "<Action name=\"exit\" param=\"menu\"/></PanelControl>\n</Panel>\n<All";
    // The values are handed out in turn, the sixth name getting 7 again, so the names are spread
    // over different value types.
    const char* values[] = {"7", "1.25", "true", "some text", "FF00FF00"};
    std::size_t i = 0;
    for (const char* name : qhxmlb::kAttributeNames)
        doc += std::string(" ") + name + "=\"" + values[i++ % std::size(values)] + "\"";
    doc += "/>\n<Other unnamed_attribute=\"1\"/>\n</Panels>";
    std::ofstream("names.xml") << doc;
    ASSERT_EQ(std::system(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb names.xml names.xmlb"), 0);
    ASSERT_EQ(std::system(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb -d names.xmlb > names_dump.xml"), 0);
    std::stringstream dumped;
    dumped << std::ifstream("names_dump.xml").rdbuf();
    std::string text = dumped.str();
    // Cuts off the element with the unknown attribute, as the hash form is allowed only there.
    std::string known = text.substr(0, text.find("<Other"));
    EXPECT_EQ(known.find("hash_"), std::string::npos) << known;
    for (const char* name : {"modal=\"true\"", "moveable=\"false\"", "sx=\"1.5\"", "sy=\"2\"", "param=\"menu\""})
        EXPECT_NE(known.find(name), std::string::npos) << name;
    // The space before the name and the equals sign after it keep a name from being found as part
    // of a longer one.
    for (const char* name : qhxmlb::kAttributeNames)
        EXPECT_NE(known.find(std::string(" ") + name + "=\""), std::string::npos) << name;
    EXPECT_NE(text.find("<Other hash_"), std::string::npos) << text;
    // The dump converts back to the same bytes.
    ASSERT_EQ(std::system(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb names_dump.xml again.xmlb"), 0);
    auto bytes = [](const char* path) {
        std::stringstream s;
        s << std::ifstream(path, std::ios::binary).rdbuf();
        return s.str();
    };
    EXPECT_EQ(bytes("again.xmlb"), bytes("names.xmlb"));
}

TEST_F(Documents, FilterKeepsOnlyItsElements)
{
    std::ofstream("doc.xml") << kDocument;
    // The first eight characters are enough: without the filter the trace would begin with a1,
    // which stands before the logo.
    EXPECT_EQ(LoadTrace(CreateXMLDocumentLoad("Logo"), "doc.xml").substr(0, 8), "L logo p");
}

TEST_F(Documents, DamagedDocumentsFail)
{
    std::ofstream("noroot.xml") << "<!-- only a comment -->";
    std::ofstream("broken.xml") << "<A><B></A>";
    std::string deep;
    // Five thousand open elements must be refused with an ordinary failure and not exhaust the
    // stack.
    for (int i = 0; i < 5000; ++i)
        deep += "<A>";
    std::ofstream("deep.xml") << deep;
    for (const char* path : {"noroot.xml", "broken.xml", "missing.xml", "deep.xml"})
        LoadTrace(CreateXMLDocumentLoad(nullptr), path, false);

    // Appends one element record of four numbers, 16 bytes, low byte first. The first is the
    // offset of the child, the second of the next sibling and the fourth of the name; -1 stands
    // for none.
    auto record = [](std::string& s, int a, int b, int c, int d) {
        for (int v : {a, b, c, d})
            for (int i = 0; i < 4; ++i)
                s += char(unsigned(v) >> (8 * i));
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[4];
    // Twelve bytes in all, too few for the tag and one whole record.
    cases[0] = {"short", "_NIB" + std::string(8, '\xff')};
    cases[1].what = "cyclic sibling";
    cases[1].bytes = "_NIB";
    // The second record begins at 4 + 16 = 20. The first names it as its child, and it names
    // itself as its sibling, so a reader that just followed the links would not come to an end.
    record(cases[1].bytes, 20, -1, -1, -1);
    record(cases[1].bytes, -1, 20, -1, -1);
    cases[2].what = "child past the end";
    cases[2].bytes = "_NIB";
    record(cases[2].bytes, 9999, -1, -1, -1);
    cases[3].what = "unterminated name";
    cases[3].bytes = "_NIB";
    // The name starts at 20, right behind the record, and the buffer ends after abc. The size
    // passed does not count the zero that std::string keeps behind its text.
    record(cases[3].bytes, -1, -1, -1, 20);
    cases[3].bytes += "abc";
    for (const Case& c : cases) {
        BinDocumentLoad d(nullptr);
        EXPECT_FALSE(d.LoadBuffer(c.bytes.data(), c.bytes.size())) << c.what;
    }
}

// Texts that fooled a character count of "<" and "/>" into passing nesting
// TinyXML then recursed through, or that end inside a UTF-8 sequence.
TEST_F(Documents, GuardedTextsFailCleanlyAndPlainOnesStillLoad)
{
    auto repeat = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    // The first three texts must be refused; the last two look similar to a simple count but nest
    // only two deep. The byte 0xf0 announces a four-byte character of which nothing more follows.
    const struct {
        const char* what;
        std::string text;
        bool loads;
        const char* traced;
    } cases[] = {
        {"closes inside values", repeat("<A x=\"/>\">", 200000), false, ""},
        {"closes inside comments", repeat("<!--</--><A>", 20000), false, ""},
        {"cut UTF-8 sequence", "<?xml version=\"1.0\"?><A name=\"" + std::string(24, 'x') + "\xf0", false, ""},
        {"wide, shallow", "<A name=\"r\">" + repeat("<A name=\"c\"/>", 3000) + "</A>", true, "E r p=null;"},
        {"markup in values and comments", "<A name=\"/></\"><!-- </A> --><A name=\"in\"/></A>", true, "L in p=/></"},
    };
    for (const auto& c : cases) {
        std::ofstream("text.xml", std::ios::binary) << c.text;
        // An empty text is found at position 0, so for the refused cases only the result of the
        // load matters.
        EXPECT_NE(LoadTrace(CreateXMLDocumentLoad(nullptr), "text.xml", c.loads).find(c.traced), std::string::npos)
            << c.what;
    }
}

// A loader that reads the document its element names, as "Data" does.
class NestLoad : public ILoadable {
public:
    static ILoadable* Create() { return new NestLoad; }
    void Load(ILoadable*, IElementLoad& e) override
    {
        // The nested document is loaded while the outer one is still inside its own load, which is
        // what builds the chain. The count goes up before the attempt, so refused documents are
        // counted too.
        ++s_loads;
        std::unique_ptr<IDocumentLoad> nested(CreateXMLDocumentLoad(nullptr));
        if (!nested->Load(e.Attribute("name").GetString()))
            Error(FormatText("can't load:%s", e.Attribute("name").GetString()));
    }
    static inline int s_loads = 0;
};

// A document already being loaded in the chain is refused at once, with a
// log line naming the document that names it; a loader's error report names
// the document and the element.
TEST_F(Documents, DocumentNamingOneBeingLoadedIsRefused)
{
    // TearDown does not know this name, so the test unregisters it itself at the end.
    RegisterLoader("Nest", &NestLoad::Create);
    const std::string log = std::filesystem::absolute("log.txt").string();
    const std::string oldLog = GetLogPath();
    SetLogPath(log);
    std::ofstream("self.xml") << "<Root><Nest name=\"self.xml\"/></Root>";
    std::ofstream("one.xml") << "<Root><Nest name=\"two.xml\"/></Root>";
    std::ofstream("two.xml") << "<Root><Nest name=\"ONE.xml\"/><Nest name=\"leaf.xml\"/></Root>";
    std::ofstream("leaf.xml") << "<A name=\"leaf\"/>";
    const struct {
        const char* first;
        int loads;
        const char* logged;
    } cases[] = {
        {"self.xml", 1, "Document self.xml names self.xml, which is already being loaded: refused"},
        {"one.xml", 3, "Document two.xml names ONE.xml, which is already being loaded: refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Starting without a log keeps a line of the case before from satisfying this one.
        std::remove(log.c_str());
        NestLoad::s_loads = 0;
        LoadTrace(CreateXMLDocumentLoad(nullptr), c.first);
        EXPECT_EQ(NestLoad::s_loads, c.loads);
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("Load error in "), std::string::npos) << text;
    }
    // The chain's other documents still load.
    EXPECT_NE(LoadTrace(CreateXMLDocumentLoad(nullptr), "one.xml").find("L leaf"), std::string::npos);
    SetLogPath(oldLog);
    UnregisterLoader("Nest");
}

TEST(AttributeParsers, Vocabulary)
{
    // Blend names match by their beginning and in upper case only, control types in either case.
    // An unknown flag ends the list, so the flags before it count and those after it don't. In a
    // colour of nine digits the leading 1 shows up again in the lowest digit, and in ParseHex the
    // g counts as a zero digit, so 0x1g gives 0x10.
    struct Case {
        int (*parse)(const char*);
        const char* text;
        int expected;
    } cases[] = {
        {ParseBlendMode, "ADDITIVEX", 1},        {ParseBlendMode, "additive", 0},
        {ParseBlendMode, "COMMON_05_02", 0x05020008}, {ParseBlendMode, "COMMON_05", 0x05000008},
        {ParseBlendMode, nullptr, 0},            {ParseFlags, "B_NORMAL|B_PRESSED", 0x500},
        {ParseFlags, "B_NORMAL|NOPE|B_PRESSED", 0x100}, {ParseFlags, "B_NORMAL B_PRESSED", 0x100},
        {ParseAlign, "LEFT|TOP", 5},             {ParseAlign, "LeftTop", 5},
        {ParseAlign, "left", 0},                 {ParseControlType, "BUTTON", 1},
        {ParseControlType, "sliderhor", 5},      {ParseHexColor, "FF00FF00", int(0xFF00FF00)},
        {ParseHexColor, "", -1},                 {ParseHexColor, "1FF00FF00", int(0xFF00FF01)},
        {ParseHex, "0x1g", 0x10},
    };
    // A null text is replaced before printing, because streaming a null character pointer is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(c.parse(c.text), c.expected) << (c.text ? c.text : "null");
}

} // namespace

// The sample's panels draw their texts over the pictures they are written
// on: a text control has no picture of its own, so the drawing order of its
// text comes from its model's rectangle.
#include "engine/resources/XmlText.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The models of the generated document, by id: the sort of the first sprite,
// or of the rectangle where the model has no sprite.
int SortOf(const TiXmlElement* models, const std::string& id)
{
    for (const TiXmlElement* m = models->FirstChildElement("Model"); m; m = m->NextSiblingElement("Model")) {
        if (!m->Attribute("id") || id != m->Attribute("id"))
            continue;
        int sort = 0;
        if (const TiXmlElement* sprite = m->FirstChildElement("Sprite"))
            sprite->QueryIntAttribute("sort", &sort);
        else if (const TiXmlElement* rect = m->FirstChildElement("Rect"))
            rect->QueryIntAttribute("sort", &sort);
        return sort;
    }
    ADD_FAILURE() << "no model " << id;
    return 0;
}

TEST(SamplePanels, TextsLieOverThePaperTheyAreWrittenOn)
{
    const fs::path gen = fs::path(QH_BINARY_DIR) / "sample" / "Data" / "Gen";
    const test_support::Bytes bytes = test_support::ReadFileBytes((gen / "models.xml").string());
    const std::string xml(bytes.begin(), bytes.end());
    ASSERT_FALSE(xml.empty()) << "the build writes the sample data below " << gen;
    TiXmlDocument doc;
    ASSERT_TRUE(ParseXmlText(doc, xml.c_str(), xml.size(), "models.xml"));
    const struct {
        const char* text;
        const char* paper;
    } cases[] = {
        {"g.DialogCh3.text_1", "g.DialogCh3.frame"}, // the worker's dialogues
        {"g.DialogCh5.text_1", "g.DialogCh5.frame"}, // the cleaner's
        {"g.Question.Text", "g.Question.Back"},
        {"g.AdvTutorial.Text", "g.AdvTutorial.Back"}, // the message at the bottom
    };
    for (const auto& c : cases)
        EXPECT_GT(SortOf(doc.RootElement(), c.text), SortOf(doc.RootElement(), c.paper)) << c.text;
}

} // namespace

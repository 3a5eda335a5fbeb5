/*
 * Picks a reader by the name's ending, runs it and reports the outcome. LoadDocument wraps this
 * with a nesting count and a replaceable reader; calling ReadDocument directly bypasses both.
 */
#include "engine/resources/DocumentLoading.h"

#include "engine/core/Log.h"
#include "engine/resources/BinaryDocument.h"
#include "engine/resources/XmlDocument.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kMaxDocumentNesting = 16;
int g_documentNesting = 0;
DocumentReader g_reader = nullptr;
DocumentObserver g_observer = nullptr;

} // namespace

bool ReadDocument(const char* name, IData* context)
{
    if (!name)
        return false;
    const std::size_t length = std::strlen(name);
    const bool binary = length > 4 && std::strcmp(name + length - 5, ".xmlb") == 0;
    std::unique_ptr<IDocumentLoad> reader(binary ? CreateBinDocumentLoad(nullptr) : CreateXMLDocumentLoad(nullptr));
    reader->SetContext(context);
    const bool loaded = reader->Load(name) && !reader->HasError();
    // The reader and any file bytes it holds are released before the observer is called.
    reader.reset();
    if (!loaded) {
        Out_log("can't load data:%s", name);
        return false;
    }
    if (g_observer)
        g_observer(name);
    return true;
}

void SetDocumentObserver(DocumentObserver observer) { g_observer = observer; }

void SetDocumentReader(DocumentReader reader) { g_reader = reader; }

bool LoadDocument(const char* file, IData* context)
{
    if (!file || g_documentNesting >= kMaxDocumentNesting) {
        Out_log("can't load data:%s", file ? file : "");
        return false;
    }
    // Loaders may call LoadDocument again from inside this call, so the count covers the whole
    // read. At 16 open loads the next is refused.
    ++g_documentNesting;
    const bool loaded = g_reader ? g_reader(file, context) : ReadDocument(file, context);
    --g_documentNesting;
    return loaded;
}

#include "engine/resources/DocumentLoading.h"

#include "engine/core/IApplication.h"
#include "engine/core/Log.h"

namespace {

constexpr int kMaxDocumentNesting = 16;
int g_documentNesting = 0;
DocumentReader g_reader = nullptr;

} // namespace

void SetDocumentReader(DocumentReader reader)
{
    g_reader = reader;
}

bool LoadDocument(const char* file, IData* context)
{
    IApplication* app = IApplication::GetInstance();
    if (!file || (!g_reader && !app) || g_documentNesting >= kMaxDocumentNesting) {
        Out_log("can't load data:%s", file ? file : "");
        return false;
    }
    ++g_documentNesting;
    const bool loaded = g_reader ? g_reader(file, context) : app->LoadData(file, context);
    --g_documentNesting;
    return loaded;
}

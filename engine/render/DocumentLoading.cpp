/*
 * Sends each document request to the installed reader, else to the application, and answers false
 * when there is no application.
 */
#include "engine/render/DocumentLoading.h"

#include "engine/core/Application.h"

namespace {
DocumentReader g_reader = nullptr;
}

void SetDocumentReader(DocumentReader reader)
{
    g_reader = reader;
}

bool LoadDocument(const char* file, IData* context)
{
    if (g_reader)
        return g_reader(file, context);
    Application* app = Application::GetInstance();
    return app && app->LoadData(file, context);
}

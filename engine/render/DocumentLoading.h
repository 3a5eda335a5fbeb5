#pragma once
// How engine loaders read a document they name (a font file, a particle
// file): through the application's LoadData unless a reader is installed.

class IData;

using DocumentReader = bool (*)(const char* file, IData* context);

// Null restores the application's LoadData.
void SetDocumentReader(DocumentReader reader);
bool LoadDocument(const char* file, IData* context);

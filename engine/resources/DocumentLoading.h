#pragma once
// How engine loaders read a document they name (a font file, a particle
// file, a sound list): through the application's LoadData unless a reader
// is installed. Documents that name documents nest at most 16 deep; a
// deeper load is taken for a document that names itself and is refused.

class IData;

using DocumentReader = bool (*)(const char* file, IData* context);

// Null restores the application's LoadData.
void SetDocumentReader(DocumentReader reader);
// The document with the context object; false with the line "can't load
// data:%s" when there is no name, no application or the nesting is too
// deep, and false when the load fails.
bool LoadDocument(const char* file, IData* context);

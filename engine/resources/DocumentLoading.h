#pragma once
// Reading a document by name: the binary reader for a ".xmlb" name, the XML
// reader for any other, handing the context object to the loaders. Engine
// loaders that name a document (a font file, a particle file, a sound list)
// go through LoadDocument, which a test may turn to a reader of its own.
// Documents that name documents nest at most 16 deep; a deeper load is
// taken for a document that names itself and is refused.

class IData;

// The document read by its reader; false with the line "can't load data:%s"
// when there is no name or the load fails. A document read tells the
// observer its name (the application's loading bar).
bool ReadDocument(const char* name, IData* context);

using DocumentObserver = void (*)(const char* name);
// Null: no one is told.
void SetDocumentObserver(DocumentObserver observer);

using DocumentReader = bool (*)(const char* file, IData* context);

// Null restores ReadDocument.
void SetDocumentReader(DocumentReader reader);
// The document with the context object; false with the line "can't load
// data:%s" when there is no name or the nesting is too deep, and false when
// the load fails.
bool LoadDocument(const char* file, IData* context);

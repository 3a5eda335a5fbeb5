#pragma once
// The office safe: once its code is found it opens and the chapter ends
// with the photos movie; the story goes on in chapter 5.

#include "game/adventure/qhAdventure.h"

class qhAdvCh1_Seif1 : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;

    void OnChapterEnd(CallbackArg);
    bool IsSafeOpen() const { return m_safeOpen; }

private:
    bool m_safeOpen = false;
};

#pragma once
// Five letters written in blood under the vampire's note: once the note is
// translated, each click turns a letter to its next symbol; when they spell
// the word the way to the entrance hall opens.

#include "engine/core/Callback.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh3_BloodMG : public qhAdventure {
public:
    static constexpr int kLetters = 5;
    static constexpr int kSymbols = 3;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // Shows one symbol of a letter (a choice out of range shows the first),
    // fading over the given seconds when they are above 0, and records it.
    void SetLetter(int letter, int choice, float fadeTime);
    // True when every letter is right; then the puzzle ends.
    bool CheckSolved();

    int GetSymbol(int letter) const { return m_symbol[letter]; }
    bool IsRight(int letter) const { return m_right[letter]; }

private:
    void ShowSolvedPanel(CallbackArg);
    void ReturnToGuard(CallbackArg);

    int m_symbol[kLetters] = {-1, -1, -1, -1, -1};
    bool m_right[kLetters] = {};
    bool m_translated = false;
};

// The symbols of each letter, in the order the clicks show them, and the
// one each letter must show.
extern const char* const kBloodLetterSymbols[qhAdvCh3_BloodMG::kLetters][qhAdvCh3_BloodMG::kSymbols];
extern const char* const kBloodLetterAnswers[qhAdvCh3_BloodMG::kLetters];

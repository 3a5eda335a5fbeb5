#pragma once
// The one-line text entry: letters and digits up to a maximum length, a
// caret between a left and a right part, ok and cancel buttons.

#include "engine/ui/PanelControl.h"

#include <string>

class TextEdit;

class PanelControlEditBox : public PanelControl {
public:
    PanelControlEditBox();
    ~PanelControlEditBox() override;
    static PanelControlEditBox* Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc);

    void Setup() override;
    // A character: letters A-Z, a-z and digits only, up to the maximum length.
    bool OnKey(std::uint8_t character) override;
    // Backspace, Enter, Escape, End, Home, Left, Right, Delete.
    void OnEditKey(std::uint8_t key) override;
    void OnTransformChanged() override;

    // The frame's keyboard entries.
    virtual bool OnChar(char character) { return OnKey(std::uint8_t(character)); }
    virtual void OnKeyDown(std::uint8_t key) { OnEditKey(key); }

    std::string GetText() const { return m_left + m_right; }
    void SetEditText(const char* text);
    // The text shown (both parts and the cursor character) and the caret.
    void Refresh();
    std::size_t GetCaret() const { return m_left.size(); }

private:
    const EDITOR_DESCRIPTOR* Editor() const;
    PanelControlButton* FindPaneButton(const std::string& name) const;

    std::string m_left;
    std::string m_right;
    TextEdit* m_caret = nullptr; // owned by the text sprite
};

/*
 * Keeps an input block, with or without a time, and a message-busy flag; the remaining calls do
 * nothing here.
 */
#include "game/adventure/qhLevel.h"

qhLevel::qhLevel() = default;

qhLevel::~qhLevel() = default;

bool qhLevel::Update(float) { return true; }
void qhLevel::SetInputBlocked(bool blocked)
{
    m_inputBlocked = blocked;
    // Discards the seconds of an earlier BlockInputFor, so a plain block or unblock carries no
    // time.
    m_blockTimer = -1.0f;
}
void qhLevel::BlockInputFor(float seconds)
{
    m_inputBlocked = true;
    m_blockTimer = seconds;
}
void qhLevel::Activate() { SetInputBlocked(false); }
void qhLevel::SaveRestoreCursor(bool) {}
void qhLevel::ShowRemark(const char*, int, bool) {}
void qhLevel::ShowMessage(const char*) {}
void qhLevel::HideMessage() {}
TransformNode* qhLevel::GetMessageTextNode() { return nullptr; }
void qhLevel::OnTextFaded(TransformNode*) { m_messageBusy = false; }

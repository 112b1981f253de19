// app/PasswordGate.cpp
// See PasswordGate.h.
#include "app/PasswordGate.h"

// Latches the outcome: once m_bDecided is set, Check returns m_bUnlocked without calling ask. A
// right answer does not reset m_nFailed.
void CPasswordGate::SetNoPassword()
{
    m_bDecided = 1;
    m_bUnlocked = 1;
    m_nFailed = 3;
}

int CPasswordGate::Check(const std::function<int()>& ask)
{
    if (m_bDecided)
        return m_bUnlocked;
    if (ask()) {
        m_bDecided = 1;
        m_bUnlocked = 1;
        return 1;
    }
    if (++m_nFailed >= 3)
        m_bDecided = 1;   // locked until the program ends
    return 0;
}

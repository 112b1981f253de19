// app/PasswordGate.h
// The edit-password gate every change to the family file passes: with no
// password set editing is free from the start; otherwise the user is asked
// once, and three failed answers (wrong or cancelled) lock editing until
// the program ends.
// States: undecided (not yet asked, or asked and failed fewer than three
// times); unlocked (a right answer, or no password); locked (three failed
// answers). Check() is the one transition: undecided -> unlocked on a right
// answer, undecided -> locked on the third failure.
// Calls: nothing but the functions handed to it.
#ifndef KYV_APP_PASSWORDGATE_H
#define KYV_APP_PASSWORDGATE_H

#include <functional>

class CPasswordGate {
public:
    int m_bDecided = 0;        // unlocked or locked for good
    int m_bUnlocked = 0;       // editing allowed
    short m_nFailed = 0;       // failed or cancelled answers

    // No password: decided, unlocked, the failures at 3.
    void SetNoPassword();
    // 1 when editing is allowed. ask() shows the question and returns 1 for
    // a right answer, 0 for a wrong or cancelled one.
    int Check(const std::function<int()>& ask);
};

#endif

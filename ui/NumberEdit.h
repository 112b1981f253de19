// ui/NumberEdit.h
// The numeric edit field of option pages: a decimal value with 0 to 3
// decimals, a step, limits and a unit suffix, shown and read back in the
// user's locale (ui/Units.h).
#ifndef KYV_UI_NUMBEREDIT_H
#define KYV_UI_NUMBEREDIT_H

#include "afx/afxwin.h"

class CNumberEdit : public CEdit {
public:
    int m_nUnit = 0;           // 0 none, 1 inches, 2 percent, 3 millimetres, 4 the locale's length unit
    int m_nDecimals = 0;       // 0 to 3
    double m_dValue = 0.0;     // the current value
    double m_dStep = 1.0;      // amount of Increment and Decrement
    double m_dMin = 0.0;       // lower limit
    double m_dMax = 100.0;     // upper limit
    CString m_strSuffix;       // appended to the shown number

    void Increment();
    void Decrement();
    // value x 10^decimals, rounded half up for positive values.
    int GetValueScaled() const;
    void SetValueScaled(int n);
    void SetRangeScaled(int low, int high);
    // Counts above 3 are taken as 3; the step becomes 10^-decimals.
    void SetDecimals(int count);
    void SetUnit(int kind);
    void UpdateText();

protected:
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};

#endif

// ui/NumberEdit.cpp
// The numeric edit field (see NumberEdit.h).
#include "ui/NumberEdit.h"

#include <cmath>

#include "base/Units.h"

namespace {
// Holds a bounded decimal value behind an edit control and keeps number and text in step. Program
// calls change m_dValue, and the stepping and setting ones rewrite the text through UpdateText; on
// loss of focus the typed text is parsed back, limited and reformatted. Setting decimals first
// matters, because the scaled setters divide by the current count.
double Scale(int decimals) { return std::pow(10.0, decimals); }
}

BEGIN_MESSAGE_MAP(CNumberEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CNumberEdit::Increment()
{
    // A step that would pass the limit is refused whole, so the value is not moved up to m_dMax.
    if (m_dValue + m_dStep > m_dMax)
        return;
    m_dValue += m_dStep;
    UpdateText();
}

void CNumberEdit::Decrement()
{
    if (m_dValue - m_dStep < m_dMin)
        return;
    m_dValue -= m_dStep;
    if (std::fabs(m_dValue) < m_dStep)
        m_dValue = 0;   // no rest of a step is kept (0.015 - 0.01 gives 0)
    UpdateText();
}

int CNumberEdit::GetValueScaled() const
{
    // Adding 0.5 absorbs binary error before truncation: 0.29 with two decimals gives 28.999...,
    // then 29.499..., then 29.
    return (int)(m_dValue * Scale(m_nDecimals) + 0.5);
}

void CNumberEdit::SetValueScaled(int n)
{
    m_dValue = m_nDecimals ? n / Scale(m_nDecimals) : n;
    UpdateText();
}

void CNumberEdit::SetRangeScaled(int low, int high)
{
    m_dMin = low / Scale(m_nDecimals);
    m_dMax = high / Scale(m_nDecimals);
}

void CNumberEdit::SetDecimals(int count)
{
    if (count > 3)
        count = 3;
    m_nDecimals = count;
    m_dStep = 1.0 / Scale(count);
}

void CNumberEdit::SetUnit(int kind)
{
    m_nUnit = kind;
    switch (kind) {
    case 1: m_strSuffix = GetMeasureUnitName(1); break;
    case 3: m_strSuffix = GetMeasureUnitName(0); break;
    case 4: m_strSuffix = GetMeasureUnitName(GetMeasureSystem()); break;
    case 2: m_strSuffix = L"%"; break;
    default: break;
    }
}

void CNumberEdit::UpdateText()
{
    CString text = FormatNumber(m_dValue, m_nDecimals);
    text += m_strSuffix;
    if (m_hWnd)
        SetWindowText(text);
}

void CNumberEdit::OnKillFocus(CWnd*)
{
    CString text;
    GetWindowText(text);
    switch (m_nUnit) {
    case 1: m_dValue = ParseMeasure(text, 1, 1); break;
    case 3: m_dValue = ParseMeasure(text, 0, 0); break;
    case 4: m_dValue = ParseMeasure(text, -1, -1); break;
    default: m_dValue = ParseNumber(text); break;
    }
    if (m_dValue > m_dMax)
        m_dValue = m_dMax;
    if (m_dValue < m_dMin)
        m_dValue = m_dMin;
    UpdateText();
    // Default passes the message on to the edit control's own handling.
    Default();
}

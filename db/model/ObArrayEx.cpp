// db/model/ObArrayEx.cpp
// CObArrayEx and CObListEx (see ObArrayEx.h).
#include "db/model/ObArrayEx.h"

// Implements the cursor walks and the destruction of elements. First and Last set the cursor and
// hand over to Next and Prev, which move it on before returning an element. A list caller can
// therefore remove the element just returned and go on walking.
IMPLEMENT_SERIAL(CObArrayEx, CObArray, 1)
IMPLEMENT_SERIAL(CObListEx, CObList, 1)

CObArrayEx::~CObArrayEx()
{
    // With the flag clear only the array of pointers goes; the objects stay with their holders.
    if (m_bOwner)
        DeleteAll();
}

void CObArrayEx::DeleteAll()
{
    // By index, not by cursor: a null element must not end the walk early.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
    m_nNext = 0;
    m_nCurrent = -1;
}

CObject* CObArrayEx::First()
{
    m_nNext = 0;
    m_nCurrent = -1;
    return Next();
}

CObject* CObArrayEx::Next()
{
    if (m_nNext < 0 || m_nNext >= (int)GetSize())
        return nullptr;   // keeps (3)
    // After First on a filled array, current is 0 and next is 1.
    m_nCurrent = m_nNext++;
    return GetAt(m_nCurrent);
}

CObListEx::~CObListEx()
{
    if (m_bOwner)
        DeleteAll();
}

void CObListEx::DeleteAll()
{
    for (POSITION pos = GetHeadPosition(); pos;)
        delete GetNext(pos);
    RemoveAll();
    m_posNext = m_posCurrent = nullptr;
}

CObject* CObListEx::First()
{
    m_posNext = GetHeadPosition();
    m_posCurrent = nullptr;
    m_bBackward = false;
    return Next();
}

CObject* CObListEx::Next()
{
    if (!m_posNext)
        return nullptr;
    // GetNext advances the position it is given, so the node is noted first.
    m_posCurrent = m_posNext;
    return GetNext(m_posNext);
}

CObject* CObListEx::Last()
{
    m_posNext = GetTailPosition();
    m_posCurrent = nullptr;
    m_bBackward = true;
    return Prev();
}

CObject* CObListEx::Prev()
{
    if (!m_posNext)
        return nullptr;
    m_posCurrent = m_posNext;
    return GetPrev(m_posNext);
}

int CObListEx::Remove(CObject* element, BOOL destroy)
{
    POSITION pos = Find(element);
    if (!pos)
        return 0;
    // Keeps (4): a cursor on the node moves on in its direction.
    if (m_posNext == pos) {
        // The neighbour must be found before RemoveAt frees the node; at the end of the list it is
        // null and the walk ends.
        POSITION step = pos;
        if (m_bBackward)
            GetPrev(step);
        else
            GetNext(step);
        m_posNext = step;
    }
    if (m_posCurrent == pos)
        m_posCurrent = nullptr;
    RemoveAt(pos);
    if (destroy && element)
        delete element;
    return 1;
}

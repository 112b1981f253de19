// db/model/ObArrayEx.h
// CObArrayEx and CObListEx: the record model's object containers (a
// person's names and events, an individual's families, a marriage's
// children). Each has an owner flag and a built-in cursor.
//
// Invariants:
//  (1) with the owner flag set (the default) the container destroys its
//      elements when it is destroyed; with it clear it never does;
//  (2) DeleteAll destroys every element whatever the flag, then empties;
//  (3) a cursor step past either end answers null and keeps answering null;
//  (4) CObListEx::Remove never leaves the cursor on the removed node.
//
// Calls: the class library's object array and list.
#ifndef KYV_DB_MODEL_OBARRAYEX_H
#define KYV_DB_MODEL_OBARRAYEX_H

#include "afx/afx.h"

class CObArrayEx : public CObArray {
    DECLARE_SERIAL(CObArrayEx)
public:
    CObArrayEx() = default;
    ~CObArrayEx() override;

    // Destroys every element and empties the array.
    void DeleteAll();
    // Restarts the cursor and returns element 0 (null when empty).
    CObject* First();
    // The element at the cursor, which then advances; null past the end.
    CObject* Next();

    BOOL IsOwner() const { return m_bOwner; }
    void SetOwner(BOOL owner) { m_bOwner = owner; }
    // Index of the element Next returned last; -1 after First on an empty array.
    int GetCurrentIndex() const { return m_nCurrent; }

protected:
    BOOL m_bOwner = TRUE;   // destroy the elements with the array, keeps (1)
    int m_nNext = 0;        // index of the element Next returns
    int m_nCurrent = -1;    // index of the element Next returned last
};

class CObListEx : public CObList {
    DECLARE_SERIAL(CObListEx)
public:
    CObListEx() : CObList(10) {}
    ~CObListEx() override;

    // Destroys every element and empties the list.
    void DeleteAll();
    // Restarts at the head and returns its element (null when empty).
    CObject* First();
    // The element of the cursor's node, which then moves to its successor; null at the end.
    CObject* Next();
    // Restarts at the tail and returns its element (null when empty).
    CObject* Last();
    // The element of the cursor's node, which then moves to its predecessor; null at the start.
    CObject* Prev();
    // Removes the first node holding the element (from the head), destroying
    // a non-null element when asked; 1 when removed, 0 when not found.
    int Remove(CObject* element, BOOL destroy);

    BOOL IsOwner() const { return m_bOwner; }
    void SetOwner(BOOL owner) { m_bOwner = owner; }

protected:
    BOOL m_bOwner = TRUE;            // destroy the elements with the list, keeps (1)
    POSITION m_posNext = nullptr;    // node whose element Next or Prev returns
    POSITION m_posCurrent = nullptr; // node returned last; null before the first step
    bool m_bBackward = false;        // the cursor walks toward the head (Last/Prev)
};

#endif

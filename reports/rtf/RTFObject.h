// reports/rtf/RTFObject.h
// CRTFObject, the base of the objects a report turns into RTF text when it
// is printed to a file; CRTFContainer, the base of those that hold child
// objects; CRTFCode, raw RTF text of the program's own.
//
// Objects live in flat object files (db/model/FlatFile.h): a document
// writes each one to its temp store as soon as it is added and recreates
// it by class name when the RTF file is written. Fields of every class
// after the record header, integers 32-bit LE, strings a 32-bit count of
// UTF-16 units then the units:
//   every class      in-table flag (integer), first
//   CRTFCode         code (string)
//   CRTFTabSet       tab stops (string)
//   CRTFText         font index, size, bold, italic, underline, alignment,
//                    superscript (7 integers); text (string); x, y
//   CRTFBullet       level, indent; symbol (object); children (list)
//   CRTFCustBullet   left indent, first-line indent; children (list)
//   CRTFCell         width, left, top, right, bottom border; children (list)
//   CRTFRow, CRTFIndexEntry, CRTFHeader, CRTFFooter   children (list)
//   CRTFLine         x1, y1, x2, y2, line width, colour
//   CRTFRectangle    left, top, right, bottom, line width, line flag,
//                    line colour, filled flag, fill colour
//   CRTFArc          left, top, right, bottom, flip h, flip v, width, colour
//   CRTFPolyline     closed flag, line width, colour, point count (at
//                    most 4096), then x, y of each point
//   CRTFImage        path (string); x, y, width, height
//   CRTFEmbeddedImage path (string); scale x, scale y
// An object is one object record; a list is the record of a
// CPersistentArray (count, then one record per child).
//
// Invariants:
//  (1) an absent list or symbol is written as the record tag 0, so reading
//      stays in step with writing;
//  (2) writing a container to a file hands its children over: it holds none
//      afterwards;
//  (3) a child record that cannot be made (unknown class) or is cut short
//      raises CArchiveException, so the reader of the store stops there
//      instead of reading the rest of the record as further objects.
//
// Calls: CFlatFile and CPersistentArray of the record model.
#ifndef KYV_REPORTS_RTF_RTFOBJECT_H
#define KYV_REPORTS_RTF_RTFOBJECT_H

#include "db/model/PersistentObject.h"

#include <string>

class CRTFDocument;
class CRTFOutputFile;

class CRTFObject : public CPersistentObject {
    DECLARE_SERIAL(CRTFObject)
public:
    CRTFObject() = default;

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // Appends the object's RTF text to the output; nothing in the base.
    virtual void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out);
    // Containers append and own the child; others ignore it.
    virtual void AddChild(CRTFObject* child);

    // Reads one object record into the slot (tag 0 empties it); raises
    // CArchiveException when the record names no class that can be made,
    // keeps (3).
    static void ReadChildObject(CFlatFile& file, CObject*& slot);
    // Reads one object record into a slot of class T: as ReadChildObject,
    // and a record of another class raises badClass as an unknown one does.
    template <class T>
    static void ReadChildAs(CFlatFile& file, T*& slot)
    {
        CObject* read = slot;
        slot = nullptr;
        ReadChildObject(file, read);
        slot = dynamic_cast<T*>(read);
        if (read && !slot) {
            delete read;
            AfxThrowArchiveException(CArchiveException::badClass, file.GetFilePath());
        }
    }
    // Writes the object's record, or the tag 0 when there is none (1).
    static void WriteChildObject(CFlatFile& file, const CObject* object);

    LONG m_bInTable = 0;   // 1 while a table cell or an index entry writes the object
};

// An object with a list of children, written in the order they were added.
class CRTFContainer : public CRTFObject {
public:
    ~CRTFContainer() override;

    // Appends a non-null child (taking it over); a null child only makes
    // the list.
    void AddChild(CRTFObject* child) override;
    int GetChildCount() const { return m_pChildren ? (int)m_pChildren->GetSize() : 0; }
    CRTFObject* GetChild(int i) const;
    // The in-table flag and the list: the whole record of a container with
    // no fields of its own.
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;

protected:
    CRTFContainer() = default;
    // Made with two children, either of which may be null (the list is made).
    CRTFContainer(CRTFObject* first, CRTFObject* second);
    // Each child writes itself; with inTable its in-table flag is set first.
    void WriteChildren(CRTFDocument& doc, CRTFOutputFile& out, bool inTable);
    // The opening text, the children as WriteChildren writes them, the
    // closing text.
    void WriteEnclosed(CRTFDocument& doc, CRTFOutputFile& out, const wchar_t* open, bool inTable, const wchar_t* close);
    // The list record (tag 0 when none); the children go with it, (2).
    void WriteList(CFlatFile& file);
    // Reads the list record, raising on a child that cannot be read (3).
    void ReadList(CFlatFile& file);

    CPersistentArray* m_pChildren = nullptr;   // null until the first AddChild
};

// An object whose one field after the in-table flag is a string.
class CRTFStringObject : public CRTFObject {
public:
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;

protected:
    CRTFStringObject() = default;
    explicit CRTFStringObject(LPCWSTR text) : m_text(text) {}

    CString m_text;
};

class CRTFCode : public CRTFStringObject {
    DECLARE_SERIAL(CRTFCode)
public:
    CRTFCode() = default;
    explicit CRTFCode(LPCWSTR code) : CRTFStringObject(code) {}

    // The code exactly as stored.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;
};

// Registers every class of the family so that objects can be read back by
// class name (the linker keeps only what is referenced).
void RegisterRtfClasses();

// One character as RTF: below U+0080 itself; U+00A0 to U+00FF as the
// code-page escape "\'hh" (never a raw 8-bit byte, which readers may drop
// or read in another code page); any other as "\uN\'3f".
void AppendRtfChar(std::wstring& out, wchar_t ch);
// The text as RTF: "\", "{" and "}" escaped, every character as AppendRtfChar.
void AppendRtfEscaped(std::wstring& out, const wchar_t* text, size_t length);
// One UTF-16 unit as "\uN\'3f", N the signed 16-bit value.
void AppendRtfUnicode(std::wstring& out, wchar_t ch);

#endif

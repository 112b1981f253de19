// tests/afx/ArchiveTest.cpp
// CArchive: round trips of every value type, collections and object graphs;
// the exact bytes of the template layout (a node with children, fields and
// a string); damaged archives failing with the right archive exception.
#include <gtest/gtest.h>
#include "afx/afx.h"
#include <string>

namespace {

// A small node shaped like the edit-screen tree: children as a counted
// list of objects, then three 4-byte fields, a string and five more.
class CTestNode : public CObject {
    // The schema number and class name given to IMPLEMENT_SERIAL below end up in the stored bytes,
    // so renaming this class or changing its schema breaks the byte checks in TemplateBytes.
    DECLARE_SERIAL(CTestNode)
public:
    // A node owns its children and deletes each entry, so an object listed twice must have its
    // second entry removed before the node dies. TemplateBytes does this for both of its trees.
    ~CTestNode() override { for (INT_PTR i = 0; i < m_children.GetSize(); ++i) delete m_children[i]; }
    void Serialize(CArchive& ar) override
    {
        // The stream carries no field names, so both branches must handle the same fields in the
        // same order: count, children, m_a, m_text, m_b.
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)m_children.GetSize());
            // Children go out through the object operator, which adds a class or object tag before
            // the fields. The second store of the same pointer becomes a bare two-byte index
            // instead of another copy.
            for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
                ar << m_children[i];
            for (LONG v : m_a) ar << v;
            ar << m_text;
            for (LONG v : m_b) ar << v;
        } else {
            DWORD_PTR n = ar.ReadCount();
            for (DWORD_PTR i = 0; i < n; ++i) {
                CTestNode* child = nullptr;
                ar >> child;
                m_children.Add(child);
            }
            for (LONG& v : m_a) ar >> v;
            ar >> m_text;
            for (LONG& v : m_b) ar >> v;
        }
    }
    CObArray m_children;
    // Zeroed fields give the byte tests fixed content and a fixed size: 12 bytes here and 20 for
    // m_b.
    LONG m_a[3] = {};
    CString m_text;
    LONG m_b[5] = {};
};

class CTestFixed : public CObject {      // schema 1, not versionable
    DECLARE_SERIAL(CTestFixed)
};

// The 2 is what gets stored, while VERSIONABLE_SCHEMA lets bytes with another schema load.
// CTestFixed lacks the flag and so demands an exact match.
IMPLEMENT_SERIAL(CTestNode, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CTestFixed, CObject, 1)

std::string Bytes(CMemFile& f)
{
    ULONGLONG n = f.GetLength();
    std::string s((size_t)n, '\0');
    f.SeekToBegin();
    f.Read(&s[0], (UINT)n);
    return s;
}

template <class F> std::string Store(F write)
{
    // The inner block matters: the archive buffers its output and hands the rest to the file when
    // it is destroyed, so the bytes may be collected only after that.
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
    }
    return Bytes(f);
}

// Loads from bytes; returns the archive exception cause, 0 when none.
template <class F> int Load(const std::string& bytes, F read)
{
    CMemFile f;
    f.Write(bytes.data(), (UINT)bytes.size());
    f.SeekToBegin();
    int cause = 0;
    // The archive lives inside the try block, so it is gone before the handler runs. Other
    // exception types are not caught here and reach the test framework.
    try {
        CArchive ar(&f, CArchive::load);
        read(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    return cause;
}

std::string Hex(const std::string& s)
{
    std::string out;
    char b[4];
    // Looping as unsigned char keeps 0xFF from being sign-extended to FFFFFFFF. Each byte yields
    // three characters, which the prefix arithmetic in StringAndCountEncodings relies on.
    for (unsigned char c : s) { snprintf(b, sizeof b, "%02X ", c); out += b; }
    return out;
}

} // namespace

TEST(Archive, ValueRoundTrip)
{
    // The lengths pick the longer prefix forms: 300 no longer fits the one-byte length, and 70000
    // no longer fits the 16-bit one.
    CString longText(L'\u00E9', 300), hugeText(L'x', 70000);
    std::string bytes = Store([&](CArchive& ar) {
        ar << (BYTE)0xAB << (WORD)0xBEEF << (LONG)-5 << (DWORD)0xDEADBEEF << 123456 << -2.5
           << (LONGLONG)-1234567890123LL << CString(L"") << L"h\u00E9llo" << longText << hugeText << true;
    });
    // The first four values take 1 + 2 + 4 + 4 = 11 bytes, low byte first, so -5 appears as FB FF
    // FF FF.
    EXPECT_EQ(Hex(bytes.substr(0, 11)), "AB EF BE FB FF FF FF EF BE AD DE ");
    BYTE b; WORD w; LONG l; DWORD d; int i; double x; LONGLONG ll;
    // The junk text shows that loading an empty string really clears the target.
    CString s0(L"junk"), s1, s2, s3;
    bool flag = false;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> b >> w >> l >> d >> i >> x >> ll >> s0 >> s1 >> s2 >> s3 >> flag; }), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(i, 123456);
    EXPECT_EQ(x, -2.5);
    EXPECT_EQ(ll, -1234567890123LL);
    EXPECT_TRUE(s0.IsEmpty());
    EXPECT_STREQ(s1, L"h\u00E9llo");
    EXPECT_TRUE(s2 == longText);
    EXPECT_TRUE(s3 == hugeText);
    // After the 11 bytes come the int, the double and the LONGLONG, then four strings with
    // prefixes of 4, 4, 6 and 10 bytes and two bytes per character, and one byte for the bool.
    EXPECT_EQ(bytes.size(), 11u + 4 + 8 + 8 + 4 + 4 + 2 * 5 + 6 + 2 * 300 + 10 + 2 * 70000 + 1);
}

TEST(Archive, StringAndCountEncodings)
{
    // The lengths sit on both sides of each switch of form. FF FE FF marks wide text; a length
    // byte of FF announces a 16-bit length, and FF FF there announces a 32-bit one. 0xFFFE already
    // needs the 32-bit form.
    const struct { int length; const char* prefix; } cases[] = {
        {0, "FF FE FF 00 "},
        {254, "FF FE FF FE "},
        {255, "FF FE FF FF FF 00 "},
        {0xFFFD, "FF FE FF FF FD FF "},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00 "},
    };
    for (const auto& c : cases) {
        std::string bytes = Store([&](CArchive& ar) { ar << CString(L'a', c.length); });
        std::string prefix(c.prefix);
        EXPECT_EQ(Hex(bytes).substr(0, prefix.size()), prefix) << c.length;
        // Three hex characters stand for one prefix byte: for length 255 the prefix has 18
        // characters, so 6 + 510 = 516 bytes are expected.
        EXPECT_EQ(bytes.size(), prefix.size() / 3 + 2 * (size_t)c.length);
    }
    // Counts differ from string lengths at the edge: 0xFFFE still fits the 16-bit form, and only
    // FF FF announces a 32-bit count.
    EXPECT_EQ(Hex(Store([](CArchive& ar) { ar.WriteCount(0xFFFE); ar.WriteCount(0x12345); })),
              "FE FF FF FF 45 23 01 00 ");
    // The narrow form of older archives: length, then ANSI bytes.
    CString s;
    // The literal is split because a, b and c are hex digits and would otherwise be taken into the
    // \x03 escape.
    EXPECT_EQ(Load(std::string("\x03" "abc", 4), [&](CArchive& ar) { ar >> s; }), 0);
    EXPECT_STREQ(s, L"abc");
}

TEST(Archive, TemplateBytes)
{
    CTestNode empty;
    // Serialize is called directly, so no class tag precedes the fields: 2 + 12 + 4 + 20 = 38
    // bytes.
    std::string bytes = Store([&](CArchive& ar) { empty.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 38u);                 // count, 3 fields, empty string, 5 fields
    EXPECT_EQ(bytes.substr(0, 2), std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(14, 4), std::string("\xFF\xFE\xFF\x00", 4));

    CTestNode root;
    for (int k = 0; k < 3; ++k) root.m_children.Add(new CTestNode);
    root.m_children.Add(root.m_children[0]);     // the same object again
    bytes = Store([&](CArchive& ar) { root.Serialize(ar); });
    // After the count of 4 comes the tag of a new class: FF FF, schema 2, name length 9 and the
    // name, 17 bytes in all.
    std::string head = std::string("\x04\x00", 2) + std::string("\xFF\xFF\x02\x00\x09\x00", 6) + "CTestNode";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    size_t second = head.size() + 38;             // after the first child's fields
    // Classes and objects share one numbering: the class took 1 and the first child 2. The high
    // bit marks a class, so class 1 is stored as 0x8001.
    EXPECT_EQ(Hex(bytes.substr(second, 2)), "01 80 ");      // class index 1
    // Each further child takes a 2-byte tag and 38 bytes of fields, hence the steps of 40.
    EXPECT_EQ(Hex(bytes.substr(second + 40, 2)), "01 80 ");
    EXPECT_EQ(Hex(bytes.substr(second + 80, 2)), "02 00 "); // first child: object index 2
    // The repeated child costs only its 2-byte index; the root's own fields without the count add
    // 12 + 4 + 20 = 36.
    EXPECT_EQ(bytes.size(), second + 80 + 2 + 36);

    CTestNode back;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0);
    ASSERT_EQ(back.m_children.GetSize(), 4);
    EXPECT_EQ(back.m_children[3], back.m_children[0]);
    back.m_children.RemoveAt(3);                  // owned once
    root.m_children.RemoveAt(3);
}

TEST(Archive, ObjectsAndCollectionsRoundTrip)
{
    CStringArray sa;
    sa.Add(L"one");
    sa.Add(L"\u65E5\u672C");
    CDWordArray da;
    da.Add(7);
    da.Add(0xFFFFFFFF);
    CMapStringToString map;
    map[L"k"] = L"v";
    CStringList sl;
    sl.AddTail(L"tail");
    CTestNode node;
    node.m_text = L"text";
    node.m_b[4] = 99;
    std::string bytes = Store([&](CArchive& ar) {
        // Stored through pointers, the first two carry class tags and can be recreated by type.
        // The collections below write only their contents and need an existing object to load
        // into.
        ar << &sa << &node << (CObject*)nullptr;
        da.Serialize(ar);
        map.Serialize(ar);
        sl.Serialize(ar);
    });
    CObject* p1 = nullptr;
    CObject* p2 = nullptr;
    // It starts non-null to prove that a stored null overwrites the pointer.
    CObject* p3 = &node;
    CDWordArray da2;
    CMapStringToString map2;
    CStringList sl2;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) {
        ar >> p1 >> p2 >> p3;
        da2.Serialize(ar);
        map2.Serialize(ar);
        sl2.Serialize(ar);
    }), 0);
    CStringArray* sa2 = DYNAMIC_DOWNCAST(CStringArray, p1);
    CTestNode* node2 = DYNAMIC_DOWNCAST(CTestNode, p2);
    ASSERT_NE(sa2, nullptr);
    ASSERT_NE(node2, nullptr);
    EXPECT_EQ(p3, nullptr);
    EXPECT_STREQ(sa2->GetAt(1), L"\u65E5\u672C");
    EXPECT_STREQ(node2->m_text, L"text");
    EXPECT_EQ(node2->m_b[4], 99);
    EXPECT_EQ(da2[1], 0xFFFFFFFFu);
    CString v;
    EXPECT_TRUE(map2.Lookup(L"k", v));
    EXPECT_STREQ(v, L"v");
    EXPECT_STREQ(sl2.GetHead(), L"tail");
    // Objects created by loading belong to the caller. The collections loaded in place are locals
    // and need no delete.
    delete sa2;
    delete node2;
}

TEST(Archive, DamagedArchivesRaiseArchiveExceptions)
{
    CTestFixed fixed;
    CTestNode node;
    const std::string good = Store([&](CArchive& ar) { ar << &node; });
    const std::string fixedBytes = Store([&](CArchive& ar) { ar << &fixed; });
    std::string wrongSchema = fixedBytes;
    // An object starts with FF FF, the schema at offset 2, the name length at 4 and the name at 6,
    // which is why these offsets are patched.
    wrongSchema[2] = 2;                           // stored schema 2, class has 1
    std::string otherSchema = good;
    otherSchema[2] = 7;                           // versionable: any schema loads
    std::string unknown = good;
    unknown[6] = 'X';                             // "XTestNode"
    // Explicit lengths keep the zero bytes inside the literals. In the big index case 7F FF
    // announces a 32-bit tag, 0x80000009, whose high bit marks class index 9.
    const struct { std::string bytes; int cause; const char* why; } cases[] = {
        {good, 0, "intact"},
        {otherSchema, 0, "versionable class"},
        {good.substr(0, good.size() - 1), CArchiveException::endOfFile, "last byte missing"},
        {good.substr(0, 5), CArchiveException::endOfFile, "cut inside the class name"},
        {wrongSchema, CArchiveException::badSchema, "fixed schema differs"},
        {unknown, CArchiveException::badClass, "unknown class name"},
        {std::string("\x05\x00", 2), CArchiveException::badIndex, "object index never given"},
        {std::string("\x03\x80", 2), CArchiveException::badIndex, "class index never given"},
        {std::string("\xFF\x7F\x09\x00\x00\x80", 6), CArchiveException::badIndex, "big class index"},
        {std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 10), CArchiveException::endOfFile, "huge string length"},
    };
    for (const auto& c : cases) {
        // Starting from null leaves the delete below nothing to free when loading throws before an
        // object is handed over.
        CObject* p = nullptr;
        int cause = Load(c.bytes, [&](CArchive& ar) {
            // The one case starting with FF FE is a string; the rest are read as objects. Asking
            // for a plain CObject accepts any known class, so badClass there comes from the name.
            if (c.bytes[0] == '\xFF' && c.bytes[1] == '\xFE') { CString s; ar >> s; }
            else ar >> p;
        });
        EXPECT_EQ(cause, c.cause) << c.why;
        delete p;
    }
    // An object of another class than the one asked for.
    CTestNode* pn = nullptr;
    // The typed operator asks for a CTestNode, so an intact CTestFixed is refused and the pointer
    // stays null.
    EXPECT_EQ(Load(fixedBytes, [&](CArchive& ar) { ar >> pn; }), CArchiveException::badClass);
    EXPECT_EQ(pn, nullptr);
    // Wrong direction.
    EXPECT_EQ(Load(good, [&](CArchive& ar) { ar << (BYTE)1; }), CArchiveException::readOnly);
}

TEST(Archive, LoadingLeavesTheFileAfterWhatItRead)
{
    CMemFile f;
    f.Write("\x01\x02\x03\x04\x05", 5);
    f.SeekToBegin();
    {
        CArchive ar(&f, CArchive::load);
        WORD w;
        // The archive may read ahead into its buffer, so closing it has to move the file back over
        // the three unused bytes, to position 2.
        ar >> w;
        EXPECT_EQ(w, 0x0201);
    }
    EXPECT_EQ(f.GetPosition(), 2u);
}

// search/RelativeMarking.cpp
// Marking relatives (RelativeMarking.h): the simple types, the two kinds of
// walk and the generation tables.
#include "search/RelativeMarking.h"

#include "afx/ByteOrder.h"
#include "base/PairQueue.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "ui/Options.h"
#include "lang/KyvRes.h"
#include "search/RelationshipSearch.h"
#include "text/TextHelpers.h"
#include "ui/Profile.h"


using texthelp::Str;

namespace {

// 999 means no limit: Limited() accepts 1 to 998 and refuses both 999 and 0.
constexpr int kUnlimited = 999;
constexpr int kAncestorQueueStep = 20;     // pairs of queue 0 between two keep-alives
constexpr int kDescendantQueueStep = 10;   // pairs with marriages of queue 1

// The marriages of a person as triples (marriage, husband, wife).
std::vector<int32_t> Marriages(LONG rin)
{
    std::vector<int32_t> out;
    if (rin <= 0 || K5_GetRelationList(out, kRelSpouses, 1, rin, 0) < 0) out.clear();
    // Cuts the list to whole triples, so that loops stepping by 3 can read husband and wife at i +
    // 1 and i + 2.
    out.resize(out.size() / 3 * 3);
    return out;
}

// The children come as a plain list of record numbers, not as triples; a failed call or an mrin of
// 0 or less gives an empty list.
std::vector<int32_t> Children(LONG mrin)
{
    std::vector<int32_t> out;
    if (mrin <= 0 || K5_GetRelationList(out, kRelChildren, 0, mrin, 0) < 0) out.clear();
    return out;
}

// The parent families walked: all of them with `follow`, else the first.
std::vector<int32_t> ParentFamilies(LONG rin, bool follow)
{
    std::vector<int32_t> fams = GetParentFamilies(rin);
    if (!follow && fams.size() > 3) fams.resize(3);
    return fams;
}

// The partner of `rin` in a marriage triple, 0 when none.
LONG OtherPartner(const int32_t* triple, LONG rin) { return triple[1] == rin ? triple[2] : triple[1]; }

// Gives an empty string when the person cannot be loaded, so a message built from it lacks only
// the name.
CString DisplayName(LONG rin)
{
    CIndividual ind;
    if (rin <= 0 || K5_LoadIndividual(rin, &ind, 3) != 1) return CString();
    return ind.FormatDisplayName(GetOptions().m_nAppendVal, 120, 0, nullptr);
}

CString Formatted(UINT id, const CString& name)
{
    CString text;
    text.FormatMessage(id, (const wchar_t*)name);
    return text;
}

bool Limited(int gens) { return gens >= 1 && gens < kUnlimited; }

} // namespace

// ---- Generation tables --------------------------------------------------------

LONG CGenerationTable::s_nMemoryLimit = 30000;

// Holds one 16-bit level per record number, in memory below s_nMemoryLimit and in a temporary file
// from there on. Entries start at -1, which is lower than level 0, so an untouched person counts
// as not reached. Returns 0 when the file cannot be made or filled.
int CGenerationTable::Create(LONG highest, bool descendant)
{
    m_nHighest = highest;
    if (highest < s_nMemoryLimit) {
        m_memory.assign((size_t)std::max<LONG>(highest, 0), (int16_t)-1);
        return 1;
    }
    const DWORD bytes = (DWORD)highest * 2;
    wchar_t folder[MAX_PATH];
    if (ChooseTempFolder(folder, MAX_PATH, bytes) < bytes) return 0;
    // Both tables can be open at once, and the files are opened without sharing, so they need
    // different names.
    const std::wstring path = std::wstring(folder) + (descendant ? L"~JXRELS1.TMP" : L"~JXRELSL.TMP");
    // Delete-on-close ties the file to this handle: Windows removes it when the handle closes, on
    // the failure path below too.
    if (!m_file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr))
        return 0;
    // Two 0xFF bytes read back as -1. The size is rounded up to whole blocks: 30000 numbers take
    // 60000 bytes, so 15 blocks, or 61440 bytes, are written.
    std::vector<uint8_t> block(4096, 0xFF);
    for (DWORD n = (bytes + 4095) / 4096; n > 0; --n) {
        DWORD written = 0;
        if (!::WriteFile(m_file.Handle(), block.data(), (DWORD)block.size(), &written, nullptr) || written != block.size()) {
            m_file.Close();
            return 0;
        }
    }
    return 1;
}

// Record numbers start at 1, so number 1 lies at index or offset 0. A number out of range or a
// failed read gives -1, the same as a person not reached.
int16_t CGenerationTable::Get(LONG rin) const
{
    if (rin < 1 || rin > m_nHighest) return -1;
    if (!InFile()) return m_memory[(size_t)rin - 1];
    uint8_t b[2] = {0xFF, 0xFF};
    DWORD read = 0;
    LARGE_INTEGER at;
    at.QuadPart = 2LL * (rin - 1);
    if (!::SetFilePointerEx(m_file.Handle(), at, nullptr, FILE_BEGIN) || !::ReadFile(m_file.Handle(), b, 2, &read, nullptr))
        return -1;
    return (int16_t)GetU16LE(b);
}

// Stores the low byte first, as Get reads it; a number out of range is ignored.
void CGenerationTable::Set(LONG rin, int16_t value)
{
    if (rin < 1 || rin > m_nHighest) return;
    if (!InFile()) {
        m_memory[(size_t)rin - 1] = value;
        return;
    }
    uint8_t b[2];
    PutU16LE(b, (uint16_t)value);
    DWORD written = 0;
    LARGE_INTEGER at;
    at.QuadPart = 2LL * (rin - 1);
    if (::SetFilePointerEx(m_file.Handle(), at, nullptr, FILE_BEGIN)) ::WriteFile(m_file.Handle(), b, 2, &written, nullptr);
}

// ---- The run --------------------------------------------------------------------

std::vector<CString> RelativeTypeNames()
{
    std::vector<CString> names;
    // Stops at the first missing or empty string, so a gap in the string numbers hides the names
    // after it.
    for (UINT id = IDS_RELTYPE_FIRST; id <= 4998; ++id) {
        CString s;
        if (!s.LoadString(id) || s.IsEmpty()) break;
        names.push_back(s);
    }
    return names;
}

CRelativeMarking::CRelativeMarking(CSearchFilter& selection, IRelativeMarkingHost& host, LONG highest)
    : m_sel(selection), m_host(host), m_nHighest(highest)
{
}

void CRelativeMarking::Select(LONG rin)
{
    // Drops 0, so callers can pass a missing partner or parent without a test of their own.
    // m_nMark gives the direction: 1 marks, 0 takes the mark away.
    if (rin > 0) m_sel.Select(CSearchFilter::kMarkedSet, rin, m_nMark);
}

// Every 22nd pair of queue 0 and every 12th pair with marriages of queue 1
// lets the window paint.
void CRelativeMarking::Step(int queue)
{
    int& n = m_steps[queue];
    // n is compared before it is raised: with a step of 20 it climbs from 0 to 21 in 21 calls, and
    // the 22nd resets it.
    if (n <= (queue == 0 ? kAncestorQueueStep : kDescendantQueueStep)) {
        ++n;
        return;
    }
    n = 0;
    m_host.KeepAlive();
}

// Returns 1 when the type was carried out, and 0 for an unknown type, a missing person, a dialog
// that was declined or tables that could not be made. Type 3 alone works without a person.
int CRelativeMarking::Run(int type, LONG rin, int mark)
{
    m_nMark = mark ? 1 : 0;
    m_steps[0] = m_steps[1] = 0;
    if (rin <= 0 && type != 3) return 0;
    switch (type) {
    case 0:
        if (m_sel.HasSet(CSearchFilter::kMarkedSet)) Select(rin);
        return 1;
    case 1: return MarkSpouses(rin);
    case 2: return MarkFamily(rin);
    case 3: MarkEveryone(); return 1;
    case 4:
    case 6:
    case 8: {
        // Type 8 asks nothing and walks just the first parent family of a person. For 4 and 6 the
        // stored answer is the default, and it is written back only when it changed.
        bool follow = false;
        if (type != 8) {
            const int stored = Profile().GetInt(L"Search", L"FilterAncParents", 0);
            follow = m_host.AskYesNo(Str(IDS_RELMARK_FOLLOW_PARENTS), Formatted(IDS_RELMARK_FOLLOW_CAPTION, DisplayName(rin)),
                                     stored == 1);
            if ((follow ? 1 : 0) != stored) Profile().WriteInt(L"Search", L"FilterAncParents", follow ? 1 : 0);
        }
        // One bit more than the highest record number, because that number is itself used as an
        // index.
        m_a.Init(m_nHighest + 1);
        m_d.Init(m_nHighest + 1);
        MarkKin(rin, 4900 + type, follow);
        m_a.Reset();
        m_d.Reset();
        return 1;
    }
    case 5:
    case 7: return MarkGenerations(rin, type);
    default: return 0;
    }
}

// The person is marked even without a marriage. Questions come only when there are more than 3
// entries, that is at least two marriages; `only` stays 0 when every spouse is wanted.
int CRelativeMarking::MarkSpouses(LONG rin)
{
    Select(rin);
    const std::vector<int32_t> marriages = Marriages(rin);
    const CString name = DisplayName(rin);
    if (marriages.empty()) {
        m_host.Message(Formatted(IDS_RELMARK_NO_MARRIAGE, name), CString());
        return 1;
    }
    LONG only = 0;
    if (marriages.size() > 3 && !m_host.AskYesNo(Formatted(IDS_RELMARK_ALL_SPOUSES, name), CString(), true))
        only = m_host.ChooseMarriage(rin);
    for (size_t i = 0; i < marriages.size(); i += 3)
        if (only == 0 || marriages[i] == only) Select(OtherPartner(&marriages[i], rin));
    return 1;
}

// The person, his marriages' spouses and children, and his parent
// families' husband, wife and children (all, or the family chosen).
int CRelativeMarking::MarkFamily(LONG rin)
{
    Select(rin);
    const std::vector<int32_t> marriages = Marriages(rin);
    const std::vector<int32_t> parents = GetParentFamilies(rin);
    if (marriages.empty() && parents.empty()) {
        m_host.Message(Formatted(IDS_RELMARK_NO_FAMILY, DisplayName(rin)), CString());
        return 1;
    }
    // v picks the families: 0 takes all, -1 all own marriages, -2 all parent families, and another
    // value the one family with that number. With a single family in total nothing is asked and v
    // stays 0.
    LONG v = 0;
    if (marriages.size() + parents.size() > 3 && !m_host.ChooseFamily(rin, &v)) return 0;
    for (size_t i = 0; i < marriages.size(); i += 3) {
        if (v != 0 && v != -1 && v != marriages[i]) continue;
        Select(OtherPartner(&marriages[i], rin));
        for (int32_t c : Children(marriages[i])) Select(c);
    }
    // The parent families only: choosing "every parent family" must not
    // take the person's own marriages along.
    for (size_t i = 0; i < parents.size(); i += 3) {
        if (v != 0 && v != -2 && v != parents[i]) continue;
        Select(parents[i + 1]);
        Select(parents[i + 2]);
        for (int32_t c : Children(parents[i])) Select(c);
    }
    return 1;
}

void CRelativeMarking::MarkEveryone()
{
    // This also marks the numbers of deleted individuals, so the second loop clears them again.
    // When marks are being taken away, they are already clear and that loop is not needed.
    for (LONG r = 1; r <= m_nHighest; ++r) Select(r);
    if (!m_nMark) return;
    for (LONG r = K5_GetRIN(0L, kRinDeletedIndividual, kNavNext); r > 0; r = K5_GetRIN(r, kRinDeletedIndividual, kNavNext))   // deleted individuals
        m_sel.Select(CSearchFilter::kMarkedSet, r, 0);
}

// q0 holds persons whose parents are to be climbed, q1 persons whose marriages and children are to
// be walked, and q1 is emptied before the next person of q0. A bit in m_a or m_d is set when a
// person enters the matching queue or must be kept out of it, so nobody enters a queue twice and
// the loops end even where lines cross.
void CRelativeMarking::MarkKin(LONG root, int variant, bool follow)
{
    CPairQueue q0, q1;   // RIN and level
    q0.Push(root, 0);
    m_a.SetBit(root);
    Select(root);
    while (!q0.IsEmpty()) {
        const LONG p = q0.Peek()->value;
        const int level = q0.Peek()->word;
        Step(0);
        // Variant 4908 does not climb from the root, which has level 0.
        if (variant != 4908 || level != 0) {
            const std::vector<int32_t> fams = ParentFamilies(p, follow);
            for (size_t i = 0; i < fams.size(); i += 3) {
                if (fams[i] == 0) continue;
                for (int k = 1; k <= 2; ++k) {
                    const LONG m = fams[i + k];
                    if (m <= 0 || m_a.GetBit(m)) continue;
                    q0.Push(m, level + 1);
                    m_a.SetBit(m);
                    Select(m);
                }
            }
        }
        if (variant == 4906 && level == 0) m_d.SetBit(root);   // the root's own descendants are not walked
        if (p > 0 && !m_d.GetBit(p)) {
            // Levels are only ever compared with 0 here, so ancestors can all enter q1 with 1,
            // however far up they are.
            q1.Push(p, level != 0 ? 1 : 0);
            m_d.SetBit(p);
        }
        while (!q1.IsEmpty()) {
            const LONG q = q1.Peek()->value;
            const int lvl = q1.Peek()->word;
            const std::vector<int32_t> marriages = Marriages(q);
            if (!marriages.empty()) Step(1);
            for (size_t i = 0; i < marriages.size(); i += 3) {
                const LONG s = OtherPartner(&marriages[i], q);
                if (s > 0) {
                    // Except in 4904, a spouse at level 0 gets the m_a bit without being queued,
                    // so that spouse's parents are not climbed. From level 1 on, spouses do enter
                    // q0 and their ancestors are taken in too.
                    if (lvl == 0 && variant != 4904) m_a.SetBit(s);
                    if (!m_a.GetBit(s)) {
                        q0.Push(s, lvl);
                        m_a.SetBit(s);
                    }
                    // The spouse is walked downward as well, which brings in children of the
                    // spouse's other marriages.
                    if (!m_d.GetBit(s)) {
                        q1.Push(s, lvl);
                        m_d.SetBit(s);
                        Select(s);
                    }
                }
                for (int32_t c : Children(marriages[i])) {
                    if (c <= 0) continue;
                    // The bit is set without a push to q0: the walk goes down from a child but
                    // does not climb from it.
                    m_a.SetBit(c);
                    Select(c);
                    if (!m_d.GetBit(c)) {
                        q1.Push(c, lvl + 1);
                        m_d.SetBit(c);
                    }
                }
            }
            q1.Pop();
        }
        q0.Pop();
    }
}

// Type 5 goes up and down, type 7 only down, since it passes 0 for b. A table is made just for a
// direction with a limit; without one a bit per person is enough.
int CRelativeMarking::MarkGenerations(LONG rin, int type)
{
    RelativesScope scope;
    scope.mode = type == 5 ? 1 : 0;
    if (!m_host.AskScope(DisplayName(rin), scope)) return 0;
    const LONG n = K5_GetMaxRIN(kKindIndividual);
    const bool needAnc = type == 5 && Limited(scope.generations);
    const bool needDesc = type == 5 ? Limited(scope.descendantGens) : Limited(scope.generations);
    CGenerationTable anc, desc;
    m_tableFiles.clear();
    if ((needAnc && !anc.Create(n, false)) || (needDesc && !desc.Create(n, true))) {
        m_host.Message(Str(IDS_RELMARK_NO_ROOM), Str(IDS_RELMARK_NO_ROOM_CAPTION));
        return 0;   // keeps (4); the tables made are released with their objects
    }
    if (anc.InFile()) m_tableFiles.push_back(anc.Path());
    if (desc.InFile()) m_tableFiles.push_back(desc.Path());
    m_pAnc = needAnc ? &anc : nullptr;
    m_pDesc = needDesc ? &desc : nullptr;
    m_a.Init(m_nHighest + 1);
    m_d.Init(m_nHighest + 1);
    // The count asked for includes the person's own generation: 3 becomes 2 steps, so type 7
    // reaches children and grandchildren. 999 is kept as it is, so the later tests still see it as
    // no limit. descendantGens is passed on unchanged.
    const auto less1 = [](int g) { return g == kUnlimited ? kUnlimited : g - 1; };
    if (type == 5)
        MarkByGenerations(rin, less1(scope.generations), scope.descendantGens, scope.spouses != 0, scope.parents != 0);
    else
        MarkByGenerations(rin, 0, less1(scope.generations), scope.spouses != 0, false);
    m_a.Reset();
    m_d.Reset();
    // Both pointers name local tables, so they must be cleared before those go out of scope.
    m_pAnc = m_pDesc = nullptr;
    return 1;   // the tables close here, and their files go with them (3)
}

// b is the number of steps up from the root, c the number of steps down from the root and from
// each ancestor reached; levels count down to 0. With b = 2 and c = 1, parents and grandparents
// are marked, and the children of the root and of all of them. d adds spouses, and follow climbs
// every parent family instead of the first.
void CRelativeMarking::MarkByGenerations(LONG root, int b, int c, bool d, bool follow)
{
    const bool ancLimited = b != 0 && b != kUnlimited && m_pAnc;
    const bool descLimited = Limited(c) && m_pDesc;
    CPairQueue q0, q1;   // RIN and level
    q0.Push(root, b);
    Select(root);
    if (ancLimited) m_pAnc->Set(root, (int16_t)b);
    else m_a.SetBit(root);
    while (!q0.IsEmpty()) {
        const LONG p = q0.Peek()->value;
        const int level = q0.Peek()->word;
        Step(0);
        if (level != 0) {
            const std::vector<int32_t> fams = ParentFamilies(p, follow);
            const int nl = level - 1;
            for (size_t i = 0; i < fams.size(); i += 3) {
                for (int k = 1; k <= 2; ++k) {
                    const LONG m = fams[i + k];
                    if (m == 0) continue;
                    if (b != kUnlimited && m_pAnc) {   // keeps (2)
                        // The table keeps the steps up a person had left; meeting him again with
                        // no more than that can add nobody new.
                        if (m_pAnc->Get(m) >= nl) continue;
                        m_pAnc->Set(m, (int16_t)nl);
                    } else {                           // keeps (1)
                        if (m <= 0 || m_a.GetBit(m)) continue;
                        m_a.SetBit(m);
                    }
                    q0.Push(m, nl);
                    Select(m);
                }
            }
        }
        // The descendant side of p.
        bool skip = false;
        if (descLimited) {
            // c is the most steps down anybody can have, so p is skipped only if it has already
            // started with all of them. A smaller value, left from being met as a descendant, is
            // raised and p is walked again.
            if (m_pDesc->Get(p) >= c) skip = true;
            else m_pDesc->Set(p, (int16_t)c);
        } else if (c == 0 && !d) {
            // With no steps down and no spouses wanted, reading the marriages would mark nobody.
            skip = true;
        } else if (p <= 0 || m_d.GetBit(p)) {
            skip = true;
        } else {
            m_d.SetBit(p);
        }
        if (!skip) q1.Push(p, c);
        while (!q1.IsEmpty()) {
            const LONG q = q1.Peek()->value;
            const int lvl = q1.Peek()->word;
            // At level 0 the marriages are still read when spouses are wanted, but their children
            // are passed over.
            if (lvl != 0 || d) {
                const std::vector<int32_t> marriages = Marriages(q);
                if (!marriages.empty()) Step(1);
                for (size_t i = 0; i < marriages.size(); i += 3) {
                    // Spouses are marked but not queued, so their parents and other marriages stay
                    // out, unlike in MarkKin.
                    if (d) Select(OtherPartner(&marriages[i], q));
                    if (lvl == 0) continue;
                    const int nl = lvl - 1;
                    for (int32_t ch : Children(marriages[i])) {
                        if (descLimited) {
                            // Take c = 2: a person first met as a grandchild has 0 steps left. Met
                            // later as the child of another ancestor he has 1, so the 0 is
                            // replaced and he is queued again; a plain visited bit would lose his
                            // children.
                            if (m_pDesc->Get(ch) >= nl) continue;
                            m_pDesc->Set(ch, (int16_t)nl);
                        } else {
                            if (ch <= 0 || m_d.GetBit(ch)) continue;
                            m_d.SetBit(ch);
                        }
                        q1.Push(ch, nl);
                        Select(ch);
                    }
                }
            }
            q1.Pop();
        }
        q0.Pop();
    }
}

// exchange/GedcomImportReturn.cpp
// Return mode of CGedcomImporter: the ".oup" file that the temple-submission
// program sends back. Its ODM records name individuals and marriages of the
// open family file by record number; an entry is accepted only when the
// record really is the person or couple it claims to be, and only then are
// its ordinances (and their citations) copied into the existing records.
// Nothing is created (GedcomImporter.h, invariant (7)).
//
// Checks of an individual entry, in file order: RIN first (the record
// loads), NAME second (GIVN and SURN equal the given names and surname,
// ignoring case), SEX third (the same letter), EVEN optional fourth. All of
// RIN, NAME and SEX must have been met before the first ordinance. A
// marriage entry: RIN first, then HUSB and WIFE in either order, each with
// a RIN equal to the marriage's husband or wife, both required.
// Calls: the K5_ interface, the record classes, CDate.
#include "exchange/GedcomImporter.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "exchange/GedcomCharset.h"
#include "exchange/GedcomImportDialogs.h"
#include "lang/KyvRes.h"
#include "lang/ids/temple.h"

#include <cwctype>

namespace {

bool SameNoCase(const std::wstring& a, const CString& b)
{
    return _wcsicmp(a.c_str(), (const wchar_t*)b) == 0;
}

LONG NumberOf(const std::wstring& value)
{
    if (value.empty() || !iswdigit(value[0])) return 0;
    const long n = wcstol(value.c_str(), nullptr, 10);
    return n > 0 ? (LONG)n : 0;
}

std::wstring Trimmed(const std::wstring& s)
{
    const size_t a = s.find_first_not_of(L' ');
    if (a == std::wstring::npos) return std::wstring();
    return s.substr(a, s.find_last_not_of(L' ') - a + 1);
}

std::wstring DisplayOf(const COrdinance& o)
{
    CDate d(o.GetDate());
    return std::wstring((const wchar_t*)d.GetDisplayString());
}

std::wstring TempleOf(const COrdinance& o)
{
    return o.GetTemple() ? std::wstring((const wchar_t*)o.GetTemple()->GetCode()) : std::wstring();
}

// The returned date and temple replace the record's; its note stays.
void TakeReturned(const COrdinance& from, COrdinance& to)
{
    to.GetDate() = from.GetDate();
    to.GetTempleRef().SetCode(from.GetTemple() ? from.GetTemple()->GetCode() : CString());
    to.SetHasTemple(from.GetHasTemple());
}

} // namespace

// One returned ordinance as read, with what it refers to.
struct CGedcomImporter::ReturnedOrdinance {
    LONG family = 0;                        // FAM's RIN (sealing to parents)
    std::vector<const Node*> citations;     // stored only when accepted
};

void CGedcomImporter::ReadReturnRecord(const Node& rec)
{
    for (const Node& k : rec.kids) {
        if (k.line.code == kTagIndi) ReadReturnIndividual(k);
        else if (k.line.code == kTagFam) ReadReturnMarriage(k);
    }
}

void CGedcomImporter::ReadReturnOrdinance(const Node& n, COrdinance& o, ReturnedOrdinance& out)
{
    for (const Node& k : n.kids) {
        const std::wstring& v = k.line.value;
        switch (k.line.code) {
        case kTagDate: o.GetDate().SetText(v.c_str()); break;
        case kTagFam:
            for (const Node& d : k.kids)
                if (d.line.code == kTagRin) out.family = NumberOf(Trimmed(d.line.value));
            break;
        case kTagSour: out.citations.push_back(&k); break;
        case kTagStat: {
            // A status word and its date become one date with status.
            std::wstring text = v.substr(0, 40);
            for (const Node& d : k.kids)
                if (d.line.code == kTagDate) text += L" " + d.line.value;
            o.GetDate().SetText(text.c_str());
            break;
        }
        case kTagTemp: {
            const std::wstring code = GedcomUpper(Trimmed(v));
            if (code.empty() || code == L"LIVE") break;
            o.GetTempleRef().SetCode(code.substr(0, 40).c_str());
            o.SetHasTemple(1);
            break;
        }
        default: break;
        }
    }
}

void CGedcomImporter::LogReturnOrdinance(bool imported, LONG rin, const std::wstring& name, UINT kindId,
                                         const COrdinance& o)
{
    std::wstring& list = imported ? m_importedList : m_rejectedList;
    LONG& last = m_nLastLogged[imported ? 0 : 1];
    if (last != rin) {
        list += L"\r\n" +
                FormatImportMessage(imported ? IDS_RETURN_PERSON_IMPORTED : IDS_RETURN_PERSON_REJECTED,
                                    {std::to_wstring(rin), name}) +
                L"\r\n";
        last = rin;
    }
    list += FormatImportMessage(kindId, {DisplayOf(o), TempleOf(o)}) + L"\r\n";
    ++(imported ? m_nImported : m_nRejected);
}

void CGedcomImporter::LogReturnSealing(bool imported, LONG mrin, const COrdinance& o)
{
    std::wstring& list = imported ? m_importedList : m_rejectedList;
    list += L"\r\n" +
            FormatImportMessage(imported ? IDS_RETURN_FAMILY_IMPORTED : IDS_RETURN_FAMILY_REJECTED,
                                {std::to_wstring(mrin)}) +
            L"\r\n";
    list += FormatImportMessage(IDS_RETURN_SEALING_SPOUSE, {DisplayOf(o), TempleOf(o)}) + L"\r\n";
    m_nLastLogged[imported ? 0 : 1] = -1;
    ++(imported ? m_nImported : m_nRejected);
}

void CGedcomImporter::ReadReturnIndividual(const Node& n)
{
    ++m_read[kIndividuals];
    int counter = 0;          // 0 RIN, 1 NAME, 2 SEX, 3 EVEN; +100 per ordinance
    bool match = true;
    bool changed = false;
    CIndividual ind;
    LONG rin = 0;
    std::wstring name;
    std::vector<int32_t> parents;   // MRIN, father, mother, family link
    auto expect = [&](int position) {
        if (counter != position) match = false;
        counter = position + 1;
    };
    for (const Node& k : n.kids) {
        switch (k.line.code) {
        case kTagRin:
            expect(0);
            if (!match) break;
            rin = NumberOf(Trimmed(k.line.value));
            if (rin <= 0 || K5_LoadIndividual(rin, &ind, 9) <= 0) match = false, rin = 0;
            else K5_GetRelationList(parents, kRelParents, 3, rin, 0);
            break;
        case kTagName: {
            expect(1);
            name = k.line.value;
            if (!match) break;
            bool compared = false;
            for (const Node& d : k.kids) {
                if (d.line.code == kTagGivn) match = match && SameNoCase(Trimmed(d.line.value), ind.GetGivenNames());
                else if (d.line.code == kTagSurn) match = match && SameNoCase(Trimmed(d.line.value), ind.GetSurname());
                else continue;
                compared = true;
            }
            if (!compared) {
                // No parts: the name line itself, "given /surname/".
                const size_t a = name.find(L'/'), b = a == std::wstring::npos ? a : name.find(L'/', a + 1);
                const std::wstring given = Trimmed(name.substr(0, a));
                const std::wstring surname = b == std::wstring::npos ? std::wstring() : Trimmed(name.substr(a + 1, b - a - 1));
                match = match && SameNoCase(given, ind.GetGivenNames()) && SameNoCase(surname, ind.GetSurname());
            }
            break;
        }
        case kTagSex:
            expect(2);
            match = match && !k.line.value.empty() && k.line.value[0] == (wchar_t)ind.GetSexLetter();
            break;
        case kTagEven: expect(3); break;
        case kTagBapl:
        case kTagEndl:
        case kTagSlgc: {
            // RIN, NAME and SEX must all have been checked by now.
            if (counter < 3) match = false;
            counter += 100;
            const int tag = k.line.code;
            ReturnedOrdinance r;
            CBaptism baptism;
            CEndowment endowment;
            CSealingToParents sealing;
            COrdinance& o = tag == kTagBapl ? (COrdinance&)baptism
                           : tag == kTagEndl ? (COrdinance&)endowment : (COrdinance&)sealing;
            ReadReturnOrdinance(k, o, r);
            const UINT kindId = tag == kTagBapl ? IDS_RETURN_BAPTISM
                                : tag == kTagEndl ? IDS_RETURN_ENDOWMENT : IDS_RETURN_SEALING_PARENTS;
            bool accepted = match;
            LONG citationOwner = rin;
            char letter = tag == kTagBapl ? 'A' : 'E';
            if (accepted && tag == kTagSlgc) {
                letter = 'p';
                // The family must be one of the person's own parent families.
                // Without one the sealing is the individual's own, which the
                // file keeps in the first family link (made, without a
                // marriage, when the individual has none): the individual's
                // record has no place for it.
                LONG link = 0;
                if (r.family > 0) {
                    for (size_t i = 0; i + 3 < parents.size(); i += 4)
                        if (parents[i] == r.family) link = parents[i + 3];
                } else {
                    link = ind.m_nFirstFamilyLink > 0 ? ind.m_nFirstFamilyLink : K5_SetRelation(rin, 0, kRelParents, -1);
                }
                CFamilyLink fl;
                accepted = link > 0 && K5_GetRecord(link, kKindFamilyLink, &fl, 0, kNavExact) != 0 && fl.GetChild() == rin;
                if (accepted) {
                    TakeReturned(sealing, fl.GetSealing());
                    accepted = K5_UpdateRecord(link, kKindFamilyLink, &fl, 0) == 1;
                    if (!accepted) m_bWriteFailed = true;
                }
                citationOwner = link;
            } else if (accepted) {
                if (tag == kTagBapl) TakeReturned(baptism, ind.GetBaptism());
                else TakeReturned(endowment, ind.GetEndowment());
                changed = true;
            }
            LogReturnOrdinance(accepted, rin, name, kindId, o);
            if (accepted)
                for (const Node* c : r.citations)
                    if (StoreCitation(*c, letter, citationOwner) <= 0) m_bWriteFailed = true;
            break;
        }
        default: break;
        }
    }
    if (rin > 0 && changed &&
        (K5_UpdateRecord(rin, kKindIndividual, &ind, 0) != 1 || K5_SetIndividualTime(rin, kKindIndividual, 0) != 1))
        m_bWriteFailed = true;
}

void CGedcomImporter::ReadReturnMarriage(const Node& n)
{
    ++m_read[kMarriages];
    int counter = 0;
    bool match = true, husbandSeen = false, wifeSeen = false, changed = false;
    CMarriage mar;
    LONG mrin = 0;
    // Every RIN under the spouse line must name that spouse.
    auto spouse = [&](const Node& k, LONG expected) {
        bool any = false;
        for (const Node& d : k.kids) {
            if (d.line.code != kTagRin) continue;
            any = true;
            if (NumberOf(Trimmed(d.line.value)) != expected || expected <= 0) match = false;
        }
        if (!any) match = false;
    };
    for (const Node& k : n.kids) {
        switch (k.line.code) {
        case kTagRin:
            if (++counter != 1) { match = false; break; }
            mrin = NumberOf(Trimmed(k.line.value));
            if (mrin <= 0 || !K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact)) match = false, mrin = 0;
            break;
        case kTagHusb:
            if (++counter != 2 && counter != 3) match = false;
            husbandSeen = true;
            if (match) spouse(k, mar.m_nHusband);
            break;
        case kTagWife:
            if (++counter != 2 && counter != 3) match = false;
            wifeSeen = true;
            if (match) spouse(k, mar.m_nWife);
            break;
        case kTagEven:
            if (++counter < 2 || counter > 4) match = false;
            break;
        case kTagSlgs: {
            if (!husbandSeen || !wifeSeen) match = false;
            counter += 100;
            ReturnedOrdinance r;
            CSealingToSpouse sealing;
            ReadReturnOrdinance(k, sealing, r);
            if (match) {
                mar.SetSealingToSpouse(sealing);
                changed = true;
            }
            LogReturnSealing(match, mrin, sealing);
            if (match)
                for (const Node* c : r.citations)
                    if (StoreCitation(*c, 'S', mrin) <= 0) m_bWriteFailed = true;
            break;
        }
        default: break;
        }
    }
    if (mrin > 0 && changed && K5_UpdateRecord(mrin, kKindMarriage, &mar, 0) != 1) m_bWriteFailed = true;
}

UINT CheckTempleReturnFile(const std::wstring& returnPath, const std::wstring& familyPath)
{
    if (K5_GetFileKind(returnPath.c_str()) != kFileTempleReturn) return IDS_RETURN_WRONG_KIND;
    return OnOneFloppyDrive(returnPath, familyPath) ? IDS_IMPORT_SAME_DRIVE : 0;
}

int ImportTempleReturnFile(const std::wstring& returnPath, const std::wstring& familyPath, IGedcomImportHost* host,
                           std::wstring* reportPath)
{
    const int logging = K5_GetChangeLogEnabled();
    K5_SetChangeLogEnabled(0);
    CGedcomImporter importer(returnPath, familyPath, 0, 0);
    importer.SetReturnMode();
    importer.SetHost(host);
    const int ok = importer.Run();
    K5_SetChangeLogEnabled(logging);
    if (reportPath) *reportPath = importer.m_reportPath;
    return ok;
}

int CGedcomImporter::EndReturnWrites(int held, int result)
{
    if (EndWrites(held)) return result;
    // Nothing was recorded: the report says so, and so does a message.
    m_nImported = 0;
    m_importedList.clear();
    m_log.Error(nullptr, IDS_RETURN_WRITE_FAILED);
    ShowMessageId(IDS_RETURN_WRITE_FAILED, MB_ICONEXCLAMATION);
    return 0;
}

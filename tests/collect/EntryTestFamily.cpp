// tests/collect/EntryTestFamily.cpp
// See EntryTestFamily.h.
#include "tests/collect/EntryTestFamily.h"

#include <gtest/gtest.h>

namespace collecttest {

// A failed ASSERT in here leaves just this helper, not the test that called it, so the test goes
// on with the record unchanged and the failure noted. When the record does not load, change is not
// called.
void EntryFamily::Edit(LONG rin, const std::function<void(CIndividual&)>& change)
{
    CIndividual p;
    ASSERT_EQ(1, K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact));
    change(p);
    ASSERT_EQ(1, K5_UpdateRecord(rin, kKindIndividual, &p, 0));
}

void EntryFamily::EditMarriage(LONG mrin, const std::function<void(CMarriage&)>& change)
{
    CMarriage m;
    ASSERT_EQ(1, K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact));
    change(m);
    ASSERT_EQ(1, K5_UpdateRecord(mrin, kKindMarriage, &m, 0));
}

// The source is added first because the citation stores its number; each call makes a new source,
// even for the same title. The tests use 'I' for the person as a whole, 'B' for the birth and 'D'
// for the death.
LONG EntryFamily::Cite(LONG owner, char letter, const wchar_t* title)
{
    SourceRecord s;
    s.m_title = title;
    const LONG src = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    CitationRecord c;
    c.m_nSource = src;
    c.m_nOwner = c.m_nOwner2 = owner;
    c.m_cOwner = letter;
    c.m_text = L"p. 1";
    const LONG n = K5_AddRecord(kKindCitation, 0, RecordRef(&c));
    EXPECT_GT(n, 0) << "citation added";
    return n;
}

// Sentences past kEventTypeSentences are ignored; a shorter list leaves the remaining ones as the
// constructor set them.
LONG EntryFamily::EventType(const wchar_t* title, const std::vector<std::wstring>& sentences, bool description)
{
    CEventType type;
    type.SetTitle(title);
    type.SetFlag(0, 1);
    type.SetFlag(1, description ? 1 : 0);
    type.SetFlag(2, 1);
    for (size_t i = 0; i < sentences.size() && i < (size_t)kEventTypeSentences; ++i)
        type.SetSentence((int)i, sentences[i].c_str());
    const LONG n = K5_AddRecord(kKindEventType, 0, &type);
    EXPECT_GT(n, 0) << "event type added";
    return n;
}

// A null date or place leaves that part of the event unset. The event is added before it is
// linked, since linking needs the number it gets.
LONG EntryFamily::Event(LONG owner, char ownerLetter, LONG type, const CDate* date, const wchar_t* place,
                        const wchar_t* description, char confidential)
{
    CUserEvent ev(owner, ownerLetter, type);
    if (date)
        ev.SetDate(*date);
    if (place)
        ev.GetPlace().SetText(place);
    ev.SetDescription(description);
    ev.SetFlagLetter(confidential);
    const LONG n = K5_AddRecord(kKindEvent, 0, &ev);
    EXPECT_GT(n, 0) << "event added";
    EXPECT_EQ(1, K5_LinkRecord(n, kKindEvent, owner, ownerLetter, 0, 0));
    return n;
}

CDate Day(int year, int month, int day)
{
    return CDate(year, month, day);
}

CDate Status(int status)
{
    CDate d;
    d.Value().SetStatus(status);
    return d;
}

std::wstring Sentence(unsigned id, std::initializer_list<std::pair<int, CString>> inserts, int mode)
{
    SentenceInserts ins;
    for (const auto& i : inserts)
        ins[i.first] = i.second;
    return std::wstring(FillSentence(id, ins, mode).GetString()) + L" ";
}

} // namespace collecttest

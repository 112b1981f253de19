// tests/edit/PersonObjectTest.cpp
// Person objects over a family file made through K5_: binding by key,
// custom events numbered and given their lines, new names and events made
// for typed values and handed over, templates applied, and the mended
// faults of stale bindings and of the parents' link of the citations.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"

#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "edit/PersonObject.h"
#include "edit/Template.h"

namespace {

// The tests bind a tree of fields to the parts of a loaded person: its names, sex and events. A
// template fills the tree, LoadIndividual binds each field whose key has a part, BindNewPart makes
// a part for a value typed into an unbound field, and StorePersonRecord hands the new parts to the
// record and writes it. The tree must be filled before the load. Citation requests are gathered in
// one static list, which CaptureCitations empties and connects to the hook before a test uses it.
std::vector<CitationRequest>& Requests()
{
    static std::vector<CitationRequest> requests;
    return requests;
}

// Citation dialogs answer with a new citation number 500 + the count so far.
void CaptureCitations()
{
    // The list outlives a test, so it is emptied here and the numbers start again.
    Requests().clear();
    EditHooks hooks;
    hooks.templateFolder = []() { return edittest::TemplateFolder(); };
    hooks.editCitations = [](const CitationRequest& r) {
        // The request is stored before the size is read, so the first answer is 501 and the second
        // 502.
        Requests().push_back(r);
        return (LONG)(500 + Requests().size());
    };
    SetEditHooks(hooks);
}

} // namespace

TEST(PersonObjects, FieldsBindToTheirPartsByKey)
{
    edittest::EditScope scope(true);
    EditFamily family;
    const LONG taro = family.Person(L"太郎 /山田/", 'M', L"5 MAR 1935", L"ABT 2001", L"東京都新宿区");
    CIndividual person;
    ASSERT_EQ(person.Load(taro), 1);
    // This name exists in the object alone and not in the file, so the check on name 7 shows that
    // fields are bound to the loaded object.
    person.AddName(new CName(L"Taro", 7));

    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    // Added before the load, which binds the fields it finds in the tree. A field put in
    // afterwards would stay unbound until the next load.
    ui.AddChild(new CIdAttribute);
    const int bound = ui.LoadIndividual(&person, 1, 0, 0, 0);
    EXPECT_EQ(ui.FindNameAttribute(1)->GetValueText(), CString(L"太郎 /山田/"));
    EXPECT_EQ(ui.FindNameAttribute(7)->GetValueText(), CString(L"Taro"));
    // The field itself is in the tree, so the lookup gives an attribute and just its part is null.
    // An unbound line can still be typed into later.
    EXPECT_EQ(ui.FindNameAttribute(4)->m_pPart, nullptr) << "no title: unbound";
    EXPECT_EQ(ui.FindDateAttribute(0, kKeyBirth)->m_pPart, &person.GetBirth());
    EXPECT_EQ(ui.FindPlaceAttribute(0, kKeyBirth)->GetValueText(), CString(L"東京都新宿区"));
    EXPECT_EQ(ui.FindDateAttribute(0, kKeyDeath)->m_pPart, &person.GetDeath());
    EXPECT_EQ(ui.FindDateAttribute(0, kKeySealingParents)->m_pPart, &person.GetSealingToParents());
    CAttribute* sex = ui.FindGenderAttribute();
    EXPECT_EQ(sex->m_pPart, &person.GetIndividualSex());
    EXPECT_TRUE(sex->IsReadOnly()) << "read-only as the caller asked";
    EXPECT_EQ(ui.FindIdAttribute()->GetValueText(), CString(std::to_wstring(taro).c_str()));
    // Names 1 and 7, sex, identifier, the seven events' dates, places and
    // temples of the template.
    EXPECT_GE(bound, 14);
    EXPECT_EQ(ui.m_nRecordNumber, taro);
    EXPECT_EQ(ui.m_cOwnerLetter, 'I');
    EXPECT_EQ(ui.GetRuleCount(), 0) << "no rules asked for";
}

TEST(PersonObjects, CustomEventsOfOneTypeAreNumberedAndGetTheirLines)
{
    edittest::EditScope scope;
    EditFamily family;
    const LONG anna = family.Person(L"Anna /Novák/", 'F', L"1901");
    const LONG type = family.EventType(L"Graduation", 1, 1, 1, 1);
    const LONG first = family.UserEvent(anna, type, L"1920", L"Praha");
    const LONG second = family.UserEvent(anna, type, L"1925", L"Brno");
    CIndividual person;
    ASSERT_EQ(person.Load(anna), 1);

    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    CEventType graduation;
    ASSERT_EQ(graduation.Load(type), 1);
    // The template holds the type's lines once (instance 0).
    ui.EnsureUserEventFields(&ui, 0, &graduation, 0);
    // The tree has lines for one event of this type and the person has two, so the load must add a
    // second set for the one in Brno.
    ui.LoadIndividual(&person, 0, 0, 0, 0);
    // Events of one type share a key made from the type's number, and the instance tells them
    // apart: 0 is Praha in 1920, 1 is Brno in 1925.
    const int key = type + kKeyUserEventBase;
    CAttribute* date0 = ui.FindUserEventDateAttribute(0, key);
    CAttribute* date1 = ui.FindUserEventDateAttribute(1, key);
    ASSERT_NE(date0, nullptr);
    ASSERT_NE(date1, nullptr) << "the second event's lines were added";
    ASSERT_NE(date0->m_pPart, nullptr);
    ASSERT_NE(date1->m_pPart, nullptr);
    EXPECT_EQ(date0->m_pPart->GetRecordNumber(), first);
    EXPECT_EQ(date1->m_pPart->GetRecordNumber(), second);
    EXPECT_EQ(ui.FindUserEventPlaceAttribute(1, key)->GetValueText(), CString(L"Brno"));
    EXPECT_NE(ui.FindUserEventDescriptionAttribute(1, key), nullptr);
    EXPECT_NE(ui.FindUserEventConfidentialAttribute(1, key), nullptr);
    EXPECT_EQ(ui.FindUserEventConfidentialAttribute(1, key)->GetValueText(), CString(L"No"));
    int groups = 0;
    // The callback returns false so that the search never stops and passes through the whole tree.
    // The count is its side effect.
    ui.FindFirst([&groups](CAttribute* a) { groups += a->IsUserEventGroup() ? 1 : 0; return false; });
    EXPECT_EQ(groups, 1) << "one custom-event group holds both";
}

TEST(PersonObjects, TypedValuesMakeTheirPartsWhichTheRecordTakesAtStore)
{
    edittest::EditScope scope;
    EditFamily family;
    const LONG jan = family.Person(L"Jan /Dvořák/", 'M', L"1880");
    const LONG type = family.EventType(L"Emigration", 1, 1, 1, 0);
    CIndividual person;
    ASSERT_EQ(person.Load(jan), 1);
    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    CEventType emigration;
    ASSERT_EQ(emigration.Load(type), 1);
    ui.EnsureUserEventFields(&ui, 0, &emigration, 0);
    ui.LoadIndividual(&person, 0, 0, 0, 0);

    CAttribute* nickname = ui.FindNameAttribute(7);
    ASSERT_EQ(nickname->m_pPart, nullptr);
    // The text passed here decides whether a part is made, and the value itself is written by
    // SetValue afterwards. An empty field that is merely left must not add an empty name.
    ui.BindNewPart(nickname, L"");
    EXPECT_EQ(nickname->m_pPart, nullptr) << "an empty text makes nothing";
    ui.BindNewPart(nickname, L"Honza");
    ASSERT_NE(nickname->m_pPart, nullptr);
    nickname->SetValue(L"Honza", 1, nullptr);
    EXPECT_EQ(person.FindName(7), nullptr) << "the record gets it only at store";

    // A custom event is made, added and linked at once.
    CAttribute* description = ui.FindUserEventDescriptionAttribute(0, type + kKeyUserEventBase);
    ui.BindNewPart(description, L"nach Amerika");
    // Unlike the nickname, which waits for the store, the event has a record number and a link to
    // the person in the file as soon as it is made.
    CUserEvent* made = dynamic_cast<CUserEvent*>(description->m_pPart);
    ASSERT_NE(made, nullptr);
    EXPECT_GT(made->GetRecordNumber(), 0);
    std::vector<int32_t> linked;
    K5_GetRinList(linked, kKindEvent, jan, 'I');
    EXPECT_EQ(linked, std::vector<int32_t>{made->GetRecordNumber()});
    description->SetValue(L"nach Amerika", 1, nullptr);
    // The event's other lines bind to it when they are typed into.
    CAttribute* date = ui.FindUserEventDateAttribute(0, type + kKeyUserEventBase);
    ui.BindNewPart(date, L"1905");
    // The date and the description have the same key and instance, so typing a date finds the
    // event made for the description. A second event here would split one entry into two.
    EXPECT_EQ(date->m_pPart, made);
    date->SetValue(L"1905", 1, nullptr);

    ASSERT_EQ(StorePersonRecord(ui, person), 1);
    // The pointers are equal, so the record takes the very part the field is bound to and not a
    // copy.
    EXPECT_EQ(person.FindName(7), nickname->m_pPart);
    EXPECT_EQ(person.GetUserEventCount(), 1) << "the event's two lines hand it over once";
    // Reopening makes the checks below read what was written to the file, not what the objects
    // still hold.
    family.Reopen();
    CIndividual back;
    ASSERT_EQ(back.Load(jan), 1);
    EXPECT_EQ(back.GetNameText(7), CString(L"Honza"));
    CUserEvent* event = back.FirstUserEvent(1);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetDescription(), CString(L"nach Amerika"));
    EXPECT_EQ(event->GetDate().GetYear(), 1905);
}

TEST(PersonObjects, ReloadClearsTheBindingsOfTheRecordBefore)
{
    edittest::EditScope scope;
    EditFamily family;
    const LONG with = family.Person(L"Maria /Kowalska/", 'F', L"1890");
    const LONG without = family.Person(L"Zofia /Nowak/", 'F', L"1893");
    const LONG type = family.EventType(L"Baptism of a bell", 1, 1, 1, 0);
    const LONG old = family.UserEvent(with, type, L"1911", L"Kraków");
    const int key = type + kKeyUserEventBase;

    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    {
        CIndividual first;
        ASSERT_EQ(first.Load(with), 1);
        // No lines were prepared for the event type here. The load adds them because this person
        // has such an event, and they are what the second load must unbind.
        ui.LoadIndividual(&first, 0, 0, 0, 0);
        ASSERT_NE(ui.FindUserEventPlaceAttribute(0, key)->m_pPart, nullptr);
        // The same tree now shows a person without that event: its lines
        // stay, unbound, and a value typed there makes a new event of the
        // new person instead of reaching the old one.
        CIndividual second;
        ASSERT_EQ(second.Load(without), 1);
        ui.LoadIndividual(&second, 0, 0, 0, 0);
        CAttribute* place = ui.FindUserEventPlaceAttribute(0, key);
        EXPECT_EQ(place->m_pPart, nullptr);
        // Looking up a part by key must fail too, not only the field's own pointer. A part left
        // under the key could be picked up by the next BindNewPart.
        EXPECT_EQ(ui.FindPart(MakeAttributeKey(key, 0)), nullptr);
        ui.BindNewPart(place, L"Gdańsk");
        ASSERT_NE(place->m_pPart, nullptr);
        EXPECT_NE(place->m_pPart->GetRecordNumber(), old);
        std::vector<int32_t> events;
        K5_GetRinList(events, kKindEvent, without, 'I');
        EXPECT_EQ(events.size(), 1u);
        K5_GetRinList(events, kKindEvent, with, 'I');
        // The first person still has exactly the one old event, so the typed place neither moved
        // nor added anything there.
        EXPECT_EQ(events, std::vector<int32_t>{old});
        EXPECT_EQ(ui.FindNameAttribute(1)->GetValueText(), CString(L"Zofia /Nowak/"));
    }
}

TEST(PersonObjects, ApplyTemplateLoadsTheFileOrFallsBack)
{
    edittest::EditScope scope;
    CUIIndividual ui;
    ui.m_bChanged = 1;
    // There is no template of this name, so the return value names the one used instead, with its
    // three top fields.
    EXPECT_EQ(ui.ApplyTemplate(L"", L"Fehlt"), CString(L"Standard"));
    EXPECT_EQ(ui.GetChildCount(), 3);
    EXPECT_EQ(ui.m_bChanged, 1) << "the fallback keeps the person object's own fields";

    CTemplate file(L"Kurz", L"itm");
    file.AddChild(new CFullnameAttribute);
    // The file has to be written before the next call can find it by its title.
    ASSERT_EQ(file.SaveFile(L"", L""), 1);
    EXPECT_EQ(ui.ApplyTemplate(L"", L"Kurz"), CString(L"Kurz"));
    // The loaded template replaces the old fields: the count goes from 3 to 1 and not to 4.
    EXPECT_EQ(ui.GetChildCount(), 1);
    EXPECT_EQ(ui.m_bChanged, 1) << "a loaded template keeps the modified state";

    CUIMarriage marriage;
    marriage.m_bChanged = 1;
    EXPECT_EQ(marriage.ApplyTemplate(L"", L"Fehlt"), CString(L"Marriages"));
    EXPECT_EQ(marriage.m_bChanged, 1);
}

TEST(PersonObjects, SealingCitationsMakeTheOneParentsLink)
{
    edittest::EditScope scope(true);
    CaptureCitations();
    EditFamily family;
    const LONG eva = family.Person(L"Eva /Horváth/", 'F', L"1950");
    CIndividual copy;   // the screen's working copy
    ASSERT_EQ(copy.Load(eva), 1);
    // The person starts without a family link, so the link seen below was made by the citation
    // call.
    ASSERT_EQ(copy.m_nFirstFamilyLink, 0);
    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    ui.LoadIndividual(&copy, 0, 1, 0, 0);

    CAttribute* sealing = ui.FindDateAttribute(0, kKeySealingParents);
    ASSERT_NE(sealing, nullptr);
    // The sealing is kept on the link to the parents, so a link must exist before the citation
    // dialog can be given its number.
    EXPECT_EQ(sealing->EditCitations(&ui), 501);
    ASSERT_EQ(Requests().size(), 1u);
    const LONG link = Requests()[0].recordNumber;
    EXPECT_GT(link, 0) << "cited on a real family link, not on link 0";
    EXPECT_EQ(Requests()[0].partLetter, 'p');
    EXPECT_EQ(Requests()[0].secondNumber, eva);
    EXPECT_EQ(copy.m_nFirstFamilyLink, link) << "the copy knows the link";
    EXPECT_EQ(copy.GetSealingToParents().GetReferenceWord(), 501);

    // The name's citations use the same link rather than making another.
    CAttribute* name = ui.FindNameAttribute(1);
    EXPECT_EQ(name->EditCitations(&ui), 502);
    // The name is cited on the person's own record, with the letter I, although the parents' link
    // is looked up on the way.
    EXPECT_EQ(Requests()[1].recordNumber, eva);
    EXPECT_EQ(Requests()[1].partLetter, 'I');
    EXPECT_EQ(ui.m_nParentLink, link);
    EXPECT_TRUE(name->HasCitations());
    // The name's citation number is expected in the record after this step, whereas the sealing's
    // 501 was already in the copy before it.
    ui.AddNewPartsToRecord(&copy);
    EXPECT_EQ(copy.GetReferenceWord(), 502);
    std::vector<int32_t> links;
    K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), eva, 0);
    // The file must hold one link after two citation calls, since a second would give the person
    // another set of parents.
    EXPECT_EQ(links, std::vector<int32_t>{link});
}

TEST(PersonObjects, EventTypeFieldsFollowAllFourFlags)
{
    struct Case { int date, description, place, confidential; std::vector<std::string> lines; };
    // The flags run date, description, place, confidential, but the expected lines start with the
    // place. The date has no entry because it is the parent of the others. With the date flag at 0
    // it is still made, only read-only, so the third row has a place under a locked date.
    const Case cases[] = {
        {1, 0, 0, 0, {}},
        {1, 1, 1, 1, {"CUEPlaceAttribute", "CUEDescriptionAttribute", "CUEConfidentialAttribute"}},
        {0, 0, 1, 0, {"CUEPlaceAttribute"}},
        {1, 0, 0, 1, {"CUEConfidentialAttribute"}},
    };
    for (const Case& c : cases) {
        CEventType type;
        type.SetTitle(L"Wehrdienst");
        type.SetFlag(0, (uint8_t)c.date);
        type.SetFlag(1, (uint8_t)c.description);
        type.SetFlag(2, (uint8_t)c.place);
        type.SetFlag(3, (uint8_t)c.confidential);
        CUserEventGroupAttribute group;
        CAttribute* date = group.AddEventTypeFields(2009, &type, 1);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->IsReadOnly(), c.date == 0);
        std::vector<std::string> lines;
        for (POSITION pos = date->GetChildHeadPosition(); pos;)
            lines.push_back(date->GetNextChildAt(pos)->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(lines, c.lines) << c.date << c.description << c.place << c.confidential;
        // Titles are kept in upper case, so Wehrdienst is found as WEHRDIENST.
        EXPECT_EQ(group.m_titles.count(L"WEHRDIENST"), 1u);
    }
    CEventType none;
    // A date flag of 2 differs from 0: no date line is made at all, and the group stays empty.
    none.SetFlag(0, 2);
    CUserEventGroupAttribute group;
    EXPECT_EQ(group.AddEventTypeFields(2009, &none, 0), nullptr);
    EXPECT_EQ(group.GetChildCount(), 0);
}

TEST(PersonObjects, StoreSortsCustomEventsByDateAndDropsTheDeleted)
{
    edittest::EditScope scope;
    EditFamily family;
    const LONG kim = family.Person(L"민준 /김/", 'M', L"1920");
    const LONG type = family.EventType(L"Residence", 1, 1, 1, 0);
    // In the chain: 1990, undated A, 1950, undated B, 1970 (deleted on the screen), 1930.
    const LONG e1990 = family.UserEvent(kim, type, L"1990", L"서울");
    const LONG undatedA = family.UserEvent(kim, type, nullptr, L"부산");
    const LONG e1950 = family.UserEvent(kim, type, L"1950", L"대구");
    const LONG undatedB = family.UserEvent(kim, type, nullptr, L"인천");
    const LONG e1970 = family.UserEvent(kim, type, L"1970", L"광주");
    const LONG e1930 = family.UserEvent(kim, type, L"1930", L"대전");
    CIndividual person;
    ASSERT_EQ(person.Load(kim), 1);
    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    ui.LoadIndividual(&person, 0, 0, 0, 0);
    // The mark is set on the loaded event alone. The record leaves the file's chain at the store
    // below.
    for (CUserEvent* e = person.FirstUserEvent(0); e; e = person.NextUserEvent())
        if (e->GetRecordNumber() == e1970)
            e->SetDeleteMark(1);
    // Written by another screen after this one loaded the person: it stays.
    const LONG later = family.UserEvent(kim, type, L"1900", L"울산");

    ASSERT_EQ(StorePersonRecord(ui, person), 1);
    std::vector<int32_t> chain;
    K5_GetRinList(chain, kKindEvent, kim, 'I');
    // Gives the place in the chain. A number that is missing gives the chain's length, so it would
    // seem to come last and not raise an error.
    auto at = [&](LONG n) { return std::find(chain.begin(), chain.end(), n) - chain.begin(); };
    // Six events before the load, less the deleted one, plus the one added later make six. The
    // checks below fix the whole order: undated A, undated B, 1930, 1950, 1990 and then the late
    // one.
    ASSERT_EQ(chain.size(), 6u) << "the deleted one left the chain";
    EXPECT_EQ(K5_IsRecordDeleted(kKindEvent, e1970), 1);
    EXPECT_LT(at(e1930), at(e1950));
    EXPECT_LT(at(e1950), at(e1990));
    EXPECT_LT(at(undatedA), at(undatedB)) << "equal dates keep their order";
    EXPECT_LT(at(undatedB), at(e1930)) << "undated events come first";
    // Its date of 1900 is the earliest of all, so the last place shows that the sort covers just
    // the events this screen had loaded.
    EXPECT_EQ(chain.back(), later) << "an event the screen never held comes last";
    // Nothing to sort: no owner, or an owner without events.
    EXPECT_EQ(SortEventsByDate(nullptr), 1);
}

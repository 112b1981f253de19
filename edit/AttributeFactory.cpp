// edit/AttributeFactory.cpp
// The one table that makes the field classes the node's adders ask for
// (NewAttribute, UIObject.h), and the lines of one custom-event type, which
// the node's ensure-helper and the custom-event group both add. It sits
// above the field classes, so the node itself includes none of them.
// Calls: the event, name and group field classes; the event type's title
// and flags.
#include "edit/UIObject.h"

#include <iterator>

#include "db/model/UserEvent.h"
#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"

namespace {

using Maker = CAttribute* (*)(const AttributeArgs&);

// The kind stands beside its maker so that NewAttribute can tell whether a row is in its proper
// place. The makers capture nothing, which lets them convert to plain function pointers.
struct MakerEntry {
    AttributeClass kind;
    Maker make;
};

// One line per class, in the order of AttributeClass.
const MakerEntry kMakers[] = {
    {AttributeClass::Date,
     [](const AttributeArgs& a) -> CAttribute* {
         // Only the date makers pass on readOnly; for the other classes in the table that argument
         // has no effect.
         return new CDateAttribute(a.instance, a.typeKey, a.title, a.readOnly, a.alwaysPrefix);
     }},
    {AttributeClass::OrdinanceDate,
     [](const AttributeArgs& a) -> CAttribute* {
         return new COrdinanceDateAttribute(a.instance, a.typeKey, a.title, a.readOnly, a.alwaysPrefix);
     }},
    {AttributeClass::Place,
     [](const AttributeArgs& a) -> CAttribute* {
         return new CPlaceAttribute(a.instance, a.typeKey, a.title, a.alwaysPrefix);
     }},
    {AttributeClass::OrdinancePlace,
     [](const AttributeArgs& a) -> CAttribute* {
         return new COrdinancePlaceAttribute(a.instance, a.typeKey, a.title, a.alwaysPrefix);
     }},
    {AttributeClass::Temple,
     [](const AttributeArgs& a) -> CAttribute* {
         return new CTempleAttribute(a.instance, a.typeKey, a.title, a.alwaysPrefix);
     }},
    {AttributeClass::Id, [](const AttributeArgs&) -> CAttribute* { return new CIdAttribute; }},
    {AttributeClass::Fullname, [](const AttributeArgs&) -> CAttribute* { return new CFullnameAttribute; }},
    {AttributeClass::Gender, [](const AttributeArgs&) -> CAttribute* { return new CGenderAttribute; }},
    {AttributeClass::Name,
     [](const AttributeArgs& a) -> CAttribute* { return new CNameAttribute(a.instance, a.typeKey, a.textLimit); }},
    {AttributeClass::ValidatedName,
     [](const AttributeArgs& a) -> CAttribute* { return new CValidatedNameAttribute(a.instance, a.typeKey); }},
    {AttributeClass::DelimitedName,
     [](const AttributeArgs& a) -> CAttribute* { return new CDelimitedNameAttribute(a.instance, a.typeKey); }},
    {AttributeClass::UserEventGroup, [](const AttributeArgs&) -> CAttribute* { return new CUserEventGroupAttribute; }},
    {AttributeClass::UserEventDate,
     [](const AttributeArgs& a) -> CAttribute* {
         return new CUEDateAttribute(a.instance, a.typeKey, a.title, a.readOnly, a.alwaysPrefix);
     }},
    {AttributeClass::UserEventPlace,
     [](const AttributeArgs& a) -> CAttribute* {
         return new CUEPlaceAttribute(a.instance, a.typeKey, a.title, a.alwaysPrefix);
     }},
    {AttributeClass::UserEventDescription,
     [](const AttributeArgs& a) -> CAttribute* {
         return new CUEDescriptionAttribute(a.instance, a.typeKey, a.title, a.alwaysPrefix);
     }},
    {AttributeClass::UserEventConfidential,
     [](const AttributeArgs& a) -> CAttribute* {
         return new CUEConfidentialAttribute(a.instance, a.typeKey, a.title, a.alwaysPrefix);
     }},
};

// Catches a missing or surplus row, provided UserEventConfidential stays the last enumerator. Two
// swapped rows keep the count right and are caught only by the kind test in NewAttribute.
static_assert(std::size(kMakers) == size_t(AttributeClass::UserEventConfidential) + 1,
              "one maker for each field class");

} // namespace

// The enumerator is used directly as the row index, so kind must be one of the listed classes. The
// new node belongs to the caller; null means the row found there is for another kind.
CAttribute* NewAttribute(AttributeClass kind, const AttributeArgs& args)
{
    const MakerEntry& entry = kMakers[size_t(kind)];
    return entry.kind == kind ? entry.make(args) : nullptr;
}

// Builds the lines that the type's flags ask for. If the type has a date, the date line becomes
// the parent of the others and is returned for the caller to attach. Otherwise the others go
// straight under parentWithoutDate and the result is null, which then does not mean failure.
CAttribute* NewUserEventLines(int instance, int typeKey, const CEventType& type, int alwaysPrefix,
                              CAttribute* parentWithoutDate)
{
    AttributeArgs args;
    args.instance = instance;
    args.typeKey = typeKey;
    const CString title = type.GetTitle();
    args.title = title;
    args.alwaysPrefix = alwaysPrefix;
    CAttribute* date = nullptr;
    CAttribute* parent = parentWithoutDate;
    const int dateFlag = type.GetFlag(0);
    // Date flag 0 gives a read-only date line without a forced prefix, 1 an editable one that
    // follows alwaysPrefix, and any other value no date line at all.
    if (dateFlag == 0 || dateFlag == 1) {
        // Changes are made to a copy, so that the read-only mark and the dropped prefix do not
        // reach the place, description and confidential lines.
        AttributeArgs dateArgs = args;
        dateArgs.readOnly = dateFlag == 0;
        dateArgs.alwaysPrefix = dateFlag == 0 ? 0 : alwaysPrefix;
        date = NewAttribute(AttributeClass::UserEventDate, dateArgs);
        parent = date;
    }
    // With neither a date line nor a parent from the caller there is nothing to hang the other
    // lines on.
    if (!parent)
        return nullptr;
    // The flags are tested in the order 2, 1, 3 because that is the order in which the children
    // are added. A type with the default flags 1, 0, 1, 0 gets an editable date with a single
    // child, the place.
    if (type.GetFlag(2))
        parent->AddChild(NewAttribute(AttributeClass::UserEventPlace, args));
    if (type.GetFlag(1))
        parent->AddChild(NewAttribute(AttributeClass::UserEventDescription, args));
    if (type.GetFlag(3))
        parent->AddChild(NewAttribute(AttributeClass::UserEventConfidential, args));
    return date;
}

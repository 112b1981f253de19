// tests/edit/TemplateTest.cpp
// Built-in templates, template files and profile values, the template
// list, and the mended faults of titles, saving and renaming.
#include "tests/edit/EditTestKit.h"

#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "edit/Template.h"
#include "lang/KyvRes.h"

namespace {

// Lists the runtime class names of the direct children in child order, so an expected vector
// checks order and count as well as kind. Grandchildren are not visited: a test that wants them
// calls this on the child itself, as is done for the baptism date.
std::vector<std::string> ClassesOf(CUIObject& node)
{
    std::vector<std::string> names;
    for (POSITION pos = node.GetChildHeadPosition(); pos;)
        names.push_back(node.GetNextChildAt(pos)->GetRuntimeClass()->m_lpszClassName);
    return names;
}

// A field whose archive always fails when stored.
class CFailingAttribute : public CAttribute {
public:
    void Serialize(CArchive& ar) override
    {
        // Only storing throws; loading falls through to the base class. The exception therefore
        // starts inside the archive work of SaveFile or SaveToProfile, which the tests expect to
        // come back as a plain 0.
        if (ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
        CAttribute::Serialize(ar);
    }
};

} // namespace

TEST(Templates, DefaultIndividualTemplateFollowsShowOrv)
{
    edittest::EditScope scope(false);
    CDefaultIndividualTemplate off;
    EXPECT_EQ(ClassesOf(off), (std::vector<std::string>{"CPersonalGroupAttribute", "CEventGroupAttribute",
                                                         "COtherGroupAttribute"}));
    // The option changes between the two templates, so the first shows three groups and the second
    // four. The ordinance group goes in before the other group, which moves that one from index 2
    // to index 3, the index used further down.
    GetOptions().m_nShowORV = 1;
    CDefaultIndividualTemplate on;
    ASSERT_EQ(ClassesOf(on), (std::vector<std::string>{"CPersonalGroupAttribute", "CEventGroupAttribute",
                                                        "COrdinanceGroupAttribute", "COtherGroupAttribute"}));
    CAttribute* ordinances = on.FindOrdinanceGroup();
    ASSERT_NE(ordinances, nullptr);
    // The lookup starts at the template although the date is no direct child of it, so it searches
    // below the groups. Baptism carries a temple and a place, while the endowment carries a temple
    // only.
    CAttribute* baptism = on.FindDateAttribute(0, kKeyBaptism);
    ASSERT_NE(baptism, nullptr);
    EXPECT_EQ(ClassesOf(*baptism), (std::vector<std::string>{"CTempleAttribute", "COrdinancePlaceAttribute"}));
    EXPECT_EQ(ClassesOf(*on.FindDateAttribute(0, kKeyEndowment)), std::vector<std::string>{"CTempleAttribute"});
    EXPECT_TRUE(on.IsReadOnly());
    // The other group: validated names 4-7, then 9, 8, 10 (12) and 11 (10).
    CAttribute* other = static_cast<CAttribute*>(on.GetChildAt(3));
    std::vector<std::pair<int, int>> keys;
    for (POSITION pos = other->GetChildHeadPosition(); pos;) {
        // The cast is unchecked and relies on each child of this group being a CAttribute, the
        // type that holds the key and the text limit.
        CAttribute* a = static_cast<CAttribute*>(other->GetNextChildAt(pos));
        keys.emplace_back(a->m_nTypeKey, a->m_nTextLimit);
    }
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{4, 120}, {5, 120}, {6, 120}, {7, 120}, {9, 120}, {8, 120},
                                                       {10, 12}, {11, 10}}));
    EXPECT_EQ(on.GetLabel(), CString(L"Standard (default)"));
    CDefaultMarriageTemplate marriage;
    EXPECT_EQ(marriage.GetLabel(), CString(L"Marriages(default)")) << "no blank after the title";
    EXPECT_EQ(ClassesOf(marriage).size(), 2u);
}

TEST(Templates, ColumnHeaderTemplateAndLabels)
{
    edittest::EditScope scope;
    CDefaultIndividualHeaderTemplate header;
    // The column header has no groups: its four fields hang directly under the template. No place
    // is among them, yet FindPlaceAttribute finds one below, because it sits under the birth date.
    ASSERT_EQ(ClassesOf(header), (std::vector<std::string>{"CIdAttribute", "CFullnameAttribute", "CGenderAttribute",
                                                            "CDateAttribute"}));
    CAttribute* id = header.FindIdAttribute();
    EXPECT_TRUE(id->IsReadOnly());
    EXPECT_EQ(id->m_nAlignment, 2);
    EXPECT_EQ(id->m_nSortState, 1);
    CAttribute* birth = header.FindDateAttribute(0, kKeyBirth);
    EXPECT_EQ(birth->m_nTextLimit, 35);
    EXPECT_EQ(birth->GetLabel(), CString(L"Birth - Date")) << "always-prefix date";
    CAttribute* place = header.FindPlaceAttribute(0, kKeyBirth);
    EXPECT_EQ(place->GetLabel(), CString(L"Birth - Place"));
    // In an edit screen's template the place under its date is bare, and a
    // date without its place names itself.
    CAttribute group;
    // Adding the date also brings its place child, which the lookup two lines on finds without a
    // separate add.
    CAttribute* death = group.AddDateAttribute(kKeyDeath, 0);
    EXPECT_EQ(death->GetLabel(), CString(L"Death"));
    EXPECT_EQ(group.FindPlaceAttribute(0, kKeyDeath)->GetLabel(), CString(L"Place"));
    // The label depends on the children present at the time of the call. The same object reads
    // "Death" while its place is there and "Death - Date" once the children are cleared.
    death->ClearChildren(TRUE);
    EXPECT_EQ(death->GetLabel(), CString(L"Death - Date"));
    EXPECT_EQ(header.GetDefaultColumnWidth(), 150);
    EXPECT_EQ(header.FindNameAttribute(1)->GetDefaultColumnWidth(), 300);
}

TEST(Templates, FilesAreListedUnderTheirNames)
{
    edittest::EditScope scope;
    // The title becomes the file name and the extension decides the list: itm files turn up in
    // list 0 and mtm files in list 1.
    CTemplate mine(L"Familie Müller", L"itm");
    mine.AddChild(new CFullnameAttribute);
    ASSERT_EQ(mine.SaveFile(L"", L""), 1);
    CTemplate wedding(L"Hochzeit", L"mtm");
    ASSERT_EQ(wedding.SaveFile(L"", L""), 1);
    // A file renamed outside the program loads under its new name.
    ASSERT_TRUE(MoveFileW(scope.File(L"Familie Müller.itm").c_str(), scope.File(L"Ἀθῆναι.itm").c_str()));

    std::vector<CString> titles;
    // BuildTemplateList starts the walk and NextTemplate, which takes no argument, continues it,
    // so the position is shared state. One list has to be run to its null end before the other is
    // built. The built-in template comes first, then the files of that kind.
    for (CTemplate* t = BuildTemplateList(0); t; t = NextTemplate())
        titles.push_back(t->GetTitle());
    EXPECT_EQ(titles, (std::vector<CString>{L"Standard", L"Ἀθῆναι"}));
    std::vector<CString> marriages;
    for (CTemplate* t = BuildTemplateList(1); t; t = NextTemplate())
        marriages.push_back(t->GetTitle());
    EXPECT_EQ(marriages, (std::vector<CString>{L"Marriages", L"Hochzeit"}));

    CTemplate active;
    // With no choice stored yet, the passed template is filled from the built-in one.
    GetActiveTemplate(0, active);
    EXPECT_EQ(active.GetTitle(), CString(L"Standard"));
    SetActiveTemplate(L"Ἀθῆναι", 0);
    // The choice is kept as a title, under a key made of "Active" and the extension, so each kind
    // of template has its own entry.
    EXPECT_EQ(scope.profile.texts[L"Templates/Activeitm"], L"Ἀθῆναι");
    CTemplate chosen;
    GetActiveTemplate(0, chosen);
    EXPECT_EQ(chosen.GetTitle(), CString(L"Ἀθῆναι"));
    // The one child is the full name field saved at the start, which shows that the file's content
    // was loaded and not just its title.
    EXPECT_EQ(chosen.GetChildCount(), 1);
    SetActiveTemplate(L"", 0);
    EXPECT_EQ(scope.profile.texts[L"Templates/Activeitm"], L"Standard");
}

TEST(Templates, ColumnTemplateInTheLanguagesProfileValue)
{
    edittest::EditScope scope;
    EXPECT_EQ(GetColumnTemplateSection(), CString(L"Column-EN"));
    CDefaultIndividualHeaderTemplate header;
    ASSERT_EQ(header.SaveToProfile(GetColumnTemplateSection(), L"Template"), 1);
    ASSERT_EQ(edittest::BinaryProfile().count(L"Column-EN/Template"), 1u);
    // The starting title is a throwaway. For the failed load below it matters: the title and
    // extension given there must be gone afterwards, so a failure leaves an emptied template and
    // not the old values.
    CTemplate back(L"weg", L"itm");
    ASSERT_EQ(back.LoadFromProfile(L"Column-EN", L"Template"), 1);
    EXPECT_EQ(ClassesOf(back), ClassesOf(header));
    CTemplate none(L"weg", L"itm");
    EXPECT_EQ(none.LoadFromProfile(L"Column-FR", L"Template"), 0);
    EXPECT_EQ(none.GetTitle(), CString());
    EXPECT_EQ(none.GetExtension(), CString());
}

TEST(Templates, TitlesThatAreNoPlainFileNamesAreRefused)
{
    edittest::EditScope scope;
    uitest::MessageBoxCapture boxes;
    // The titles cover path separators, a drive prefix, the parent directory, a wildcard and
    // blanks alone. CON, lpt1 and NUL.txt are device names, which Windows reserves in either case
    // and even with an extension.
    const wchar_t* bad[] = {L"..\\Vorlage", L"a/b", L"C:Vorlage", L"..", L"CON", L"lpt1", L"NUL.txt", L"a*b",
                            L"   "};
    for (const wchar_t* title : bad) {
        EXPECT_EQ(IsUsableTemplateTitle(title), 0) << std::wstring(title).c_str();
        CTemplate t(title, L"itm");
        EXPECT_EQ(t.SaveFile(L"", L""), 0);
        EXPECT_EQ(t.Load(L"", L""), 0);
    }
    // Nine titles give eighteen refused calls but only nine boxes, so a refused Load stays silent
    // and only the save speaks up.
    EXPECT_EQ(boxes.Boxes().size(), std::size(bad)) << "each refused save is reported";
    EXPECT_EQ(IsUsableTemplateTitle(L"Ahnen 山田 (1)"), 1);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((scope.File(L"*")).c_str(), &found);
    int files = 0;
    if (h != INVALID_HANDLE_VALUE) {
        // FindFirstFileW has already delivered an entry, so the body runs before the next one is
        // fetched. Directories are skipped because "." and ".." are listed too.
        do files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        while (FindNextFileW(h, &found));
        FindClose(h);
    }
    EXPECT_EQ(files, 0) << "nothing written anywhere";
}

TEST(Templates, SavingNeverLeavesAHalfWrittenFile)
{
    edittest::EditScope scope;
    uitest::MessageBoxCapture boxes;
    CTemplate good(L"Stamm", L"itm");
    good.AddChild(new CGenderAttribute);
    ASSERT_EQ(good.SaveFile(L"", L""), 1);
    const std::vector<BYTE> before = edittest::ReadFileBytes(scope.File(L"Stamm.itm"));
    // Two empty vectors would compare equal later, so the test stops here if nothing was read.
    ASSERT_FALSE(before.empty());
    // The same title and extension aim this save at the file just written, whose bytes are then
    // compared with the earlier copy.
    CTemplate broken(L"Stamm", L"itm");
    broken.AddChild(new CFailingAttribute);
    EXPECT_EQ(broken.SaveFile(L"", L""), 0);
    EXPECT_EQ(edittest::ReadFileBytes(scope.File(L"Stamm.itm")), before) << "the old file stays whole";
    // A profile value whose archive failed is not stored either.
    EXPECT_EQ(broken.SaveToProfile(L"Column-EN", L"Template"), 0);
    EXPECT_EQ(edittest::BinaryProfile().count(L"Column-EN/Template"), 0u);
}

TEST(Templates, RenameSavesBeforeItDeletes)
{
    edittest::EditScope scope;
    uitest::MessageBoxCapture boxes;
    CTemplate t(L"Alt", L"itm");
    t.AddChild(new CFullnameAttribute);
    ASSERT_EQ(t.SaveFile(L"", L""), 1);
    ASSERT_EQ(t.Rename(L"Neu"), 1);
    EXPECT_EQ(TemplateFileExists(L"Neu", L"itm"), 1);
    EXPECT_EQ(TemplateFileExists(L"Alt", L"itm"), 0);
    EXPECT_EQ(t.GetTitle(), CString(L"Neu"));
    // A rename to a name that exists keeps both files and says so.
    CTemplate other(L"Anders", L"itm");
    ASSERT_EQ(other.SaveFile(L"", L""), 1);
    // The result is 1 although nothing was renamed, so the return value alone does not tell; the
    // box and the surviving file do. The single box also proves that the first rename was silent.
    EXPECT_EQ(other.Rename(L"Neu"), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"A template of that name exists already.");
    EXPECT_EQ(TemplateFileExists(L"Anders", L"itm"), 1);
    // A rename whose save fails keeps the old file.
    CTemplate failing(L"Bleibt", L"itm");
    // The first save happens before the failing field is added, so an old file exists. The field
    // then makes only the save inside Rename fail.
    ASSERT_EQ(failing.SaveFile(L"", L""), 1);
    failing.AddChild(new CFailingAttribute);
    EXPECT_EQ(failing.Rename(L"Verloren"), 0);
    EXPECT_EQ(TemplateFileExists(L"Bleibt", L"itm"), 1);
    EXPECT_EQ(TemplateFileExists(L"Verloren", L"itm"), 0);
}

TEST(Templates, NeverSavedTemplateRenamedWithoutAMessageAboutItself)
{
    edittest::EditScope scope;
    uitest::MessageBoxCapture boxes;
    CTemplate fresh(L"Entwurf", L"itm");
    // There is no old file to remove here, and Rename still writes the new one and takes the new
    // title.
    EXPECT_EQ(fresh.Rename(L"Fertig"), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(TemplateFileExists(L"Fertig", L"itm"), 1);
    EXPECT_EQ(fresh.GetTitle(), CString(L"Fertig"));
}

TEST(Templates, UnreadableFileLoadsNothing)
{
    edittest::EditScope scope;
    CTemplate t(L"Kaputt", L"itm");
    t.AddChild(new CGenderAttribute);
    t.AddChild(new CGenderAttribute);
    ASSERT_EQ(t.SaveFile(L"", L""), 1);
    std::vector<BYTE> bytes = edittest::ReadFileBytes(scope.File(L"Kaputt.itm"));
    // CREATE_ALWAYS empties the file, and the write puts back all but its last 20 bytes, which
    // needs a file longer than that. The handle shares nothing, so it must be closed before Load
    // can open the file.
    HANDLE h = CreateFileW(scope.File(L"Kaputt.itm").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size() - 20, &written, nullptr);
    CloseHandle(h);
    CTemplate back;
    EXPECT_EQ(back.Load(L"Kaputt", L"itm"), 0);
    EXPECT_EQ(back.GetChildCount(), 0) << "the children read before the damage are gone";
    EXPECT_EQ(back.Load(L"Fehlt", L"itm"), 0);
}

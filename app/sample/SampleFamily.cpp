// app/sample/SampleFamily.cpp
// Writes the sample family (see SampleFamily.h).
#include "app/sample/SampleFamily.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"

namespace {

struct PersonSpec {
    const wchar_t* name;    // given names /surname/
    char sex;
    const wchar_t* birth;   // date text as typed
    const wchar_t* place;
    const wchar_t* death;   // may be null
};

LONG AddPerson(const PersonSpec& p)
{
    CIndividual ind;
    ind.AddName(new CName(p.name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(p.sex);
    ind.GetBirth().GetDate().SetText(p.birth);
    ind.GetBirth().GetPlace().SetText(p.place);
    if (p.death)
        ind.GetDeath().GetDate().SetText(p.death);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

LONG Marry(LONG husband, LONG wife, const wchar_t* date, const wchar_t* place)
{
    LONG m = K5_SetRelation(husband, wife, kRelHusband, 0);
    if (m <= 0)
        return 0;
    CMarriage mar;
    if (K5_GetRecord(m, kKindMarriage, &mar, 1, kNavExact) == 1 && date) {
        mar.GetMarriageEvent().GetDate().SetText(date);
        mar.GetMarriageEvent().GetPlace().SetText(place);
        K5_UpdateRecord(m, kKindMarriage, &mar, 0);
    }
    return m;
}

// Makes the child a child of the marriage; with an adoption letter the
// link says so for both parents.
bool AddChild(LONG child, LONG marriage, char relationship = 'b')
{
    LONG link = K5_SetRelation(child, 0, kRelParents, marriage);
    if (link <= 0)
        return false;
    if (relationship != 'b') {
        CFamilyLink fl;
        if (K5_GetRecord(link, kKindFamilyLink, &fl, 0, kNavExact) != 1)
            return false;
        fl.SetFatherRelationship(relationship);
        fl.SetMotherRelationship(relationship);
        return K5_UpdateRecord(link, kKindFamilyLink, &fl, 0) == 1;
    }
    return true;
}

// The five generations.
bool BuildFamily(SampleFamilyInfo& info)
{
    // Generation 1: France.
    LONG jb = AddPerson({L"Jean-Baptiste /Lefèvre/", 'M', L"12 MAR 1821", L"Lyon, Rhône, France", L"3 NOV 1890"});
    LONG elo = AddPerson({L"Élodie Françoise /Marchand/", 'F', L"ABT 1825", L"Mâcon, Saône-et-Loire, France",
                          L"1899"});
    LONG g1 = Marry(jb, elo, L"14 FEB 1845", L"Lyon, Rhône, France");
    // Generation 2: the son marries a Greek wife, and after her death a Russian one.
    LONG fred = AddPerson({L"Frédéric Amédée /Lefèvre/", 'M', L"2 JUN 1848", L"Lyon, Rhône, France", L"1921"});
    AddChild(fred, g1);
    LONG aik = AddPerson({L"Αικατερίνη /Παπαδοπούλου/", 'F', L"17 AUG 1850", L"Αθήνα, Ελλάδα", L"9 JAN 1880"});
    LONG nat = AddPerson({L"Наталья Сергеевна /Иванова/", 'F', L"5 OCT 1858", L"Москва, Россия", L"1931"});
    LONG g2a = Marry(fred, aik, L"21 APR 1870", L"Αθήνα, Ελλάδα");
    LONG g2b = Marry(fred, nat, L"11 SEP 1882", L"Санкт-Петербург, Россия");
    // Generation 3.
    LONG nik = AddPerson({L"Νικόλαος /Lefèvre/", 'M', L"30 MAR 1872", L"Αθήνα, Ελλάδα", L"1944"});
    AddChild(nik, g2a);
    LONG pyotr = AddPerson({L"Пётр Фёдорович /Лефевр/", 'M', L"1 MAY 1884", L"Москва, Россия", nullptr});
    AddChild(pyotr, g2b);
    LONG hanako = AddPerson({L"花子 /山田/", 'F', L"明治8年4月1日", L"東京都", L"昭和30年2月3日"});
    LONG g3 = Marry(nik, hanako, L"明治31年6月1日", L"横浜市, 神奈川県");
    // Generation 4: ten children, one of them adopted.
    static const PersonSpec kTen[] = {
        {L"太郎 /Lefèvre/", 'M', L"明治32年1月15日", L"横浜市, 神奈川県", nullptr},
        {L"Hélène /Lefèvre/", 'F', L"明治33年5月3日", L"横浜市, 神奈川県", nullptr},
        {L"次郎 /Lefèvre/", 'M', L"明治35年2月20日", L"横浜市, 神奈川県", nullptr},
        {L"Σοφία /Lefèvre/", 'F', L"明治37年8月8日", L"東京都", nullptr},
        {L"三郎 /Lefèvre/", 'M', L"明治39年11月1日", L"東京都", nullptr},
        {L"Zoë /Lefèvre/", 'F', L"明治41年3月21日", L"東京都", nullptr},
        {L"Ōta /Lefèvre/", 'M', L"明治43年7月7日", L"東京都", nullptr},
        {L"Анна /Lefèvre/", 'F', L"大正元年10月10日", L"東京都", nullptr},
        {L"五郎 /Lefèvre/", 'M', L"大正3年4月4日", L"神戸市, 兵庫県", nullptr},
        {L"Chloé /Dupré/", 'F', L"大正5年12月24日", L"神戸市, 兵庫県", nullptr},
    };
    LONG ten[10] = {};
    for (int i = 0; i < 10; ++i) {
        ten[i] = AddPerson(kTen[i]);
        if (ten[i] <= 0 || !AddChild(ten[i], g3, i == 9 ? 'a' : 'b'))
            return false;
    }
    // Two of them marry: a Chinese wife and a Korean husband.
    LONG xiu = AddPerson({L"秀英 /王/", 'F', L"1901", L"北京, 中国", nullptr});
    LONG g4a = Marry(ten[0], xiu, L"大正12年5月1日", L"上海, 中国");
    LONG minjun = AddPerson({L"민준 /김/", 'M', L"1899", L"서울, 대한민국", nullptr});
    LONG g4b = Marry(minjun, ten[1], L"1924", L"서울, 대한민국");
    // Generation 5.
    LONG shun = AddPerson({L"俊 /Lefèvre/", 'M', L"昭和2年3月3日", L"上海, 中国", nullptr});
    AddChild(shun, g4a);
    LONG mei = AddPerson({L"美玲 /Lefèvre/", 'F', L"昭和5年9月9日", L"上海, 中国", nullptr});
    AddChild(mei, g4a);
    LONG jimin = AddPerson({L"지민 /김/", 'F', L"1926", L"서울, 대한민국", nullptr});
    AddChild(jimin, g4b);
    info.root = shun;
    info.ancestor = jb;
    info.remarried = fred;
    info.tenChildrenFamily = g3;
    info.adopted = ten[9];
    for (LONG n : {jb, elo, fred, aik, nat, nik, pyotr, hanako, xiu, minjun, shun, mei, jimin, g1, g2a, g2b, g3,
                   g4a, g4b})
        if (n <= 0)
            return false;
    return true;
}

// Generated families: couples with three children each; the children of
// one round are the husbands and wives of the next.
bool AddGeneratedFamilies(int totalPersons)
{
    static const wchar_t* const kGiven[] = {L"Émile", L"Σπύρος", L"Алексей", L"伟", L"서준", L"健一", L"Inès",
                                            L"Ελένη", L"Ольга", L"芳", L"하은", L"美咲"};
    static const wchar_t* const kSurnames[] = {L"Beaumont", L"Καραγιάννης", L"Смирнов", L"李", L"박", L"佐藤",
                                               L"Gärtner", L"Østergård"};
    static const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                             L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};
    int persons = K5_GetActiveRecordCount(kKindIndividual);
    unsigned serial = 0;
    wchar_t name[96], birth[32];
    auto make = [&](char sex, int year) {
        swprintf(name, 96, L"%ls %u /%ls/", kGiven[(serial * 7 + (sex == 'F')) % 12], serial,
                 kSurnames[serial % 8]);
        swprintf(birth, 32, L"%d %ls %d", 1 + serial % 28, kMonths[serial % 12], year);
        ++serial;
        ++persons;
        return AddPerson({name, sex, birth, L"Genève, Suisse", nullptr});
    };
    K5_BeginBatch();
    bool ok = true;
    int year = 1700;
    while (ok && persons < totalPersons) {
        LONG h = make('M', year), w = make('F', year + 2);
        LONG m = Marry(h, w, nullptr, nullptr);
        ok = h > 0 && w > 0 && m > 0;
        for (int c = 0; ok && c < 3 && persons < totalPersons; ++c) {
            LONG child = make(c % 2 ? 'F' : 'M', year + 25 + c);
            ok = child > 0 && AddChild(child, m);
        }
        year = 1700 + (int)(serial % 250);
    }
    K5_EndBatch();
    return ok;
}

} // namespace

bool BuildSampleFamilyFile(const std::wstring& path, int totalPersons, SampleFamilyInfo* info)
{
    ::DeleteFileW(path.c_str());
    if (!K5_CreateFile(path.c_str()) || K5_OpenFile(path.c_str(), kFileCurrent) <= 0)
        return false;
    SampleFamilyInfo local;
    bool ok = BuildFamily(local);
    if (ok && totalPersons > K5_GetActiveRecordCount(kKindIndividual))
        ok = AddGeneratedFamilies(totalPersons);
    local.persons = K5_GetActiveRecordCount(kKindIndividual);
    local.marriages = K5_GetActiveRecordCount(kKindMarriage);
    K5_SetHeaderDword730(local.root);   // the file opens on the youngest generation
    K5_SaveHeader();
    K5_CloseFile(nullptr);
    // Building the sample is not a change of the user's: the file starts
    // with no modified closes, so its first close offers no backup.
    if (ok && K5_OpenFile(path.c_str(), kFileCurrent) > 0) {
        K5_SetModificationCount(0);
        K5_SaveHeader();
        K5_CloseFile(nullptr);
    }
    if (info)
        *info = local;
    return ok;
}

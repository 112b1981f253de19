// ui/Options.cpp
// The options record: defaults, loading and saving in their fixed orders,
// colours and the edit password. Keeps (1)-(5) of Options.h; the font
// faces and default font descriptions are in OptionsFonts.cpp.
#include "ui/Options.h"

#include <climits>
#include <cwchar>

#include "dates/DateServices.h"
#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/PasswordHash.h"
#include "ui/Profile.h"

namespace {

// Holds the program's settings in one record and moves them between memory and a profile store.
// Construction fills in defaults, and Load uses the values already in the record as fallbacks for
// most missing keys. Load and Save each walk a fixed list of steps: a plain name is looked up in
// the integer table, while a starred marker selects the code for colours, fonts, password or
// picture. The password is written as soon as it is set, outside Save. Other code reaches the
// current record through GetOptions, once SetOptionsRecord has named it.
const wchar_t kOptions[] = L"Options";
const wchar_t kFont[] = L"Font";
const wchar_t kMultimedia[] = L"Multimedia";
const wchar_t kBuiltInPicture[] = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";
const UINT kIdsDefaultPicture = 9123;

// One integer key of the record: where it lives, its member, its range (2).
struct IntKey {
    const wchar_t* section;
    const wchar_t* key;
    // A pointer to member lets one table row serve both reading and writing, on whichever record
    // is being handled.
    int COptions::*member;
    // Both bounds are passed to ClampInt on loading; Save does not consult them.
    int lo, hi;
};

// Row order has no effect, since the step lists set the sequence. A new integer setting needs a
// row here and its name in the lists: a name without a row is skipped silently.
const IntKey kIntKeys[] = {
    {kOptions, L"ShowORV", &COptions::m_nShowORV, 0, 1},
    {kOptions, L"ShowOrvRpt", &COptions::m_nShowOrvRpt, 0, 1},
    {kOptions, L"Trim", &COptions::m_nTrim, 0, 1},
    {kOptions, L"FPos", &COptions::m_nFPos, 0, 5},
    {kOptions, L"AppendVal", &COptions::m_nAppendVal, 0, 3},
    {kOptions, L"NoteTool", &COptions::m_nNoteTool, 0, 1},
    {kOptions, L"EditNote", &COptions::m_nEditNote, 0, 1},
    {kOptions, L"SortDef", &COptions::m_nSortDef, 0, 1},
    {kOptions, L"CheckDups", &COptions::m_nCheckDups, 0, 1},
    {kOptions, L"VerifyNew", &COptions::m_nVerifyNew, 0, 1},
    {kOptions, L"CapSurname", &COptions::m_nCapSurname, 0, 1},
    {kOptions, L"UseFathersSurname", &COptions::m_nUseFathersSurname, 0, 1},
    {kOptions, L"MarkSurname", &COptions::m_nMarkSurname, 0, 1},
    {kOptions, L"MarkType", &COptions::m_nMarkType, 0, 3},
    {kOptions, L"CheckSurname", &COptions::m_nCheckSurname, 0, 1},
    {kOptions, L"AllowCvnEdit", &COptions::m_nAllowCvnEdit, 0, 1},
    {kOptions, L"ShowSpsBullet", &COptions::m_nShowSpsBullet, 0, 1},
    {kOptions, L"Allow3PSearch", &COptions::m_nAllow3PSearch, 0, 1},
    {kOptions, L"EditMarr", &COptions::m_nEditMarr, 0, 1},
    {kOptions, L"Shading", &COptions::m_nShading, 0, 1},
    {kOptions, L"FloaterOpt", &COptions::m_nFloaterOpt, 0, 2},
    {kOptions, L"SelectOpt", &COptions::m_nSelectOpt, 0, 2},
    {kOptions, L"InfoTimeOut", &COptions::m_nInfoTimeOut, 0, 60000},
    {kOptions, L"MatchType", &COptions::m_nMatchType, 0, 255},
    {kOptions, L"MrgDOB", &COptions::m_nMrgDOB, 0, 1},
    {kOptions, L"MrgIds", &COptions::m_nMrgIds, 0, 1},
    {kOptions, L"MrgMiddles", &COptions::m_nMrgMiddles, 0, 1},
    {kOptions, L"MrgNotes", &COptions::m_nMrgNotes, 0, 1},
    {kOptions, L"MrgCitations", &COptions::m_nMrgCitations, 0, 1},
    {kOptions, L"MrgMedia", &COptions::m_nMrgMedia, 0, 1},
    {kOptions, L"MrgSurname", &COptions::m_nMrgSurname, 0, 1},
    {kOptions, L"MrgParents", &COptions::m_nMrgParents, 0, 1},
    {kOptions, L"MrgYears", &COptions::m_nMrgYears, 0, 999},
    {kOptions, L"MrgVerify", &COptions::m_nMrgVerify, 0, 1},
    {kOptions, L"MrgAuto", &COptions::m_nMrgAuto, 0, 1},
    {kOptions, L"FamReunType", &COptions::m_nFamReunType, 0, 255},
    {kOptions, L"FamReunAll", &COptions::m_nFamReunAll, 0, 1},
    {kOptions, L"FamReunYr", &COptions::m_nFamReunYr, 1000, 9999},
    {kMultimedia, L"FamvwPhoto", &COptions::m_nFamvwPhoto, 0, 1},
    {kMultimedia, L"ShowFamvwPhotos", &COptions::m_nShowFamvwPhotos, 1, 4},
};

// Steps of the two orders (1) that are not single integer keys.
const wchar_t kStepColors[] = L"*colors";
// The markers are recognised by address, not by content, so the lists must use these constants. A
// literal with the same characters may have another address and would then be looked up as an
// integer key.
const wchar_t kStepFonts[] = L"*fonts";
const wchar_t kStepPwd[] = L"*pwd";
const wchar_t kStepPicture[] = L"*picture";

// ShowORV has to stand before ShowOrvRpt, whose fallback is the value just loaded for ShowORV.
const wchar_t* const kLoadOrder[] = {
    L"ShowORV", L"ShowOrvRpt", L"Trim", L"FPos", L"AppendVal", L"NoteTool", L"EditNote", L"SortDef",
    L"CheckDups", L"VerifyNew", L"CapSurname", L"UseFathersSurname", L"MarkSurname", L"MarkType",
    L"CheckSurname", L"AllowCvnEdit", L"ShowSpsBullet", L"Allow3PSearch", L"EditMarr", L"Shading",
    kStepColors,
    L"FloaterOpt", L"SelectOpt", L"InfoTimeOut", L"MatchType", L"MrgDOB", L"MrgIds", L"MrgMiddles",
    L"MrgNotes", L"MrgCitations", L"MrgMedia", L"MrgSurname", L"MrgParents", L"MrgYears", L"MrgVerify",
    L"MrgAuto", L"FamReunType", L"FamReunAll", L"FamReunYr",
    kStepFonts, kStepPwd, kStepPicture,
    L"FamvwPhoto", L"ShowFamvwPhotos",
};

// There is no password step because SetPassword writes that key itself. ShowFamvwPhotos is named
// in the load list alone.
const wchar_t* const kSaveOrder[] = {
    L"ShowORV", L"ShowOrvRpt", L"Trim", L"FPos", L"AppendVal", L"NoteTool", L"EditNote", L"SortDef",
    L"VerifyNew", L"CapSurname", L"UseFathersSurname", L"MarkSurname", L"CheckSurname", L"MarkType",
    L"EditMarr", L"Shading", L"AllowCvnEdit", L"CheckDups",
    kStepColors,
    L"FloaterOpt", L"SelectOpt", L"InfoTimeOut", L"MatchType", L"MrgDOB", L"MrgIds", L"MrgMiddles",
    L"MrgNotes", L"MrgCitations", L"MrgMedia", L"MrgSurname", L"MrgParents", L"MrgYears", L"MrgVerify",
    L"MrgAuto", L"FamReunType", L"FamReunAll", L"FamReunYr",
    kStepFonts, kStepPicture,
    L"FamvwPhoto",
};

// Runs parallel to kColorKeys and m_colors: the same index must mean the same colour in all three.
const int kColorSystemIndex[kOptionsColorCount] = {COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_WINDOWTEXT,
                                                    COLOR_WINDOW, COLOR_BTNFACE};
const wchar_t* const kColorKeys[kOptionsColorCount] = {
    L"ColorSelectedNameText", L"ColorSelectedNameBackground", L"ColorNameText", L"ColorNameBackground",
    L"ColorBackground"};

// The position is the font number, used as index into m_fonts and by GetOptionsFontKey, so
// inserting or moving a name would attach stored fonts to other numbers.
const wchar_t* const kFontKeys[kOptionsFontCount] = {
    L"PedSized", L"Dialogs", L"NotesEdit", L"NotesRpt",
    L"PedHdrs", L"PedTitle", L"PedPrim", L"PedName", L"PedData",
    L"FgrTitle", L"FgrParent", L"FgrChild", L"FgrData",
    L"AncMain", L"AncGen", L"AncPrim", L"AncOther",
    L"DescMain", L"DescGen", L"DescPrim", L"DescOther",
    L"AncStdMain", L"AncStdPrim", L"AncStdOther",
    L"DescStdMain", L"DescStdPrim", L"DescStdOther",
    L"ScrapTitle", L"ScrapCaption", L"ScrapFN", L"ScrapDesc"};

const IntKey* FindIntKey(const wchar_t* key)
{
    // The comparison is case-sensitive, so a name in a step list must match its row exactly.
    for (const IntKey& k : kIntKeys)
        if (wcscmp(k.key, key) == 0)
            return &k;
    return nullptr;
}

// The value Save writes for a key (2).
int SavedValue(const COptions& o, const IntKey& k)
{
    int v = o.*(k.member);
    // A selection outside 1 to 2 is written as 0; a member holding 7, for example, is stored as 0
    // while the record itself keeps 7.
    if (k.member == &COptions::m_nSelectOpt && (v < 1 || v > 2))
        return 0;
    if (k.member == &COptions::m_nAppendVal && (v < 0 || v > 3))
        return 0;
    return v;
}

// Not owned: nothing here deletes it. Null until SetOptionsRecord is called.
COptions* g_options = nullptr;

} // namespace

const wchar_t* GetOptionsFontKey(int font)
{
    // A number outside the table, such as -1, yields an empty string instead of reading past the
    // array.
    return font >= 0 && font < kOptionsFontCount ? kFontKeys[font] : L"";
}

int DefaultFamilyReunionYear(const SYSTEMTIME& today)
{
    // Eighteen years back from the given date: 2024 gives 2006.
    return (int)today.wYear - 18;
}

COptions::COptions()
{
    InitDefaults();
}

// Sets every value that Load may fall back on except the fonts: m_fonts is left as it is.
void COptions::InitDefaults()
{
    m_nFloaterOpt = 1;
    m_nSelectOpt = 2;
    m_nTrim = 1;
    m_nFPos = 5;
    m_nAppendVal = 0;
    m_nMarkType = 0;
    m_nFirstReportsPage = 0;
    m_nInfoTimeOut = 1000;
    m_nSortDef = 0;
    m_nLastPrefsPage = 0;
    m_nShowORV = 1;
    m_nShowOrvRpt = 1;
    m_nNoteTool = 0;
    m_nEditNote = 0;
    m_nVerifyNew = 0;
    m_nEditMarr = 1;
    m_nCapSurname = 0;
    m_nUseFathersSurname = 1;
    m_nMarkSurname = 1;
    m_nCheckSurname = 1;
    m_nShading = 1;
    m_nMrgDOB = m_nMrgIds = m_nMrgMiddles = 0;
    m_nMrgNotes = m_nMrgCitations = m_nMrgMedia = 1;
    m_nMrgSurname = 0;
    m_nMrgParents = 1;
    m_nMrgVerify = 1;
    m_nMrgAuto = 0;
    m_nAllowCvnEdit = 0;
    m_nAllow3PSearch = 0;
    m_nShowSpsBullet = 0;
    m_nCheckDups = 1;
    m_nFamvwPhoto = 1;
    m_nMrgYears = 10;
    m_nMatchType = 0;
    m_nFamReunType = 1;
    m_nFamReunAll = 0;
    SYSTEMTIME now;
    // The reunion year depends on the local date at the moment of the call, so records made in
    // different years can start with different defaults.
    GetLocalTime(&now);
    m_nFamReunYr = DefaultFamilyReunionYear(now);
    m_nShowFamvwPhotos = 1;
    for (int i = 0; i < kOptionsColorCount; ++i)
        m_colors[i] = GetSysColor(kColorSystemIndex[i]);
    m_strPwd.Empty();
    std::wstring picture = LoadStringText(kIdsDefaultPicture);
    m_strDefaultPictureString = picture.empty() ? kBuiltInPicture : picture.c_str();
}

// The forms without a store work on Profile(); the others do the same work on whichever store they
// are given.
void COptions::Load() { Load(Profile()); }
void COptions::Save() { Save(Profile()); }
void COptions::LoadColors() { LoadColors(Profile()); }
void COptions::SaveColors() { SaveColors(Profile()); }
void COptions::ResetColors() { ResetColors(Profile()); }
void COptions::SetPassword(const wchar_t* typed) { SetPassword(typed, Profile()); }

void COptions::Load(IProfileStore& store)
{
    for (const wchar_t* step : kLoadOrder) {
        // Pointer comparison, which works because the list holds the marker constants themselves.
        if (step == kStepColors) {
            LoadColors(store);
        } else if (step == kStepFonts) {
            // The font already in the record is the fallback, so a missing key leaves it
            // unchanged.
            for (int i = 0; i < kOptionsFontCount; ++i)
                m_fonts[i] = store.GetString(kFont, kFontKeys[i], m_fonts[i]).c_str();
        } else if (step == kStepPwd) {
            std::wstring pwd = store.GetString(kOptions, L"Pwd", m_strPwd);
            if (!pwd.empty() && !IsPasswordHash(pwd)) {
                // (4): a clear value of an earlier version leaves the
                // settings as soon as it is read.
                std::wstring hashed = HashPassword(pwd);
                // If hashing returned nothing, the store is left alone and the value read is kept,
                // so that CheckPassword can still compare against it.
                if (!hashed.empty()) {
                    store.WriteString(kOptions, L"Pwd", hashed.c_str());
                    pwd = hashed;
                }
            }
            m_strPwd = pwd.c_str();
        } else if (step == kStepPicture) {
            // An empty picture (a language switched to for the first
            // time, see SetLanguageUISetting) is the library's own.
            std::wstring def = LoadStringText(kIdsDefaultPicture);
            if (def.empty()) def = kBuiltInPicture;
            // Two cases lead to the default: a missing key through the fallback argument, and a
            // key stored empty through the test on the next line.
            const std::wstring stored = store.GetString(kOptions, L"DefaultPictureString", def.c_str());
            m_strDefaultPictureString = (stored.empty() ? def : stored).c_str();
        } else if (const IntKey* k = FindIntKey(step)) {
            // "ShowOrvRpt" defaults to the value just read for "ShowORV".
            int def = k->member == &COptions::m_nShowOrvRpt ? m_nShowORV : this->*(k->member);
            // The row's bounds limit what a hand-edited or outdated store can bring in; for
            // MrgYears they are 0 and 999.
            this->*(k->member) = ClampInt(store.GetInt(k->section, k->key, def), k->lo, k->hi);
        }
    }
}

void COptions::Save(IProfileStore& store)
{
    for (const wchar_t* step : kSaveOrder) {
        if (step == kStepColors) {
            SaveColors(store);
        } else if (step == kStepFonts) {
            for (int i = 0; i < kOptionsFontCount; ++i)
                store.WriteString(kFont, kFontKeys[i], m_fonts[i]);
        } else if (step == kStepPicture) {
            store.WriteString(kOptions, L"DefaultPictureString", m_strDefaultPictureString);
        } else if (const IntKey* k = FindIntKey(step)) {
            // Goes through SavedValue so that the two members with special rules are corrected on
            // the way out.
            store.WriteInt(k->section, k->key, SavedValue(*this, *k));
        }
    }
}

void COptions::LoadColors(IProfileStore& store)
{
    // A key that is missing takes the present system colour. The mask clears the top byte, so
    // 0xFF123456 becomes 0x00123456 and compares properly with GetSysColor values.
    for (int i = 0; i < kOptionsColorCount; ++i)
        m_colors[i] = (COLORREF)store.GetInt(kOptions, kColorKeys[i], (int)GetSysColor(kColorSystemIndex[i])) &
                      0x00FFFFFF;
}

void COptions::SaveColors(IProfileStore& store)
{
    bool differs = false;
    // One differing colour is enough to have all of them written, including those equal to the
    // system's, which from then on are fixed in the store.
    for (int i = 0; i < kOptionsColorCount; ++i)
        differs = differs || m_colors[i] != GetSysColor(kColorSystemIndex[i]);
    if (!differs)
        return;   // (3): the list keeps following the system colours
    for (int i = 0; i < kOptionsColorCount; ++i)
        store.WriteInt(kOptions, kColorKeys[i], (int)m_colors[i]);
}

void COptions::ResetColors(IProfileStore& store)
{
    for (int i = 0; i < kOptionsColorCount; ++i)
        store.WriteString(kOptions, kColorKeys[i], nullptr);
    // Reading again brings m_colors in line with the store after the keys were written with null.
    LoadColors(store);
}

// Replaces the password in the record and in the store together; null or empty text sets an empty
// one without hashing.
void COptions::SetPassword(const wchar_t* typed, IProfileStore& store)
{
    std::wstring text = typed ? typed : L"";
    // The temporary returned by HashPassword lives until the end of this statement, long enough
    // for m_strPwd to copy its characters.
    m_strPwd = text.empty() ? L"" : HashPassword(text).c_str();
    store.WriteString(kOptions, L"Pwd", m_strPwd);
    // The emptiness test guards the address of the first character. SecureZeroMemory is used
    // because a plain fill of a buffer about to be destroyed may be optimised away; it counts
    // bytes, hence the multiplication.
    if (!text.empty())
        SecureZeroMemory(&text[0], text.size() * sizeof(wchar_t));   // no copy of the typed text stays behind
}

bool COptions::CheckPassword(const wchar_t* typed) const
{
    std::wstring stored(m_strPwd.GetString(), (size_t)m_strPwd.GetLength());
    std::wstring text = typed ? typed : L"";
    // A hash cannot be compared as text, so VerifyPassword decides. In the clear comparison below,
    // an empty stored value matches nothing, not even empty input.
    if (IsPasswordHash(stored))
        return VerifyPassword(text, stored);
    // A clear value the system library could not hash at Load (4).
    return !stored.empty() && text == stored;
}

// Changes the record and the active display pattern together. The store follows only when Save
// runs.
void COptions::SetDatePicture(const wchar_t* picture)
{
    m_strDefaultPictureString = picture ? picture : L"";
    SetDateDisplayPattern(m_strDefaultPictureString);
}

std::wstring ReadLanguageUISetting()
{
    std::wstring code = Profile().GetString(kOptions, L"LanguageUI", L"EN");
    if (code.empty())
        return L"EN";
    // Only a to z are raised, independently of the user's locale: "de" becomes "DE", and any other
    // character stays as it is.
    for (wchar_t& c : code)
        if (c >= L'a' && c <= L'z')
            c = (wchar_t)(c - L'a' + L'A');
    return code;
}

// Before a record is set, callers share one static set of defaults. Changes made to it do not
// carry over to a record set later, so a reference should not be kept across SetOptionsRecord.
COptions& GetOptions()
{
    if (g_options)
        return *g_options;
    static COptions defaults;   // made on first use, after the string loader exists
    return defaults;
}
// The caller keeps ownership, and the record must outlive its use here. The model settings receive
// the same pointer, so both sides read one record; passing null makes GetOptions return the
// defaults again.
void SetOptionsRecord(COptions* options)
{
    g_options = options;
    SetModelSettings(options);
}

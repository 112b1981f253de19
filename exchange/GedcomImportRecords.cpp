// exchange/GedcomImportRecords.cpp
// CGedcomImporter: the header, the submitter, note records, sources,
// repositories, citations, event definitions and change dates
// (GedcomImporter.h).
#include "exchange/GedcomImporter.h"

#include "base/CoreServices.h"
#include "dates/Date.h"
#include "db/engine/K5.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "exchange/GedcomDialect.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cwctype>

namespace {

// The lines of a text that CONT lines continued (CR LF between them).
void AppendLines(std::vector<std::wstring>& lines, const std::wstring& text)
{
    for (size_t at = 0; !text.empty() && at <= text.size();) {
        size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
}

// The family file's submitter: name, four address lines, country, phone,
// archive record number, e-mail, each in a field of so many UTF-8 bytes.
const int kSubmitterTexts = 9;
const size_t kSubmitterFieldBytes[kSubmitterTexts] = {84, 84, 84, 84, 84, 84, 52, 28, 84};

bool StartsYes(const std::wstring& v)
{
    return !v.empty() && (v[0] == L'Y' || v[0] == L'y');
}

} // namespace

void CGedcomImporter::ReadHeader(const Node& rec)
{
    for (const Node& k : rec.kids) {
        switch (k.line.code) {
        case kTagDate: m_header.fileDate = k.line.value; break;
        case kTagGedc:
            for (const Node& g : k.kids) {
                if (g.line.code == kTagVers) m_header.gedcomVersion = g.line.value;
                else if (g.line.code == kTagForm) m_header.gedcomForm = g.line.value;
            }
            break;
        case kTagSour:
            m_header.sourceId = k.line.value;
            for (const Node& s : k.kids) {
                if (s.line.code == kTagName) m_header.sourceName = s.line.value;
                else if (s.line.code == kTagVers) m_header.sourceVersion = s.line.value;
            }
            m_header.programCode = GedcomSourceProgramCode(m_header.sourceId, m_header.sourceVersion, m_header.programCode);
            m_reader.SetConcBlank((m_header.programCode & 0xFFC0) != 0);
            break;
        case kTagNote:
        case kTagCopr:
            // The family file keeps no text of a whole file: listed whole.
            Unread(k, IDS_GEDIMP_CTX_HEADER);
            break;
        default:
            if (k.line.tag == L"DEST") m_header.destination = k.line.value;
            break;   // the header's other lines (the file's own bookkeeping) are passed over
        }
    }
}

void CGedcomImporter::ReadSubmitter(const Node& rec)
{
    // The first submitter becomes the family file's own when the file has
    // none yet, so that an export names it again; the others, and the lines
    // the family file's submitter has no place for, are listed as not
    // imported. The name goes into the report either way.
    SubmitterData own;
    bool keep = !m_bSubmitterRead && !m_bReturnMode && K5_GetRecord(1, kKindSubmitter, &own, 0, kNavExact) == 1;
    for (int i = 0; keep && i < kSubmitterTexts; ++i) keep = own.texts[i].empty();
    m_bSubmitterRead = true;
    SubmitterData read;
    std::vector<std::wstring> address;
    auto put = [&](const Node& k, int field) {
        if (!keep || k.line.pointer) return Unread(k, IDS_GEDIMP_CTX_SUBMITTER);
        if (!read.texts[field].empty()) return Unread(k, IDS_GEDIMP_CTX_SUBMITTER);
        read.texts[field] = k.line.value;
    };
    for (const Node& k : rec.kids) {
        switch (k.line.code) {
        case kTagName:
            m_header.submitter = k.line.value;
            put(k, 0);
            break;
        case kTagAddr: {
            if (!keep) {
                Unread(k, IDS_GEDIMP_CTX_SUBMITTER);
                continue;
            }
            AppendLines(address, k.line.value);
            std::wstring place;
            for (const Node& a : k.kids) {
                switch (a.line.code) {
                case kTagAdr1:
                case kTagAdr2: address.push_back(a.line.value); break;
                case kTagCity:
                case kTagStae:
                case kTagPost:
                    if (!a.line.value.empty()) place += (place.empty() ? L"" : L", ") + a.line.value;
                    break;
                case kTagCtry: put(a, 5); break;
                default: Unread(a, IDS_GEDIMP_CTX_SUBMITTER); break;
                }
            }
            address.push_back(place);
            continue;
        }
        case kTagPhon: put(k, 6); break;
        case kTagCvn: put(k, 7); break;
        case kTagEmail: put(k, 8); break;
        default: Unread(k, IDS_GEDIMP_CTX_SUBMITTER); continue;
        }
        for (const Node& c : k.kids) Unread(c, IDS_GEDIMP_CTX_SUBMITTER);
    }
    if (!keep) return;
    // Four address lines; what passes them joins the fourth.
    std::vector<std::wstring> lines;
    for (const std::wstring& l : address)
        if (!l.empty()) lines.push_back(l);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::wstring& t = read.texts[1 + std::min<size_t>(i, 3)];
        t += (t.empty() ? L"" : L", ") + lines[i];
    }
    // The family file keeps each text in a field of fixed size.
    const ImportLocus at = At(rec);
    for (int i = 0; i < kSubmitterTexts; ++i) {
        const std::wstring fit = FitText(read.texts[i], kSubmitterFieldBytes[i], true);
        if (fit != read.texts[i]) m_log.Warning(&at, IDS_GEDIMP_SUBMITTER_CUT, {read.texts[i]});
        read.texts[i] = fit;
    }
    read.value = own.value;
    K5_UpdateRecord(1, kKindSubmitter, &read, 0);
}

void CGedcomImporter::ReadNoteRecord(const Node& rec)
{
    const ImportLocus at = At(rec);
    Entry* e = Find(kKindNote, rec.line.xref);
    if (!e) {
        Lookup(kKindNote, rec.line.xref, at, true);
        e = Find(kKindNote, rec.line.xref);
        if (!e) return;
    }
    e->defined = true;
    // Several records of one identifier make one note.
    AppendParagraph(More(*e).note, rec.line.pointer ? L"@" + rec.line.value + L"@" : rec.line.value);
    for (const Node& k : rec.kids) Unread(k, IDS_GEDIMP_CTX_NOTE);
}

void CGedcomImporter::ReadSource(const Node& rec)
{
    const LONG n = Lookup(kKindSource, rec.line.xref, At(rec), true);
    if (n <= 0) return;
    m_cKind = 'S';
    m_nRecord = n;
    SourceRecord src;
    if (!K5_GetRecord(n, kKindSource, RecordRef(&src))) return;
    src.m_bFirstFlag = 0;
    std::wstring notes = (const wchar_t*)src.m_notes;
    // The media of the call number follow the notes, wherever their lines
    // stood, so that a source written back (MEDI under CALN, the notes on
    // NOTE) reads the same again.
    std::wstring media;
    bool repository = false, called = false;   // a REPO, a call number read: the family file keeps one
    for (const Node& k : rec.kids) {
        const std::wstring& v = k.line.value;
        switch (k.line.code) {
        case kTagTitl: src.m_title = FitToField(k, v, kSourceTitleBytes, true).c_str(); break;
        case kTagAuth:
            src.m_author = FitToField(k, v, kSourceAuthorBytes, true).c_str();
            for (const Node& a : k.kids) {
                if (a.line.code == kTagTypeCustom && !a.line.value.empty()) src.m_nKind = (int32_t)a.line.value[0];
                else Unread(a, IDS_GEDIMP_CTX_SOURCE, &notes);
            }
            continue;
        case kTagPubl: src.m_publication = FitToField(k, v, kSourcePublicationBytes, true).c_str(); break;
        case kTagText: src.m_text = v.c_str(); break;
        case kTagOther: src.m_other = v.c_str(); break;
        case kTagCaln: ReadCallNumber(k, src, called, media, notes); continue;
        case kTagNote: AppendParagraph(notes, NoteOf(k, '3', n)); continue;
        case kTagItalic: src.m_bItalic = StartsYes(v) ? 1 : 0; break;
        case kTagParen: src.m_bParentheses = StartsYes(v) ? 1 : 0; break;
        case kTagMaster: src.m_bFirstFlag = StartsYes(v) ? 1 : 0; break;
        case kTagObje:
            if (CMediaItem* item = ReadMediaLink(k)) src.SetMediaItems(item, 1);   // a later one replaces it
            continue;
        case kTagRepo: {
            // "1 REPO" without a pointer holds a call number of a source
            // whose repository is not known; a text in its place is kept
            // nowhere.
            if (repository || (!k.line.pointer && !v.empty())) {
                Unread(k, IDS_GEDIMP_CTX_SOURCE, &notes);
                continue;
            }
            const LONG r = k.line.pointer ? Lookup(kKindRepository, v, At(k), false) : -1;
            if (r > 0) src.m_nRepository = r;
            repository = k.line.pointer;
            for (const Node& c : k.kids) {
                if (c.line.code == kTagCaln) ReadCallNumber(c, src, called, media, notes);
                else if (c.line.code == kTagNote && !c.line.pointer) AppendParagraph(notes, NoteOf(c, '3', n));
                else Unread(c, IDS_GEDIMP_CTX_SOURCE, &notes);
            }
            continue;
        }
        default: Unread(k, IDS_GEDIMP_CTX_SOURCE, &notes); continue;
        }
        for (const Node& c : k.kids) Unread(c, IDS_GEDIMP_CTX_SOURCE, &notes);
    }
    AppendParagraph(notes, media);
    src.m_notes = notes.c_str();
    Wrote(K5_UpdateRecord(n, kKindSource, RecordRef(&src)) == 1);
}

void CGedcomImporter::ReadCallNumber(const Node& n, SourceRecord& src, bool& called, std::wstring& media,
                                     std::wstring& notes)
{
    if (called) {
        Unread(n, IDS_GEDIMP_CTX_SOURCE, &notes);
        return;
    }
    called = true;
    src.m_callNumber = FitToField(n, n.line.value, kSourceCallNumberBytes, true).c_str();
    for (const Node& m : n.kids) {
        // The medium has no field of its own: a paragraph of the notes.
        if (m.line.code == kTagMedi && !m.line.value.empty() && !m.line.pointer) {
            AppendParagraph(media, GedcomMediumParagraph(m.line.value));
            for (const Node& d : m.kids) Unread(d, IDS_GEDIMP_CTX_SOURCE, &notes);
        } else {
            Unread(m, IDS_GEDIMP_CTX_SOURCE, &notes);
        }
    }
}

void CGedcomImporter::ReadRepository(const Node& rec)
{
    const LONG n = Lookup(kKindRepository, rec.line.xref, At(rec), true);
    if (n <= 0) return;
    m_cKind = 'R';
    m_nRecord = n;
    RepositoryRecord rep;
    if (!K5_GetRecord(n, kKindRepository, RecordRef(&rep))) return;
    // The family file keeps a repository's name, four address lines and a
    // phone; no notes: what has no place is listed whole.
    RepositoryAddress address;
    for (const Node& k : rec.kids) {
        switch (k.line.code) {
        case kTagName: rep.m_name = FitToField(k, k.line.value, kRepositoryNameBytes, true).c_str(); break;
        case kTagAddr:
        case kTagPhon: ReadRepositoryAddress(k, address); continue;
        case kTagNote:
            if (k.line.pointer) {
                NoteOf(k, '2', n);   // listed with the note's text once the notes are read
            } else {
                const ImportLocus at = At(k);
                m_log.Unread(&at, IDS_GEDIMP_REPO_NOTE, {}, LinesOf(k));
            }
            continue;
        default: Unread(k, IDS_GEDIMP_CTX_REPOSITORY); continue;
        }
        for (const Node& c : k.kids) Unread(c, IDS_GEDIMP_CTX_REPOSITORY);
    }
    // The address lines in their order, ADR1 and ADR2 unless an address
    // line says the same, then CITY, STAE, POST and CTRY on one line, those
    // the address lines do not hold already. Four lines are kept, each as
    // long as the family file keeps; a further line is listed.
    std::vector<std::wstring> lines, kept;
    AppendLines(lines, address.slots[RepositoryAddress::kAddr]);
    const std::vector<std::wstring> written = lines;
    std::wstring text;
    for (const std::wstring& l : written) text += l + L"\n";
    for (int s : {RepositoryAddress::kAdr1, RepositoryAddress::kAdr2})
        if (std::find(written.begin(), written.end(), address.slots[s]) == written.end()) lines.push_back(address.slots[s]);
    std::wstring place;
    for (int s = RepositoryAddress::kCity; s <= RepositoryAddress::kCtry; ++s)
        if (!address.slots[s].empty() && text.find(address.slots[s]) == std::wstring::npos)
            place += (place.empty() ? L"" : L", ") + address.slots[s];
    lines.push_back(place);
    for (const std::wstring& l : lines)
        if (!l.empty()) kept.push_back(l);
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i < (size_t)kRepositoryAddressLines) {
            rep.m_address[i] = FitToField(*address.at, kept[i], kRepositoryAddressBytes, true).c_str();
        } else {
            const ImportLocus at = At(*address.at);
            m_log.Unread(&at, IDS_GEDIMP_ADDRESS_NO_ROOM, {kept[i]}, {});
        }
    }
    if (!address.phones.empty())
        rep.m_phone = FitToField(*address.phoneAt, address.phones[0], kRepositoryPhoneBytes, true).c_str();
    Wrote(K5_UpdateRecord(n, kKindRepository, RecordRef(&rep)) == 1);
}

void CGedcomImporter::ReadRepositoryAddress(const Node& k, RepositoryAddress& address)
{
    // One phone and the address fit a repository; a further phone, the
    // e-mail and the web address are listed as not imported.
    auto phone = [&](const Node& p) {
        const ImportLocus at = At(p);
        if (address.phones.size() >= RepositoryAddress::kMaxPhones) {
            if (p.line.level == 1) m_log.Warning(&at, IDS_GEDIMP_REPO_PHONES, {p.line.value});
            Unread(p, IDS_GEDIMP_CTX_REPOSITORY);
            return;
        }
        address.phones.push_back(p.line.value);
        if (!address.phoneAt) address.phoneAt = &p;
        if (address.phones.size() > 1) Unread(p, IDS_GEDIMP_CTX_REPOSITORY);
    };
    if (k.line.code == kTagPhon) {
        phone(k);
        for (const Node& c : k.kids) Unread(c, IDS_GEDIMP_CTX_REPOSITORY);
        return;
    }
    auto slot = [&](const Node& a, int s) {
        const ImportLocus at = At(a);
        if (a.line.value.empty() || a.line.pointer) {
            m_log.Error(&at, IDS_GEDIMP_ADDRESS_EMPTY, {a.line.tag});
            return;
        }
        if (address.given[s]) {
            m_log.Error(&at, IDS_GEDIMP_ADDRESS_TWICE, {a.line.tag, a.line.value});
            return;
        }
        address.given[s] = true;
        address.slots[s] = a.line.value;
        if (s == RepositoryAddress::kEmail || s == RepositoryAddress::kUrl) Unread(a, IDS_GEDIMP_CTX_REPOSITORY);
    };
    if (!address.at) address.at = &k;
    // "1 ADDR" may stand alone above its parts; a value is its first lines.
    if (!k.line.value.empty() || k.line.pointer) slot(k, RepositoryAddress::kAddr);
    for (const Node& a : k.kids) {
        int s = -1;
        switch (a.line.code) {
        case kTagAdr1: s = RepositoryAddress::kAdr1; break;
        case kTagAdr2: s = RepositoryAddress::kAdr2; break;
        case kTagCity: s = RepositoryAddress::kCity; break;
        case kTagStae: s = RepositoryAddress::kStae; break;
        case kTagPost: s = RepositoryAddress::kPost; break;
        case kTagCtry: s = RepositoryAddress::kCtry; break;
        case kTagEmail: s = RepositoryAddress::kEmail; break;
        case kTagUrl: s = RepositoryAddress::kUrl; break;
        case kTagPhon: phone(a); continue;
        default: {
            const ImportLocus at = At(a);
            m_log.Error(&at, IDS_GEDIMP_ADDRESS_LINE, {a.line.tag, a.line.value});
            continue;
        }
        }
        slot(a, s);
        for (const Node& c : a.kids) Unread(c, IDS_GEDIMP_CTX_REPOSITORY);
    }
}

void CGedcomImporter::ReadEventDefinition(const Node& rec, const std::wstring& key, const std::wstring& tag)
{
    if (key.empty()) {
        Unread(rec, IDS_GEDIMP_CTX_RECORDS);
        return;
    }
    char owner = 'I';
    CEventType def;
    bool titled = false;
    for (const Node& k : rec.kids) {
        const std::wstring& v = k.line.value;
        const int code = k.line.code;
        if (code == kTagType) {
            if (!v.empty()) owner = (char)std::towupper(v[0]) == 'M' ? 'M' : 'I';
        } else if (code == kTagTitl) {
            def.SetTitle(v.c_str());
            titled = true;
            for (const Node& a : k.kids) {
                if (a.line.code == kTagAbbr) def.SetAbbreviation(a.line.value.c_str());
                else Unread(a, IDS_GEDIMP_CTX_EVENT_DEFN);
            }
            continue;
        } else if (code == kTagAbbr) {
            def.SetShortForm(v.c_str());
        } else if (code == kTagShortTitle) {
            def.SetAbbreviation(v.c_str());
        } else if (code == kTagDateType || code == kTagDescFlag || code == kTagPlaceType || code == kTagConfFlag) {
            const int index = code == kTagDateType ? 0 : code == kTagDescFlag ? 1 : code == kTagPlaceType ? 2 : 3;
            def.SetFlag(index, (uint8_t)(_wtoi(v.c_str()) != 0 ? 1 : 0));
        } else if (code >= kTagSenm && code < kTagSenm + kEventTypeSentences) {
            def.SetSentence(code - kTagSenm, v.c_str());
        } else if (code == 166 || code == 175) {
            // _PREP and _VERB: passed over.
        } else {
            Unread(k, IDS_GEDIMP_CTX_EVENT_DEFN);
            continue;
        }
        for (const Node& a : k.kids) Unread(a, IDS_GEDIMP_CTX_EVENT_DEFN);
    }
    const LONG n = FindEventType(owner, key, tag);
    if (n <= 0) return;
    auto it = m_types[owner == 'M' ? 1 : 0].find(GedcomUpper(key));
    if (it == m_types[owner == 'M' ? 1 : 0].end() || it->second.second) return;   // types of the file keep theirs
    CEventType type;
    if (!K5_GetRecord(n, kKindEventType, &type, 0, kNavExact)) return;
    if (titled) type.SetTitle(def.GetTitle());
    if (!def.GetAbbreviation().IsEmpty()) type.SetAbbreviation(def.GetAbbreviation());
    if (!def.GetShortForm().IsEmpty()) type.SetShortForm(def.GetShortForm());
    for (int i = 0; i < 4; ++i) type.SetFlag(i, def.GetFlag(i));
    for (int i = 0; i < kEventTypeSentences; ++i) type.SetSentence(i, def.GetSentence(i));
    if (!tag.empty() && tag.size() <= 7) {
        type.SetGedcomTag(tag.c_str());
        type.SetHasTag(1);
    }
    type.SetOwnerLetter(owner);
    Wrote(K5_UpdateRecord(n, kKindEventType, &type, 0) == 1);
}

LONG CGedcomImporter::StoreCitation(const Node& n, char ownerLetter, LONG owner)
{
    if (owner <= 0) return 0;
    CitationRecord cit;
    cit.m_nOwner = owner;
    cit.m_cOwner = ownerLetter;
    std::wstring comments, actual;
    std::vector<const Node*> notes;
    if (n.line.pointer) {
        const LONG s = Lookup(kKindSource, n.line.value, At(n), false);
        if (s > 0) cit.m_nSource = s;
    } else if (!n.line.value.empty()) {
        // A source given as text: a source of its own.
        SourceRecord src;
        src.m_text = n.line.value.c_str();
        const LONG s = K5_AddRecord(kKindSource, m_bReuse, RecordRef(&src));
        if (Wrote(s > 0)) cit.m_nSource = s, ++m_created[kSources];
    }
    for (const Node& k : n.kids) {
        switch (k.line.code) {
        case kTagPage: {
            // The family file keeps kCitationPageBytes bytes of UTF-8: a longer
            // page keeps what fits there and the whole of it in the notes.
            const std::wstring page = FitText(k.line.value, kCitationPageBytes, true);
            cit.m_text = page.c_str();
            if (page.size() < k.line.value.size()) AppendParagraph(comments, L"PAGE: " + k.line.value);
            break;
        }
        case kTagData:
            for (const Node& d : k.kids) {
                if (d.line.code == kTagDate) cit.m_date.SetText(d.line.value.c_str());
                else if (d.line.code == kTagText) AppendParagraph(actual, d.line.value);
                else Unread(d, IDS_GEDIMP_CTX_CITATION, &comments);
            }
            break;
        case kTagRefn:
        case kTagAppliesTo: {
            // The family file keeps neither a citation's reference nor what
            // it applies to: both are listed as not imported (and kept in the
            // comments when unread lines are kept); an _APPLIES_TO value
            // that means nothing is an error of the file.
            if (k.line.code == kTagRefn) {
                cit.m_reference = k.line.value.c_str();
            } else {
                const std::wstring u = GedcomUpper(k.line.value);
                const int applies = u == L"DATE" ? 0 : u == L"PLACE" ? 1 : u == L"DATE_AND_PLACE" ? 2 : -1;
                if (applies < 0) {
                    const ImportLocus at = At(k);
                    m_log.Error(&at, IDS_GEDIMP_APPLIES_TO, {k.line.value});
                    for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_CITATION, &comments);
                    break;
                }
                cit.m_nState = applies;
            }
            Unread(k, IDS_GEDIMP_CTX_CITATION, &comments);
            break;
        }
        case kTagNote:
            if (k.line.pointer) notes.push_back(&k);
            else AppendParagraph(comments, NoteOf(k, '1', 0));   // its own lines listed
            break;
        case kTagObje:
            if (CMediaItem* item = ReadMediaLink(k)) cit.SetMediaItems(item, 1);
            break;
        case kTagCitRin:
            // One citation of several records: the family file chains a
            // citation to one owner, so each owner gets its own copy; the
            // report says so once for each shared number.
            if (++m_citationRins[k.line.value] == 2) {
                const ImportLocus at = At(k);
                m_log.Warning(&at, IDS_GEDIMP_CITATION_SHARED, {k.line.value});
            }
            break;
        default: Unread(k, IDS_GEDIMP_CTX_CITATION, &comments); break;
        }
    }
    cit.m_comments = comments.c_str();
    cit.m_actualText = actual.c_str();
    const LONG c = K5_AddRecord(kKindCitation, m_bReuse, RecordRef(&cit));
    // A citation of no source is refused by the engine, not by the disk.
    if (cit.m_nSource > 0) Wrote(c > 0);
    if (c > 0)
        for (const Node* k : notes) m_deferred.push_back({'1', c, k->line.value, At(*k)});
    return c;
}

LONG CGedcomImporter::ReadChangeTime(const Node& n)
{
    LONG t = 0;
    for (const Node& k : n.kids) {
        if (k.line.code != kTagDate) continue;
        // A date with a value counts, even where the parser calls the text
        // not fully understood in the program's language.
        CDate d;
        d.SetText(k.line.value.c_str());
        if (!d.HasValue() || d.GetTimeT() <= 0) continue;
        t = (LONG)d.GetTimeT();
        for (const Node& c : k.kids) {
            int h = 0, m = 0, s = 0;
            if (c.line.code == kTagTime && swscanf(c.line.value.c_str(), L"%d:%d:%d", &h, &m, &s) >= 2 && t > 0)
                t += h * 3600 + m * 60 + s;
        }
    }
    return t;
}

CMediaItem* CGedcomImporter::ReadMediaLink(const Node& n)
{
    if (n.line.pointer) {
        // A link to a multimedia record: such records are not imported.
        const ImportLocus at = At(n);
        m_log.Error(&at, IDS_GEDIMP_MEDIA_POINTER, {n.line.value});
        return nullptr;
    }
    CMediaItem* item = new CMediaItem;
    item->m_cType = 'P';
    item->m_nFlags = 0x02 | 0x04;
    auto yes = [](const std::wstring& v) { return !v.empty() && std::towupper(v[0]) != L'N'; };
    for (const Node& k : n.kids) {
        const std::wstring& v = k.line.value;
        const std::wstring u = GedcomUpper(v);
        switch (k.line.code) {
        case kTagFile: item->m_path = v.c_str(); break;
        case kTagForm: break;
        case kTagNote: item->m_note = v.c_str(); break;
        case kTagTitl: item->m_title = v.c_str(); break;
        case kTagPrim: item->m_nFlags = (uint16_t)(yes(v) ? item->m_nFlags | 0x01 : item->m_nFlags & ~0x01); break;
        case kTagScbk: item->m_nFlags = (uint16_t)(yes(v) ? item->m_nFlags | 0x04 : item->m_nFlags & ~0x04); break;
        case kTagTypeCustom:
            if (u == L"PHOTO") item->m_nFlags |= 0x02, item->m_cType = 'P';
            else if (u == L"SOUND") item->m_nFlags &= ~0x02, item->m_cType = 'S';
            else if (u == L"VIDEO") item->m_nFlags &= ~0x02, item->m_cType = 'V';
            else Unread(k, IDS_GEDIMP_CTX_MEDIA);
            break;
        case kTagClip:
            for (const Node& c : k.kids) {
                const int edge = c.line.code == kTagTop ? 0 : c.line.code == kTagBottom ? 1
                                 : c.line.code == kTagLeft ? 2 : c.line.code == kTagRight ? 3 : -1;
                if (edge >= 0) item->m_crop[edge] = (uint16_t)_wtoi(c.line.value.c_str());
                else if (c.line.code != kTagUnits) Unread(c, IDS_GEDIMP_CTX_MEDIA);
            }
            continue;
        case kTagSshow:
            item->m_nFlags = (uint16_t)(!v.empty() && std::towupper(v[0]) == L'Y' ? item->m_nFlags | 0x02
                                                                                    : item->m_nFlags & ~0x02);
            for (const Node& c : k.kids) {
                int whole = 0, tenths = 0;
                if (c.line.code == kTagStime && swscanf(c.line.value.c_str(), L"%d.%d", &whole, &tenths) >= 1)
                    item->m_nSlideTime = (uint16_t)(whole * 10 + tenths);
                else Unread(c, IDS_GEDIMP_CTX_MEDIA);
            }
            continue;
        case kTagFlip:
            if (u == L"VERT" || u == L"HORIZ" || u == L"VERTHORIZ")
                item->m_nFlags = (uint16_t)((item->m_nFlags & ~0x18) | (u == L"VERT" ? 0x08 : u == L"HORIZ" ? 0x10 : 0x18));
            else Unread(k, IDS_GEDIMP_CTX_MEDIA);
            break;
        case kTagRotate:
            if (v == L"90" || v == L"180" || v == L"270")
                item->m_nFlags = (uint16_t)((item->m_nFlags & ~0x60) | (v == L"90" ? 0x20 : v == L"180" ? 0x40 : 0x60));
            else Unread(k, IDS_GEDIMP_CTX_MEDIA);
            break;
        case kTagSound: item->m_soundFile = v.c_str(); break;
        default: Unread(k, IDS_GEDIMP_CTX_MEDIA); continue;
        }
        for (const Node& c : k.kids) Unread(c, IDS_GEDIMP_CTX_MEDIA);
    }
    return item;
}

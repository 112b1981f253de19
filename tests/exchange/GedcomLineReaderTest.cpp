// tests/exchange/GedcomLineReaderTest.cpp
// The GEDCOM line reader on small files written here: which character set
// a file is read in (marks, CHAR and what the bytes show), the joining of
// CONC and CONT pieces verbatim, the line and level limits, pointers and
// "@@", and the message log's bound per message.
#include "base/DiskMedium.h"
#include "exchange/GedcomLineReader.h"
#include "lang/KyvRes.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

// Holds what one reading leaves behind, so that a test can look at it after the reader is gone.
// ReadFile appends to the lines and the log goes on counting, so a test takes a new Read for each
// file.
struct Read {
    CGedcomImportLog log;
    std::vector<GedcomLine> lines;
    GedcomInputChoice choice;
    bool trailer = false;

    // The value of the first line with the tag.
    std::wstring Value(const std::wstring& tag) const
    {
        for (const GedcomLine& l : lines)
            if (l.tag == tag) return l.value;
        // A missing tag gives a text of its own, so a failed comparison tells a line that is not
        // there from a line with an empty value.
        return L"(no " + tag + L")";
    }
};

// Returns nothing because ASSERT_EQ needs a void function. When the file does not open, only this
// function is left: the caller goes on with a Read that has no lines.
void ReadFile(const std::wstring& path, Read& r, bool concBlank = false)
{
    CGedcomLineReader reader(r.log);
    ASSERT_EQ(reader.Open(path), 1);
    // Set before the first Next, so that it holds for every CONC that is joined.
    reader.SetConcBlank(concBlank);
    GedcomLine line;
    while (reader.Next(line)) r.lines.push_back(line);
    // Both are taken after the loop: the trailer is known only once the reader has come to it, and
    // the reader itself ends with this function.
    r.choice = reader.Charset();
    r.trailer = reader.TrailerSeen();
}

// Writes the bytes to a scratch file and reads that. The count goes with the std::string, so the
// zero bytes of UTF-16 text pass through. The results are in r before the folder object ends.
void ReadBytes(const std::string& bytes, Read& r, bool concBlank = false)
{
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"t.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
    ReadFile(path, r, concBlank);
}

// Writes each unit as two bytes without a mark in front; a caller that wants a mark adds it. The ë
// (00EB) becomes EB 00 in little-endian order and 00 EB in big-endian order.
std::string Utf16(const std::wstring& text, bool bigEndian)
{
    std::string out;
    for (wchar_t c : text) {
        const char hi = (char)(c >> 8), lo = (char)(c & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

} // namespace

TEST(GedcomLineReader, ChoosesTheCharacterSetFromMarkCharAndBytes)
{
    // CHAR names ANSEL although the text is only written as UTF-16 below, so each of those cases
    // also shows that the form of the bytes outweighs CHAR.
    const std::wstring text = L"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Zoë /Dürer/\n0 TRLR\n";
    const struct {
        // A literal is broken off after a hex escape when the next character is a hex digit too:
        // \xE8 followed directly by e would be taken as one longer escape.
        std::string bytes;
        int set;
        // 1 where the bytes overrule the set that CHAR names, as with ASCII on bytes above 7F. It
        // stays 0 where a mark or the UTF-16 form decides, even though CHAR says ANSEL there.
        int contradicted;
        // The kGedInAnsi cases expect the characters of code page 1252, one for each byte: C3 AB,
        // which is one ë in UTF-8, comes back as the two characters Ã and «.
        const wchar_t* name;
        const char* why;
    } cases[] = {
        {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSEL\n1 NAME Zo\xC3\xAB\n", kGedInUtf8, 0, L"Zoë", "a UTF-8 mark wins over CHAR"},
        {"\xFF\xFE" + Utf16(text, false), kGedInUtf16Le, 0, L"Zoë /Dürer/", "FF FE wins over CHAR"},
        {"\xFE\xFF" + Utf16(text, true), kGedInUtf16Be, 0, L"Zoë /Dürer/", "FE FF is big-endian UTF-16"},
        {Utf16(text, false), kGedInUtf16Le, 0, L"Zoë /Dürer/", "unmarked little-endian UTF-16"},
        {Utf16(text, true), kGedInUtf16Be, 0, L"Zoë /Dürer/", "unmarked big-endian UTF-16"},
        {"0 HEAD\n1 CHAR UNICODE\n1 NAME Zo\xC3\xAB\n", kGedInUtf8, 1, L"Zoë", "UNICODE on valid UTF-8"},
        {"0 HEAD\n1 CHAR ASCII\n1 NAME Zo\xEB\n", kGedInAnsi, 1, L"Zoë", "ASCII with Latin-1 bytes"},
        {"0 HEAD\n1 CHAR ASCII\n1 NAME Zo\xC3\xAB\n", kGedInUtf8, 1, L"Zoë", "ASCII with UTF-8 bytes"},
        {"0 HEAD\n1 CHAR ASCII\n1 NAME Zo\xC3\xAB \xEB\n", kGedInAnsi, 1, L"Zo\u00C3\u00AB \u00EB",
         "a bad byte after good UTF-8 makes the file not UTF-8"},
        {"0 HEAD\n1 CHAR ASCII\n1 NAME Zo\xF0\x9F\x98\x80\n", kGedInUtf8, 1, L"Zo\U0001F600", "a four-byte sequence"},
        {"0 HEAD\n1 CHAR ASCII\n1 NAME Zo\xED\xA0\x80x\n", kGedInAnsi, 1, L"Zo\u00ED\u00A0\u20ACx",
         "an encoded surrogate is not UTF-8"},
        {"0 HEAD\n1 CHAR UTF-8\n1 NAME Zo\xEB\n", kGedInUtf8, 0, L"Zo\u00EB",
         "invalid UTF-8 stays UTF-8, its bad line read in the code page (1252 in this run)"},
        {"0 HEAD\n1 CHAR UTF8\n1 NAME Zo\xC3\xAB\n", kGedInUtf8, 0, L"Zoë", "UTF8 without the hyphen"},
        {"0 HEAD\n1 CHAR LATIN1\n1 NAME Zo\xEB \x80\n", kGedInCp1252, 0, L"Zoë €", "LATIN1"},
        {"0 HEAD\n1 CHAR CP1252\n1 NAME \x93Zo\xEB\x94\n", kGedInCp1252, 0, L"\u201CZoë\u201D", "cp1252"},
        {"0 HEAD\n1 CHAR MACINTOSH\n1 NAME Zo\x91\n", kGedInMacRoman, 0, L"Zoë", "Mac Roman"},
        {"0 HEAD\n1 CHAR ANSEL\n1 NAME Zo\xE8" "e\n", kGedInAnsel, 0, L"Zoë", "ANSEL mark before its letter"},
        {"0 HEAD\n1 CHAR IBMPC\n1 NAME Zo\x89\n", kGedInIbmPc, 0, L"Zoë", "code page 437"},
    };
    for (const auto& c : cases) {
        Read r;
        ReadBytes(c.bytes, r);
        EXPECT_EQ(r.choice.set, c.set) << c.why;
        EXPECT_EQ(r.choice.contradicted, c.contradicted) << c.why;
        EXPECT_EQ(r.Value(L"NAME"), c.name) << c.why;
    }
}

// A volume is read a piece at a time: every line comes back whole wherever
// a piece ends (inside a line, a two- or three-byte character or a CR LF
// pair, between UTF-16 units: a padding line moves the end over every
// byte or unit of the repeated lines), and the set is chosen from all of the bytes, a
// bad byte at the very end included.
TEST(GedcomLineReader, LinesAndCharactersAcrossThePiecesReadWhole)
{
    // The line is 7 characters of level and tag, a two-byte letter, a three-byte one and CR LF: 14
    // bytes in UTF-8, or 11 units (22 bytes) in UTF-16.
    const std::wstring unit = L"1 NAME Ν日\r\n";
    // Encodes unit by unit, which is right only for text without surrogate pairs. Ν (039D) becomes
    // CE 9D and 日 (65E5) becomes E6 97 A5.
    auto utf8 = [](const std::wstring& text) {
        std::string out;
        for (wchar_t c : text) {
            if (c < 0x80) out.push_back((char)c);
            else if (c < 0x800) out += {(char)(0xC0 | c >> 6), (char)(0x80 | (c & 0x3F))};
            else out += {(char)(0xE0 | c >> 12), (char)(0x80 | (c >> 6 & 0x3F)), (char)(0x80 | (c & 0x3F))};
        }
        return out;
    };
    enum Form { kUtf8, kUtf16 };
    for (Form form : {kUtf8, kUtf16}) {
        const size_t unitBytes = form == kUtf8 ? utf8(unit).size() : unit.size() * 2;
        // Each padding letter moves the end by one byte (UTF-8) or one unit.
        for (size_t pad = 0; pad < (form == kUtf8 ? unitBytes : unitBytes / 2); ++pad) {
            SCOPED_TRACE((form == kUtf8 ? "UTF-8, padding " : "UTF-16, padding ") + std::to_string(pad));
            std::wstring text = L"0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NOTE " + std::wstring(pad + 1, L'p') +
                                L"\r\n";
            // Enough lines to fill a whole piece and about 4096 bytes more, so that the first
            // piece ends among the repeated lines and not in the padding or the trailer.
            const size_t units = (CGedcomLineReader::kPieceBytes + 4096) / unitBytes;
            for (size_t i = 0; i < units; ++i) text += unit;
            text += L"0 TRLR\r\n";
            const std::string bytes = form == kUtf8 ? utf8(text) : "\xFF\xFE" + Utf16(text, false);
            Read r;
            ReadBytes(bytes, r);
            // The UTF-8 form has no mark, so it is the bytes alone that overrule ANSEL here; the
            // UTF-16 form starts with FF FE.
            ASSERT_EQ(r.choice.set, form == kUtf8 ? kGedInUtf8 : kGedInUtf16Le);
            EXPECT_EQ(r.choice.contradicted, form == kUtf8 ? 1 : 0);  // ANSEL named on UTF-8 throughout
            EXPECT_TRUE(r.trailer);
            EXPECT_EQ(r.log.Counts().size(), form == kUtf8 ? 1u : 0u);  // only the overruled CHAR
            size_t names = 0;
            for (const GedcomLine& l : r.lines)
                if (l.tag == L"NAME") {
                    // Stops at the first damaged line and prints its index, since a fault at a
                    // piece end could otherwise fail on thousands of lines.
                    ASSERT_EQ(l.value, L"Ν日") << names;
                    ++names;
                }
            // The values alone would not show a line that was lost or read twice at a piece end;
            // the count does.
            EXPECT_EQ(names, units);
            if (pad == 0 && form == kUtf8) {
                Read bad;
                // Takes off the last CR LF and puts C3 and a line feed there. C3 needs a following
                // byte from 80 to BF, so the only bad place lies at the very end, past the first
                // piece, and the choice falls back to the ANSEL that CHAR names.
                ReadBytes(bytes.substr(0, bytes.size() - 2) + "\xC3\n", bad);
                EXPECT_EQ(bad.choice.set, kGedInAnsel) << "a bad byte at the end: not UTF-8";
            }
        }
    }
}

TEST(GedcomLineReader, ABadByteBecomesOneReplacementAndTheRestStays)
{
    // The UTF-8 decoder itself (the line reader reads such a line in the
    // ANSI code page instead: GedcomFaultFiles.AnsiIsTheMachinesCodePage).
    std::wstring utf8;
    const std::string bad = "Ab\xFF" "cd \xE2\x82 ef";
    // The result counts bad units, not bytes: FF is one, and E2 82, a three-byte character without
    // its last byte, is the other. Each leaves one U+FFFD, and the blank after E2 82 is not
    // swallowed.
    EXPECT_EQ(DecodeUtf8Strict(bad.data(), bad.size(), utf8), 2u);
    EXPECT_EQ(utf8, L"Ab\uFFFDcd \uFFFD ef");
    Read ansel;
    // In ANSEL a mark stands before its letter; here a long run of marks meets a blank instead.
    // Only the two ends of the value are checked, which leaves open what the run itself becomes.
    ReadBytes("0 HEAD\n1 CHAR ANSEL\n1 NAME Ab\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2"
              "\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2 cd\n", ansel);
    const std::wstring v = ansel.Value(L"NAME");
    EXPECT_EQ(v.substr(0, 2), L"Ab");
    EXPECT_EQ(v.substr(v.size() - 2), L"cd") << "the text after the bad unit is kept";
}

// Trailing blanks go only from the finished value, not from each piece: "Carter, " keeps its blank
// because a CONC follows, while "end   " loses all three. Trimming each line as it is read would
// join words.
TEST(GedcomLineReader, JoinsContinuationsVerbatim)
{
    const struct {
        const char* lines;
        // When set, a CONC join gets a blank if neither side has one: "word" and "split" give
        // "word split", and "word " and "split" give the same, not two blanks.
        bool concBlank;
        const wchar_t* value;
        const char* why;
    } cases[] = {
        {"1 NOTE Carter, \n2 CONC Kentucky\n", false, L"Carter, Kentucky", "the blank before a split stays"},
        {"1 NOTE Carter,\n2 CONC  Kentucky\n", false, L"Carter, Kentucky", "a blank after the delimiter stays"},
        {"1 NOTE one\n2 CONT   two\n", false, L"one\r\n  two", "CONT keeps its leading blanks"},
        {"1 NOTE word\n2 CONC split\n", true, L"word split", "the dropped blank is put back"},
        {"1 NOTE word \n2 CONC split\n", true, L"word split", "only where neither side has one"},
        {"1 NOTE word\n2 CONC  split\n", true, L"word split", "not doubled after a blank"},
        {"1 NOTE end   \n", false, L"end", "a value loses its trailing blanks"},
        {"1 NOTE @N1@\n", false, L"N1", "a pointer"},
        {"1 NOTE a@@b @@c\n", false, L"a@b @c", "@@ is one @"},
    };
    for (const auto& c : cases) {
        Read r;
        ReadBytes(std::string("0 HEAD\n0 @I1@ INDI\n") + c.lines + "0 TRLR\n", r, c.concBlank);
        EXPECT_EQ(r.Value(L"NOTE"), c.value) << c.why;
    }
}

TEST(GedcomLineReader, KeepsLongLinesWholeUpToTheLimitAndReportsBadLines)
{
    // The 7 characters of "1 NOTE " and this text make a line of exactly kMaxLineChars, the
    // longest that must come back uncut.
    const std::string fits(CGedcomLineReader::kMaxLineChars - 7, 'x');     // "1 NOTE " + text
    const std::string over(CGedcomLineReader::kMaxLineChars + 100, 'y');
    std::string greek;
    // Each alpha is two bytes, so a limit counted in bytes would keep only about half of the
    // characters expected below.
    for (size_t i = 0; i < CGedcomLineReader::kMaxLineChars; ++i) greek += "\xCE\xB1";
    Read r;
    ReadBytes("0 HEAD\n0 @I1@ INDI\n1 NOTE " + fits + "\n1 TITL " + over + "\n1 NAME " + greek +
                  "\n100 NAME level\n1 " + std::string(31, 'T') + " long tag\n1 " + std::string(30, 'T') +
                  " fits\n3 DEEP jump\n1 SEX M\n0 TRLR\n",
              r);
    EXPECT_EQ(r.Value(L"NOTE").size(), fits.size()) << "a line within the limit is whole";
    EXPECT_EQ(r.Value(L"TITL").size(), CGedcomLineReader::kMaxLineChars - 7);
    EXPECT_EQ(r.Value(L"NAME").size(), CGedcomLineReader::kMaxLineChars - 7) << "cut between characters";
    // The TITL and NAME lines; the NOTE line, which is exactly at the limit, must not be counted.
    EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_LINE_TOO_LONG), 2);
    EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_BAD_LEVEL), 1) << "level 100";
    EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_BAD_TAG), 1) << "31-character tag";
    EXPECT_EQ(r.Value(std::wstring(30, L'T')), L"fits");
    // DEEP has level 3 right after a line of level 1, so level 2 is passed over.
    EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_LEVEL_JUMP), 1);
    EXPECT_EQ(r.Value(L"SEX"), L"M") << "reading goes on after every bad line";
    EXPECT_TRUE(r.trailer);
}

TEST(GedcomLineReader, AFileWithoutTrailerEndsWithAWarningWhenNoNextVolumeExists)
{
    Read r;
    ReadBytes("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n", r);
    EXPECT_EQ(r.Value(L"NAME"), L"A /B/");
    EXPECT_FALSE(r.trailer);
    EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_NO_TRAILER), 1);
    EXPECT_EQ(r.log.ErrorCount(), 0) << "a warning, not an error";
}

// The lines start with a letter where the level should be. Unlike a missing trailer, each of them
// counts as an error.
TEST(GedcomLineReader, TheLogNamesEveryLineHoweverMany)
{
    std::string bytes = "0 HEAD\n";
    for (int i = 0; i < 1500; ++i) bytes += "x bad level\n";
    Read r;
    ReadBytes(bytes + "0 TRLR\n", r);
    EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_BAD_LEVEL), 1500);
    EXPECT_EQ(r.log.ErrorCount(), 1500);
    const std::wstring text = r.log.Text();
    size_t entries = 0;
    // The log's text quotes the bad line, so the places where the quote is found give the number
    // of entries. This would show a log that counts to 1500 but writes fewer.
    for (size_t at = text.find(L"x bad level"); at != std::wstring::npos; at = text.find(L"x bad level", at + 1)) ++entries;
    EXPECT_EQ(entries, 1500u) << "no entry is left out";
}

TEST(GedcomLineReader, TheCharacterTestFilesReadTheSameText)
{
    for (const wchar_t* name : {L"char_utf8-1.ged", L"char_utf8-2.ged", L"char_utf8-3.ged", L"char_utf16be-1.ged",
                                L"char_utf16be-2.ged", L"char_utf16le-1.ged", L"char_utf16le-2.ged"}) {
        const std::wstring relative = std::wstring(L"testdata\\gedcom\\gedcom7code-test-files\\5\\") + name;
        const std::wstring path = testpaths::SharedFile(relative);
        // The skip leaves the whole test at the first file that is not there, so the files after
        // it are not read either.
        if (path.empty()) GTEST_SKIP() << testpaths::MissingShared(relative);
        Read r;
        ReadFile(path, r);
        const std::wstring note = r.Value(L"NOTE");
        // Must hold before the next line, which cuts the text two characters after the place found
        // here.
        ASSERT_NE(note.find(L": "), std::wstring::npos) << testing::PrintToString(std::string(name, name + wcslen(name)));
        // The last character lies beyond FFFF, so it is four bytes in UTF-8 and a surrogate pair
        // in UTF-16; all the files must give the same two units.
        EXPECT_EQ(note.substr(note.find(L": ") + 2), L"\u00B6 \u263A \U00012345") << r.choice.set;
        EXPECT_EQ(r.Value(L"NAME"), L"Luther Tychonievich");
    }
}

namespace {
// Reports every path as removable, so the reader treats the scratch folder as a disk that can be
// changed.
struct RemovableDrive : IDiskMedium {
    UINT DriveType(const std::wstring&) override { return DRIVE_REMOVABLE; }
};
} // namespace

// On a removable disk the next volume of a file without trailer is asked
// for: Cancel asks whether to end the input, No asks again, a disk without
// the volume is named and asked for again, Yes ends the input; a volume
// that is there is read on.
TEST(GedcomLineReader, TheNextVolumeOnARemovableDiskIsAskedFor)
{
    RemovableDrive removable;
    IDiskMedium* const old = SetDiskMedium(&removable);
    testpaths::ScratchDir dir;
    const std::wstring first = dir.File(L"t.ged"), second = dir.File(L"t.G00");
    ASSERT_TRUE(testpaths::WriteFileBytes(first, "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n"));
    {
        Read r;
        testsupport::MessageBoxCapture boxes;
        // In order: OK to the request for the disk, OK to the notice that the volume did not open,
        // Cancel to the second request, No to ending the input, Cancel to the third request, and
        // Yes to end. That makes the six boxes counted below.
        boxes.QueueAnswers({IDOK, IDOK, IDCANCEL, IDNO, IDCANCEL, IDYES});
        ReadFile(first, r);
        const std::vector<testsupport::CapturedBox>& b = boxes.Boxes();
        ASSERT_EQ(b.size(), 6u);
        EXPECT_NE(b[0].text.find(L"2"), std::wstring::npos) << "the volume's number";
        EXPECT_NE(b[0].text.find(second), std::wstring::npos);
        // The low four bits of the type hold the set of buttons; the mask leaves out the icon and
        // the other flags.
        EXPECT_EQ(b[0].type & 0xF, (UINT)MB_OKCANCEL);
        EXPECT_NE(b[1].text.find(second), std::wstring::npos) << "the volume that did not open";
        EXPECT_EQ(b[3].type & 0xF, (UINT)MB_YESNO);
        EXPECT_EQ(b[4].text, b[0].text) << "No asks for the disk again";
        EXPECT_EQ(r.Value(L"NAME"), L"A /B/");
        EXPECT_EQ(r.log.CountOf(IDS_GEDIMP_NO_TRAILER), 1);
    }
    ASSERT_TRUE(testpaths::WriteFileBytes(second, "0 @I2@ INDI\n1 NAME C /D/\n0 TRLR\n"));
    {
        Read r;
        testsupport::MessageBoxCapture boxes(IDOK);
        ReadFile(first, r);
        // The volume is there now, so the first OK opens it and no second box follows.
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(r.trailer);
        // Three lines from each volume, with HEAD and TRLR among them, so index 4 is the NAME line
        // of the second.
        ASSERT_EQ(r.lines.size(), 6u);
        EXPECT_EQ(r.lines[4].value, L"C /D/");
        // Volumes count from 0 in a line's locus, while the message box calls this same volume 2.
        EXPECT_EQ(r.lines[4].locus.volume, 1);
    }
    SetDiskMedium(old);
}

TEST(GedcomLineReader, FindsTagCodesInEveryWrittenForm)
{
    const struct {
        const wchar_t* tag;
        // 0 stands for a tag that is not found. Long names give the code of their short form, and
        // a tag must match as a whole: both NAM and NAMEX fail beside NAME.
        int code;
        const char* why;
    } cases[] = {
        {L"NAME", kTagName, "a four-letter tag"},
        {L"CHR", kTagChr, "a three-letter tag"},
        {L"_UID", kTagUid, "an underscore tag"},
        {L"ADDRESS1", kTagAdr1, "eight characters, with a digit"},
        {L"NAME_PREFIX", kTagNpfx, "a long name past eight characters"},
        {L"CONCATENATION", kTagConc, "a long name"},
        {L"name", kTagName, "small letters"},
        {L"Birth", kTagBirt, "mixed case of a long name"},
        {L"NAMEX", 0, "a tag the table does not have"},
        {L"NAM", 0, "a start of a tag"},
        {L"N AME", 0, "a blank inside"},
        {L"", 0, "nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(FindGedcomTag(c.tag), c.code) << c.why;
}

// tests/afx/ExceptTest.cpp
// The CATCH macros: a caught exception is deleted once, whether the block
// calls Delete() itself or not, and survives THROW_LAST() to the next catch.
#include <gtest/gtest.h>
#include "afx/afx.h"

namespace {
// Checks the library's exceptions from three sides: their lifetime under the CATCH macros, the
// mapping of Windows error codes to causes, and the message texts. The lifetime checks throw
// CCountedException, whose constructor and destructor move g_alive, so the counter shows when the
// object is really deleted: a missing delete leaves it at 1. Since g_alive is shared, a block that
// throws this class has to bring it back to 0 before the next one starts.
int g_alive = 0;
class CCountedException : public CException {
public:
    CCountedException() { ++g_alive; }
    ~CCountedException() override { --g_alive; }
};
} // namespace

TEST(CatchMacros, DeleteOnceAndRethrow)
{
    TRY { throw new CCountedException; }
    CATCH(CException, e) { EXPECT_EQ(g_alive, 1); }
    END_CATCH
    EXPECT_EQ(g_alive, 0);                      // deleted by the block's end

    TRY { throw new CCountedException; }
    CATCH(CException, e) { e->Delete(); }       // the catcher deletes: no second delete
    END_CATCH
    EXPECT_EQ(g_alive, 0);

    bool outerCaught = false;
    try {
        TRY { throw new CCountedException; }
        // The rethrown object is the same pointer, so the end of this block must not delete it.
        // The plain catch below has no macro to clean up for it and has to call Delete() itself.
        CATCH_ALL(e) { THROW_LAST(); }
        END_CATCH_ALL
    } catch (CException* e) {
        outerCaught = true;
        EXPECT_EQ(g_alive, 1);                  // still alive after the rethrow
        e->Delete();
    }
    EXPECT_TRUE(outerCaught);
    EXPECT_EQ(g_alive, 0);

    int which = 0;
    TRY { AfxThrowArchiveException(CArchiveException::badSchema); }
    // A CArchiveException is no CFileException, so this block is passed over and AND_CATCH takes
    // the exception.
    CATCH(CFileException, e) { which = 1; }
    AND_CATCH(CArchiveException, e) { which = e->m_cause; }
    END_CATCH
    EXPECT_EQ(which, CArchiveException::badSchema);
}

TEST(FileException, OsErrorMapping)
{
    const struct { LONG os; int cause; } cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_CRC, CFileException::hardIO},
        {12345, CFileException::genericException},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.os), c.cause) << c.os;
}

TEST(FileException, ErrorMessages)
{
    wchar_t buf[128];
    // Starts at a value other than 0, so the check below proves that GetErrorMessage wrote the
    // help context.
    UINT help = 99;
    ASSERT_TRUE(CFileException(CFileException::fileNotFound, 2, L"a.txt").GetErrorMessage(buf, 128, &help));
    EXPECT_STREQ(buf, L"a.txt: The file could not be found.");
    EXPECT_EQ(help, 0u);
    CFileException(77).GetErrorMessage(buf, 128);           // unknown cause: generic text
    EXPECT_STREQ(buf, L"An unspecified error occurred.");
    // Room for 6 characters means 5 of text and the terminator, hence "The a".
    CArchiveException(CArchiveException::badClass).GetErrorMessage(buf, 6);
    EXPECT_STREQ(buf, L"The a");                            // cut to the buffer
}

// media/ImageErrors.cpp
// The table of picture result codes and their messages; see ImageErrors.h.
#include "media/ImageErrors.h"

#include "afx/afx.h"
#include "lang/KyvRes.h"

namespace {

struct CodeMessage {
    int code;
    unsigned id;
};

// One pair per code; runs of codes take runs of ids in order.
const CodeMessage kTable[] = {
    {-1, IDS_IMG_ERR_FAILURE}, {-3, IDS_IMG_ERR_FAILURE}, {-2, IDS_IMG_ERR_NO_MEMORY},
    {-4, IDS_IMG_ERR_FIRST + 0}, {-5, IDS_IMG_ERR_FIRST + 1}, {-6, IDS_IMG_ERR_FIRST + 2},
    {-7, IDS_IMG_ERR_FIRST + 3}, {-8, IDS_IMG_ERR_FIRST + 4}, {-9, IDS_IMG_ERR_FIRST + 5},
    {-10, IDS_IMG_ERR_FIRST + 6}, {-11, IDS_IMG_ERR_FIRST + 7}, {-12, IDS_IMG_ERR_FIRST + 8},
    {-13, IDS_IMG_ERR_FIRST + 9}, {-14, IDS_IMG_ERR_FIRST + 10}, {-15, IDS_IMG_ERR_FIRST + 11},
    {-16, IDS_IMG_ERR_FIRST + 12}, {-17, IDS_IMG_ERR_FIRST + 13}, {-18, IDS_IMG_ERR_FIRST + 14},
    {-19, IDS_IMG_ERR_FIRST + 15},
    {-21, IDS_IMG_ERR_SECOND + 0}, {-22, IDS_IMG_ERR_SECOND + 1}, {-23, IDS_IMG_ERR_SECOND + 2},
    {-24, IDS_IMG_ERR_SECOND + 3}, {-25, IDS_IMG_ERR_SECOND + 4}, {-26, IDS_IMG_ERR_SECOND + 5},
    {-27, IDS_IMG_ERR_SECOND + 6}, {-28, IDS_IMG_ERR_SECOND + 7}, {-29, IDS_IMG_ERR_SECOND + 8},
    {-65, IDS_IMG_ERR_65}, {-70, IDS_IMG_ERR_70}, {-71, IDS_IMG_ERR_71}, {-72, IDS_IMG_ERR_71},
    {-73, IDS_IMG_ERR_73}, {-74, IDS_IMG_ERR_74}, {-75, IDS_IMG_ERR_74}, {-76, IDS_IMG_ERR_74},
    {-77, IDS_IMG_ERR_74}, {-78, IDS_IMG_ERR_78}, {-140, IDS_IMG_ERR_140},
    // Beyond the library codes: an unsupported kind of file has its own text.
    {-146, IDS_IMG_UNSUPPORTED},
};

} // namespace

unsigned GetImageErrorStringId(int code)
{
    for (const CodeMessage& m : kTable)
        if (m.code == code) return m.id;
    return 0;
}

std::wstring GetImageErrorMessage(int code)
{
    CString text;
    if (unsigned id = GetImageErrorStringId(code)) {
        text.LoadString(id);
    } else {
        CString format;
        format.LoadString(IDS_IMG_ERR_CODE);
        text.Format(format, code);
    }
    return std::wstring((const wchar_t*)text, text.GetLength());
}

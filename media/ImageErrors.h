// media/ImageErrors.h
// Result codes of the picture layer (picture files, the Photo CD reader,
// the picture operations) and the messages they stand for. Success is 1;
// failures are negative codes. The message of a code is looked up in one
// table of code and string id pairs (ImageErrors.cpp); a code missing from
// it gives the general message with the number.
#ifndef KYV_MEDIA_IMAGEERRORS_H
#define KYV_MEDIA_IMAGEERRORS_H

#include <string>

enum ImageResult : int {
    kImgOk = 1,
    kImgFailure = -1,           // a picture operation failed
    kImgNoMemory = -2,          // memory could not be had
    kImgNoBitmap = -3,          // no picture is loaded
    kImgTooLarge = -4,          // the declared size is too large to hold
    kImgSeek = -5,              // the file could not be positioned
    kImgWrite = -6,             // the file could not be written
    kImgFileGone = -7,          // the file vanished while being read
    kImgRead = -8,              // the file could not be read (cut short)
    kImgBadName = -9,           // the path is not a valid file name
    kImgBadFormat = -10,        // the file's data are damaged
    kImgNotFound = -11,         // the file does not exist
    kImgBadRange = -12,         // a rectangle outside the picture
    kImgBadType = -13,          // a kind of picture that cannot be processed
    kImgBadParameter = -14,     // a wrong value handed to an operation
    kImgOpen = -15,             // the file could not be opened (locked, no access)
    kImgUnknownCompression = -16,
    kImgNotSupported = -17,     // a feature of the file that is not supported
    kImgNoPalette = -18,        // no palette could be made for the depth
    kImgPrint = -19,            // drawing on the device failed
    kImgUnsupportedFormat = -146,  // no reader for this kind of file
};

// The message of a code: the text of its string in the table, or message
// 3463 with the code in decimal. Never empty while the language library
// carries the strings.
std::wstring GetImageErrorMessage(int code);
// The string id the table gives a code; 0 when the code is not in it.
unsigned GetImageErrorStringId(int code);

#endif

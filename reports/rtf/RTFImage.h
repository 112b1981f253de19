// reports/rtf/RTFImage.h
// Pictures of an RTF report, embedded in the file as hexadecimal picture
// data ("\pict"), so the file carries them wherever it goes and names in
// any script in their paths do not matter:
//   CRTFImage           the picture as the report shows it (cropped,
//                       turned, mirrored: the report renders it into the
//                       file named by m_path), centred in a frame at a page
//                       position or in the text flow, at its goal size;
//   CRTFEmbeddedImage   a picture file as it is, at its real size and a scale.
// The picture kind comes from the file's first bytes (PNG, JPEG, EMF), and
// the real size from its header.
// Calls: the output file; kernel32 to read the picture file.
#ifndef KYV_REPORTS_RTF_RTFIMAGE_H
#define KYV_REPORTS_RTF_RTFIMAGE_H

#include "reports/rtf/RTFObject.h"

// What the first bytes of a picture file say.
struct RtfPictureInfo {
    const wchar_t* blip = nullptr;   // L"\\pngblip", L"\\jpegblip", L"\\emfblip"; null when unknown
    int width = 0, height = 0;       // pixels (EMF: 0.01 mm)
    int goalWidth = 0, goalHeight = 0;   // twips at the picture's natural size (96 dpi for bitmaps)
};
// False when the file cannot be read or is of no kind RTF embeds.
bool ProbeRtfPicture(LPCWSTR path, RtfPictureInfo& info);

class CRTFImage : public CRTFObject {
    DECLARE_SERIAL(CRTFImage)
public:
    CRTFImage() = default;
    // In the text flow (x and y -1).
    CRTFImage(LPCWSTR path, int width, int height) : m_path(path), m_cx(width), m_cy(height) {}
    // At a page position (0 is a position).
    CRTFImage(LPCWSTR path, int x, int y, int width, int height)
        : m_path(path), m_x(x), m_y(y), m_cx(width), m_cy(height) {}

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // The frame and the picture data; nothing when the file is unreadable.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    CString m_path;          // the rendered picture file
    LONG m_x = -1, m_y = -1; // twips from the page's top-left corner, -1 = flowing
    LONG m_cx = 0, m_cy = 0; // goal size, twips
};

class CRTFEmbeddedImage : public CRTFObject {
    DECLARE_SERIAL(CRTFEmbeddedImage)
public:
    CRTFEmbeddedImage() = default;

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // "{\pict" with scale, real and goal size and kind, the data, "}";
    // an unreadable file writes the scale words and "}" only.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    CString m_path;
    LONG m_nScaleX = 100, m_nScaleY = 100;   // percent
};

#endif

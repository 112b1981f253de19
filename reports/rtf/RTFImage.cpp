// reports/rtf/RTFImage.cpp
// See RTFImage.h.
#include "reports/rtf/RTFImage.h"

#include "base/ScopedHandles.h"
#include "reports/rtf/RTFOutputFile.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

// Embeds picture files in the RTF output as hexadecimal. The objects store only a path and size
// values, so the picture file must still be there when WriteRtf runs. WriteRtf first has
// ProbeRtfPicture recognise PNG, JPEG or EMF from the leading bytes and work out the sizes, then
// copies the entire file with WriteHexData. CRTFImage makes a centred paragraph of its own, placed
// on the page if it has a position, and writes nothing for an unusable file; CRTFEmbeddedImage
// writes a bare picture group with scaling, left without data in that case.
IMPLEMENT_SERIAL(CRTFImage, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFEmbeddedImage, CRTFObject, 1)

namespace {

const DWORD kProbeBytes = 256 * 1024;   // JPEG frame headers lie behind the metadata

// PNG and JPEG store the high byte first, so 01 2C is 300; the EMF fields read by Le32 store the
// low byte first.
uint32_t Be16(const uint8_t* p) { return (uint32_t)p[0] << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
int32_t Le32(const uint8_t* p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

HANDLE OpenForReading(LPCWSTR path)
{
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool ProbeJpeg(const uint8_t* p, size_t n, RtfPictureInfo& info)
{
    size_t i = 2;
    // The furthest byte read in a pass is p[i + 8], the low byte of the width, so this bound keeps
    // every access inside the buffer.
    while (i + 9 < n) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const uint8_t m = p[i + 1];
        // These markers carry no length. A repeated FF is only padding, so one byte is skipped and
        // the second FF may still start a marker.
        if (m == 0xFF || m == 0x01 || (m >= 0xD0 && m <= 0xD9)) {
            i += (m == 0xFF) ? 1 : 2;
            continue;
        }
        // C0 to CF are the frame headers, except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding). Marker, length and precision take five bytes, then come height and
        // width, in that order.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            info.height = (int)Be16(p + i + 5);
            info.width = (int)Be16(p + i + 7);
            return info.width > 0 && info.height > 0;
        }
        // The length counts its own two bytes but not the marker: a segment of length 16 moves i
        // by 18. A jump past the buffer ends the loop, and the probe fails.
        i += 2 + Be16(p + i + 2);
    }
    return false;
}

// Writes the file's bytes as lowercase hexadecimal, 64 bytes a line.
bool WriteHexData(LPCWSTR path, CRTFOutputFile& out)
{
    scoped::File file(OpenForReading(path));
    if (!file)
        return false;
    static const char digits[] = "0123456789abcdef";
    std::vector<uint8_t> chunk(48 * 1024);
    std::string hex;
    DWORD got = 0;
    size_t column = 0;
    while (ReadFile(file.Get(), chunk.data(), (DWORD)chunk.size(), &got, nullptr) && got > 0) {
        hex.clear();
        for (DWORD i = 0; i < got; ++i) {
            hex += digits[chunk[i] >> 4];
            hex += digits[chunk[i] & 15];
            // The column count runs on across chunks, so a short read does not shift the line
            // breaks.
            if (++column == 64) {
                hex += "\r\n";
                column = 0;
            }
        }
        out.Write(hex.data(), hex.size());
    }
    return true;
}

} // namespace

bool ProbeRtfPicture(LPCWSTR path, RtfPictureInfo& info)
{
    info = RtfPictureInfo();
    scoped::File file(OpenForReading(path));
    if (!file)
        return false;
    std::vector<uint8_t> head(kProbeBytes);
    DWORD n = 0;
    if (!ReadFile(file.Get(), head.data(), kProbeBytes, &n, nullptr))
        return false;
    const uint8_t* p = head.data();
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach just past the height: signature, chunk length, "IHDR" at 12, width at 16,
    // height at 20.
    if (n >= 24 && memcmp(p, png, 8) == 0 && memcmp(p + 12, "IHDR", 4) == 0) {
        info.blip = L"\\pngblip";
        info.width = (int)Be32(p + 16);
        info.height = (int)Be32(p + 20);
    } else if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        if (!ProbeJpeg(p, n, info))
            return false;
        info.blip = L"\\jpegblip";
    } else if (n >= 88 && Le32(p) == 1 && Le32(p + 40) == 0x464D4520) {
        // EMR_HEADER: the frame in 0.01 mm at offset 24.
        info.blip = L"\\emfblip";
        info.width = Le32(p + 32) - Le32(p + 24);
        info.height = Le32(p + 36) - Le32(p + 28);
        // 2540 units are one inch, or 1440 twips, so a frame 10000 wide becomes 5669. The product
        // is formed in 64 bits so that large frames do not overflow. This branch returns by itself
        // because its sizes are not pixels.
        info.goalWidth = (int)((long long)info.width * 1440 / 2540);
        info.goalHeight = (int)((long long)info.height * 1440 / 2540);
        return info.width > 0 && info.height > 0;
    } else {
        return false;
    }
    // Also catches PNG sizes that turned negative in the cast to int, and keeps the multiplication
    // by 15 well inside an int.
    if (info.width <= 0 || info.height <= 0 || info.width > 65535 || info.height > 65535)
        return false;
    // 1440 twips divided by 96 dots is 15 per pixel: 300 pixels become 4500 twips.
    info.goalWidth = info.width * 15;   // 96 dots per inch
    info.goalHeight = info.height * 15;
    return true;
}

// ---- Picture as shown -------------------------------------------------------------------

void CRTFImage::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    file.WriteString(m_path);
    for (LONG v : {m_x, m_y, m_cx, m_cy})
        file.WriteLong(v);
}

void CRTFImage::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    file.ReadString(m_path);
    for (LONG* v : {&m_x, &m_y, &m_cx, &m_cy})
        file.ReadLong(*v);
}

void CRTFImage::WriteRtf(CRTFDocument&, CRTFOutputFile& out)
{
    RtfPictureInfo info;
    if (!ProbeRtfPicture(m_path, info))
        return;
    // Each side falls back on its own, without keeping the proportions: width 3000 and height 0
    // for a picture of 300 by 100 pixels give 3000 by 1500.
    const int cx = m_cx > 0 ? (int)m_cx : info.goalWidth, cy = m_cy > 0 ? (int)m_cy : info.goalHeight;
    wchar_t buf[320];
    // Both coordinates must be 0 or more for a fixed place on the page; otherwise the paragraph
    // stays in the text flow. The minus after \absh asks for exactly this height, not at least
    // this height.
    if (m_x >= 0 && m_y >= 0)
        swprintf(buf, 320, L"{\r\n\\pard \\qc \\phpg \\pvpg \\posx%d \\posy%d \\absw%d \\absh-%d ", (int)m_x, (int)m_y,
                 cx, cy);
    else
        swprintf(buf, 320, L"{\r\n\\pard \\qc ");
    std::wstring s = buf;
    swprintf(buf, 320, L"{\\pict%ls\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\r\n", info.blip, info.width, info.height,
             cx, cy);
    s += buf;
    out.WriteString(s);
    WriteHexData(m_path, out);
    out.WriteString(L"}\\par \\pard }");
}

// ---- Picture file as it is -------------------------------------------------------------------

void CRTFEmbeddedImage::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    file.WriteString(m_path);
    file.WriteLong(m_nScaleX);
    file.WriteLong(m_nScaleY);
}

void CRTFEmbeddedImage::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    file.ReadString(m_path);
    file.ReadLong(m_nScaleX);
    file.ReadLong(m_nScaleY);
}

void CRTFEmbeddedImage::WriteRtf(CRTFDocument&, CRTFOutputFile& out)
{
    wchar_t buf[320];
    swprintf(buf, 320, L"{\\pict\\picscalex%d\\picscaley%d", (int)m_nScaleX, (int)m_nScaleY);
    std::wstring s = buf;
    RtfPictureInfo info;
    // The group is already begun in s, so a failed probe must still close it to keep the braces
    // balanced.
    if (!ProbeRtfPicture(m_path, info)) {
        out.WriteString(s + L"}");
        return;
    }
    // The goal here is the natural size, and the percentages written before it do the resizing;
    // CRTFImage puts the wanted size into the goal instead.
    swprintf(buf, 320, L"\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d%ls\r",
             info.width, info.height, info.goalWidth, info.goalHeight, info.blip);
    out.WriteString(s + buf);
    WriteHexData(m_path, out);
    out.WriteString(L"}");
}

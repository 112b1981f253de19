// afx/ByteOrder.h
// The one home of byte order. Every multi-byte field of a file the program
// reads or writes goes through these helpers, field by field: little-endian
// (family file, archives, flat object files) and big-endian (B+-tree pages,
// handheld database, UTF-16BE). Nothing casts a buffer to a struct.
#ifndef KYV_AFX_BYTEORDER_H
#define KYV_AFX_BYTEORDER_H

#include <cstdint>

namespace le {

inline uint16_t GetU16LE(const uint8_t* p) { return (uint16_t)(p[0] | (uint16_t)p[1] << 8); }
inline uint32_t GetU32LE(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
inline int32_t GetI32LE(const uint8_t* p) { return (int32_t)GetU32LE(p); }
inline int16_t GetI16LE(const uint8_t* p) { return (int16_t)GetU16LE(p); }

inline void PutU16LE(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline void PutU32LE(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}
inline void PutI32LE(uint8_t* p, int32_t v) { PutU32LE(p, (uint32_t)v); }
inline uint64_t GetU64LE(const uint8_t* p) { return GetU32LE(p) | (uint64_t)GetU32LE(p + 4) << 32; }
inline void PutU64LE(uint8_t* p, uint64_t v)
{
    PutU32LE(p, (uint32_t)v);
    PutU32LE(p + 4, (uint32_t)(v >> 32));
}

} // namespace le

namespace be {

inline uint16_t GetU16BE(const uint8_t* p) { return (uint16_t)((uint16_t)p[0] << 8 | p[1]); }
inline uint32_t GetU32BE(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}
inline void PutU16BE(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}
inline void PutU32BE(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

} // namespace be

#endif

// ui/ByteOrder.h
// The one home of byte-order conversion for the program's own file formats:
// unsigned 16- and 32-bit reads and writes, little- and big-endian, one byte
// at a time so that no buffer is ever cast to a wider type.
// Calls: nothing.
#ifndef KYV_UI_BYTEORDER_H
#define KYV_UI_BYTEORDER_H

#include <cstdint>

inline uint16_t GetU16LE(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline uint16_t GetU16BE(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

inline uint32_t GetU32LE(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline uint32_t GetU32BE(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

inline void PutU16LE(uint8_t* p, uint16_t v) { p[0] = (uint8_t)v; p[1] = (uint8_t)(v >> 8); }
inline void PutU16BE(uint8_t* p, uint16_t v) { p[0] = (uint8_t)(v >> 8); p[1] = (uint8_t)v; }

inline void PutU32LE(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v; p[1] = (uint8_t)(v >> 8); p[2] = (uint8_t)(v >> 16); p[3] = (uint8_t)(v >> 24);
}

inline void PutU32BE(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24); p[1] = (uint8_t)(v >> 16); p[2] = (uint8_t)(v >> 8); p[3] = (uint8_t)v;
}

#endif

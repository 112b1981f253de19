// db/engine/ByteOrder.h
// The one home of byte order for the family file: every multi-byte field of
// the file is little-endian and is read and written through these helpers,
// field by field. Nothing in the engine casts a buffer to a struct.
#ifndef KYV_DB_ENGINE_BYTEORDER_H
#define KYV_DB_ENGINE_BYTEORDER_H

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

} // namespace le

#endif

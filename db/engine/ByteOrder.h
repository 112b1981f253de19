// db/engine/ByteOrder.h
// Every multi-byte field of the family file is little-endian and goes
// through the program's byte-order helpers (afx/ByteOrder.h).
#ifndef KYV_DB_ENGINE_BYTEORDER_H
#define KYV_DB_ENGINE_BYTEORDER_H

#include "afx/ByteOrder.h"

#endif

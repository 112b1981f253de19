// edit/AttributeDragData.h
// The "Attribute" clipboard and drag format: one field node with its
// subtree, archived by class name (the archive of the class library).
// Invariants:
//  (1) reading never goes past the block it was given;
//  (2) anything but a complete archive of one field node (truncated,
//      foreign, another class) reads as nothing.
// Calls: the class library's archive, edit/Template.h (class registration).
#ifndef KYV_EDIT_ATTRIBUTEDRAGDATA_H
#define KYV_EDIT_ATTRIBUTEDRAGDATA_H

#include <ole2.h>
#include <vector>

#include "edit/UIObject.h"

// The registered format "Attribute".
CLIPFORMAT GetAttributeClipFormat();
// The bytes of a node; empty when archiving failed.
std::vector<BYTE> WriteAttributeBytes(const CAttribute& node);
// A new node read from the bytes (2); null when they are not one.
CAttribute* ReadAttributeBytes(const BYTE* data, size_t size);
// A new node from a data object's "Attribute" data; null when it has none.
CAttribute* ReadAttributeData(IDataObject* data);

#endif

// edit/TemplatePalette.h
// The template editor's rules without windows: the palette of the fields a
// template lacks, and what a drop of a field does in the palette or in the
// template. The editor's trees show these node trees and rebuild their
// items after every change.
// Invariants:
//  (1) the palette never offers a field the template already holds (the
//      ensure helpers look in the template first);
//  (2) a field dropped on the palette goes under the first palette node
//      (pre-order) that can contain it, at its place in that node's key
//      order, wherever it was dropped;
//  (3) a group dropped into the template inserts its fields, not itself;
//  (4) a read-only template accepts nothing.
// Calls: the field tree (edit/UIObject.h, edit/GroupAttributes.h), the
// event types of the open family file through K5_.
#ifndef KYV_EDIT_TEMPLATEPALETTE_H
#define KYV_EDIT_TEMPLATEPALETTE_H

#include "edit/Template.h"

const int kPaletteIndividuals = 5873;
const int kPaletteMarriages = 3830;

// Fills the palette root with what the template lacks (1). showOrv decides
// the individual ordinance group; withEventTypes adds the family file's
// custom events of the palette's owner letter.
void BuildTemplatePalette(CTemplateSource& palette, CTemplate& tmpl, int paletteId, int namedGroups, int prefix,
                          int showOrv, int withEventTypes);

// ---- Palette side (2) ----
// The palette node that receives a dragged node; null when none accepts it.
CAttribute* PaletteReceiver(CAttribute& palette, CAttribute* node);
// Takes over the dropped node (deleted when it is only a shell); the last
// node inserted, or null when nothing was accepted (node then deleted).
CAttribute* DropOnPalette(CAttribute& palette, CAttribute* node);
// Inserts the node under the receiver at its sorted place; the node.
CAttribute* InsertSorted(CAttribute* receiver, CAttribute* node);

// True when node is top or lies in its subtree.
bool IsInSubtree(CAttribute* top, CAttribute* node);

// ---- Template side ----
// True when the target or its parent (within root) accepts the node; a
// group is judged by its first field, since only its fields go in (3).
bool TemplateAccepts(CAttribute& root, CAttribute* target, CAttribute* node);
// Takes over the dropped node at the target (3); the node to select
// (the inserted node, or its new parent when only its children went in);
// null when nothing was accepted (node then deleted).
CAttribute* DropInTemplate(CAttribute& root, CAttribute* target, CAttribute* node);

// ---- After a move ----
// The dragged node leaves its tree: a palette group only loses its
// children (it stays, empty); any other node is removed and deleted.
void RemoveDraggedNode(CAttribute& root, CAttribute* node, bool fromPalette);

// The editor's OK rule: an individual template (or column list) needs the
// primary name and the sex field; 0 or message 8944.
UINT CheckTemplateComplete(CAttribute& tmpl, int paletteId);

#endif

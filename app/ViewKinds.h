// app/ViewKinds.h
// The three kinds of view the application shows (0 family, 1 pedigree,
// 2 individual list): the one place that names the class made for each
// kind, and the one place that reads from or sets in a view what the
// commands need beyond the views' messages (the selected box, the
// clear-history flag, the pedigree boxes). A new view class plugs in here.
// Calls: the views, the K5_ interface for the facts of the boxes' people.
#ifndef KYV_APP_VIEWKINDS_H
#define KYV_APP_VIEWKINDS_H

#include <functional>
#include <vector>

#include "afx/View.h"
#include "app/CommandRules.h"

// The view class of a kind; the family view's for anything else.
CRuntimeClass* ViewClassOfKind(int kind);

// Fills the view part of the command state from the view of the given
// kind (null: no view).
void ReadViewState(CView* view, int viewType, CommandState& s);

// The selected box of a family or pedigree view; -1 none or another view.
int SelectedBoxOf(CView* view);
// The person of a pedigree view's box; 0 none.
LONG PedigreeBoxPersonOf(CView* view, int box);
// Sets the view's clear-history flag: its next load empties the
// document's navigation history first.
void SetClearHistory(CView* view);

// The persons on the path from a pedigree box down to box 0, the selected
// box itself left out, in the order they join the navigation history: box
// 0's person first. Empty boxes are skipped.
std::vector<LONG> PedigreePathToRoot(int box, const std::function<LONG(int)>& personOfBox);

#endif

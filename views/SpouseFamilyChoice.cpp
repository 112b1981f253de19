// views/SpouseFamilyChoice.cpp
// See SpouseFamilyChoice.h.
#include "views/SpouseFamilyChoice.h"

namespace {
// Forwards a choice request to the installed function; while the pointer is null,
// RunSpouseFamilyChoice answers 0 without calling anything.
SpouseFamilyChoiceFn g_choice = nullptr;
}

SpouseFamilyChoiceFn SetSpouseFamilyChoice(SpouseFamilyChoiceFn fn)
{
    SpouseFamilyChoiceFn old = g_choice;
    g_choice = fn;
    return old;
}

LONG RunSpouseFamilyChoice(CIndividual* pIndividual, int mode, CIndividual* pChild)
{
    return g_choice ? g_choice(pIndividual, mode, pChild) : 0;
}

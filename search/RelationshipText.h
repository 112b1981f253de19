// search/RelationshipText.h
// The texts of one relationship found by the calculator, from its two
// generation counts: the short English words of a result line and the
// sentence that names the relationship in the interface language. Names
// come in already fitted to their widths; nothing here measures or shows.
// Calls: RelationCode (the words), strings of the language library.
#ifndef KYV_SEARCH_RELATIONSHIPTEXT_H
#define KYV_SEARCH_RELATIONSHIPTEXT_H

#include "afx/afx.h"

// The English words of a result line ("Father", "Grand-Aunt", "2C1R")
// from the generations toward the first (c1) and second (c2) person; the
// sex is that of the person nearer the common ancestor.
CString EnglishRelationWords(int c1, int c2, char firstSex, char secondSex);

// What the sentence is made of.
struct RelationshipSentence {
    int generations1 = 0;        // toward the first person
    int generations2 = 0;        // toward the second person
    bool firstFemale = false;    // the first person's sex is 'F'
    CString firstName;           // fitted names of the two persons
    CString secondName;
    CString secondLabelName;     // the second person's name as its label shows it
    bool ancestorIsPerson = false;   // a single ancestor who is one of the two persons
    bool couple = false;
    CString ancestorName;        // single ancestor
    CString husbandName;         // couple (string 7079 when absent)
    CString wifeName;
};

// "A is the father of B.", "A and B are 2nd cousins 1 time removed.  Their
// common ancestors are X and Y." and the like, in the interface language.
CString BuildRelationshipDescription(const RelationshipSentence& s);

#endif

// text/Collate.h
// The collation of UTF-16 texts used by every alphabetical order of the
// program: a comparison of byte weights per character on five levels,
// primary (alphabetic), diacritic, case (only on request), kana and special.
// Language-neutral: one table serves every user-interface language.
// One GUI thread only: comparisons share one static weight area and must not
// nest.
#ifndef KYV_TEXT_COLLATE_H
#define KYV_TEXT_COLLATE_H

#include <cstdint>

class CCollator {
public:
    virtual ~CCollator() {}

    // Sort key of the zero-terminated text s from the C heap (free() it), or
    // nullptr when memory runs out. Layout: primary weights, 01, diacritic
    // weights, 01, case weights (only withCase), 01, kana weights, 01,
    // special weights, 00; trailing 02 bytes of levels 2 and 3 removed. An
    // empty text gives the single byte 00.
    virtual uint8_t* MakeSortKey(const wchar_t* s, bool withCase) const;

    // -1, 0 or 1 as a sorts before, with or after b; zero-terminated texts.
    virtual int Compare(const wchar_t* a, const wchar_t* b, bool withCase) const;
    // The same for texts of nA and nB units. The common-prefix step stops at
    // a zero unit as well as at either length. 0 when memory runs out.
    virtual int CompareN(const wchar_t* a, int nA, const wchar_t* b, int nB, bool withCase) const;

    // Weights of one character on one level; each writes at most
    // kMaxWeightBytes bytes and returns how many it wrote (0: none).
    virtual int GetPrimaryWeights(wchar_t ch, uint8_t* out) const;
    virtual int GetDiacriticWeights(wchar_t ch, uint8_t* out) const;
    virtual int GetCaseWeights(wchar_t ch, uint8_t* out) const;
    virtual int GetKanaWeights(wchar_t ch, uint8_t* out) const;
    virtual int GetSpecialWeights(wchar_t ch, uint8_t* out) const;

    // Whether the pair (a1, a2) equals (b1, b2) ignoring case.
    virtual bool MatchCaseVariants(wchar_t a1, wchar_t a2, wchar_t b1, wchar_t b2) const;

    // Most bytes one character yields on any level (a ligature of 18
    // letters); weight buffers reserve this much per character.
    static const int kMaxWeightBytes = 36;

private:
    int CompareWeights(const wchar_t* a, int nA, const wchar_t* b, int nB, bool withCase) const;
    int CompareLevels(const wchar_t* a, int nA, const wchar_t* b, int nB, bool withCase,
                      uint8_t* bufA, uint8_t* bufB) const;
    typedef int (CCollator::*WeightFn)(wchar_t, uint8_t*) const;
    int LevelString(WeightFn fn, const wchar_t* s, int n, bool trimTwos, uint8_t* out) const;
};

// The shared collators: -1, 0 or 1 (withCase non-zero compares case too).
int16_t CompareCollated(const wchar_t* a, const wchar_t* b, int withCase = 0);
int16_t CompareCollatedN(const wchar_t* a, int nA, const wchar_t* b, int nB, int withCase = 0);

#endif

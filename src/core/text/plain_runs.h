#pragma once

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How many of the characters or bytes at a place need no more than a copy,
// counted eight or sixteen at a time: most of a big memo is such runs, and a
// character at a time they were most of what reading and writing it cost.
// Each reads a whole block, so the caller makes sure the block is there;
// without SSE2 they say 0 and the caller's own loop does the work.
namespace plainruns {

#if defined(__SSE2__)

// Of the eight UTF-16 characters at `at`: how many in a row are written as
// their own byte in Windows-1252 (U+0020 to U+007F, U+00A0 to U+00FF).
inline int ownByteCharacters(const char16_t *at)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i zero = _mm_setzero_si128();
    // Up to U+00FF, and not in a block of 32 that is controls (C0 or C1).
    const __m128i latin1 = _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(0xff)), zero);
    const __m128i control = _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(0x60)), zero);
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_andnot_si128(control, latin1)));
    return std::countr_one(mask) / 2;
}

// Writes the eight characters at `at` as bytes at `out` (only the first
// ownByteCharacters(at) of them are meant; the rest is written over later).
inline void putOwnBytes(const char16_t *at, char *out)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(x, x));
}

// Of the eight UTF-16 characters at `at`: how many in a row are above CR
// (no line break among them).
inline int aboveCr(const char16_t *at)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i atOrBelow = _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(u'\r')), _mm_setzero_si128());
    return std::countr_zero(unsigned(_mm_movemask_epi8(atOrBelow)) | 0x10000u) / 2;
}

// Of the sixteen bytes of a JSON string at `at`: how many in a row are
// printable ASCII other than the quote and the backslash, each the character
// it is.
inline int plainJsonBytes(const char *at)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    // Signed: 0x80 and over are below zero, so this is 0x20 to 0x7F.
    const __m128i printable = _mm_cmpgt_epi8(x, _mm_set1_epi8(0x1f));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('"')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\\')));
    return std::countr_one(unsigned(_mm_movemask_epi8(_mm_andnot_si128(special, printable))));
}

// Writes the sixteen bytes at `at` as UTF-16 characters at `out` (only the
// first plainJsonBytes(at) of them are meant).
inline void widenSixteen(const char *at, char16_t *out)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(x, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(x, zero));
}

#else

inline int ownByteCharacters(const char16_t *) { return 0; }
inline void putOwnBytes(const char16_t *, char *) {}
inline int aboveCr(const char16_t *) { return 0; }
inline int plainJsonBytes(const char *) { return 0; }
inline void widenSixteen(const char *, char16_t *) {}

#endif

} // namespace plainruns

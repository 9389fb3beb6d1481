#pragma once

#include <QtGlobal>

// A buffer of many megabytes that is about to be written from start to end
// (a big memo decoded, a big post encoded) asks the kernel for 2 MB pages:
// it then faults a few times instead of once every 4 KB, and the faults, not
// the writing, are most of what such a buffer costs. Only the whole 2 MB
// spans inside the buffer are asked for, so no memory beyond it is touched;
// small buffers and systems without such pages are left alone.
void preferHugePages(void *data, qsizetype bytes);

// Makes the pages of a buffer about to be written present in one call. Each
// first write to a 4 KB page otherwise stops for a fault of its own, and on
// a virtual machine that costs more than writing the page: a 1 MB post spent
// more time in those faults than in its encoding. Nothing under 64 KB is
// worth the call.
void populateForWriting(void *data, qsizetype bytes);

// Buffers of 4 MB and more get mappings of their own for the whole run,
// called first thing in main. The allocator would otherwise, once such a
// buffer has been freed, serve the next ones from its heap, where growing
// one copies it whole: the codes window's document passing 16 MB as a big
// post loads stopped the window for as long as that copy took.
void mapLargeBuffersApart();

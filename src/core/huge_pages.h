#pragma once

#include <QtGlobal>

// A buffer of many megabytes that is about to be written from start to end
// (a big memo decoded, a big post encoded) asks the kernel for 2 MB pages:
// it then faults a few times instead of once every 4 KB, and the faults, not
// the writing, are most of what such a buffer costs. Only the whole 2 MB
// spans inside the buffer are asked for, so no memory beyond it is touched;
// small buffers and systems without such pages are left alone.
void preferHugePages(void *data, qsizetype bytes);

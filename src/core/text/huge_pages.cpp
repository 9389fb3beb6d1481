#include "core/text/huge_pages.h"

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void preferHugePages(void *data, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
    if (bytes < qsizetype(4 * hugePage))
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes)) & ~(hugePage - 1);
    if (last > first) // advice only: a kernel without the pages just says no
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

void populateForWriting(void *data, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t page = 4096;
    if (bytes < 64 * 1024)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The pages the buffer reaches into, partly or whole: making a page
    // present changes nothing in it, so the neighbours' bytes are safe.
    const std::uintptr_t first = begin & ~(page - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes) + page - 1) & ~(page - 1);
    // An older kernel refuses the advice, and the faults come as before.
    ::madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

void mapLargeBuffersApart()
{
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

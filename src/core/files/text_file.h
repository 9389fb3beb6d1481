#pragma once

// The file code in one include: the atomic writer (core/files/atomic_file.h),
// the command line's output targets (core/files/stream_target.h), the bounded
// and mapped reads (core/files/bounded_read.h) and the messages they share
// (core/files/file_errors.h).

#include "core/files/atomic_file.h"
#include "core/files/bounded_read.h"
#include "core/files/file_errors.h"
#include "core/files/stream_target.h"

#pragma once

#include <QString>

#include <tl/expected.hpp>

#include <utility>

// How the file, INI, form-file and module-loader code reports a failure: a
// value, or the message for the error box (or standard error) in its place.
// A `Done` carries no value, only whether it worked. Every function that
// returns one is [[nodiscard]], so a failure that nobody looks at warns.
//
//     if (const Done written = writeFileAtomically(path, bytes); !written)
//         return failure(written.error());
template<class T>
using Result = tl::expected<T, QString>;
using Done = Result<void>;

// The failed result that carries `message`; converts to any Result.
inline tl::unexpected<QString> failure(QString message)
{
    return tl::unexpected<QString>(std::move(message));
}

// The message of a failed result, or an empty string when it worked: for the
// code beyond these layers (the spelling, the hosts' and sharing settings)
// whose own functions still answer with an empty string for success.
template<class T>
QString failureMessage(const Result<T> &result)
{
    return result ? QString() : result.error();
}

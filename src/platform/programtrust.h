#pragma once
// Whether a program may be started as this user: one that another user can
// replace (the file or its folder writable by others, or owned by someone who is
// neither this user nor root) would run whatever they put there, as this user.

#include <QString>
#include <optional>

namespace velto {

// Why the program at path must not be started, or nothing when it may.
std::optional<QString> untrustedProgram(const QString& path);

// The process's file creation mask, for files made by copying.
unsigned currentUmask();

} // namespace velto

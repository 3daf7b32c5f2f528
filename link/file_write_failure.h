#pragma once

#include <optional>
#include <string>

#include "platform/atomic_file.h"

// Why a write of the file at `path` was refused, for the results that are refusals (a file the user may
// not write, a link that leads nowhere a file can be made), or that the file may be damaged; nothing for
// the others, whose message is the writer's own (a configuration file, a table file and the profile each
// say what was not saved).
std::optional<std::string> RefusedWriteMessage(WriteFileResult result, const std::string& path);

// The message of a write that did not end in kOk: the refusal's own (RefusedWriteMessage) or else
// `notSaved`, the writer's own, and, on a line of its own, why the write failed, from the system's error
// number `error`, in the user's language: the common causes (a read-only file system, a full disk, no
// permission, no such folder) by a text of their own, any other by its number and the system's
// description. An error number 0 adds nothing.
std::string WriteFailedMessage(WriteFileResult result, int error, const std::string& path,
                               const std::string& notSaved);

/*
 * Turns a failed file write into a message for the user. RefusedWriteMessage words only the result
 * codes that are refusals or possible damage, and WriteFailedMessage falls back to the writer's
 * own text for the rest. It then adds the error number's reason on a second line, read from string
 * resources for common errno values.
 */
#include "link/file_write_failure.h"

#include <cerrno>
#include <cstring>

#include "platform/message_format.h"
#include "platform/resource_module.h"
#include "res/string_ids.h"

namespace {

std::string WriteFailureReason(int error) {
    switch (error) {
        // Error 0 gives an empty reason, which WriteFailedMessage takes as nothing to add.
        case 0: return {};
        case EROFS: return LoadString(kStrReasonReadOnlyFileSystem);
        case ENOSPC:
        case EDQUOT: return LoadString(kStrReasonNoSpace);
        case EFBIG: return LoadString(kStrReasonFileTooLarge);
        case EACCES:
        case EPERM: return LoadString(kStrReasonPermissionDenied);
        case ENOENT:
        case ENOTDIR: return LoadString(kStrReasonNoSuchFolder);
        case EISDIR: return LoadString(kStrReasonIsFolder);
        default: break;
    }
    // Any other number is shown with its value and the system's own description.
    char buffer[256];
    return FormatMessageId(kStrReasonSystemError, {error, strerror_r(error, buffer, sizeof buffer)});
}

}  // namespace

std::optional<std::string> RefusedWriteMessage(WriteFileResult result, const std::string& path) {
    switch (result) {
        case WriteFileResult::kNotWritable: return FormatMessageId(kStrFileNotWritable, {path});
        case WriteFileResult::kLinkToMissingFolder:
            return FormatMessageId(kStrLinkToMissingFolder, {path, WriteTarget(path)});
        case WriteFileResult::kLinkLoop: return FormatMessageId(kStrLinkLoop, {path});
        case WriteFileResult::kTooManyLinks:
            return FormatMessageId(kStrTooManyLinks, {path, std::to_string(kMaxFollowedLinks)});
        case WriteFileResult::kLinkToFolder:
            return FormatMessageId(kStrLinkToFolder, {path, WriteTarget(path)});
        case WriteFileResult::kMayBeDamaged: return FormatMessageId(kStrFileMayBeDamaged, {path});
        // These results have no refusal text of their own, so they give nullopt and the caller's
        // message is used instead.
        case WriteFileResult::kOk:
        case WriteFileResult::kOpenFailed:
        case WriteFileResult::kWriteFailed: break;
    }
    return std::nullopt;
}

std::string WriteFailedMessage(WriteFileResult result, int error, const std::string& path,
                               const std::string& notSaved) {
    const std::string message = RefusedWriteMessage(result, path).value_or(notSaved);
    const std::string reason = WriteFailureReason(error);
    // For example, kNotWritable with ENOSPC gives the not-writable text, then a newline, then the
    // no-space reason.
    return reason.empty() ? message : message + "\n" + reason;
}

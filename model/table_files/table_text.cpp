/*
 * Text and file helpers for table files. Content is split into lines without its line ends, and
 * numbers are scanned in the C locale. Whole files are read with a size cap and written
 * atomically. Each read or write failure becomes a CPrivateException carrying a resource message.
 */
#include "model/table_files/table_text.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "link/file_write_failure.h"
#include "link/private_exception.h"
#include "platform/atomic_file.h"
#include "platform/message_format.h"
#include "platform/resource_module.h"
#include "res/string_ids.h"

namespace {
// Far more than the largest table written (300 values of any size); a larger file, or an endless one
// such as a device, is something else and is not read to its end.
constexpr std::size_t kMaxTableFileSize = std::size_t{1} << 20;
}  // namespace

std::vector<std::string_view> SplitTableLines(std::string_view content) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        // Each LF ends a line and one CR before it is dropped: "a\r\nb" gives "a" and "b". A final
        // LF adds no empty line, because the loop ends at the content's end.
        const size_t lf = content.find('\n', pos);
        const size_t end = lf == std::string_view::npos ? content.size() : lf;
        std::string_view line = content.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = lf == std::string_view::npos ? content.size() : lf + 1;
    }
    return lines;
}

std::string_view TrimLeadingBlanks(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

std::optional<double> ScanTableNumber(std::string_view text, std::size_t* consumed) {
    // Created once and reused. Under the C locale "1.5" reads the same whatever decimal separator
    // the user's locale has.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // Copied so strtod_l sees a terminating NUL, which a string_view need not have.
    const std::string s(text);
    char* end = nullptr;
    const double d = strtod_l(s.c_str(), &end, cLocale);
    // end equal to the start means no digits were taken.
    if (end == s.c_str() || !std::isfinite(d)) return std::nullopt;
    if (consumed) *consumed = static_cast<std::size_t>(end - s.c_str());
    return d;
}

std::string ReadTableFile(const std::string& path, unsigned openFailId) {
    std::string content;
    switch (ReadWholeFile(path, content, kMaxTableFileSize)) {
        case ReadFileResult::kOk: return content;
        case ReadFileResult::kTooLarge:
            // The message carries the byte limit, 1048576.
            throw CPrivateException(FormatMessageId(kStrNotATableFile, {std::to_string(kMaxTableFileSize)}));
        case ReadFileResult::kMissing:
        case ReadFileResult::kFailed: break;
    }
    throw CPrivateException(openFailId);
}

void WriteTableFile(const std::string& path, const std::string& content, unsigned openFailId,
                    unsigned writeFailId) {
    int error = 0;
    const WriteFileResult result = WriteFileAtomic(path, content, &error);
    if (result == WriteFileResult::kOk) return;
    // A failure to create the file uses openFailId; every other failure uses writeFailId.
    const unsigned failId = result == WriteFileResult::kOpenFailed ? openFailId : writeFailId;
    throw CPrivateException(WriteFailedMessage(result, error, path, LoadString(failId)));
}

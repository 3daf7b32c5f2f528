/*
 * Keeps each notice's finished line and raised flag under one mutex. The setters fill them from
 * any thread, and WriteSignalNotice writes every raised line to standard error with write(2), in
 * enum order.
 */
#include "platform/signal_notice.h"

#include <unistd.h>

#include <array>
#include <mutex>

namespace {
struct Notice {
    std::string line;
    bool raised = false;
};

std::mutex g_mutex;
std::array<Notice, 4> g_notices;

Notice& Of(ESignalNotice notice) { return g_notices[static_cast<std::size_t>(notice)]; }
}  // namespace

void SetSignalNoticeText(ESignalNotice notice, const std::string& text) {
    std::lock_guard guard(g_mutex);
    // The whole line is built here, so writing it only hands bytes to write(2).
    Of(notice).line = "brimlow: " + text + "\n";
}

void RaiseSignalNotice(ESignalNotice notice, bool raised) {
    std::lock_guard guard(g_mutex);
    Of(notice).raised = raised;
}

void WriteSignalNotice() {
    std::lock_guard guard(g_mutex);
    for (const Notice& notice : g_notices) {
        if (!notice.raised) continue;
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, notice.line.data(), notice.line.size());
    }
}

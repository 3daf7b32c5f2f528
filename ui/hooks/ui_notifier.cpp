#include "ui/hooks/ui_notifier.h"

#include "ui/framework/message_box.h"

CUiNotifier::CUiNotifier(CUiCallPoster poster) : m_poster(std::move(poster)) { InstallNotifier(this); }

CUiNotifier::~CUiNotifier() { InstallNotifier(nullptr); }

void CUiNotifier::ShowMessage(const std::string& text, unsigned style) {
    m_poster.Post([queue = m_queue, text, style] {
        queue->waiting.emplace_back(text, style);
        // A box already showing runs this from its own loop: its message comes when that box is closed.
        if (queue->showing) return;
        queue->showing = true;
        while (!queue->waiting.empty()) {
            const auto [next, nextStyle] = std::move(queue->waiting.front());
            queue->waiting.pop_front();
            AfxMessageBox(next, nextStyle);
        }
        queue->showing = false;
    });
}

#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "model/hooks/notifier.h"
#include "ui/framework/ui_call_poster.h"

// Shows the model's messages to the user: whatever thread reports one, it is posted to the window the
// poster serves and shown there in a message box; while that window does not exist it is dropped.
// Messages come one at a time in the order they were reported: the next box opens when the one before
// it is closed, not on top of it from inside its loop. Installed for the model while the object lives.
class CUiNotifier : public CNotifier {
public:
    explicit CUiNotifier(CUiCallPoster poster);
    ~CUiNotifier() override;
    CUiNotifier(const CUiNotifier&) = delete;
    CUiNotifier& operator=(const CUiNotifier&) = delete;

    void ShowMessage(const std::string& text, unsigned style) override;

private:
    // Touched on the user-interface thread only; shared with the posted calls, which may outlive us.
    struct Queue {
        std::deque<std::pair<std::string, unsigned>> waiting;
        bool showing = false;
    };

    CUiCallPoster m_poster;
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
};

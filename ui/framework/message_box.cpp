/*
 * Turns the numeric type of a message box into Qt buttons and an icon, and turns the pressed
 * button back into an ID result. AfxMessageBox takes the first of three paths that applies: the
 * standard-error switch, then the test hook, then a real QMessageBox. The switch and the hook are
 * process-wide statics reached through accessor functions.
 */
#include "ui/framework/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
// The caption of every message box: the product's name.
const char* const kCaption = "Setrova";

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

// Atomic because the header lets any thread turn it on, including a signal's thread while the
// interface thread shows boxes.
std::atomic<bool>& ToStandardError() {
    static std::atomic<bool> on = false;
    return on;
}

struct Button {
    QMessageBox::StandardButton button;
    int result;
};

// The low four bits choose the buttons, and unknown values fall back to OK alone. For example,
// MB_YESNO | MB_ICONWARNING is 0x34, and 0x34 & 0x0F = 4 gives Yes and No.
std::vector<Button> ButtonsOf(unsigned type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default: return {{QMessageBox::Ok, IDOK}};
    }
}

// The next four bits choose the icon: 0x34 & 0xF0 = 0x30 gives Warning.
QMessageBox::Icon IconOf(unsigned type) {
    switch (type & 0xF0) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

bool HasCancel(unsigned type) {
    const unsigned buttons = type & 0x0F;
    return buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_RETRYCANCEL;
}
}  // namespace

void SetMessageBoxesToStandardError(bool on) { ToStandardError() = on; }
bool AreMessageBoxesToStandardError() { return ToStandardError(); }

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int AfxMessageBox(const std::string& text, unsigned type) {
    const std::vector<Button> buttons = ButtonsOf(type);
    // The close box answers with the cancel button, or with the last button when there is none.
    const bool hasCancel = HasCancel(type);
    if (ToStandardError()) {
        std::string line = text;
        for (char& c : line) {
            if (c == '\n') c = ' ';
        }
        std::fprintf(stderr, "brimlow: %s\n", line.c_str());
        // Same answer as the close box: MB_YESNO has no cancel, so the answer is IDNO.
        return hasCancel ? IDCANCEL : buttons.back().result;
    }
    if (Hook()) return Hook()(text, type);
    QMessageBox box(IconOf(type), QString::fromUtf8(kCaption), QString::fromStdString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    for (const Button& b : buttons) box.addButton(b.button);
    // Esc and the close box both press this button, so closing gives the result the standard-error
    // path returns.
    box.setEscapeButton(hasCancel ? box.button(QMessageBox::Cancel) : box.button(buttons.back().button));
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const Button& b : buttons) {
        if (b.button == pressed) return b.result;
    }
    // Reached only when the clicked button matches none listed. The answer is Cancel where the box
    // has one, else the first button.
    return hasCancel ? IDCANCEL : buttons.front().result;
}

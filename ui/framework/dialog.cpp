/*
 * Builds a dialog's Qt widgets from the template of its id in the current resource module, either
 * as a modal popup (DoModal) or as a hidden child page (Create), and maps each control id to its
 * widget. Widget signals, timer ticks and window events come back through the Dispatch methods,
 * each inside CallGuarded, to the virtual handlers or to handlers registered by id with the Map
 * methods. TakeWindow is the one way a window is taken down: OnDestroy runs, the handlers are cut
 * and every control and timer is forgotten before the window is deleted.
 */
#include "ui/framework/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

#include "platform/exception.h"
#include "platform/message_format.h"
#include "platform/resource_module.h"
#include "ui/framework/control_factory.h"
#include "ui/framework/dialog_font.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/handler_guard.h"
#include "ui/framework/tab_ctrl.h"
#include "ui/framework/trackbar.h"
#include "ui/framework/up_down_ctrl.h"

CDialog::CDialog(unsigned templateId) : m_templateId(templateId) {}

// The deletion is deferred, so a dialog may be destroyed from within its own window's event.
CDialog::~CDialog() { DestroyWindow(); }

void CDialog::Build(QWidget* parent, bool child) {
    // Any earlier window is taken down first, so building again replaces it.
    DestroyWindow();
    const DialogTemplate* dialog = CurrentResourceModule().FindDialog(m_templateId);
    if (!dialog) throw CException(FormatMessageText("Dialog template %1!u! is missing.", {m_templateId}));
    const QSize size = DialogUnitsToPixels(0, 0, dialog->cx, dialog->cy).size();
    QWidget* window = nullptr;
    QWidget* surface = nullptr;
    if (child) {
        window = new CPageWindow(this, parent);
        window->setFixedSize(size);
        surface = window;
    } else {
        auto* popup = new CDialogWindow(this, parent);
        popup->setModal(true);
        // Controls go on the surface that FitContent returns, not necessarily on the popup itself.
        surface = popup->FitContent(size);
        window = popup;
    }
    window->setFont(DialogFont());
    // The window is deleted by the callers of TakeWindow, not by being closed.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QString::fromUtf8(dialog->caption));
    window->setObjectName(QStringLiteral("dialog %1").arg(m_templateId));
    m_window = window;
    m_surface = surface;
    m_poster.Attach(window);
    const std::vector<QWidget*> controls = CreateControls(surface, *dialog);
    // controls is read index for index against dialog->controls. A control with id -1 is made but
    // neither mapped nor connected; of two controls with one id, the map keeps the later while
    // both stay connected.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int id = dialog->controls[i].id;
        if (id == -1) continue;
        m_controls[id] = controls[i];
        Connect(id, controls[i]);
    }
}

void CDialog::Connect(int id, QWidget* control) {
    QWidget* window = m_window;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // The window is the context of each connection, so the connections end with it.
        QObject::connect(button, &QAbstractButton::clicked, window, [this, id] { DispatchCommand(id); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Only the user's choice: a selection set from code does not notify.
        QObject::connect(combo, &QComboBox::activated, window, [this, id](int) { DispatchSelChange(id); });
    } else if (auto* tab = qobject_cast<CTabCtrl*>(control)) {
        QObject::connect(tab, &CTabCtrl::SelChanged, window, [this, id] { DispatchSelChange(id); });
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, window, [this, id] {
            // This signal also fires for selections made from code, so SetCurSel raises m_quiet to
            // hold it back.
            if (m_quiet == 0) DispatchSelChange(id);
        });
    } else if (auto* trackbar = qobject_cast<CTrackbar*>(control)) {
        QObject::connect(trackbar, &CTrackbar::Scrolled, window,
                         [this, id](int code, int pos) { DispatchScroll(id, code, pos); });
    } else if (auto* upDown = qobject_cast<CUpDownCtrl*>(control)) {
        QObject::connect(upDown, &CUpDownCtrl::Scrolled, window,
                         [this, id](int pos) { DispatchScroll(id, TB_THUMBPOSITION, pos); });
    }
}

int CDialog::DoModal() {
    QWidget* parent = QApplication::activeWindow();
    Build(parent, false);
    // These are reset before OnInitDialog, which may already call EndDialog; the window is then
    // never shown and that result is returned. The result comes only from EndDialog, so a window
    // ended any other way gives 0.
    m_modal = true;
    m_ended = false;
    m_result = 0;
    CallGuarded([this] { OnInitDialog(); });
    if (!m_ended && m_window) {
        auto* popup = static_cast<CDialogWindow*>(m_window.data());
        popup->show();
        popup->exec();
    }
    m_modal = false;
    // Nothing of this window runs any more, so it can go at once.
    delete TakeWindow();
    return m_result;
}

// A child page sits on its parent's surface; with no parent it has none.
void CDialog::Create(CDialog* parent) { Create(parent ? parent->GetSurface() : nullptr); }

void CDialog::Create(QWidget* parent) {
    Build(parent, true);
    // The page stays hidden until ShowWindow.
    m_window->hide();
    CallGuarded([this] { OnInitDialog(); });
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    // For a page, or a dialog already without a window, only the result is recorded.
    if (!m_modal || !m_window) return;
    auto* popup = static_cast<CDialogWindow*>(m_window.data());
    popup->AllowClose();
    popup->done(result);
}

QWidget* CDialog::TakeWindow() {
    // With no window nothing runs and null comes back, so a second call does nothing. OnDestroy
    // runs while the controls are still mapped, so it can still read them.
    if (!m_window) return nullptr;
    CallGuarded([this] { OnDestroy(); });
    QWidget* window = m_window;
    // The handlers are bound to this object; a window waiting for deletion must not reach it.
    for (auto& [id, control] : m_controls) {
        if (control) control->disconnect(window);
    }
    WindowDestroyed();
    dynamic_cast<CDialogLink*>(window)->Orphan();
    window->hide();
    return window;
}

void CDialog::DestroyWindow() {
    // Deferred: the window may be the one whose event is being handled right now.
    if (QWidget* window = TakeWindow()) window->deleteLater();
}

void CDialog::WindowDestroyed() {
    // Timers stop at once and are deleted later, since one of them may be ticking now.
    m_poster.Detach();
    for (auto& [id, timer] : m_timers) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    m_timers.clear();
    m_controls.clear();
    m_window = nullptr;
    m_surface = nullptr;
}

void CDialog::ShowWindow(bool show) {
    if (m_window) m_window->setVisible(show);
}

void CDialog::SetWindowText(const std::string& text) {
    if (m_window) m_window->setWindowTitle(QString::fromStdString(text));
}

std::string CDialog::GetWindowText() const {
    return m_window ? m_window->windowTitle().toStdString() : std::string();
}

QWidget* CDialog::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    // Null for an id that is not mapped; the item helpers then do nothing, and the queries answer
    // false or empty.
    return it == m_controls.end() ? nullptr : it->second.data();
}

void CDialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(enable);
}

bool CDialog::IsDlgItemEnabled(int id) const {
    QWidget* control = GetDlgItem(id);
    return control && control->isEnabled();
}

void CDialog::ShowDlgItem(int id, bool show) {
    if (QWidget* control = GetDlgItem(id)) control->setVisible(show);
}

bool CDialog::IsDlgItemShown(int id) const {
    QWidget* control = GetDlgItem(id);
    // isHidden answers for the control itself, so a control that is not hidden counts as shown
    // even on a hidden window.
    return control && !control->isHidden();
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* control = GetDlgItem(id);
    const QString value = QString::fromStdString(text);
    // Other kinds of control, a combo box among them, are left unchanged.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
        multi->setPlainText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(value);
    }
}

std::string CDialog::GetDlgItemText(int id) const {
    QWidget* control = GetDlgItem(id);
    QString value;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        value = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        value = button->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        value = edit->text();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) {
        value = multi->toPlainText();
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        value = group->title();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        value = combo->currentText();
    }
    return value.toStdString();
}

void CDialog::CheckDlgButton(int id, bool check) {
    if (auto* button = GetDlgItemAs<QAbstractButton>(id)) button->setChecked(check);
}

bool CDialog::IsDlgButtonChecked(int id) const {
    auto* button = GetDlgItemAs<QAbstractButton>(id);
    return button && button->isChecked();
}

// Ids first to last, inclusive, are unchecked except id, which is checked even outside the range;
// (10, 12, 11) unchecks 10 and 12 and checks 11.
void CDialog::CheckRadioButton(int first, int last, int id) {
    for (int each = first; each <= last; ++each) {
        if (each != id) CheckDlgButton(each, false);
    }
    CheckDlgButton(id, true);
}

void CDialog::SetCurSel(int id, int index) {
    // This is a counter, not a flag, so nested calls keep notifications off until the outermost
    // call ends.
    ++m_quiet;
    QWidget* control = GetDlgItem(id);
    if (auto* tab = qobject_cast<CTabCtrl*>(control)) {
        tab->SetCurSel(index);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentIndex(index);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->setCurrentRow(index);
    }
    --m_quiet;
}

int CDialog::GetCurSel(int id) const {
    QWidget* control = GetDlgItem(id);
    if (auto* tab = qobject_cast<CTabCtrl*>(control)) return tab->GetCurSel();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(control)) return list->currentRow();
    // -1 also for a missing control or a kind of control without a selection.
    return -1;
}

QWidget* CDialog::PlaceCustomControl(int placeholderId, QWidget* control) {
    QWidget* placeholder = GetDlgItem(placeholderId);
    // The control is owned from here; with no placeholder it is deleted before the throw.
    if (!placeholder || !m_window) {
        delete control;
        throw CException(FormatMessageText("Control %1!d! is missing.", {placeholderId}));
    }
    control->setParent(placeholder->parentWidget());
    control->setObjectName(placeholder->objectName());
    control->setGeometry(placeholder->geometry());
    control->setEnabled(placeholder->isEnabled());
    control->setVisible(!placeholder->isHidden());
    // The control takes the placeholder's place in stacking and tab order before the placeholder
    // is deleted, and the id then maps to it. It is not connected like the built controls, so its
    // signals reach no handler here unless the caller connects them.
    control->stackUnder(placeholder);
    m_window->setTabOrder(placeholder, control);
    delete placeholder;
    m_controls[placeholderId] = control;
    return control;
}

void CDialog::SetTimer(int id, int milliseconds) {
    if (!m_window) return;
    // A timer under the same id is replaced; with no window no timer starts.
    KillTimer(id);
    auto* timer = new QTimer(m_window);
    QObject::connect(timer, &QTimer::timeout, m_window, [this, id] { DispatchTimer(id); });
    timer->start(milliseconds);
    m_timers[id] = timer;
}

void CDialog::KillTimer(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    // Deferred: the timer may be the one whose tick is being handled.
    if (QTimer* timer = it->second.data()) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.erase(it);
}

bool CDialog::OnCommand(int id) {
    auto it = m_clicked.find(id);
    if (it != m_clicked.end()) {
        // The handler is copied before the call, so one that maps its own id again does not
        // destroy the function it is running. A mapped handler comes before IDOK and IDCANCEL; any
        // other id returns false.
        const auto handler = it->second;
        handler();
        return true;
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

// Mapping an id again replaces its handler.
void CDialog::MapClicked(int id, std::function<void()> handler) { m_clicked[id] = std::move(handler); }
void CDialog::MapSelChange(int id, std::function<void()> handler) { m_selChange[id] = std::move(handler); }
void CDialog::MapScroll(int id, std::function<void(int, int)> handler) { m_scroll[id] = std::move(handler); }

void CDialog::DispatchCommand(int id) {
    CallGuarded([this, id] { OnCommand(id); });
}

void CDialog::DispatchSelChange(int id) {
    auto it = m_selChange.find(id);
    if (it == m_selChange.end()) return;
    // A copy is passed, for the same reason as in OnCommand.
    CallGuarded(std::function<void()>(it->second));
}

void CDialog::DispatchScroll(int id, int code, int pos) {
    auto it = m_scroll.find(id);
    if (it == m_scroll.end()) return;
    CallGuarded([handler = it->second, code, pos] { handler(code, pos); });
}

void CDialog::DispatchTimer(int id) {
    CallGuarded([this, id] { OnTimer(id); });
}

void CDialog::DispatchOk() {
    CallGuarded([this] { OnOK(); });
}

void CDialog::DispatchCancel() {
    CallGuarded([this] { OnCancel(); });
}

void CDialog::DispatchClose() {
    CallGuarded([this] { OnClose(); });
}

void CDialog::DispatchShowWindow(bool show) {
    CallGuarded([this, show] { OnShowWindow(show); });
}

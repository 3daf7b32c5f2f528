#include "ui/framework/dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/framework/dialog.h"

CDialogLink::~CDialogLink() {
    if (m_owner) m_owner->WindowDestroyed();
}

CDialogWindow::CDialogWindow(CDialog* owner, QWidget* parent) : QDialog(parent), CDialogLink(owner) {}

namespace {
// The screen's available area less what a window manager adds around a window: the frame the parent
// window has, else a title bar as the style draws one.
QSize ScreenRoom(const QWidget* window) {
    const QWidget* parent = window->parentWidget();
    QSize frame = parent ? parent->frameGeometry().size() - parent->size() : QSize();
    if (frame.isEmpty()) frame = QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return window->screen()->availableGeometry().size() - frame;
}
}  // namespace

QWidget* CDialogWindow::FitContent(const QSize& content) {
    const QSize room = ScreenRoom(this);
    if (content.width() <= room.width() && content.height() <= room.height()) {
        setFixedSize(content);
        return this;
    }
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    auto* surface = new QWidget;
    surface->setFixedSize(content);
    area->setWidget(surface);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    // A scroll bar takes room from the other side, which the window gets back where the screen has it.
    const int across = area->verticalScrollBar()->sizeHint().width();
    const int down = area->horizontalScrollBar()->sizeHint().height();
    bool tall = content.height() > room.height();
    const bool wide = content.width() > room.width() || (tall && content.width() + across > room.width());
    tall = tall || (wide && content.height() + down > room.height());
    const QSize wanted = content + QSize(tall ? across : 0, wide ? down : 0);
    // Only a side that scrolls can be made smaller than the template.
    area->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setMinimumSize(wide ? 0 : wanted.width(), tall ? 0 : wanted.height());
    setMaximumSize(wanted);
    resize(wanted.boundedTo(room));
    return surface;
}

void CDialogWindow::keyPressEvent(QKeyEvent* event) {
    CDialog* owner = Owner();
    if (!owner) return;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused && isAncestorOf(focused) && focused->isEnabled()) {
            focused->click();
            return;
        }
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled() && button->isVisible()) {
                button->click();
                return;
            }
        }
        owner->DispatchOk();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        owner->DispatchCancel();
        return;
    }
    // Past QDialog, which would end the dialog on Enter and Esc itself.
    QWidget::keyPressEvent(event);
}

void CDialogWindow::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    if (CDialog* owner = Owner()) owner->DispatchClose();
}

CPageWindow::CPageWindow(CDialog* owner, QWidget* parent) : QWidget(parent), CDialogLink(owner) {}

void CPageWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Owner()) Owner()->DispatchShowWindow(true);
}

void CPageWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (Owner()) Owner()->DispatchShowWindow(false);
}

#include "app/HeldKeyFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A held key that should go on repeating: a key that moves or deletes (scrolling a list, going
// through a page) anywhere, and any key but Enter, Escape and Tab in a text field.
bool repeatsOn(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(focus))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(focus))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focus))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(focus) != nullptr;
}

} // namespace

bool HeldKeys::partOfHold(QEvent::Type type, int key, quint64 timestamp, bool autoRepeat) {
    Key &state = m_keys[key];
    if (type == QEvent::KeyPress) {
        // A time stamp of 0 tells nothing (events made by the program itself).
        const bool repeat = autoRepeat || (timestamp != 0 && timestamp == state.lastRelease);
        if (!repeat)
            state.down = true;
        return repeat;
    }
    state.lastRelease = timestamp;
    // The first release after a press let through ends it, flagged or not; the releases of the
    // pairs after it belong to the hold.
    return !std::exchange(state.down, false);
}

bool HeldKeyFilter::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType()) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (m_keys.partOfHold(type, key->key(), key->timestamp(), key->isAutoRepeat()) &&
            !repeatsOn(key->key()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

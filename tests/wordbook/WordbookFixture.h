#pragma once

#include "RecordingSound.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// A word record of a test word file: its element name, English and Chinese (stored encoded) and
// any further attributes exactly as given (Fav, TestTotal, TestRight ...).
struct TestRecord {
    QString english;
    QString chinese;
    QMap<QString, QString> attributes;
    QString element = QStringLiteral("lesson101w");
};

// Writes hanzi<volume>.xml under `programDir` with a comment first (so record positions start at
// 1) and then these records, in order.
bool WriteTestWordFile(const QString &programDir, int volume, const QList<TestRecord> &records);

// An attribute of the record at `position` as stored now; no value when absent.
std::optional<QString> StoredAttribute(const QString &path, int position, const char *name);

// Clicks the control `name` of `window` with the left button at its centre, as a learner would.
// False when there is no such control or it cannot be clicked (hidden or disabled).
bool ClickControl(QWidget *window, const QString &name);

// A key pressed and released on the control `name` of `window`; false as for ClickControl.
bool PressKey(QWidget *window, const QString &name, Qt::Key key);

// The control `name` of `window` (nullptr when there is none).
template<class T = QWidget> T *Control(QWidget *window, const QString &name) {
    return window->findChild<T *>(name);
}

// A program context over a fresh sample content folder, with recording dialogs and sound, and a
// stand-in main window.
class WordbookContext {
public:
    explicit WordbookContext(quint32 seed = 7, const QString &gBegin = QStringLiteral("0"));
    bool ok() const { return m_ok; }

    QString path() const { return m_dir.path(); }
    QString wordFile(int volume) const { return m_context->layout().wordFile(volume); }
    ProgramContext &context() { return *m_context; }
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random;
    QWidget *main() { return m_main.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<QWidget> m_main;
    bool m_ok = false;
};

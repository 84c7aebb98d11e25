#pragma once

#include <QDialog>

class Dialogs;

// "关于 Veltaro": the version, the licence, the libraries and fonts the program is made with,
// and where the learner's study records are kept, with a button that opens that folder.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `recordsFolder` holds the records (the folder of the word files).
    AboutBox(const QString &recordsFolder, Dialogs &dialogs, QWidget *parent = nullptr);

    static QString Title() { return QStringLiteral("关于 Veltaro"); }

private:
    void openRecordsFolder();

    QString m_recordsFolder;
    Dialogs &m_dialogs;
};

#pragma once

#include "common/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QUrl>

// The test double of Dialogs: records every box and answers from preset queues (Yes, no file
// name and no colour when a queue is empty). Nothing blocks.
class RecordingDialogs : public Dialogs {
public:
    enum class Kind { Information, Question, Error, SaveFile, Color, PrintPreview, Choice, Modal };
    struct Shown {
        Kind kind;
        QString title;
        QString text; // the message, or the save dialog's filter
    };

    QList<Shown> shown;
    QQueue<bool> questionAnswers;
    QQueue<QString> saveFileNames;
    QQueue<std::optional<QColor>> colors;
    // Answers of chooseItem(): an index, or -1 to cancel; the first item when empty.
    QQueue<int> choices;
    QStringList lastChoiceItems;
    // When set, a print preview writes its pages to this PDF file, as printing would.
    QString printPreviewPdf;
    // runModal() shows the box, hands it to this (when set) as if the learner were using it,
    // then closes it.
    std::function<void(QDialog &)> whileModal;
    // The folders and pages openUrl() was asked to open; it answers openUrlResult.
    QList<QUrl> openedUrls;
    bool openUrlResult = true;

    void information(QWidget *parent, const QString &title, const QString &text) override;
    bool question(QWidget *parent, const QString &title, const QString &text) override;
    void error(QWidget *parent, const QString &title, const QString &text) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &directory,
                         const QString &filter, const QString &defaultSuffix) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override;
    int chooseItem(QWidget *parent, const QString &title, const QString &label,
                   const QStringList &items) override;
    void printPreview(QWidget *parent, const QString &caption, const QString &documentName,
                      const QPageLayout &page,
                      const std::function<void(QPagedPaintDevice &)> &paint) override;

    void runModal(QDialog &dialog) override;
    bool openUrl(const QUrl &url) override;

    // The last box shown, or a box of Kind::Information with empty texts when none was.
    Shown last() const;
};

/*
 * Implements the test double: each box call appends a Shown entry and then answers from the
 * matching public queue, with a fixed default when that queue is empty. Tests fill the queues
 * before driving a window and inspect `shown` afterwards.
 */
#include "common/RecordingDialogs.h"

#include <QDialog>
#include <QPdfWriter>

void RecordingDialogs::information(QWidget *, const QString &title, const QString &text) {
    shown.append({Kind::Information, title, text});
}

bool RecordingDialogs::question(QWidget *, const QString &title, const QString &text) {
    shown.append({Kind::Question, title, text});
    // An empty queue answers Yes, so a test that does not care confirms every question.
    return questionAnswers.isEmpty() ? true : questionAnswers.dequeue();
}

void RecordingDialogs::error(QWidget *, const QString &title, const QString &text) {
    shown.append({Kind::Error, title, text});
}

QString RecordingDialogs::saveFileName(QWidget *, const QString &title, const QString &,
                                       const QString &filter, const QString &) {
    shown.append({Kind::SaveFile, title, filter});
    return saveFileNames.isEmpty() ? QString() : saveFileNames.dequeue();
}

std::optional<QColor> RecordingDialogs::color(QWidget *, const QColor &) {
    shown.append({Kind::Color, QString(), QString()});
    return colors.isEmpty() ? std::nullopt : colors.dequeue();
}

int RecordingDialogs::chooseItem(QWidget *, const QString &title, const QString &label,
                                 const QStringList &items) {
    shown.append({Kind::Choice, title, label});
    lastChoiceItems = items;
    // With no items there is nothing to pick, so -1 comes back without using up a queued answer; a
    // queued answer is returned as it is, not checked against the item count.
    if (items.isEmpty())
        return -1;
    return choices.isEmpty() ? 0 : choices.dequeue();
}

void RecordingDialogs::printPreview(QWidget *, const QString &caption, const QString &documentName,
                                    const QPageLayout &page,
                                    const std::function<void(QPagedPaintDevice &)> &paint) {
    shown.append({Kind::PrintPreview, caption, documentName});
    // Without a PDF path the paint callback never runs; with one, the pages are drawn once into
    // that file, as a printer would draw them.
    if (printPreviewPdf.isEmpty())
        return;
    QPdfWriter pdf(printPreviewPdf);
    pdf.setTitle(documentName);
    pdf.setPageLayout(page);
    paint(pdf);
}

RecordingDialogs::Shown RecordingDialogs::last() const {
    return shown.isEmpty() ? Shown{Kind::Information, QString(), QString()} : shown.last();
}

void RecordingDialogs::runModal(QDialog &dialog) {
    shown.append({Kind::Modal, dialog.windowTitle(), QString()});
    dialog.show();
    // The dialog is shown rather than executed, so the hook can act on it and the call returns at
    // once.
    if (whileModal)
        whileModal(dialog);
    dialog.close();
}

bool RecordingDialogs::openUrl(const QUrl &url) {
    openedUrls.append(url);
    return openUrlResult;
}

/*
 * MessageBoxDialogs answers each request of the Dialogs interface with a real Qt dialog: message
 * boxes, a combo-box chooser, a save-file dialog, a colour picker, a print preview from a loaded
 * module, and the desktop's URL opener. Every call that shows a dialog runs it modally and returns
 * only once the user has answered it. Cancelling gives the same result as having nothing to give:
 * -1, an empty name or no colour.
 */
#include "common/Dialogs.h"

#include "common/PrintPreview.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

void MessageBoxDialogs::information(QWidget *parent, const QString &title, const QString &text) {
    QMessageBox::information(parent, title, text);
}

bool MessageBoxDialogs::question(QWidget *parent, const QString &title, const QString &text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// The base class's default behaves as if the user cancelled. Callers cannot tell it apart from a
// real cancel.
int Dialogs::chooseItem(QWidget *, const QString &, const QString &, const QStringList &) {
    return -1;
}

int MessageBoxDialogs::chooseItem(QWidget *parent, const QString &title, const QString &label,
                                  const QStringList &items) {
    // With no items the dialog is never shown, and the caller gets the cancel value.
    if (items.isEmpty())
        return -1;
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // The first item is preselected, so pressing OK straight away returns 0.
    dialog.setTextValue(items.first());
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The chosen text is mapped back to its index by search. If several items have the same text,
    // the first one's index is returned.
    return int(items.indexOf(dialog.textValue()));
}

void MessageBoxDialogs::error(QWidget *parent, const QString &title, const QString &text) {
    QMessageBox::critical(parent, title, text);
}

QString MessageBoxDialogs::saveFileName(QWidget *parent, const QString &title,
                                        const QString &directory, const QString &filter,
                                        const QString &defaultSuffix) {
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling, or accepting with no file selected, both give an empty name. A name typed
    // without an extension gets defaultSuffix.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<QColor> MessageBoxDialogs::color(QWidget *parent, const QColor &initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void MessageBoxDialogs::printPreview(QWidget *parent, const QString &caption,
                                     const QString &documentName, const QPageLayout &page,
                                     const std::function<void(QPagedPaintDevice &)> &paint) {
    QString why;
    // The print module is looked up on every call. If it cannot be found, an error box shows the
    // loader's reason under the reinstall message, and nothing is printed.
    const PrintPreviewFunction preview = LoadPrintPreview(PrintPreviewFolders(), &why);
    if (!preview) {
        error(parent, QStringLiteral("无法打印！"),
              QStringLiteral("找不到程序的打印模块，请重新安装软件。\n") + why);
        return;
    }
    preview(parent, caption, documentName, page, paint);
}

// Blocks until the dialog closes; its result is not passed back.
void MessageBoxDialogs::runModal(QDialog &dialog) {
    dialog.exec();
}

bool MessageBoxDialogs::openUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

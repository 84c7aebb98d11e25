#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QPageLayout;
class QPagedPaintDevice;
class QUrl;
class QWidget;

// Every modal box of the program goes through this seam, so tests can see what was shown and
// answer without blocking. Windows never call QMessageBox or the file and colour dialogs
// themselves.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Information icon, OK.
    virtual void information(QWidget *parent, const QString &title, const QString &text) = 0;
    // Question icon, Yes and No; true for Yes.
    virtual bool question(QWidget *parent, const QString &title, const QString &text) = 0;
    // Error icon, OK.
    virtual void error(QWidget *parent, const QString &title, const QString &text) = 0;
    // A file name to save to, or an empty text when the learner cancelled. `filter` is in Qt's
    // form ("WAV 文件 (*.wav)"); `defaultSuffix` is added when the name has none.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &directory,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    // A colour, or nothing when cancelled.
    virtual std::optional<QColor> color(QWidget *parent, const QColor &initial) = 0;
    // One of `items` (its index), or -1 when cancelled; the first item is offered. Doubles that
    // have no use for it cancel.
    virtual int chooseItem(QWidget *parent, const QString &title, const QString &label,
                           const QStringList &items);
    // A print preview with the window caption `caption`, from which the learner can print. The
    // pages start with `page` and are drawn by `paint`, again for every preview and print.
    virtual void printPreview(QWidget *parent, const QString &caption, const QString &documentName,
                              const QPageLayout &page,
                              const std::function<void(QPagedPaintDevice &)> &paint) = 0;
    // Runs a box of the program's own modally, until it is closed.
    virtual void runModal(QDialog &dialog) = 0;
    // Opens a folder or web page in the desktop's own program for it; false when that failed.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The real boxes.
class MessageBoxDialogs : public Dialogs {
public:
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
};

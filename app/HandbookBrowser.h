#pragma once

#include <QTextBrowser>

// The handbook's browser. Its pictures are screenshots shown narrower than they were taken; the
// text browser would shrink them pixel by pixel while painting, which breaks up their writing,
// so each is scaled smoothly to the width the page shows it at when it is loaded.
class HandbookBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HandbookBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    // The width the page gives the picture `name`, 0 when it gives none.
    qreal shownWidth(const QUrl &name) const;
};

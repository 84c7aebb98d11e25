#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ContentLayout;
struct Settings;

// Names without extension of the *.xml files of a folder (sub-folders excluded), in name order so
// that every system lists the papers alike. A missing folder gives no names.
QStringList ListPaperFiles(const QString &folder);
// The order of papers in the menu: by name, with numbers in names compared by value.
bool PaperNameLess(const QString &a, const QString &b);

// What the test-paper menu lists: one entry per volume with its papers, or, when the
// installation serves a single volume, that volume's papers without the volume level.
struct PaperMenuPlan {
    struct Volume {
        int volume = 0;
        int book = 0;
        QString name;
        QStringList papers;
    };
    bool flat = false;
    QString flatBookFolder; // "book<GBegin>" in the flat form
    QStringList flatPapers;
    QList<Volume> volumes; // five entries in the volume form
};

PaperMenuPlan PlanPaperMenu(const Settings &settings, const ContentLayout &layout);

// What a paper window is given when a paper is chosen.
struct PaperChoice {
    QString paperName;  // the entry's caption
    QString bookFolder; // "book13" .. "book17", or "book<GBegin>"
    QString shownTitle; // volume name (empty in the flat form) + paper name
};

PaperChoice ChoosePaper(const PaperMenuPlan &plan, const QString &paperName, int book,
                        const QString &volumeName);

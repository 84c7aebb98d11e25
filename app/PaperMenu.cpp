/*
 * Prepares the test-paper menu. It lists a folder's xml papers in natural order and plans either
 * one flat list or one list per volume from the settings. ChoosePaper turns the chosen entry into
 * the folder and title a paper window gets. ChoosePaper follows the plan's flat flag, so it must
 * be given the plan the menu was built from.
 */
#include "app/PaperMenu.h"

#include "content/ContentLayout.h"
#include "content/Settings.h"

#include <QDir>
#include <QFileInfo>

QStringList ListPaperFiles(const QString &folder) {
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        if (entry.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            names.append(entry.completeBaseName());
    std::sort(names.begin(), names.end(), PaperNameLess);
    return names;
}

bool PaperNameLess(const QString &a, const QString &b) {
    // Paper names often carry numbers ("第2单元", "第10单元"): runs of digits compare by their
    // value, everything else character by character.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i, endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // "第2单元" sorts before "第10单元", since 2 is less than 10, where comparing characters
            // would put "1" first.
            const qulonglong x = a.mid(i, endA - i).toULongLong();
            const qulonglong y = b.mid(j, endB - j).toULongLong();
            if (x != y)
                return x < y;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one name runs out first, the shorter remainder wins, so "Test" sorts before "Test1".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // "07" and "7" both read as 7 and both end together, so plain comparison puts "07" first.
    return a < b; // equal up to leading zeros: keep a fixed order
}

PaperMenuPlan PlanPaperMenu(const Settings &settings, const ContentLayout &layout) {
    PaperMenuPlan plan;
    const QString gBegin = settings.gBegin.trimmed();
    // Any GBegin other than "0", after trimming, selects the flat form, read from
    // ceshi/book<GBegin>.
    if (gBegin != QLatin1String("0")) {
        plan.flat = true;
        plan.flatBookFolder = QStringLiteral("book") + gBegin;
        plan.flatPapers =
            ListPaperFiles(layout.editionFile(QStringLiteral("ceshi/") + plan.flatBookFolder));
        return plan;
    }
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        const int book = BookNumber(volume);
        plan.volumes.append(
            {volume, book, VolumeName(volume), ListPaperFiles(layout.paperFolder(book))});
    }
    return plan;
}

PaperChoice ChoosePaper(const PaperMenuPlan &plan, const QString &paperName, int book,
                        const QString &volumeName) {
    PaperChoice choice;
    choice.paperName = paperName;
    if (plan.flat) {
        choice.bookFolder = plan.flatBookFolder;
        choice.shownTitle = paperName;
    } else {
        choice.bookFolder = QStringLiteral("book%1").arg(book);
        choice.shownTitle = volumeName + paperName;
    }
    return choice;
}

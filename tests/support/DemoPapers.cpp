// The demo edition's papers for the tests that answer them.

#include "DemoPapers.h"

#include "content/Settings.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperSheet.h"
#include "tools/kit/DemoBuilder.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// Loading runs first, and a failed load returns at once, so BuildDemo never runs on sources that
// were only partly read.
bool BuildDemoEdition(const QString &sourcesDir, const QString &outDir, QStringList &errors) {
    DemoSources sources;
    if (!LoadDemoSources(sourcesDir, sources, errors))
        return false;
    DemoBuildOptions options;
    options.speech = false;
    return BuildDemo(sources, outDir, options, errors);
}

QList<DemoPaper> DemoPapersIn(const QString &outDir) {
    QList<DemoPaper> papers;
    // Only files below Data/RJ/ceshi of the output are listed, at any depth. A paper's book folder
    // is the name of the folder that directly holds its XML file. Its name is the file name with
    // only the last suffix removed, so "u1.a.xml" gives "u1.a".
    QDirIterator files(outDir + u"/Data/RJ/ceshi"_s, {u"*.xml"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo paper(files.next());
        papers.append({paper.dir().dirName(), paper.completeBaseName()});
    }
    return papers;
}

void ClickControl(QWidget *widget, QPoint at) {
    // A null point stands for "none given", so a click exactly at (0,0) can't be asked for. The
    // centre of a 100×40 widget is (49,19), because Qt's right edge is width − 1.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

OpenedPaper::OpenedPaper(const QString &root, const DemoPaper &paper, QSize size,
                         const QList<bool> &answers)
    : context(root, Settings(), dialogs, random, sound)
    , window(context) {
    // The answers are queued before setPaper so they are already waiting when the window asks its
    // opening questions.
    for (bool answer : answers)
        dialogs.questionAnswers.enqueue(answer);
    window.setPaper(paper.name, paper.bookFolder);
    window.resize(size);
    window.show();
}

// The answer controls of the paper's item `index` (from 1), in the order they were built.
QList<AnswerControl *> ControlsOfItem(const QList<AnswerControl *> &controls, int index) {
    QList<AnswerControl *> found;
    for (AnswerControl *control : controls)
        if (control->widget()->property("paperItem").toInt() == index)
            found.append(control);
    return found;
}

// Answers one item as the key line says; returns why it could not, or an empty text.
QString AnswerFromKey(const PaperItem &item, const QString &key,
                      const QList<AnswerControl *> &controls) {
    using namespace PaperType;
    switch (item.type) {
    case BracketBlanks:
    case UnderlineBlanks: {
        // Blanks are split on the full-width comma, and each answer is typed into the blank at the
        // same place. A key "a，b" against three blanks returns "2 answers in the key for 3
        // blanks".
        const QStringList answers = key.split(u'，');
        if (answers.size() != controls.size())
            return u"%1 answers in the key for %2 blanks"_s.arg(answers.size())
                .arg(controls.size());
        for (int i = 0; i < controls.size(); ++i)
            QTest::keyClicks(controls.at(i)->widget(), answers.at(i));
        return {};
    }
    case TrueFalse: {
        const QStringList answers = key.split(u'，');
        if (answers.size() != controls.size())
            return u"%1 marks in the key for %2 drop-downs"_s.arg(answers.size())
                .arg(controls.size());
        for (int i = 0; i < controls.size(); ++i) {
            // Down picks "×", a second Down "√".
            QWidget *box = controls.at(i)->widget();
            QTest::keyClick(box, Qt::Key_Down);
            // Any mark other than "√" gets the single Down.
            if (answers.at(i) == u"√")
                QTest::keyClick(box, Qt::Key_Down);
        }
        return {};
    }
    case SingleChoice:
    case ChoiceList:
    case ChoiceRow: {
        // All options of a choice item hang off its first control. With no controls, value(0) is
        // null, and so is the cast.
        auto *panel = dynamic_cast<ChoicePanel *>(controls.value(0));
        if (!panel)
            return u"no answer panel"_s;
        for (QChar letter : key) {
            // Each letter picks an option by its offset from 'A', so "AC" clicks options 0 and 2.
            // A letter below 'A' gives a negative index, for which value() returns null.
            QAbstractButton *option = panel->options().value(letter.unicode() - u'A');
            if (!option)
                return u"no option %1"_s.arg(letter);
            // On the box itself, which a long caption never moves.
            ClickControl(option, QPoint(8, option->height() / 2));
        }
        return {};
    }
    case Matching: {
        auto *area = dynamic_cast<MatchingArea *>(controls.value(0));
        if (!area)
            return u"no matching area"_s;
        for (QChar number : key) {
            // Each character of the key names one label found anywhere below the area, so "31"
            // clicks lbl_pd3 and then lbl_pd1.
            auto *entry = area->findChild<QLabel *>(u"lbl_pd"_s + number);
            if (!entry)
                return u"no entry %1"_s.arg(number);
            ClickControl(entry);
        }
        return {};
    }
    case WordStriking: {
        // The key names the words to strike, pair by pair.
        QString rest = key;
        // Controls go two at a time, and an odd last control is never visited. In each pair the
        // first word is tried first. With words "in" and "on" and rest "onat", "on" is struck and
        // the rest becomes "at". Key text left over after the last pair is not checked.
        for (int pair = 0; pair + 1 < controls.size(); pair += 2) {
            auto *first = dynamic_cast<StrikeWord *>(controls.at(pair));
            auto *second = dynamic_cast<StrikeWord *>(controls.at(pair + 1));
            if (!first || !second)
                return u"no word pair"_s;
            StrikeWord *struck = rest.startsWith(first->text())    ? first
                                 : rest.startsWith(second->text()) ? second
                                                                   : nullptr;
            if (!struck)
                return u"the key \"%1\" names neither %2 nor %3"_s.arg(rest, first->text(),
                                                                       second->text());
            rest.remove(0, struck->text().size());
            ClickControl(struck);
        }
        return {};
    }
    default: // never judged
        return {};
    }
}

QString AnswerSheetFromKey(PaperWindow &window) {
    const QList<PaperItem> &items = window.itemsOnSheet();
    // Item numbers are sheet positions from 1 that count non-questions too, the same numbering
    // ControlsOfItem matches.
    for (int i = 0; i < items.size(); ++i) {
        if (!PaperType::IsQuestion(items.at(i).type))
            continue;
        // Turning "|" into the full-width comma lets either separator split the answers. The loop
        // stops at the first item that fails and names its number.
        const QString key = AnswerText(items.at(i)).replace(u'|', u"，"_s);
        const QString why = AnswerFromKey(
            items.at(i), key, ControlsOfItem(window.builder()->answerControls(), i + 1));
        if (!why.isEmpty())
            return u"item %1: %2"_s.arg(i + 1).arg(why);
    }
    return {};
}

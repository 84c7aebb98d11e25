// The letter completion panel with a long phrase in the main window's smaller module areas: the
// cells stay readable and the judgement picture covers none of them.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "drills/LetterCompletionPanel.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

// Builds a unit of one long phrase and drives the real panel in the two module-area sizes. It
// checks the cell geometry once a wrong judgement has put the picture up.
class TestLetterPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void longPhraseStaysReadable_data();
    void longPhraseStaysReadable();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    // A fixed seed, so which letters are blanked is the same on every run.
    Random m_random{3};
    std::unique_ptr<ProgramContext> m_context;
    // Both timers are handed to the panel by pointer and belong to the test, so they outlive the
    // panel built in each test.
    QTimer m_judgement;
    QTimer m_blink;
};

namespace {

const QString Phrase = QStringLiteral("Many students like to read English books at school");

} // namespace

void TestLetterPanel::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    // The volume 1 word file is overwritten with one record whose English is the phrase, with
    // zeroed counters.
    const QString words = m_context->layout().wordFile(1);
    QFile file(words);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n<lesson101w0 English=\"" +
               EncodeField(Phrase).toUtf8() + "\" Chinese=\"" +
               EncodeField(QStringLiteral("很多学生喜欢在学校读英语书")).toUtf8() +
               "\" TestTotal=\"0\" TestRight=\"0\" Fav=\"0\"/>\n</words>\n");
    file.close();
    CurrentUnit unit;
    unit.volume = 1;
    unit.unit = 1;
    unit.title = QStringLiteral("七年级上册→【Unit 1】");
    unit.wordFilePath = words;
    unit.unitKey = UnitKey(1, 1);
    // The unit's words are read back from the file just written, through the program's own reader.
    QVERIFY(ReadUnitWords(unit.wordFilePath, unit.unitKey, unit.words));
    QCOMPARE(unit.words.english.size(), 1);
    // Set before any panel is built, so the panel drills this unit.
    m_context->unit = unit;
}

void TestLetterPanel::cleanup() {
    m_context.reset();
}

void TestLetterPanel::longPhraseStaysReadable_data() {
    // Module areas of the main window at 800 x 600 and 1024 x 600.
    QTest::addColumn<QSize>("area");
    // Module-area sizes of the main window at these two screen sizes.
    QTest::newRow("800 x 600") << QSize(514, 465);
    QTest::newRow("1024 x 600") << QSize(738, 465);
}

void TestLetterPanel::longPhraseStaysReadable() {
    QFETCH(QSize, area);
    LetterCompletionPanel panel(*m_context, &m_judgement, &m_blink);
    panel.resize(area);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Started only once exposed, so the cells are laid out at the panel's real size.
    panel.start();
    // Judged with the blanks left empty: wrong, and the red cross shows for two seconds.
    auto *judge = panel.findChild<QWidget *>(QStringLiteral("btn_bqdc_judge"));
    QVERIFY(judge && judge->isVisible());
    // A click with every blank still empty, so the judgement is wrong and the picture shows.
    QTest::mouseClick(judge, Qt::LeftButton);
    auto *picture = panel.findChild<QLabel *>(QStringLiteral("img_bqdc_show"));
    QVERIFY(picture->isVisible());
    const QRect pictureRect = picture->geometry();
    // The judgement picture must lie wholly inside the panel.
    QVERIFY(panel.rect().contains(pictureRect));
    auto *row = panel.findChild<QWidget *>(QStringLiteral("pnl_bqdc_main"));
    QVERIFY(panel.rect().contains(row->geometry()));
    int shown = 0;
    // The cells are named lbl1 to lblN, one for each of the phrase's 50 characters.
    for (int i = 1; i <= Phrase.size(); ++i) {
        auto *cell = row->findChild<QLabel *>(QStringLiteral("lbl%1").arg(i));
        QVERIFY(cell && cell->isVisible());
        ++shown;
        // The cell's rectangle in panel coordinates, compared with the picture's geometry.
        const QRect rect(cell->mapTo(&panel, QPoint(0, 0)), cell->size());
        // 16 pixels is the narrowest cell accepted as readable.
        QVERIFY2(cell->width() >= 16, qPrintable(QString::number(cell->width())));
        // No cell may reach outside the row.
        QVERIFY2(row->rect().contains(cell->geometry()), qPrintable(QString::number(i)));
        QVERIFY2(!rect.intersects(pictureRect), qPrintable(QString::number(i)));
        // The letter fits its cell.
        if (!cell->text().isEmpty())
            QVERIFY(QFontMetrics(cell->font()).horizontalAdvance(cell->text()) <= cell->width());
    }
    QCOMPARE(shown, Phrase.size());
}

QTEST_MAIN(TestLetterPanel)
#include "tst_letterpanel.moc"

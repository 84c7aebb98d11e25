// The shared set-up of the drill panel test programs.

#include "DrillPanelFixture.h"

// Builds the word file by hand with one element per word. Each element is named from the unit key,
// "w" and the word's index in its unit, so Unit1's third word becomes lesson101w2. Its test counts
// and favourite flag start at "0". The result is false if the file cannot be opened or nothing is
// written.
bool writeWordFile(const QString &programDir) {
    // A comment first, so that record positions start at 1.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                                 "  <!-- drill words -->\n");
    // No lesson104 entry is written, so unit 4 reads back with no words.
    const QList<QPair<QString, QList<Word>>> units = {
        {QStringLiteral("lesson101"), Unit1}, {QStringLiteral("lesson102"), Unit2},
        {QStringLiteral("lesson103"), Unit3}, {QStringLiteral("lesson105"), Unit5},
        {QStringLiteral("lesson106"), Unit6}, {QStringLiteral("lesson107"), Unit7},
        {QStringLiteral("lesson108"), Unit8}, {QStringLiteral("lesson109"), Unit9}};
    for (const auto &[key, words] : units) {
        // The index restarts in each unit, but record positions run across the whole file. Unit 1
        // takes positions 1 to 5 and unit 2 takes 6, so Unit3's Tuesday is record 8.
        int index = 0;
        // Fields are encoded and then HTML-escaped, so quotes, ampersands or angle brackets cannot
        // break out of an attribute.
        for (const Word &word : words)
            xml += QStringLiteral("  <%1w%2 English=\"%3\" Chinese=\"%4\" TestTotal=\"0\" "
                                  "TestRight=\"0\" Fav=\"0\"/>\n")
                       .arg(key)
                       .arg(index++)
                       .arg(EncodeField(word.english).toHtmlEscaped(),
                            EncodeField(word.chinese).toHtmlEscaped());
    }
    xml += QStringLiteral("</words>\n");
    QFile file(programDir + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(xml.toUtf8()) > 0;
}

// The content folder and word file must exist before LoadSettings reads them. The context keeps
// the fixture's dialogs, random and sound, which live as long as the fixture.
void DrillPanelFixture::setUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SampleContentOptions options;
    options.unitsPerVolume = 4;
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    QVERIFY(writeWordFile(m_dir->path()));
    // These are reset so that last() on the dialogs and on the played sounds only sees calls made
    // by the current test.
    m_dialogs = RecordingDialogs();
    m_sound.played.clear();
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    for (auto &timer : m_timers)
        timer = std::make_unique<QTimer>();
}

// The panel was built on the context and the timers, so it is destroyed before either of them.
void DrillPanelFixture::tearDown() {
    m_panel.reset();
    for (auto &timer : m_timers)
        timer.reset();
    m_context.reset();
}

// Builds volume 1's current unit from the word file under UnitKey(1, unit). The panel tests
// compare their state label against this title.
void DrillPanelFixture::chooseUnit(int unit) {
    CurrentUnit chosen;
    chosen.volume = 1;
    chosen.unit = unit;
    chosen.title = QStringLiteral("七年级上册→【Unit %1】").arg(unit);
    chosen.wordFilePath = wordFile();
    chosen.unitKey = UnitKey(1, unit);
    ReadUnitWords(chosen.wordFilePath, chosen.unitKey, chosen.words);
    m_context->unit = chosen;
}

// Rereads the file on every call, so it sees the latest save. A position that no record has gives
// a default WordRecord.
WordRecord DrillPanelFixture::record(int position) const {
    QList<WordRecord> records;
    ReadWordRecords(wordFile(), records);
    for (const WordRecord &record : records)
        if (record.position == position)
            return record;
    return {};
}

// The fixture takes ownership, so tearDown deletes the panel.
void DrillPanelFixture::showPanel(QWidget *panel) {
    m_panel.reset(panel);
    panel->resize(1084, 620);
    panel->show();
}

// The element name is written unescaped, so each name must already be a valid XML name. Only the
// LessonInfo text is encoded.
void DrillPanelFixture::writeKeyPoints(int volume, const QList<QPair<QString, QString>> &units) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n";
    for (const auto &[name, text] : units)
        xml += "<" + name.toUtf8() + " LessonInfo=\"" + EncodeField(text).toUtf8() + "\"/>\n";
    xml += "</book>\n";
    QFile file(m_context->layout().keyPointsFile(volume));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the written count with the size catches a short write.
    QCOMPARE(file.write(xml), xml.size());
}

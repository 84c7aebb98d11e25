/*
 * Runs the kit executable, whose path the VELTARO_KIT macro gives, as a child process in a fresh
 * temporary folder, and checks its exit code, standard output and standard error. Before every
 * test, init writes the fixtures: a word file with encoded fields, settings folders that are good,
 * missing, malformed or pointing outside Data, a word file holding control characters and overlong
 * text, and a key-points file. kit() runs one command and captures both streams. commands is
 * table-driven; the other tests read back an updated word file, generate sounds to play, or end a
 * running play with a signal.
 */
#include "SoundTestSupport.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Runs the real veltaro-kit on small files and checks what it prints and how it exits.
class KitContentCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void commands_data();
    void commands();
    void updateCountsAndReportsFailure();
    void playReportsTheDecodedLength_data();
    void playReportsTheDecodedLength();
    void settingsLeadingOutsideWarned();
    void soundCommandEndsOnTerminate();

private:
    // Holds the result of one run; exitCode stays -1 when the process times out or crashes, so any
    // comparison with an expected code fails.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run kit(const QStringList &arguments) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_wordFile;
};

KitContentCommandsTest::Run KitContentCommandsTest::kit(const QStringList &arguments) const {
    QProcess process;
    // Relative file names in the arguments resolve against the fixture folder.
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(VELTARO_KIT), arguments);
    Run run;
    // Waits up to 30 s, and both streams are read only after the process has finished.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// QtTest calls init before each test function, so every test gets a new folder; replacing m_dir
// destroys the previous QTemporaryDir, which by default removes its folder.
void KitContentCommandsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_wordFile = m_dir->filePath(QStringLiteral("hanzi1.xml"));
    // Field values pass through EncodeField, while the yinbiao attributes are written as plain
    // text.
    const auto f = [](const QString &text) {
        return EncodeField(text).toUtf8();
    };
    QFile file(m_wordFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The comment comes before the first word, so position 0 is the comment and the two words sit
    // at positions 1 and 2, as the examples and update tests use them; snd_juzi1 holds a quoted
    // name and a second part, which examples prints as the two columns "s 1" and "t1".
    file.write("<words><!-- c --><lesson101_1 English=\"" + f(QStringLiteral("apple")) +
               "\" Chinese=\"" + f(QStringLiteral("苹果")) + "\" yinbiao=\"ˈæpl\" info=\"" +
               f(QStringLiteral("(n.名词)")) + "\" juzi1=\"" + f(QStringLiteral("I like apples.")) +
               "\" juyi1=\"" + f(QStringLiteral("我喜欢苹果。")) + "\" snd_juzi1=\"" +
               f(QStringLiteral("\"s 1\",t1")) + "\"/><lesson102_1 English=\"" +
               f(QStringLiteral("pear")) + "\" Chinese=\"" + f(QStringLiteral("梨")) +
               "\" yinbiao=\"peə\"/></words>");
    file.close();
    QDir().mkpath(m_dir->filePath(QStringLiteral("good/Data/systxt")));
    QFile ini(m_dir->filePath(QStringLiteral("good/Data/systxt/Set.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Set.ini lines end in CR LF; the settings rows expect DianDu 0 and the page list printed back
    // tab-separated.
    ini.write("[BasicSet]\r\nDianDu=0\r\nBanBen=RJ\r\n[Book]\r\npage=10,11,12,13,14\r\n");
    ini.close();
    // "bad" has no Data/systxt/Set.ini at all, and the kit reports this as a start-up failure.
    QDir().mkpath(m_dir->filePath(QStringLiteral("bad")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("badpage/Data/systxt")));
    QFile badPage(m_dir->filePath(QStringLiteral("badpage/Data/systxt/Set.ini")));
    QVERIFY(badPage.open(QIODevice::WriteOnly));
    // The second entry of the page list is empty, and the kit reports it with the key, the value
    // and the entry number 2.
    badPage.write("[BasicSet]\r\nBanBen=../../elsewhere\r\n[Book]\r\npage=8,,7,7,7,7\r\n");
    badPage.close();
    QDir().mkpath(m_dir->filePath(QStringLiteral("outside/Data/systxt")));
    QFile outside(m_dir->filePath(QStringLiteral("outside/Data/systxt/Set.ini")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    // Same BanBen as badpage but with a well-formed page list, so the kit only warns about the
    // folder and exits 0.
    outside.write("[BasicSet]\r\nBanBen=../../elsewhere\r\n[Book]\r\npage=8,7,7,7,7\r\n");
    outside.close();
    QFile evil(m_dir->filePath(QStringLiteral("evil.xml")));
    QVERIFY(evil.open(QIODevice::WriteOnly));
    // The English holds an escape sequence, a right-to-left override and a tab, and the Chinese is
    // 300 characters; the kit prints them escaped and cut to 200 characters.
    evil.write("<words><lesson101_1 English=\"" + f(QStringLiteral("red\x1B[31m\u202Eexe.txt\tx")) +
               "\" Chinese=\"" + f(QString(300, u'长')) + "\" yinbiao=\"\"/></words>");
    evil.close();
    QFile keyPoints(m_dir->filePath(QStringLiteral("book13_dyzs.xml")));
    QVERIFY(keyPoints.open(QIODevice::WriteOnly));
    // Unit 2 exists as the lesson2 element; unit 3 does not.
    keyPoints.write("<r><lesson2 LessonInfo=\"" + f(QStringLiteral("一般现在时")) + "\"/></r>");
}

void KitContentCommandsTest::commands_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // exact output; for failures a part of the error
    const QString words = QStringLiteral("hanzi1.xml");
    QTest::newRow("encode adds no newline")
        << QStringList{QStringLiteral("encode"), QStringLiteral("abc")} << 0
        << QStringLiteral("YWJj");
    // 57 bytes are 19 groups of three, which encode to 76 characters, each "aaa" becoming "YWFh";
    // this output ends in CR LF, while the 3-byte "abc" gets no line end.
    QTest::newRow("encode 57 bytes ends with CR LF")
        << QStringList{QStringLiteral("encode"), QString(57, u'a')} << 0
        << QString(QString(76, u'Y').replace(QStringLiteral("YYYY"), QStringLiteral("YWFh")) +
                   QStringLiteral("\r\n"));
    QTest::newRow("decode") << QStringList{QStringLiteral("decode"), QStringLiteral("6Iu55p6c")}
                            << 0 << QStringLiteral("苹果");
    QTest::newRow("filename-form")
        << QStringList{QStringLiteral("filename-form"), QStringLiteral("How are you?")} << 0
        << QStringLiteral("SG93IGFyZSB5b3U(z)");
    QTest::newRow("words") << QStringList{QStringLiteral("words"), words,
                                          QStringLiteral("lesson101")}
                           << 0 << QStringLiteral("apple\t苹果\tˈæpl\t1\n");
    QTest::newRow("field") << QStringList{QStringLiteral("field"), words,
                                          QStringLiteral("lesson101"), QStringLiteral("info")}
                           << 0 << QStringLiteral("(n.名词)\n");
    // Five example rows are printed: the filled first one, then four of empty fields.
    QTest::newRow("examples") << QStringList{QStringLiteral("examples"), words, QStringLiteral("1")}
                              << 0
                              << QStringLiteral("I like apples.\t我喜欢苹果。\ts 1\tt1\n") +
                                     QStringLiteral("\t\t\t\n").repeated(4);
    QTest::newRow("keypoints") << QStringList{QStringLiteral("keypoints"),
                                              QStringLiteral("book13_dyzs.xml"),
                                              QStringLiteral("2")}
                               << 0 << QStringLiteral("一般现在时\n");
    QTest::newRow("settings") << QStringList{QStringLiteral("settings"), QStringLiteral("good")}
                              << 0 << QStringLiteral("DianDu\t0\n");
    // Content failures exit with 1; usage errors, such as a wrong argument count or an unknown
    // command, exit with 2.
    QTest::newRow("settings start-up failure")
        << QStringList{QStringLiteral("settings"), QStringLiteral("bad")} << 1
        << QStringLiteral("程序错误！");
    QTest::newRow("settings failure names key and value")
        << QStringList{QStringLiteral("settings"), QStringLiteral("badpage")} << 1
        << QStringLiteral("[Book] page=\"8,,7,7,7,7\": count 2 is empty");
    QTest::newRow("decoded text is escaped and cut")
        << QStringList{QStringLiteral("words"), QStringLiteral("evil.xml"),
                       QStringLiteral("lesson101")}
        << 0
        << QStringLiteral("red\\x1B[31m\\u202Eexe.txt\\tx\t") + QString(200, u'长') +
               QStringLiteral("… (100 more characters)\t\t0\n");
    QTest::newRow("words of missing file")
        << QStringList{QStringLiteral("words"), QStringLiteral("none.xml"),
                       QStringLiteral("lesson101")}
        << 1 << QStringLiteral("none.xml");
    // Position 0 is the comment before the first word, so it is refused.
    QTest::newRow("examples at a comment")
        << QStringList{QStringLiteral("examples"), words, QStringLiteral("0")} << 1
        << QStringLiteral("position 0");
    QTest::newRow("keypoints of a missing unit")
        << QStringList{QStringLiteral("keypoints"), QStringLiteral("book13_dyzs.xml"),
                       QStringLiteral("3")}
        << 1 << QStringLiteral("unit 3");
    // commands() rewrites the .broken file before every run with XML cut off mid-tag.
    QTest::newRow("bad XML") << QStringList{QStringLiteral("words"),
                                            QStringLiteral("book13_dyzs.xml.broken"),
                                            QStringLiteral("x")}
                             << 1 << QStringLiteral("book13_dyzs.xml.broken");
    QTest::newRow("wrong argument count")
        << QStringList{QStringLiteral("words"), words} << 2 << QStringLiteral("usage");
    QTest::newRow("unknown command")
        << QStringList{QStringLiteral("frobnicate")} << 2 << QStringLiteral("unknown command");
}

// ../../elsewhere leaves the Data folder, yet the command still succeeds and only warns on
// standard error.
void KitContentCommandsTest::settingsLeadingOutsideWarned() {
    const Run run = kit({QStringLiteral("settings"), QStringLiteral("outside")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
        run.err.contains(QStringLiteral("BanBen=\"../../elsewhere\" names a folder outside Data")),
        qPrintable(run.err));
}

void KitContentCommandsTest::commands() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    // Gives the "bad XML" row a file that exists but cannot be parsed.
    QFile broken(m_dir->filePath(QStringLiteral("book13_dyzs.xml.broken")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<r><unclosed");
    broken.close();
    const Run run = kit(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Failures are matched as a substring of standard error; a successful settings run only has to
    // contain the expected key line and the page line; every other command must print exactly the
    // expected text.
    if (exitCode != 0) {
        QVERIFY2(run.err.contains(out), qPrintable(run.err));
    } else if (arguments.first() == u"settings") {
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("page\t10,11,12,13,14\n")));
    } else {
        QCOMPARE(run.out, out);
    }
}

void KitContentCommandsTest::updateCountsAndReportsFailure() {
    // update takes a position followed by field-name and value pairs; position 1 is the apple
    // record, records[0].
    Run run =
        kit({QStringLiteral("update"), m_wordFile, QStringLiteral("1"), QStringLiteral("TestRight"),
             QStringLiteral("1"), QStringLiteral("TestTotal"), QStringLiteral("1")});
    QCOMPARE(run.exitCode, 0);
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(m_wordFile, records));
    QCOMPARE(records[0].testRight, qint64(1));
    QCOMPARE(records[0].testTotal, qint64(1));

    run = kit({QStringLiteral("update"), m_wordFile, QStringLiteral("2"), QStringLiteral("Fav"),
               QStringLiteral("1")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(ReadWordRecords(m_wordFile, records));
    // Setting Fav on position 2 makes the pear record count as a new word.
    QVERIFY(records[1].isNewWord());

    // Position 9 is past the two words, so the update fails and names the position.
    run = kit({QStringLiteral("update"), m_wordFile, QStringLiteral("9"), QStringLiteral("Fav"),
               QStringLiteral("1")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QStringLiteral("position 9")));
}

void KitContentCommandsTest::playReportsTheDecodedLength_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("span");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("pattern"); // on standard output, or standard error on failure
    // Patterns are unanchored unless they use ^ and $, as this row does to require exactly these
    // two lines.
    QTest::newRow("WAV") << QStringLiteral("wav") << QStringList() << 0
                         << QStringLiteral(
                                "^.*sound: 0\\.30 s decoded, 44100 Hz, 2 channel\\(s\\)\n"
                                "played \\d+\\.\\d\\d s\n$");
    // The span arguments 7.9 and 0 follow the path; the expected output sets the decoded length
    // against the shorter length the header gives.
    QTest::newRow("joined mp3, its last 0.2 s")
        << QStringLiteral("joined") << QStringList{QStringLiteral("7.9"), QStringLiteral("0")} << 0
        << QStringLiteral(": 8\\.1\\d s decoded, .*; its header says 2\\.00 s\n");
    QTest::newRow("VBR mp3 without Info tag, its last 0.2 s")
        << QStringLiteral("vbr") << QStringList{QStringLiteral("5.8"), QStringLiteral("0")} << 0
        << QStringLiteral(": 6\\.0\\d s decoded, .*; its header says [0-4]\\.\\d\\d s\n");
    // A WAV with no samples and an mp3 with only its Info frame both hold no sound, so play exits
    // 1.
    QTest::newRow("WAV header only") << QStringLiteral("empty wav") << QStringList() << 1
                                     << QStringLiteral("nothing played: .* holds no sound");
    QTest::newRow("mp3 Info frame only") << QStringLiteral("empty mp3") << QStringList() << 1
                                         << QStringLiteral("nothing played: .* holds no sound");
}

void KitContentCommandsTest::playReportsTheDecodedLength() {
    QFETCH(QString, kind);
    QFETCH(QStringList, span);
    QFETCH(int, exitCode);
    QFETCH(QString, pattern);
    using namespace SoundTest;
    const QString path = m_dir->filePath(QStringLiteral("sound"));
    if (kind == u"wav")
        QVERIFY(WriteTone(path, Format::Wav, 0.3));
    else if (kind == u"joined")
        QVERIFY(WriteJoinedMp3(path, 2.0, 440.0, 6.0, 660.0));
    else if (kind == u"vbr")
        QVERIFY(WriteUntaggedVbrMp3(path, 6.0, 660.0));
    else if (kind == u"empty wav")
        QVERIFY(WriteConstantWav(path, 0.0, 0));
    else
        QVERIFY(WriteHeaderOnlyMp3(path));
    // Any span arguments go after the path.
    const Run run = kit(QStringList{QStringLiteral("play"), path} + span);
    QCOMPARE(run.exitCode, exitCode);
    // Success is looked for on standard output, failure on standard error.
    const QString output = exitCode == 0 ? run.out : run.err;
    QVERIFY2(QRegularExpression(pattern).match(output).hasMatch(), qPrintable(output));
}

void KitContentCommandsTest::soundCommandEndsOnTerminate() {
    // Four seconds of silence: long enough that `play` is still running when it is asked to end.
    const int rate = 44100;
    // 4 s × 44100 samples × 2 bytes of mono 16-bit audio = 352800 bytes.
    const quint32 dataBytes = quint32(4 * rate * 2);
    QByteArray wav("RIFF");
    // Appends the value least significant byte first, as WAV headers store numbers.
    const auto le32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto le16 = [&wav](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    // The RIFF size counts the 36 header bytes that follow this field up to the data chunk, plus
    // the samples.
    le32(36 + dataBytes);
    wav.append("WAVEfmt ");
    // A 16-byte fmt chunk: format 1 (PCM), 1 channel, the rate, 88200 bytes per second, 2-byte
    // frames, 16 bits per sample.
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    le32(rate * 2);
    le16(2);
    le16(16);
    wav.append("data");
    le32(dataBytes);
    // All-zero samples are silence.
    wav.append(QByteArray(dataBytes, '\0'));
    const QString path = m_dir->filePath(QStringLiteral("silence.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wav);
    file.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // SDL's dummy driver lets playback run without a sound device.
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELTARO_KIT), {QStringLiteral("play"), path});
    QVERIFY(process.waitForStarted());
    // 800 ms into the four-second file, play must still be running.
    QTest::qWait(800);
    QCOMPARE(process.state(), QProcess::Running);
    // On Unix terminate sends SIGTERM rather than killing outright, so play must handle it and
    // exit on its own.
    process.terminate();
    // The audio library must not swallow SIGTERM.
    QVERIFY(process.waitForFinished(2000));
}

QTEST_GUILESS_MAIN(KitContentCommandsTest)
#include "tst_kitcontentcommands.moc"

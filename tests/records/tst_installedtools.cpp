// Runs the real veltaro and veltaro-kit as a learner or a content author would: the program's
// --version and --help, and the kit on the word files of an installation, whose records are
// the learner's own.
#include "content/FieldCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built binaries named by the VELTARO_PROGRAM and VELTARO_KIT macros as separate
// processes inside a fake installation in a temporary folder.
class InstalledToolsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void programOptions_data();
    void programOptions();
    void kitUpdatesTheLearnersCopy();
    void kitSettingsOfAnInstallation();

private:
    // exitCode stays -1 when the process did not end normally within the time limit, which makes
    // every exit-code comparison fail.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QString &program, const QStringList &arguments) const;
    QByteArray readFile(const QString &path) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_shared;
    QString m_dataHome;
};

// Copies the system environment and points XDG_DATA_HOME at the fake home, so the learner's
// records go into the temporary folder.
InstalledToolsTest::Run InstalledToolsTest::run(const QString &program,
                                                const QStringList &arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
    // --help and --version need no display: without one the program must still answer.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // As in a terminal over ssh or a build: no desktop session, and nothing to warn about.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // Waits up to 30000 ms. On a timeout or a crash, the default Run is returned without reading
    // any output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QByteArray InstalledToolsTest::readFile(const QString &path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fake installation with an empty usr/bin, one shipped word file holding the single element
// lesson101_1, and a Set.ini with CR LF line breaks. The learner's copy is expected under
// home/.local/share/veltaro.
void InstalledToolsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_shared = m_dir->filePath(QStringLiteral("usr/share/veltaro"));
    m_dataHome = m_dir->filePath(QStringLiteral("home/.local/share"));
    QDir().mkpath(m_dir->filePath(QStringLiteral("usr/bin")));
    QDir().mkpath(m_shared + QStringLiteral("/Data/RJ/xml"));
    QDir().mkpath(m_shared + QStringLiteral("/Data/systxt"));
    QFile words(m_shared + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
    QVERIFY(words.open(QIODevice::WriteOnly));
    // English and Chinese are written through EncodeField, as the shipped files hold them.
    words.write("<words><lesson101_1 English=\"" + EncodeField(QStringLiteral("apple")).toUtf8() +
                "\" Chinese=\"" + EncodeField(QStringLiteral("苹果")).toUtf8() +
                "\" yinbiao=\"x\"/></words>");
    QFile ini(m_shared + QStringLiteral("/Data/systxt/Set.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[BasicSet]\r\nBanBen=RJ\r\n[Book]\r\npage=10,11,12,13,14\r\n");
}

// expectedOut is a prefix of standard output, and empty means no output at all. A non-empty
// expectedErr must appear in standard error together with the option itself.
void InstalledToolsTest::programOptions_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedOut"); // how standard output starts
    QTest::addColumn<QString>("expectedErr"); // what standard error holds (empty: nothing)
    const QString program = QStringLiteral(VELTARO_PROGRAM);
    const QString kit = QStringLiteral(VELTARO_KIT);
    const QString usage = QStringLiteral("用法：veltaro [--help] [--version]");
    QTest::newRow("--version") << program << "--version" << 0
                               << QStringLiteral("veltaro " VELTARO_VERSION "\n") << QString();
    QTest::newRow("--help") << program << "--help" << 0 << usage << QString();
    // A wrong option or a stray argument exits with 2 and prints the usage on standard error only.
    QTest::newRow("unknown option") << program << "--frobnicate" << 2 << QString() << usage;
    QTest::newRow("stray argument") << program << "lesson" << 2 << QString() << usage;
    QTest::newRow("kit --version")
        << kit << "--version" << 0 << QStringLiteral("veltaro-kit " VELTARO_VERSION "\n")
        << QString();
    // For the kit, "help" is a command word rather than an option.
    QTest::newRow("kit help") << kit << "help" << 0 << QStringLiteral("veltaro-kit:") << QString();
}

void InstalledToolsTest::programOptions() {
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedOut);
    QFETCH(QString, expectedErr);
    const Run result = run(program, {option});
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.startsWith(expectedOut), qPrintable(result.out));
    // Every string starts with the empty string, so an empty expectation needs this separate
    // check.
    if (expectedOut.isEmpty())
        QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
    if (expectedErr.isEmpty())
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    else
        QVERIFY2(result.err.contains(expectedErr) && result.err.contains(option),
                 qPrintable(result.err));
    // The help text must name the records folder.
    if (option == u"--help")
        QVERIFY(result.out.contains(QStringLiteral("~/.local/share/veltaro/Data")));
}

// Runs "update" on the shipped path at position 0 with TestTotal. The kit writes the learner's
// copy and leaves the shipped file alone.
void InstalledToolsTest::kitUpdatesTheLearnersCopy() {
    const QString shipped = m_shared + QStringLiteral("/Data/RJ/xml/hanzi1.xml");
    const QByteArray before = readFile(shipped);
    const QString copy = m_dataHome + QStringLiteral("/veltaro/Data/RJ/xml/hanzi1.xml");

    const QStringList update{QStringLiteral("update"), shipped, QStringLiteral("0"),
                             QStringLiteral("TestTotal"), QString()};
    // The second update builds on the learner's copy the first one made.
    for (int i = 0; i < 2; ++i) {
        const Run result = run(QStringLiteral(VELTARO_KIT), update);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    }
    // The shipped bytes are unchanged after both updates.
    QCOMPARE(readFile(shipped), before);
    QVERIFY2(readFile(copy).contains("TestTotal=\"2\""), readFile(copy).constData());

    // The author's reads go to the same records.
    const Run words = run(QStringLiteral(VELTARO_KIT),
                          {QStringLiteral("words"), shipped, QStringLiteral("lesson101")});
    QCOMPARE(words.exitCode, 0);
    // "words" prints tab-separated English and Chinese. Here it is read through the same records
    // the updates went to.
    QVERIFY2(words.out.startsWith(QStringLiteral("apple\t苹果")), qPrintable(words.out));
}

// Each root must resolve to the same Set.ini. Output starts with the line "file", a tab and the
// full path, followed by the key and value lines.
void InstalledToolsTest::kitSettingsOfAnInstallation() {
    // The program folder of an installation and its shared data folder give the same settings.
    for (const QString &root : {m_dir->filePath(QStringLiteral("usr/bin")), m_shared}) {
        const Run result = run(QStringLiteral(VELTARO_KIT), {QStringLiteral("settings"), root});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith(QStringLiteral("file\t") + m_shared +
                                       QStringLiteral("/Data/systxt/Set.ini\n")),
                 qPrintable(result.out));
        QVERIFY(result.out.contains(QStringLiteral("page\t10,11,12,13,14")));
    }
}

QTEST_GUILESS_MAIN(InstalledToolsTest)
#include "tst_installedtools.moc"

#include "SoundTestSupport.h"
#include "sound/LessonChannel.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace SoundTest;

// Lesson spans on the real engine through SDL's disk driver, in real time: the recording is a
// staircase whose sample value tells the second it belongs to (1000 in the first second, 2000
// in the second, ...), so the output shows which part of the file was played and how much.
class LessonChannelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_staircase = m_dir.filePath(QStringLiteral("lesson.wav"));
        QVERIFY(WriteWav(m_staircase, 7 * Rate,
                         [](qint64 frame) { return qint16(1000 * (frame / Rate + 1)); }));
    }
    void init() {
        m_output = m_dir.filePath(QStringLiteral("out-%1.raw").arg(++m_run));
        m_driver = std::make_unique<DiskDriver>(m_output);
        m_engine = std::make_unique<AudioEngine>();
        QVERIFY(m_engine->open());
        m_channel = std::make_unique<LessonChannel>(*m_engine);
    }
    void cleanup() {
        m_channel.reset();
        m_engine.reset();
        m_driver.reset();
    }

    void spans_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("faster"); // "语速变快10%" pressed this many times first
        QTest::addColumn<bool>("plays");
        QTest::addColumn<double>("seconds"); // of output
        QTest::addColumn<int>("firstValue"); // the staircase step the span begins on
        QTest::newRow("0 to 4 plays the first 4 s") << 0.0 << 4.0 << 0 << true << 4.0 << 1000;
        QTest::newRow("5 to 0 plays to the end") << 5.0 << 0.0 << 0 << true << 2.0 << 6000;
        QTest::newRow("1.5 to 2.5") << 1.5 << 2.5 << 0 << true << 1.0 << 2000;
        QTest::newRow("0 to 2 at 1.1 x 1.1") << 0.0 << 2.0 << 2 << true << 2.0 / 1.21 << 1000;
        QTest::newRow("6 to 6 plays nothing") << 6.0 << 6.0 << 0 << false << 0.0 << 0;
        QTest::newRow("0 to 0 plays nothing") << 0.0 << 0.0 << 0 << false << 0.0 << 0;
        QTest::newRow("3 to 2 plays nothing") << 3.0 << 2.0 << 0 << false << 0.0 << 0;
        QTest::newRow("past the end plays nothing") << 9.0 << 0.0 << 0 << false << 0.0 << 0;
    }
    void spans() {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(int, faster);
        QFETCH(bool, plays);
        QFETCH(double, seconds);
        QFETCH(int, firstValue);
        for (int i = 0; i < faster; ++i)
            m_channel->faster();
        QCOMPARE(m_channel->PlayLessonSpan(m_staircase, start, end), plays);
        if (!plays) {
            QVERIFY(!m_channel->slot().isPlaying());
            QVERIFY(!m_channel->isPolling());
            return;
        }
        QCOMPARE(m_channel->spanStart(), qint64(start * Rate) * 4);
        QCOMPARE(m_channel->spanEnd(), qint64(end * Rate) * 4);
        QVERIFY(m_channel->isPolling());
        const QList<qint16> out = playedOutput();
        const qint64 first = FirstLoudFrame(out);
        const qint64 played = LastLoudFrame(out) - first + 1;
        QCOMPARE(out[2 * first], qint16(firstValue));
        if (end == 0) {
            QVERIFY2(std::abs(played - qint64(seconds * Rate)) <= 2,
                     qPrintable(QString::number(played)));
        } else {
            // The poll stops the span within about 10 ms of its end, plus a device block and some
            // scheduling slack on a busy machine.
            QVERIFY2(played >= qint64(seconds * Rate) - 2 &&
                         played < qint64((seconds + 0.1) * Rate),
                     qPrintable(QString::number(played)));
        }
    }

    void mp3SpanPlaysItsPart() {
        const QString mp3 = m_dir.filePath(QStringLiteral("lesson.mp3"));
        QVERIFY(WriteTone(mp3, Format::Mp3, 3.0, Rate, 2, 300.0, 0.5));
        QVERIFY(m_channel->PlayLessonSpan(mp3, 1.0, 2.0));
        const QList<qint16> out = playedOutput();
        const qint64 played = LastLoudFrame(out) - FirstLoudFrame(out) + 1;
        QVERIFY2(played >= Rate - 100 && played < qint64(1.06 * Rate),
                 qPrintable(QString::number(played)));
    }

    // Recordings whose header claims less than they hold: the part past the header's length
    // plays, at its place.
    void spanPastTheHeaderLengthPlays_data() {
        QTest::addColumn<bool>("joined"); // else a VBR file without Info tag
        QTest::newRow("two clips joined") << true;
        QTest::newRow("VBR without Info tag") << false;
    }
    void spanPastTheHeaderLengthPlays() {
        QFETCH(bool, joined);
        const QString mp3 = m_dir.filePath(QStringLiteral("long-%1.mp3").arg(m_run));
        QVERIFY(joined ? WriteJoinedMp3(mp3, 2.0, 440.0, 6.0, 660.0)
                       : WriteUntaggedVbrMp3(mp3, 6.0, 660.0));
        QVERIFY(LibsndfileFrames(mp3) < 4 * Rate);
        QVERIFY(m_channel->PlayLessonSpan(mp3, 5.0, 5.5));
        const QList<qint16> out = playedOutput();
        const qint64 first = FirstLoudFrame(out);
        const qint64 played = LastLoudFrame(out) - first + 1;
        QVERIFY2(played >= Rate / 2 - 100 && played < qint64(0.56 * Rate),
                 qPrintable(QString::number(played)));
        if (joined) { // the second clip, not the first (the VBR file is too rough a tone)
            const double frequency = Frequency(out.mid(2 * first, 2 * played));
            QVERIFY2(std::abs(frequency - 660.0) < 10, qPrintable(QString::number(frequency)));
        }
    }

    void missingRecordingReturnsFalse() {
        QVERIFY(!m_channel->PlayLessonSpan(m_dir.filePath(QStringLiteral("none.mp3")), 0, 4));
        QVERIFY(!m_channel->isPolling());
    }

    void pollStopsAtSpanEndOnly() {
        QVERIFY(m_channel->PlayLessonSpan(m_staircase, 0.0, 0.1));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_engine->position(m_channel->slot().handle()) >= m_channel->spanEnd(), 2000);
        m_channel->pollEndOfSpan();
        QVERIFY(!m_channel->slot().isPlaying());
        QVERIFY(!m_channel->isPolling());
        QVERIFY(m_channel->slot().handle() != 0); // stopped, not released

        QVERIFY(m_channel->PlayLessonSpan(m_staircase, 6.5, 0.0));
        m_channel->pollEndOfSpan();
        QVERIFY(m_channel->slot().isPlaying());
        QVERIFY(m_channel->isPolling());
    }

    void speedFactor() {
        QCOMPARE(m_channel->speedFactor(), 1.0f);
        m_channel->faster();
        m_channel->faster();
        QCOMPARE(m_channel->speedFactor(), float(float(1.1) * 1.1));
        QVERIFY(m_channel->PlayLessonSpan(m_staircase, 1.0, 0.0));
        const SoundHandle span = m_channel->slot().handle();
        QCOMPARE(m_engine->sampleRate(span), 44100.0f * m_channel->speedFactor());

        // "正常语速" leaves the span that is playing as it is; the next one starts at its own rate.
        m_channel->normalSpeed();
        QCOMPARE(m_channel->speedFactor(), 1.0f);
        QCOMPARE(m_engine->sampleRate(span), 44100.0f * float(float(1.1) * 1.1));
        QVERIFY(m_channel->PlayLessonSpan(m_staircase, 1.0, 0.0));
        QCOMPARE(m_engine->sampleRate(m_channel->slot().handle()), 44100.0f);

        // The multiplying items change the playing stream at once to its own rate × the new
        // factor; pressing twice during one span does not compound.
        m_channel->slower();
        QCOMPARE(m_channel->speedFactor(), 0.9f);
        QCOMPARE(m_engine->sampleRate(m_channel->slot().handle()), 44100.0f * 0.9f);
        m_channel->slower();
        QCOMPARE(m_channel->speedFactor(), float(0.9f * 0.9));
        QCOMPARE(m_engine->sampleRate(m_channel->slot().handle()), 44100.0f * float(0.9f * 0.9));
        m_channel->faster();
        QCOMPARE(m_engine->sampleRate(m_channel->slot().handle()),
                 44100.0f * m_channel->speedFactor());
        m_channel->stop();
        QVERIFY(!m_channel->slot().isPlaying());
    }

    void pageWordPlaysAtTheSpeedFactor() {
        const QString word = m_dir.filePath(QStringLiteral("word.wav"));
        QVERIFY(WriteConstantWav(word, 0.2, 1500, 22050, 1));
        m_channel->faster();
        QVERIFY(m_channel->PlayLessonSpan(m_staircase, 1.0, 0.0));
        m_channel->playPageWord(word);
        QVERIFY(m_channel->slot().isPlaying());
        QCOMPARE(m_engine->sampleRate(m_channel->slot().handle()),
                 22050.0f * m_channel->speedFactor());
        m_channel->playPageWord(m_dir.filePath(QStringLiteral("none.wav")));
        QCOMPARE(m_channel->slot().handle(), 0u);
    }

private:
    QList<qint16> playedOutput() {
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(!m_channel->slot().isPlaying(), 10000);
        }();
        QTest::qWait(50);
        m_channel.reset();
        m_engine->close();
        return ReadRawStereo(m_output);
    }

    QTemporaryDir m_dir;
    QString m_staircase;
    int m_run = 0;
    QString m_output;
    std::unique_ptr<DiskDriver> m_driver;
    std::unique_ptr<AudioEngine> m_engine;
    std::unique_ptr<LessonChannel> m_channel;
};

QTEST_GUILESS_MAIN(LessonChannelTest)
#include "tst_lessonchannel.moc"

/*
 * Tests the voice rating on synthetic speech made by Speak, which takes vowel stretches, a pitch
 * in Hz, a sample rate, silent margins in seconds and a hiss level. VoiceAnalysis::Analyse turns
 * samples into an optional profile holding per-frame pitch and loudness, firstFrame and
 * frameCount. Compare joins two profiles into a cost, a similarity figure, stars and an alignment
 * path of (model frame, take frame) pairs. The frame checks treat one frame as a hundredth of a
 * second. VoiceSamples::FromFile is checked separately: it turns sound files into mono 16 kHz
 * samples.
 */
#include "SoundTestSupport.h"
#include "VoiceSignals.h"
#include "sound/VoiceAnalysis.h"
#include "sound/VoiceSamples.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace VoiceSignals;

Q_DECLARE_METATYPE(QList<VoiceSignals::Stretch>)

namespace {

// Aborts the whole test run through qFatal when there is no profile, so callers pass only samples
// that hold voice.
VoiceProfile analyse(const std::vector<float> &samples) {
    const std::optional<VoiceProfile> profile = VoiceAnalysis::Analyse(samples);
    if (!profile)
        qFatal("no profile");
    return *profile;
}

double similarity(const std::vector<float> &model, const std::vector<float> &take) {
    return VoiceAnalysis::Compare(analyse(model), analyse(take)).similarity;
}

// The usual model: ee for 0.35 s, then ah for 0.15 s, which is 0.5 s of voice in total.
const QList<Stretch> SheepLike{{Ee, 0.35}, {Ah, 0.15}};

} // namespace

// The take rating over synthetic vowels: trimming, pitch, alignment and the figure.
class VoiceAnalysisTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void silenceIsTrimmedAtBothEnds_data() {
        QTest::addColumn<double>("silence");
        QTest::addColumn<double>("noise");
        QTest::newRow("clean") << 0.5 << 0.0;
        QTest::newRow("hiss 30 dB under the voice") << 0.5 << 0.003;
        QTest::newRow("no silence around") << 0.0 << 0.0;
    }
    void silenceIsTrimmedAtBothEnds() {
        QFETCH(double, silence);
        QFETCH(double, noise);
        const VoiceProfile profile = analyse(Speak(SheepLike, 150, 16000, silence, noise));
        // 0.5 s of voice, give or take the margins and the windows' edges.
        QVERIFY2(std::abs(profile.seconds() - 0.5) <= 0.08,
                 qPrintable(QString::number(profile.seconds())));
        // With 0.5 s of silence before the voice, the first kept frame should be near 50, give or
        // take six frames.
        QVERIFY2(std::abs(profile.firstFrame - silence * 100) <= 6,
                 qPrintable(QString::number(profile.firstFrame)));
    }

    void silenceHasNothingToCompare() {
        // A second of zeros has no voice, and 100 samples are too few for the analysis, so neither
        // gives a profile.
        QVERIFY(!VoiceAnalysis::Analyse(std::vector<float>(16000, 0.f)));
        QVERIFY(!VoiceAnalysis::Analyse(std::vector<float>(100, 0.5f))); // shorter than a window
    }

    void pitchFollowsTheVoiceAndLeavesSilenceUnvoiced() {
        const VoiceProfile profile = analyse(Speak({{Ah, 0.4}}, 180, 16000, 0.3));
        // The middle frame lies inside the 0.4 s vowel, so its pitch must come within 5 Hz of the
        // 180 Hz it was spoken at, and its loudness must be high.
        const int middle = profile.frameCount / 2;
        QVERIFY2(std::abs(profile.pitch[middle] - 180) < 5,
                 qPrintable(QString::number(profile.pitch[middle])));
        QCOMPARE(profile.pitch.front(), 0.f); // the margin before the voice
        QVERIFY(profile.loudness[middle] > 0.8f);
        // Loudness of the margin frame stays below 0.3, while the voiced middle stays above 0.8.
        QVERIFY(profile.loudness.front() < 0.3f);
    }

    void aRecordingMatchesItself() {
        const std::vector<float> samples = Speak(SheepLike);
        const VoiceProfile profile = analyse(samples);
        // A profile compared with itself costs nothing, and its path is the diagonal, one pair per
        // frame.
        const VoiceComparison comparison = VoiceAnalysis::Compare(profile, profile);
        QCOMPARE(comparison.cost, 0.0);
        QCOMPARE(comparison.similarity, 100.0);
        QCOMPARE(comparison.stars, 5);
        QCOMPARE(comparison.path.size(), size_t(profile.frameCount));
    }

    // A take rated against the model: the same vowels said slower, faster, higher or with
    // hiss rate above other vowels said the same way.
    void sameVowelsRateAboveOtherVowels_data() {
        QTest::addColumn<QList<Stretch>>("same");
        QTest::addColumn<double>("samePitch");
        QTest::addColumn<double>("noise");
        QTest::addColumn<QList<Stretch>>("other");
        const QList<Stretch> slower{{Ee, 0.45}, {Ah, 0.2}};
        const QList<Stretch> faster{{Ee, 0.27}, {Ah, 0.12}};
        QTest::newRow("slower, against oo-ah")
            << slower << 150.0 << 0.0 << QList<Stretch>{{Oo, 0.35}, {Ah, 0.15}};
        QTest::newRow("faster, against ah-ee")
            << faster << 150.0 << 0.0 << QList<Stretch>{{Ah, 0.35}, {Ee, 0.15}};
        QTest::newRow("higher voice, against ee-oo")
            << SheepLike << 210.0 << 0.0 << QList<Stretch>{{Ee, 0.35}, {Oo, 0.15}};
        QTest::newRow("with hiss, against ah alone")
            << SheepLike << 150.0 << 0.004 << QList<Stretch>{{Ah, 0.5}};
    }
    void sameVowelsRateAboveOtherVowels() {
        QFETCH(QList<Stretch>, same);
        QFETCH(double, samePitch);
        QFETCH(double, noise);
        QFETCH(QList<Stretch>, other);
        const std::vector<float> model = Speak(SheepLike);
        // Both takes have 0.3 s margins and the same hiss, and the other vowels are spoken at 150
        // Hz, so the same vowels must win by more than 5 points whatever their tempo, pitch or
        // noise.
        const double sameFigure = similarity(model, Speak(same, samePitch, 16000, 0.3, noise));
        const double otherFigure = similarity(model, Speak(other, 150, 16000, 0.3, noise));
        QVERIFY2(sameFigure > otherFigure + 5,
                 qPrintable(QStringLiteral("same %1, other %2").arg(sameFigure).arg(otherFigure)));
    }

    // The alignment joins what belongs together: where the model's first vowel ends, the
    // take's ends too, however the take's timing differs.
    void alignmentFindsTheSameSyllable_data() {
        QTest::addColumn<double>("firstSeconds");
        QTest::addColumn<double>("secondSeconds");
        QTest::newRow("first vowel long") << 0.6 << 0.2;
        QTest::newRow("second vowel long") << 0.2 << 0.5;
        QTest::newRow("both as the model") << 0.35 << 0.3;
    }
    void alignmentFindsTheSameSyllable() {
        QFETCH(double, firstSeconds);
        QFETCH(double, secondSeconds);
        const VoiceProfile model = analyse(Speak({{Ee, 0.35}, {Ah, 0.3}}, 150, 16000, 0.3));
        const VoiceProfile take =
            analyse(Speak({{Ee, firstSeconds}, {Ah, secondSeconds}}, 150, 16000, 0.3));
        const VoiceComparison comparison = VoiceAnalysis::Compare(model, take);
        // The path runs from start to end in single steps.
        QCOMPARE(comparison.path.front(), std::make_pair(0, 0));
        QCOMPARE(comparison.path.back(), std::make_pair(model.frameCount - 1, take.frameCount - 1));
        // Each step moves the model, the take or both forward by exactly one frame.
        for (size_t k = 1; k < comparison.path.size(); ++k) {
            const int di = comparison.path[k].first - comparison.path[k - 1].first;
            const int dj = comparison.path[k].second - comparison.path[k - 1].second;
            QVERIFY(di >= 0 && di <= 1 && dj >= 0 && dj <= 1 && di + dj > 0);
        }
        // Model frame of the vowels' border (0.3 s of silence, less what trimming left).
        const int modelBorder = 30 + 35 - model.firstFrame;
        const int takeBorder = 30 + int(firstSeconds * 100) - take.firstFrame;
        int matched = -1;
        // When several pairs share the border frame, the last one wins; if the path never reaches
        // that frame, matched stays -1 and the check fails.
        for (const auto &[i, j] : comparison.path)
            if (i == modelBorder)
                matched = j;
        QVERIFY2(
            std::abs(matched - takeBorder) <= 4,
            qPrintable(QStringLiteral("take frame %1, border at %2").arg(matched).arg(takeBorder)));
    }

    void starsOfSimilarity_data() {
        QTest::addColumn<double>("similarity");
        QTest::addColumn<int>("stars");
        // The bands are inclusive at their lower edge: 80 gives 5 stars but 79.9 gives 4, and 35
        // gives 2 but 34.9 gives 1.
        QTest::newRow("identical") << 100.0 << 5;
        QTest::newRow("just five") << 80.0 << 5;
        QTest::newRow("just under five") << 79.9 << 4;
        QTest::newRow("four") << 65.0 << 4;
        QTest::newRow("three") << 50.0 << 3;
        QTest::newRow("two") << 35.0 << 2;
        QTest::newRow("just under two") << 34.9 << 1;
        QTest::newRow("nothing alike") << 0.0 << 1;
    }
    void starsOfSimilarity() {
        QFETCH(double, similarity);
        QTEST(VoiceAnalysis::StarsOfSimilarity(similarity), "stars");
    }

    void similarityFallsWithTheCost() {
        // A cost of zero must give exactly 100, and each larger cost must give a strictly smaller
        // figure that never falls below zero.
        QCOMPARE(VoiceAnalysis::SimilarityOfCost(0), 100.0);
        double previous = 100;
        for (double cost : {0.2, 0.5, 1.0, 2.0}) {
            const double figure = VoiceAnalysis::SimilarityOfCost(cost);
            QVERIFY(figure < previous && figure >= 0);
            previous = figure;
        }
    }

    // Sounds reach the analysis as mono 16 kHz, whatever their rate and channels.
    void soundFilesAreReadAsMono16k_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("44.1 kHz stereo, as recorded") << 44100 << 2;
        QTest::newRow("22.05 kHz mono, as the demo speaks") << 22050 << 1;
        QTest::newRow("8 kHz mono") << 8000 << 1;
    }
    void soundFilesAreReadAsMono16k() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tone.wav"));
        // Writes one second of a 440 Hz tone at the row's rate and channel count.
        QVERIFY(SoundTest::WriteTone(path, SoundTest::Format::Wav, 1.0, rate, channels, 440.0));
        const std::vector<float> samples = VoiceSamples::FromFile(path);
        // Whatever the source rate, one second must come back as 16000 samples, within 2.
        QVERIFY(std::abs(qint64(samples.size()) - 16000) <= 2);
        int crossings = 0;
        // A 440 Hz tone crosses zero twice per cycle, which makes 880 sign changes in a second,
        // within 4.
        for (size_t i = 1; i < samples.size(); ++i)
            crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        QVERIFY2(std::abs(crossings - 880) <= 4, qPrintable(QString::number(crossings)));
        // A span of it, in seconds.
        QVERIFY(std::abs(qint64(VoiceSamples::FromFile(path, 0.25, 0.75).size()) - 8000) <= 2);
        // From a start to the end, as a lesson's last sentence is named.
        QVERIFY(std::abs(qint64(VoiceSamples::FromFile(path, 0.75, 0).size()) - 4000) <= 2);
        // A span whose start equals its end is empty, and so is the result for a file that does
        // not exist.
        QVERIFY(VoiceSamples::FromFile(path, 0.5, 0.5).empty());
        QVERIFY(VoiceSamples::FromFile(dir.filePath(QStringLiteral("none.wav"))).empty());
    }
};

QTEST_GUILESS_MAIN(VoiceAnalysisTest)
#include "tst_voiceanalysis.moc"

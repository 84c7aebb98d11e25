// The take rating's evaluation: reads OUT/pairs.tsv as make-pairs.py writes it, rates every
// pair and prints the ROC AUC (a same pair rated above a different one) for clean and "as
// recorded" takes against minimal pairs and other words; then times the analysis of a 3-second
// take with its model.
//
//     python3 bench/pronunciation/make-pairs.py /tmp/pairs
//     build/veltaro-pronunciation-bench /tmp/pairs [VARIANT...]
//
// A VARIANT ("floor=25:delta=0.5") changes the analysis options, to compare feature choices.

#include "sound/TakeComparisonView.h"
#include "sound/VoiceAnalysis.h"
#include "sound/VoiceSamples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

// One rated pair: its similarity and whether both sounds are the same word.
struct Rated {
    double similarity;
    bool same;
};

// The chance that a same pair is rated above a different one (ties count half).
double areaUnderCurve(const std::vector<Rated> &rated) {
    std::vector<double> same;
    std::vector<double> different;
    for (const Rated &r : rated)
        (r.same ? same : different).push_back(r.similarity);
    // With no same or no different ratings the result is 0, not the chance level of 0.5.
    if (same.empty() || different.empty())
        return 0;
    double wins = 0;
    // Every same rating is set against every different one. For same {80, 60} and different {60,
    // 40}: 1 + 1 + 0.5 + 1 = 3.5 wins of 4, which gives 0.875.
    for (double s : same)
        for (double d : different)
            wins += s > d ? 1.0 : (s == d ? 0.5 : 0.0);
    return wins / (double(same.size()) * double(different.size()));
}

// CPU time of this thread in ms: on a shared, busy machine the wall clock also counts the time
// other programs had the processor.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds are both turned into milliseconds: 1 s and 500000000 ns give 1500
    // ms.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

std::vector<float> threeSecondTake() {
    std::vector<float> samples(VoiceProfile::Rate * 3);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / VoiceProfile::Rate;
        // The envelope is the positive half of a sine with a period of 2/3 s, so three seconds
        // hold five sounded stretches of 1/3 s, each followed by 1/3 s of silence.
        const double syllable = std::max(0.0, std::sin(M_PI * t * 3));
        // The phase 2π(140 + 30t)t rises at 140 + 60t Hz, from 140 Hz at the start to 320 Hz at 3
        // s, over fixed 700 Hz and 1200 Hz tones. The peak stays below 0.3 × 1.8 = 0.54.
        samples[i] =
            float(0.3 * syllable *
                  (std::sin(2 * M_PI * (140 + 30 * t) * t) + 0.5 * std::sin(2 * M_PI * 700 * t) +
                   0.3 * std::sin(2 * M_PI * 1200 * t)));
    }
    return samples;
}

void timeAnalysis(const VoiceAnalysisOptions &options) {
    const std::vector<float> take = threeSecondTake();
    // The model is the first four fifths of the take, 2.4 s of its 3 s.
    std::vector<float> model(take.begin(), take.begin() + take.size() * 4 / 5);
    // The result is thrown away, so this first call's one-time cost stays out of the twenty timed
    // runs.
    VoiceAnalysis::Analyse(model, options); // loads aubio
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadMs();
        const auto a = VoiceAnalysis::Analyse(model, options);
        const auto b = VoiceAnalysis::Analyse(take, options);
        // The comparison is only timed when both analyses give a profile.
        if (a && b)
            VoiceAnalysis::Compare(*a, *b, options);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Wall and thread processor time are both kept, so a busy machine shows as a gap between
        // their medians.
        cpu.push_back(threadMs() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("analysis of a 3.0 s take and a 2.4 s model, with the comparison: median %.1f ms, "
                "worst %.1f ms (processor time median %.1f ms; target 50 ms)\n",
                times[times.size() / 2], times.back(), cpu[cpu.size() / 2]);
}

// The comparison view drawn with the curves of a 3-second take, at the word study panel's size
// and at scale 2.
void timeDrawing() {
    const std::vector<float> take = threeSecondTake();
    std::vector<float> modelSamples(take.begin(), take.begin() + take.size() * 4 / 5);
    const auto model = VoiceAnalysis::Analyse(modelSamples);
    const auto profile = VoiceAnalysis::Analyse(take);
    if (!model || !profile)
        return;
    const VoiceComparison comparison = VoiceAnalysis::Compare(*model, *profile);
    TakeCurves curves;
    // Each step of the warping path adds one point to all four curves, so they all have the path's
    // length.
    for (const auto &[i, j] : comparison.path) {
        curves.modelLoudness.push_back(model->loudness[i]);
        // The pitch curves do not hold the pitch. They hold a flat 0 for the model and 1 for the
        // take wherever the pitch is above zero, and NaN elsewhere.
        curves.modelPitch.push_back(model->pitch[i] > 0 ? 0.f : NAN);
        curves.takeLoudness.push_back(profile->loudness[j]);
        curves.takePitch.push_back(profile->pitch[j] > 0 ? 1.f : NAN);
    }
    TakeComparisonView view;
    view.setCurves(curves);
    // The second size is the first doubled on each side, standing for scale 2.
    for (const QSize size : {QSize(226, 92), QSize(452, 184)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter warmUp(&image); // the first text drawn loads the font
            view.draw(warmUp, size);
        }
        std::vector<double> times;
        for (int run = 0; run < 50; ++run) {
            // Each painter is made before its clock starts, but painter.end() falls inside the
            // timing.
            QPainter painter(&image);
            QElapsedTimer clock;
            clock.start();
            view.draw(painter, size);
            painter.end();
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "view of %zu steps drawn at %dx%d: median %.2f ms, worst %.2f ms (target 16 ms)\n",
            comparison.path.size(), size.width(), size.height(), times[times.size() / 2],
            times.back());
    }
}

// "floor=25:delta=0.5:loud=2:low=300:high=3400:bands=24" over the program's defaults.
VoiceAnalysisOptions parseVariant(const QString &text) {
    // Parsing starts from the defaults, and keys that are not listed are ignored. A part without
    // "=" reads as 0, and empty text leaves the defaults unchanged. "floor=25:delta=0.5" sets
    // floorDb to 25 and deltaWeight to 0.5.
    VoiceAnalysisOptions options;
    for (const QString &part : text.split(u':', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        const double value = part.section(u'=', 1).toDouble();
        if (key == QLatin1String("floor"))
            options.floorDb = value;
        else if (key == QLatin1String("delta"))
            options.deltaWeight = value;
        else if (key == QLatin1String("loud"))
            options.loudWeight = value;
        else if (key == QLatin1String("low"))
            options.lowHz = value;
        else if (key == QLatin1String("high"))
            options.highHz = value;
        else if (key == QLatin1String("cepstra"))
            options.cepstra = int(value);
        else if (key == QLatin1String("accel"))
            options.accelerationWeight = value;
        else if (key == QLatin1String("unit"))
            options.unitFrames = value != 0;
        else if (key == QLatin1String("warps"))
            options.warps = int(value);
        else if (key == QLatin1String("step"))
            options.warpStep = value;
        else if (key == QLatin1String("bands"))
            options.bands = int(value);
    }
    return options;
}

// One line of pairs.tsv: the model's path, the take's path, the kind of pair and the recording
// condition.
struct Row {
    QString model, take, kind, condition;
};

void evaluate(const std::vector<Row> &rows, const std::map<QString, std::vector<float>> &sounds,
              const VoiceAnalysisOptions &options) {
    // Each distinct sound is analysed once for each variant. A profile is empty when the analysis
    // gave none.
    std::map<QString, std::optional<VoiceProfile>> profiles;
    for (const auto &[path, samples] : sounds)
        profiles.emplace(path, VoiceAnalysis::Analyse(samples, options));
    // Only models that appear in at least one minimal row get their same pairs counted against
    // minimal pairs.
    QSet<QString> minimalModels;
    for (const Row &row : rows)
        if (row.kind == QLatin1String("minimal"))
            minimalModels.insert(row.model);
    // condition -> kind of difference -> ratings; same pairs of models with minimal partners
    // go into both sets.
    std::map<QString, std::map<QString, std::vector<Rated>>> sets;
    std::map<QString, std::vector<double>> byKind;
    int unrated = 0;
    for (const Row &row : rows) {
        // at() finds every path, since main adds both paths of each row to the sounds.
        const auto &model = profiles.at(row.model);
        const auto &take = profiles.at(row.take);
        // A pair without both profiles is rated 0 and still counted, so it ranks at or below every
        // rated pair.
        const double similarity =
            model && take ? VoiceAnalysis::Compare(*model, *take, options).similarity : 0.0;
        if (!model || !take)
            ++unrated;
        byKind[row.condition + QLatin1Char(' ') + row.kind].push_back(similarity);
        const bool same = row.kind == QLatin1String("same");
        if (same) {
            sets[row.condition][QStringLiteral("other")].push_back({similarity, true});
            if (minimalModels.contains(row.model))
                sets[row.condition][QStringLiteral("minimal")].push_back({similarity, true});
        } else {
            // A different pair is filed under its own kind. The AUC lines below read only the
            // "other" and "minimal" sets.
            sets[row.condition][row.kind].push_back({similarity, false});
        }
    }
    std::printf("%zu pairs, %d without a rating (no sound found)\n", rows.size(), unrated);
    for (auto &[name, values] : byKind) {
        std::sort(values.begin(), values.end());
        // Percentiles are taken by index into the sorted list: for 25 values, indices 12, 2 and
        // 22.
        std::printf("similarity %-18s median %5.1f  (10%% %5.1f, 90%% %5.1f)\n", qPrintable(name),
                    values[values.size() / 2], values[values.size() / 10],
                    values[values.size() * 9 / 10]);
    }
    // operator[] creates empty sets for a condition that never appears, and their AUC then prints
    // as 0.
    auto &clean = sets[QStringLiteral("clean")];
    auto &recorded = sets[QStringLiteral("recorded")];
    std::printf("AUC clean-other %.2f\n", areaUnderCurve(clean[QStringLiteral("other")]));
    std::printf("AUC clean-minimal %.2f\n", areaUnderCurve(clean[QStringLiteral("minimal")]));
    std::printf("AUC recorded-other %.2f\n", areaUnderCurve(recorded[QStringLiteral("other")]));
    std::printf("AUC recorded-minimal %.2f\n", areaUnderCurve(recorded[QStringLiteral("minimal")]));
}

} // namespace

int main(int argc, char **argv) {
    // Unless the user chose a platform, the offscreen one lets the bench run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s PAIRS-DIR [VARIANT...]\n", argv[0]);
        return 2;
    }
    QStringList variants = args.mid(2);
    // Without variants, one empty variant runs the evaluation once with the default options.
    if (variants.isEmpty())
        variants.append(QString());
    // The timing uses only the first variant's options.
    timeAnalysis(parseVariant(variants.first()));
    timeDrawing();

    QFile list(args[1] + QStringLiteral("/pairs.tsv"));
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(list.fileName()));
        return 1;
    }
    std::vector<Row> rows;
    std::map<QString, std::vector<float>> sounds;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        // A line that does not split into exactly four fields, such as a blank line, is skipped.
        if (fields.size() != 4)
            continue;
        rows.push_back({fields[0], fields[1], fields[2], fields[3]});
        // Each sound file is read once, however many rows name it.
        for (const QString &path : {fields[0], fields[1]})
            if (!sounds.count(path))
                sounds.emplace(path, VoiceSamples::FromFile(path));
    }
    for (const QString &variant : variants) {
        if (variants.size() > 1)
            std::printf("-- %s\n", qPrintable(variant));
        evaluate(rows, sounds, parseVariant(variant));
    }
    return 0;
}

// Measures what learners feel of the audio engine and prints the figures:
//  - onset latency: from PlaySoundFile to the device being handed the first non-silent frame
//    of a 2-second mp3 (median, 90th percentile, max; the first sound of a session apart), for
//    several device buffer sizes;
//  - span start: PlayLessonSpan 9 minutes into a 10-minute mp3, the first time (decoder
//    opened afresh) and again (decoder kept), to the call's return and to the first sound;
//  - mixing load with four mp3 streams at once: time spent per device block against its budget;
//  - a slow disk: every read of a sound file takes 30 ms more, while a WAV and a lesson span
//    play; counts the reads, those made on the device's thread, and the underruns.
// Runs on whatever SDL_AUDIODRIVER selects (a real device on a desktop); without one, on
// SDL's dummy driver, which asks for blocks in real time as a device does.

#include "sound/AudioEngine.h"
#include "sound/ChannelSlot.h"
#include "sound/LessonChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <sndfile.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: on a machine shared with other work the wall time of a call
// also counts the time other processes had the processor.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// compression 0 is libsndfile's highest bit rate (320 kbit/s); higher levels lower it.
bool writeMp3(const QString &path, double seconds, double frequency, double compression = 0) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof(compression));
    const qint64 frames = qint64(seconds * 44100);
    // Floats: libsndfile 1.2's mp3 encoder garbles stereo 16-bit blocks.
    std::vector<float> block(2 * 44100);
    for (qint64 start = 0; start < frames; start += 44100) {
        const qint64 count = std::min<qint64>(44100, frames - start);
        for (qint64 i = 0; i < count; ++i) {
            // Starts at full level at once (a cosine), so the onset is the first frame.
            const float v =
                float(0.366 * std::cos(2 * M_PI * frequency * double(start + i) / 44100));
            block[size_t(2 * i)] = block[size_t(2 * i + 1)] = v;
        }
        sf_writef_float(file, block.data(), count);
    }
    sf_close(file);
    return true;
}

// Notes when the device is handed the first block holding sound.
class OnsetWatch {
public:
    explicit OnsetWatch(AudioEngine &engine)
        : m_engine(engine) {
        engine.setOutputTap([this](const qint16 *frames, int count) {
            if (!m_armed.load() || m_seen.load())
                return;
            for (int i = 0; i < 2 * count; ++i) {
                if (std::abs(frames[i]) > 64) {
                    m_when = Clock::now();
                    m_seen.store(true);
                    return;
                }
            }
        });
    }
    ~OnsetWatch() { m_engine.setOutputTap({}); }
    void arm() {
        m_seen.store(false);
        m_armed.store(true);
    }
    // Milliseconds from `start` to the onset, or -1 after a second without one.
    double waitFrom(Clock::time_point start) {
        for (int i = 0; i < 1000 && !m_seen.load(); ++i)
            QThread::usleep(500);
        m_armed.store(false);
        return m_seen.load() ? msBetween(start, m_when) : -1;
    }

private:
    AudioEngine &m_engine;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_seen{false};
    Clock::time_point m_when;
};

struct Figures {
    double median = 0, p90 = 0, max = 0;
};

Figures summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    Figures f;
    if (values.empty())
        return f;
    f.median = values[values.size() / 2];
    f.p90 = values[std::min(values.size() - 1, values.size() * 9 / 10)];
    f.max = values.back();
    return f;
}

void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void onsetLatency(const QString &wordMp3, int bufferFrames, bool isDefault) {
    AudioEngine engine;
    engine.setOutputBufferFrames(bufferFrames);
    if (!engine.open()) {
        std::printf("  buffer %4d: output could not be opened\n", bufferFrames);
        return;
    }
    OnsetWatch watch(engine);
    ChannelSlot slot(engine);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(20, 60);
    runEvents(100); // the device is running
    std::vector<double> onsets;
    double first = -1;
    for (int i = 0; i < 41; ++i) {
        watch.arm();
        const auto start = Clock::now();
        PlaySoundFile(slot, wordMp3);
        const double onset = watch.waitFrom(start);
        if (i == 0)
            first = onset;
        else
            onsets.push_back(onset);
        slot.release();
        QThread::msleep(unsigned(pause(random))); // meet the device at another point of its cycle
    }
    const Figures f = summarise(onsets);
    std::printf("  buffer %4d frames (%5.1f ms)%s: first %.2f ms; then median %.2f ms, p90 "
                "%.2f ms, max %.2f ms  [%s]\n",
                bufferFrames, bufferFrames * 1000.0 / 44100, isDefault ? " default" : "        ",
                first, f.median, f.p90, f.max, qPrintable(engine.outputDriver()));
}

void spanStart(const QString &lessonMp3) {
    std::printf(" %s, %.0f kbit/s:\n", qPrintable(QFileInfo(lessonMp3).fileName()),
                double(QFileInfo(lessonMp3).size()) * 8 / 600 / 1000);
    AudioEngine engine;
    if (!engine.open()) {
        std::printf("  output could not be opened\n");
        return;
    }
    OnsetWatch watch(engine);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pause(20, 60);
    runEvents(100);
    // Each round: the recording opened afresh (the engine reopened, its kept decoders gone),
    // then later sentences of the same recording, as a learner clicks through a page.
    std::vector<double> coldCalls, coldOnsets, warmCalls, warmOnsets, coldCpu, warmCpu;
    for (int round = 0; round < 9; ++round) {
        engine.close();
        engine.open();
        LessonChannel channel(engine);
        QThread::msleep(30);
        for (int i = 0; i < 5; ++i) {
            const double start = 540.0 + i * 7.3 + round * 0.1; // 9 minutes in and on
            watch.arm();
            const double cpuBegin = threadCpuMs();
            const auto begin = Clock::now();
            const bool began = channel.PlayLessonSpan(lessonMp3, start, start + 3.0);
            const auto returned = Clock::now();
            (i == 0 ? coldCpu : warmCpu).push_back(threadCpuMs() - cpuBegin);
            const double onset = watch.waitFrom(begin);
            if (!began) {
                std::printf("  span did not start\n");
                return;
            }
            (i == 0 ? coldCalls : warmCalls).push_back(msBetween(begin, returned));
            (i == 0 ? coldOnsets : warmOnsets).push_back(onset);
            channel.stop();
            QThread::msleep(unsigned(pause(random)));
        }
    }
    const auto report = [](const char *what, const std::vector<double> &calls,
                           const std::vector<double> &cpu, const std::vector<double> &onsets) {
        const Figures c = summarise(calls);
        const Figures p = summarise(cpu);
        const Figures o = summarise(onsets);
        std::printf("  %s: call median %.2f ms (max %.2f ms; processor time median %.2f ms); "
                    "to first sound median %.2f ms (max %.2f ms)\n",
                    what, c.median, c.max, p.median, o.median, o.max);
    };
    report("recording opened afresh (9 runs)", coldCalls, coldCpu, coldOnsets);
    report("later spans of it (36 runs)   ", warmCalls, warmCpu, warmOnsets);
}

void mixingLoad(const QString &lessonMp3, const QStringList &words) {
    AudioEngine engine;
    if (!engine.open())
        return;
    LessonChannel lesson(engine);
    std::vector<std::unique_ptr<ChannelSlot>> slots;
    runEvents(100);
    engine.resetMixStats();
    lesson.PlayLessonSpan(lessonMp3, 100.0, 0.0);
    for (const QString &word : words) {
        slots.push_back(std::make_unique<ChannelSlot>(engine));
        PlaySoundFile(*slots.back(), word);
    }
    slots.back()->engine().setSampleRate(slots.back()->handle(), 44100.0f * 1.21f);
    runEvents(1500);
    const AudioEngine::MixStats stats = engine.mixStats();
    const double budget = engine.outputBufferFrames() * 1000.0 / 44100;
    std::printf("  4 streams for 1.5 s: %lld blocks, mixing %.3f ms per block on average, "
                "%.3f ms at most, of a %.1f ms budget (%.1f %%)\n",
                stats.blocks, stats.blocks ? stats.totalMs / double(stats.blocks) : 0.0,
                stats.maxMs, budget, 100.0 * stats.maxMs / budget);
}

bool writeWav(const QString &path, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<short> block(2 * 44100, 3000);
    for (int second = 0; second < int(seconds); ++second)
        sf_writef_short(file, block.data(), 44100);
    sf_close(file);
    return true;
}

void slowDisk(const QString &wav, const QString &lessonMp3) {
    AudioEngine engine;
    std::mutex lock;
    std::vector<std::thread::id> readers;
    std::atomic<std::thread::id> deviceThread{};
    engine.setFileReadHook([&](qint64, qint64) {
        {
            std::lock_guard guard(lock);
            readers.push_back(std::this_thread::get_id());
        }
        QThread::msleep(30);
    });
    if (!engine.open())
        return;
    engine.setOutputTap([&](const qint16 *, int) { deviceThread = std::this_thread::get_id(); });
    runEvents(100);
    ChannelSlot word(engine);
    LessonChannel lesson(engine);
    engine.resetMixStats();
    const auto begin = Clock::now();
    PlaySoundFile(word, wav);
    lesson.PlayLessonSpan(lessonMp3, 30.0, 35.0);
    const double startMs = msBetween(begin, Clock::now());
    while (word.isPlaying() || lesson.slot().isPlaying())
        runEvents(50);
    const AudioEngine::MixStats stats = engine.mixStats();
    std::lock_guard guard(lock);
    const auto onDevice = std::count(readers.begin(), readers.end(), deviceThread.load());
    std::printf(
        "  a 5 s WAV and 5 s of a 1-minute lesson: %zu reads (%lld on the device's thread), "
        "%lld underruns in %lld blocks, mixing at most %.3f ms of an %.1f ms budget; "
        "both started in %.0f ms (the first reads are the caller's)\n",
        readers.size(), qint64(onDevice), stats.underruns, stats.blocks, stats.maxMs,
        engine.outputBufferFrames() * 1000.0 / 44100, startMs);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        AudioEngine probe;
        if (!probe.open())
            qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QTemporaryDir dir;
    const QString word = dir.filePath(QStringLiteral("word.mp3"));
    const QString lesson = dir.filePath(QStringLiteral("lesson.mp3"));
    const QString smallerLesson = dir.filePath(QStringLiteral("lesson-smaller.mp3"));
    QStringList words;
    for (int i = 0; i < 3; ++i) {
        words << dir.filePath(QStringLiteral("w%1.mp3").arg(i));
        if (!writeMp3(words.last(), 2.0, 330.0 + 110 * i))
            return 1;
    }
    std::printf("Writing test sounds (a 10-minute mp3 takes a few seconds)...\n");
    if (!writeMp3(word, 2.0, 440.0) || !writeMp3(lesson, 600.0, 220.0) ||
        !writeMp3(smallerLesson, 600.0, 220.0, 0.6)) {
        std::printf("could not write the test sounds\n");
        return 1;
    }
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly)) {
        std::printf("Load average (other work on this machine widens wall times): %s",
                    loadAverage.readLine().constData());
    }
    std::printf("Onset latency, PlaySoundFile of a 2-second mp3 to its first sound handed to "
                "the device (40 plays):\n");
    for (int frames : {256, 512, 1024, 2048})
        onsetLatency(word, frames, frames == AudioEngine::DefaultOutputBufferFrames);
    std::printf("Span start, PlayLessonSpan 9 minutes into a 10-minute mp3:\n");
    spanStart(lesson);
    spanStart(smallerLesson);
    std::printf("Mixing load, a lesson span, two words and one word at 1.21x at once:\n");
    mixingLoad(lesson, words);
    const QString wav = dir.filePath(QStringLiteral("word.wav"));
    const QString minuteLesson = dir.filePath(QStringLiteral("lesson-minute.mp3"));
    if (!writeWav(wav, 5.0) || !writeMp3(minuteLesson, 60.0, 220.0, 0.6))
        return 1;
    std::printf("Slow disk, 30 ms more for every read of a sound file:\n");
    slowDisk(wav, minuteLesson);
    return 0;
}

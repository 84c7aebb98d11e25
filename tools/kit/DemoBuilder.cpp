/*
 * Builds a complete demo content folder from text sources. LoadDemoSources parses edition.txt, the
 * volume files, papers.txt and feedback.txt into DemoSources, and BuildDemo hands them to a Build
 * object. Build creates the folders, lays out the lesson and contents pages, writes the settings,
 * unit tree, word, key-point and paper files, and gathers every distinct spoken text. It then runs
 * two stages of tasks on a thread pool: first speech and pictures, then lesson recordings and
 * feedback sounds, which need the speech lengths from the first stage. Errors from every thread
 * are collected under a mutex and returned at the end.
 */
#include "tools/kit/DemoBuilder.h"

#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "content/KeyPoints.h"
#include "content/WordFile.h"
#include "tools/kit/DemoAudio.h"
#include "tools/kit/DemoXml.h"
#include "tools/kit/GifWriter.h"
#include "tools/kit/PageDrawer.h"
#include "tools/kit/PageLayout.h"
#include "tools/kit/RegionFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <atomic>

bool LoadDemoSources(const QString &folder, DemoSources &sources, QStringList &errors) {
    QList<SourceError> faults;
    // Adds a message for a file that cannot be opened and reports false, so that file's parser is
    // skipped while the rest are still read.
    auto read = [&](const QString &name, QString &text) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly)) {
            errors.append(
                QStringLiteral("%1: cannot read: %2").arg(file.fileName(), file.errorString()));
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        return true;
    };
    QString text;
    if (read(QStringLiteral("edition.txt"), text))
        ParseEditionSource(QStringLiteral("edition.txt"), text, sources.edition, faults);
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        const QString name = QStringLiteral("volume%1.txt").arg(volume);
        SourceVolume parsed;
        if (read(name, text)) {
            ParseVolumeSource(name, text, parsed, faults);
            if (parsed.number != volume)
                faults.append(
                    {name, 0, QStringLiteral("the file says \"volume: %1\"").arg(parsed.number)});
        }
        // A volume is appended even when its file is missing. This keeps sources.volumes[i] as
        // volume i + 1, which Build relies on when it computes book numbers from list positions.
        sources.volumes.append(parsed);
    }
    if (read(QStringLiteral("papers.txt"), text))
        ParsePaperSource(QStringLiteral("papers.txt"), text, sources.papers, faults);
    if (read(QStringLiteral("feedback.txt"), text))
        ParseFeedbackSource(QStringLiteral("feedback.txt"), text, sources.feedback, faults);
    for (const SourceError &fault : faults)
        errors.append(fault.toString());
    // Parse faults are turned into messages after all files are read, so one run reports every
    // problem. The result is true only if nothing was reported.
    return errors.isEmpty();
}

namespace {

const QString English = QStringLiteral("en-us");
const QString Chinese = QStringLiteral("cmn");

// What espeak-ng is asked to say for a text shown to learners.
QString speakable(const QString &text) {
    // Only the curly single quotes are replaced with a straight apostrophe. The text used for file
    // names and lookups stays unchanged.
    return QString(text).replace(u'’', u'\'').replace(u'‘', u'\'');
}

struct SpeechJob {
    QString voice;
    QString text;
    // Every target receives the same samples. Jobs without targets are still spoken, because their
    // lengths are needed later.
    QStringList targets; // sound files to write, may be none (lesson sentences)
};

class Build {
public:
    // m_layout is built from m_root, so m_root must stay declared before m_layout for it to be set
    // first. The edition folder comes from the BanBen value of the settings.
    Build(const DemoSources &sources, const QString &outputDir, const DemoBuildOptions &options)
        : m_sources(sources)
        , m_options(options)
        , m_root(QDir(outputDir).absolutePath())
        , m_layout(ContentPaths(m_root), sources.edition.basicSet.value(QStringLiteral("BanBen"))) {
        // A non-positive thread count means twice the ideal thread count, and the pool never gets
        // fewer than 2 threads.
        const int threads = options.threads > 0 ? options.threads : 2 * QThread::idealThreadCount();
        m_pool.setMaxThreadCount(std::max(2, threads));
    }

    // The order matters. The layout fills m_pageLists before Set.ini is written, and the speech
    // jobs must be collected before they are run. The recordings stage reads m_spoken, which only
    // the first stage fills, so the two stages run one after the other.
    bool run(QStringList &errors) {
        QElapsedTimer clock;
        clock.start();
        makeFolders();
        layOutBooks();
        writeXml();
        collectSpeech();
        QList<std::function<void()>> tasks;
        for (qsizetype i = 0; i < m_speech.size(); ++i)
            tasks.append([this, i] { speak(m_speech[i]); });
        addPictureTasks(tasks);
        runTasks(QStringLiteral("speech and pictures"), tasks);
        tasks.clear();
        addRecordingTasks(tasks);
        runTasks(QStringLiteral("recordings and feedback sounds"), tasks);
        progress(QStringLiteral("done in %1 s").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
        errors += m_errors;
        // Success means no error was recorded at any step. Later steps still run after an earlier
        // failure.
        return m_errors.isEmpty();
    }

private:
    void progress(const QString &line) {
        if (m_options.progress)
            m_options.progress(line);
    }

    void error(const QString &message) {
        // Called from pool threads as well as the main thread, so appends to m_errors are
        // serialised.
        QMutexLocker lock(&m_mutex);
        m_errors.append(message);
    }

    void makeFolders() {
        QStringList folders{m_layout.dataFile(QStringLiteral("systxt")),
                            m_layout.dataFile(QStringLiteral("sndsoft")),
                            m_layout.dataFile(QStringLiteral("res/pic_pd")),
                            m_layout.editionFile(QStringLiteral("xml")),
                            m_layout.editionFile(QStringLiteral("sound")),
                            m_layout.editionFile(QStringLiteral("picture"))};
        for (int volume = 1; volume <= VolumeCount; ++volume) {
            const int book = BookNumber(volume);
            folders << m_layout.lessonFolder(book) + QStringLiteral("/picture")
                    << m_layout.lessonFolder(book) + QStringLiteral("/Lesson")
                    << m_layout.paperFolder(book)
                    << m_layout.testPictureFolder() + QStringLiteral("/book%1").arg(book);
        }
        for (const QString &folder : folders) {
            if (!QDir().mkpath(folder))
                error(QStringLiteral("cannot make the folder %1").arg(folder));
        }
        // Kept separately because soundPath uses it for every word, example and region text.
        m_soundFolder = m_layout.editionFile(QStringLiteral("sound"));
    }

    void writeFile(const QString &path, const QByteArray &bytes) {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and only replaces the target on commit, so a failed
        // write leaves no half-written file at the path.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }

    void layOutBooks() {
        const TextMeasure measure = FontMeasure();
        for (const SourceVolume &volume : m_sources.volumes) {
            // Layout problems are prefixed with their volume file name. The book is kept even when
            // it has problems, so the indexes of m_books, m_contents and m_pageLists stay aligned
            // with the volumes.
            BookLayout book = LayOutLessonPages(volume.pages, measure);
            for (const QString &problem : std::as_const(book.errors))
                error(QStringLiteral("volume%1.txt: %2").arg(volume.number).arg(problem));
            const QString heading =
                QStringLiteral("%1 %2  目录")
                    .arg(m_sources.edition.basicSet.value(QStringLiteral("JiaoCai")),
                         volume.caption);
            m_contents.append(LayOutContentsPage(heading, book.lessons, measure));
            m_books.append(book);
            // The page list for Set.ini starts with the contents page, followed by the source
            // pages in order.
            QStringList pages{QStringLiteral("目录")};
            for (const SourcePage &page : volume.pages)
                pages.append(page.name);
            m_pageLists.append(pages);
        }
    }

    void writeXml() {
        const SourceEdition &edition = m_sources.edition;
        writeFile(m_layout.dataFile(QStringLiteral("systxt/Set.ini")),
                  SettingsFileBytes(edition, m_pageLists));
        writeFile(m_layout.unitTreeFile(), UnitTreeBytes(edition, m_sources.volumes));
        for (const SourceVolume &volume : m_sources.volumes) {
            writeFile(m_layout.wordFile(volume.number), WordFileBytes(volume));
            writeFile(m_layout.keyPointsFile(volume.number), KeyPointsBytes(volume));
        }
        for (const SourcePaper &paper : m_sources.papers.papers)
            writeFile(m_layout.paperFolder(paper.book) + u'/' + paper.name + QStringLiteral(".xml"),
                      PaperBytes(paper));
    }

    QString soundPath(const QString &text,
                      const QString &extension = QStringLiteral(".mp3")) const {
        return m_soundFolder + u'/' + FileNameForm(text) + extension;
    }

    // One job per distinct text and voice; a text used in several places is spoken once.
    void addSpeech(const QString &voice, const QString &text, const QString &target) {
        // The 0x1f separator keeps the voice and text apart in one key, so no voice and text pair
        // can run into another. speak and spoken build the same key.
        const QString key = voice + u'\x1f' + text;
        auto found = m_speechIndex.constFind(key);
        if (found == m_speechIndex.cend()) {
            m_speechIndex.insert(key, m_speech.size());
            m_speech.append({voice, text, {}});
            // The iterator is looked up again after the insert instead of being reused from before
            // it.
            found = m_speechIndex.constFind(key);
        }
        // File systems allow names of 255 bytes; the encoded form grows by a third.
        if (QFileInfo(target).fileName().toUtf8().size() > 250)
            error(QStringLiteral("\"%1\" is too long to name its sound file").arg(text));
        QStringList &targets = m_speech[found.value()].targets;
        if (!target.isEmpty() && !targets.contains(target))
            targets.append(target);
    }

    void collectSpeech() {
        for (const SourceVolume &volume : m_sources.volumes) {
            for (const SourceUnit &unit : volume.units) {
                for (const SourceWord &word : unit.words) {
                    addSpeech(English, word.english, soundPath(word.english));
                    addSpeech(Chinese, word.chinese, soundPath(word.chinese));
                    for (const ExampleSentence &example : word.examples)
                        addSpeech(English, example.english, soundPath(example.english));
                }
            }
        }
        for (const BookLayout &book : m_books) {
            for (const LessonInfo &lesson : book.lessons) {
                for (const LessonSentence &sentence : lesson.sentences)
                    addSpeech(English, sentence.english, QString());
            }
            // Words on the pages are read from the shared sound folder.
            for (const LaidOutPage &page : book.pages) {
                for (const PageRegion &region : page.regions) {
                    // Only regions of type 1, and regions of type 3 that are not tied to a lesson
                    // sentence, get a sound file in the shared folder. Lesson sentences are spoken
                    // above without a file.
                    if (region.type == 1 || (region.type == 3 && region.sentence < 0))
                        addSpeech(English, region.text, soundPath(region.text));
                }
            }
        }
        for (const SourcePaper &paper : m_sources.papers.papers) {
            for (const SourcePaperItem &item : paper.items) {
                const QString listening = item.value(QStringLiteral("topicsnd")).trimmed();
                if (!listening.isEmpty())
                    addSpeech(English, listening, soundPath(listening));
                if (item.value(QStringLiteral("ty")) == u"3") {
                    for (const char *name : {"item2", "item3", "item4", "item5"}) {
                        const QString option = item.value(QString::fromLatin1(name));
                        // For items with ty 3, each sound option that is not a picture option is
                        // spoken with the text from SoundOptionSpeech. Its file takes the option's
                        // own name with no extension added.
                        if (IsSoundOption(option) && !IsPictureOption(option))
                            addSpeech(English, SoundOptionSpeech(option),
                                      soundPath(option, QString()));
                    }
                }
            }
        }
        for (const SourceFeedbackSound &sound : m_sources.feedback.sounds) {
            if (!sound.speech.isEmpty())
                addSpeech(English, sound.speech, QString());
        }
    }

    void speak(const SpeechJob &job) {
        Samples samples;
        if (m_options.speech) {
            QString problem;
            // On failure nothing is stored, so spoken() later returns an empty buffer for this
            // text.
            if (!Speak(speakable(job.text), job.voice, samples, &problem)) {
                error(problem);
                return;
            }
            for (const QString &target : job.targets) {
                if (!WriteSoundFile(target, samples, &problem))
                    error(problem);
            }
        } else {
            // Roughly the length espeak-ng would take, enough to lay out the spans.
            samples = Silence(0.3 + 0.07 * job.text.size());
        }
        QMutexLocker lock(&m_mutex);
        // Samples are stored in both modes, because the recording plans and region spans are
        // always computed.
        m_spoken.insert(job.voice + u'\x1f' + job.text, samples);
    }

    Samples spoken(const QString &voice, const QString &text) {
        QMutexLocker lock(&m_mutex);
        // A text that was never spoken or failed gives an empty Samples, which counts as length 0.
        return m_spoken.value(voice + u'\x1f' + text);
    }

    void savePng(const QImage &image, const QString &path) {
        if (!image.save(path, "PNG"))
            error(QStringLiteral("cannot write %1").arg(path));
    }

    void addPictureTasks(QList<std::function<void()>> &tasks) {
        for (qsizetype v = 0; v < m_books.size(); ++v) {
            const QString folder =
                m_layout.lessonFolder(BookNumber(int(v + 1))) + QStringLiteral("/picture/");
            // Tasks capture the book and page indexes, not copies of the pages. m_books and
            // m_contents are not changed while the pool runs.
            tasks.append([this, v, folder] {
                savePng(DrawPage(m_contents[v]), folder + QStringLiteral("目录.png"));
            });
            for (qsizetype p = 0; p < m_books[v].pages.size(); ++p) {
                tasks.append([this, v, p, folder] {
                    const LaidOutPage &page = m_books[v].pages[p];
                    savePng(DrawPage(page), folder + page.name + QStringLiteral(".png"));
                });
            }
        }
        const QString pictureFolder = m_layout.editionFile(QStringLiteral("picture"));
        // One task per file: a word with a picture in two volumes is drawn once, and two
        // different drawings for one file are a fault of the sources.
        QHash<QString, QString> pictures;
        auto claim = [&](const QString &path, const PictureSpec &picture, const QString &source,
                         QSize size) {
            // The signature covers the symbol, colour, caption and size. Two claims on one path
            // agree only if all four match.
            const QString drawing = picture.symbol + u'|' + picture.color + u'|' + picture.caption +
                                    QStringLiteral("|%1x%2").arg(size.width()).arg(size.height());
            const auto found = pictures.constFind(path);
            if (found == pictures.cend()) {
                pictures.insert(path, drawing);
                return true;
            }
            if (found.value() != drawing)
                error(QStringLiteral("%1: %2 is given two different pictures").arg(source, path));
            return false;
        };
        for (const SourceVolume &volume : m_sources.volumes) {
            for (const SourceUnit &unit : volume.units) {
                for (const SourceWord &word : unit.words) {
                    if (!word.picture.isValid())
                        continue;
                    // These characters are refused because the English word becomes the picture's
                    // file name.
                    if (word.english.contains(u'/') || word.english.contains(u'?')) {
                        error(QStringLiteral("volume%1.txt: \"%2\" cannot name a picture file")
                                  .arg(volume.number)
                                  .arg(word.english));
                        continue;
                    }
                    PictureSpec picture = word.picture;
                    // A picture without a caption is labelled with its word.
                    if (picture.caption.isEmpty())
                        picture.caption = word.english;
                    const QString path =
                        pictureFolder + u'/' + word.english + QStringLiteral(".png");
                    const QSize size = word.pictureSize;
                    if (!claim(path, picture, QStringLiteral("volume%1.txt").arg(volume.number),
                               size))
                        continue;
                    tasks.append(
                        [this, picture, path, size] { savePng(DrawPicture(picture, size), path); });
                }
            }
        }
        for (const SourceTestPicture &picture : m_sources.papers.pictures) {
            const QString path = m_layout.testPictureFolder() +
                                 QStringLiteral("/book%1/").arg(picture.book) + picture.fileName;
            const bool option = picture.fileName.startsWith(QStringLiteral("opt_"));
            // File names beginning with "opt_" are drawn at 120x90. All other test pictures are
            // 220x165.
            const QSize size = option ? QSize(120, 90) : QSize(220, 165);
            if (!claim(path, picture.picture, QStringLiteral("papers.txt"), size))
                continue;
            tasks.append(
                [this, picture, path, size] { savePng(DrawPicture(picture.picture, size), path); });
        }
        for (const SourceFeedbackPicture &animation : m_sources.feedback.animations) {
            const QString path = m_layout.feedbackPicture(animation.fileName);
            tasks.append([this, animation, path] {
                QString problem;
                // Each animation is written as a GIF of 8 frames at 200x200, with 100 passed to
                // GifWriter::write as the frame delay.
                if (!GifWriter::write(path,
                                      DrawAnimationFrames(animation.picture, QSize(200, 200), 8),
                                      100, &problem))
                    error(problem);
            });
        }
        for (const SourceFeedbackPicture &mark : m_sources.feedback.marks) {
            const QString path = m_layout.dataFile(mark.fileName);
            tasks.append([this, mark, path] { savePng(DrawMark(mark.picture, mark.size), path); });
        }
    }

    void addRecordingTasks(QList<std::function<void()>> &tasks) {
        for (qsizetype v = 0; v < m_books.size(); ++v) {
            // Index v is volume v + 1, the same mapping used for the picture folders.
            const int book = BookNumber(int(v + 1));
            const QString folder = m_layout.lessonFolder(book) + QStringLiteral("/Lesson/");
            QHash<QString, RecordingPlan> plans;
            for (const LessonInfo &lesson : std::as_const(m_books[v].lessons)) {
                QList<Samples> sentences;
                QList<qint64> lengths;
                for (const LessonSentence &sentence : lesson.sentences) {
                    sentences.append(spoken(English, sentence.english));
                    lengths.append(qint64(sentences.last().size()));
                }
                // The plan is made from the sentence lengths whether or not speech is on. The
                // region files need its spans either way.
                const RecordingPlan plan = PlanRecording(lengths, DemoSampleRate);
                plans.insert(lesson.name, plan);
                if (m_options.speech) {
                    const QString path = folder + lesson.name + QStringLiteral(".mp3");
                    // The sentence samples are copied into the task, so it does not touch m_spoken
                    // while it runs.
                    tasks.append([this, plan, sentences, path] {
                        // The recording is lead silence, then each sentence followed by a gap of
                        // plan.gapSamples, so it lines up with the spans PlanRecording computed.
                        Samples recording = Silence(double(plan.leadSamples) / DemoSampleRate);
                        for (const Samples &sentence : sentences) {
                            Append(recording, sentence);
                            Append(recording, Samples(size_t(plan.gapSamples), 0));
                        }
                        QString problem;
                        if (!WriteSoundFile(path, recording, &problem))
                            error(problem);
                    });
                }
            }
            // Region files are written on the calling thread while the recording tasks are only
            // queued, so the plans are ready without waiting for the audio.
            writeRegionFiles(v, folder, plans);
        }
        if (!m_options.speech)
            return;
        for (const SourceFeedbackSound &sound : m_sources.feedback.sounds) {
            const QString path = m_layout.feedbackSound(sound.fileName);
            // The speech is looked up now, on the calling thread, before the task is queued.
            Samples speech = sound.speech.isEmpty() ? Samples() : spoken(English, sound.speech);
            tasks.append([this, sound, speech, path] {
                Samples samples = SynthesiseChime(sound.notes);
                if (!speech.empty()) {
                    // A 0.05 s pause separates the chime from any speech.
                    Append(samples, Silence(0.05));
                    Append(samples, speech);
                }
                QString problem;
                if (!WriteSoundFile(path, samples, &problem))
                    error(problem);
            });
        }
    }

    void writeRegionFiles(qsizetype v, const QString &folder,
                          const QHash<QString, RecordingPlan> &plans) {
        QStringList contents;
        for (const PageRegion &region : std::as_const(m_contents[v].regions))
            contents.append(RegionRecord(m_contents[v].name, region, QString()));
        writeFile(folder + QStringLiteral("目录.lrc"), RegionFileBytes(contents));
        for (const LessonInfo &lesson : std::as_const(m_books[v].lessons)) {
            const RecordingPlan plan = plans.value(lesson.name);
            QStringList records;
            for (const LaidOutPage &page : std::as_const(m_books[v].pages)) {
                for (const PageRegion &region : page.regions) {
                    // A lesson's region file collects the matching regions from every page of the
                    // book, because a lesson may spread over several pages.
                    if (region.lesson != lesson.name)
                        continue;
                    const QString span =
                        region.sentence >= 0
                            ? FormatSpan(plan.spans[region.sentence], plan.sampleRate)
                            : QString();
                    records.append(RegionRecord(page.name, region, span));
                }
            }
            writeFile(folder + lesson.name + QStringLiteral(".lrc"), RegionFileBytes(records));
        }
    }

    void runTasks(const QString &stage, const QList<std::function<void()>> &tasks) {
        std::atomic<int> done{0};
        for (const auto &task : tasks) {
            // Each task is copied into the pool's closure. done is captured by reference, which
            // works because this function does not return until the pool has no work left.
            m_pool.start([&done, task] {
                task();
                ++done;
            });
        }
        int shown = -1;
        // Polls every 400 ms and prints a progress line only when the count has changed since the
        // last one.
        while (!m_pool.waitForDone(400)) {
            if (done != shown) {
                shown = done;
                progress(QStringLiteral("%1: %2/%3").arg(stage).arg(shown).arg(tasks.size()));
            }
        }
        // The final line always shows the full count, even if no polling line was printed.
        progress(QStringLiteral("%1: %2/%2").arg(stage).arg(tasks.size()));
    }

    const DemoSources &m_sources;
    const DemoBuildOptions &m_options;
    QString m_root;
    ContentLayout m_layout;
    QString m_soundFolder;
    QThreadPool m_pool;
    QMutex m_mutex;
    QStringList m_errors;
    QList<BookLayout> m_books;
    QList<LaidOutPage> m_contents;
    QList<QStringList> m_pageLists;
    QList<SpeechJob> m_speech;
    QHash<QString, qsizetype> m_speechIndex;
    // Speech samples keyed like m_speechIndex. They are written by pool tasks and read by
    // addRecordingTasks, always under m_mutex.
    QHash<QString, Samples> m_spoken;
};

} // namespace

bool BuildDemo(const DemoSources &sources, const QString &outputDir,
               const DemoBuildOptions &options, QStringList &errors) {
    // Each call builds its own Build with a fresh thread pool and error list. Its errors are added
    // to the caller's list.
    Build build(sources, outputDir, options);
    return build.run(errors);
}

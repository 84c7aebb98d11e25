#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

// Handles name streams and recordings; 0 is never a valid handle.
using SoundHandle = quint32;

// Error codes of the last engine call (lastError()).
enum class AudioError {
    Ok = 0,
    FileOpen = 2,       // the file could not be opened or is not a sound file
    BadHandle = 5,      // no stream or recording with that handle
    NotInitialised = 8, // output (or capture) not open
    Position = 7,       // position outside the stream
    Format = 6,         // the sound has no channels or frames
    Device = 23,        // the device refused to open
    NotAvailable = 37,  // no capture device, or the input index does not exist
    Unknown = -1,
};

// Input flags as the recording panel reads them: bit 0x10000 set = input switched off, the top
// byte is the input's type.
inline constexpr quint32 InputOffFlag = 0x10000;
inline constexpr quint32 InputTypeMask = 0xFF000000;
inline constexpr quint32 InputTypeLine = 0x02000000;
inline constexpr quint32 InputTypeMicrophone = 0x03000000;
inline constexpr quint32 InputTypeWave = 0x08000000; // a monitor of the output ("what you hear")

struct AudioInputState {
    quint32 flags = 0;   // InputOffFlag | type
    float volume = 1.0f; // software gain 0..1
};

// The program's audio layer: SDL2 for the output and capture devices, libmpg123 for decoding
// mp3 (to its real end: the whole file is scanned when it opens) and libsndfile for WAV and the
// rest. The output is one device at 44100 Hz, 2 channels, signed 16-bit; every playing stream
// is resampled by its own sample-rate attribute and mixed into it on the device's thread. The
// device's thread reads no file: a decoder thread of the engine's own decodes every stream
// about a second and a half ahead.
//
// Positions are byte offsets into the stream's decoded PCM as 16-bit samples in the stream's
// own channel count and rate (a mono 22050 Hz mp3 has 44100 bytes per second). Every call sets
// lastError(). All calls are made from the GUI thread; only the recording callback runs on the
// engine's own thread.
class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine(); // closes output and capture, frees every stream
    AudioEngine(const AudioEngine &) = delete;
    AudioEngine &operator=(const AudioEngine &) = delete;

    // The linked SDL must be major version 2; otherwise the program shows VersionErrorText().
    static bool versionSupported();
    static QString versionText();      // "2.26.5", for messages and the kit
    static QString VersionErrorText(); // "播放声音的库文件版本不合适!"

    // Opens the default output at 44100 Hz, 2 channels, 16-bit. A second open is harmless and
    // returns true.
    bool open();
    bool isOpen() const;
    // Stops the output device and frees every stream (streams' handles become invalid).
    void close();
    // Pauses the output device (nothing sounds until open() or play() resumes it).
    void stopOutput();
    // Frames per device buffer: the device asks for this many at a time, so a sound started
    // now reaches the device within one buffer. Takes effect at the next open().
    static constexpr int DefaultOutputBufferFrames = 512;
    void setOutputBufferFrames(int frames);
    int outputBufferFrames() const;
    // Sees every mixed block handed to the output device (stereo 16-bit frames), on the
    // engine's thread. For measurements and tests; keep it short.
    using OutputTap = std::function<void(const qint16 *frames, int frameCount)>;
    void setOutputTap(OutputTap tap);
    // Name of the output driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
    QString outputDriver() const;
    // Time spent mixing device blocks since the last reset, to check that mixing stays far
    // inside each block's budget (outputBufferFrames() / 44100 s).
    struct MixStats {
        qint64 blocks = 0;
        double totalMs = 0;
        double maxMs = 0;
        // Times a playing stream had nothing decoded in time and the rest of its block stayed
        // silent (an audible gap).
        qint64 underruns = 0;
    };
    MixStats mixStats() const;
    void resetMixStats();

    // Probes the default capture device: true when it can be opened. Sets the input list.
    bool openRecording();
    bool isRecordingOpen() const;
    // Stops any recording and forgets the capture inputs.
    void closeRecording();

    // Streams, once the output is open. 0 on failure (lastError() says why).
    SoundHandle createFileStream(const QString &path);
    // A stream over a sound file image held in memory (a WAV recording, for instance).
    SoundHandle createMemoryStream(const QByteArray &image);
    void freeStream(SoundHandle handle); // handle 0 or unknown: ignored
    // Runs before every read of a sound file from the disk, on the thread that reads, with the
    // byte offset and length of the read. Set it before creating streams; for tests and
    // measurements that slow the disk down or watch which thread reads.
    using FileReadHook = std::function<void(qint64 offset, qint64 length)>;
    void setFileReadHook(FileReadHook hook);
    // Starts or resumes; restart plays from the beginning. false when the handle is unknown or
    // the output is not open.
    bool play(SoundHandle handle, bool restart = false);
    void stop(SoundHandle handle);             // pauses at the present position; a recording stops
    bool isActive(SoundHandle handle) const;   // playing, or recording
    qint64 position(SoundHandle handle) const; // -1 for an unknown handle
    bool setPosition(SoundHandle handle, qint64 bytes);
    qint64 length(SoundHandle handle) const; // decoded length in bytes, -1 when unknown
    qint64 secondsToBytes(SoundHandle handle, double seconds) const;
    // The sample-rate attribute: the rate the stream is played at. Starts as the file's own
    // rate; a higher rate plays faster and higher. 0 for an unknown handle.
    float sampleRate(SoundHandle handle) const;
    bool setSampleRate(SoundHandle handle, float rate); // takes effect at once
    AudioError lastError() const;

    // Capture inputs (the capture devices the system offers), valid after openRecording().
    // Names end with an empty (null) text after the last input.
    QString inputName(int index) const;
    std::optional<AudioInputState> input(int index) const; // nothing when the index is out
    bool setInputEnabled(int index, bool enabled);
    bool setInputVolume(int index, float volume);

    // Starts recording at 44100 Hz, 2 channels, 16-bit from the switched-on input (the
    // system's default when none is). `append` receives each delivered block on the engine's
    // thread and returns false to end the recording. 0 on failure.
    using RecordCallback = std::function<bool(const char *data, qsizetype length)>;
    SoundHandle startRecording(RecordCallback append);

    // The type a capture device's name implies: line-in, monitor, or else microphone.
    static quint32 InputTypeOfName(const QString &deviceName);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

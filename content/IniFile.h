#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A small INI reader and writer for the configuration file. Sections and keys are matched
// without regard to case, values are trimmed. Writing a value changes only the line of that
// key (or adds one), so every other line of the file keeps its bytes, comments and encoding.
// Files are read as UTF-8, or as GBK when they are not valid UTF-8 (files saved on Chinese
// Windows), or as UTF-16 when they begin with its byte order mark (Notepad's "Unicode").
class IniFile {
public:
    // False when the file cannot be read.
    bool load(const QString &path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the file atomically; false (with the reason in `error`) when it could not be
    // written: the old file stays.
    bool save(QString *error = nullptr) const;

    const QString &path() const { return m_path; }
    bool loaded() const { return m_loaded; }
    bool isGbk() const { return m_encoding == Encoding::Gbk; }
    // Every line of the file, decoded, without line breaks.
    QStringList lines() const;

private:
    struct Line {
        QByteArray raw; // without the line break
        QString text;   // decoded
    };
    enum class Encoding { Utf8, Gbk, Utf16LE, Utf16BE };
    static std::optional<QString> sectionName(const QString &line);
    void loadWide(const QByteArray &content);
    QByteArray encode(const QString &text) const;

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_bom;
    QByteArray m_lineBreak = QByteArrayLiteral("\r\n");
    Encoding m_encoding = Encoding::Utf8;
    bool m_loaded = false;
    bool m_endsWithBreak = true;
};

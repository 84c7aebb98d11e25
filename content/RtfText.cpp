#include "content/RtfText.h"

#include <QList>
#include <QStringDecoder>

bool IsRtf(const QString &text) {
    return text.startsWith(QLatin1String("{\\rtf"));
}

namespace {

struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0; // 0: the view's own size
    int colour = 0;     // index into the colour table; 0 is the automatic colour

    bool operator==(const Format &) const = default;
};

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool valid = false;
    QString name() const {
        return QStringLiteral("#%1%2%3")
            .arg(red, 2, 16, QLatin1Char('0'))
            .arg(green, 2, 16, QLatin1Char('0'))
            .arg(blue, 2, 16, QLatin1Char('0'));
    }
};

struct GroupState {
    Format format;
    bool skip = false; // inside a destination whose text is not shown
    bool colourTable = false;
    int unicodeSkip = 1; // characters that stand in for each \uN
};

class Reader {
public:
    explicit Reader(const QString &rtf)
        : m_text(rtf) {}

    QString html() {
        m_states.append(GroupState{});
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at);
            if (c == u'{') {
                ++m_at;
                m_states.append(m_states.last());
                m_states.last().colourTable = false;
            } else if (c == u'}') {
                ++m_at;
                flushBytes();
                if (m_states.last().colourTable)
                    finishColourEntry(true);
                if (m_states.size() > 1)
                    m_states.removeLast();
            } else if (c == u'\\') {
                ++m_at;
                control();
            } else if (c == u'\r' || c == u'\n') {
                ++m_at; // line breaks of the file are not text
            } else {
                ++m_at;
                if (m_states.last().colourTable) {
                    if (c == u';')
                        finishColourEntry(false);
                } else {
                    text(QString(c));
                }
            }
        }
        flushBytes();
        closeRun();
        return QStringLiteral("<html><body>") + m_out + QStringLiteral("</body></html>");
    }

private:
    GroupState &state() { return m_states.last(); }

    void control() {
        if (m_at >= m_text.size())
            return;
        const QChar c = m_text.at(m_at);
        if (!c.isLetter()) {
            ++m_at;
            controlSymbol(c);
            return;
        }
        QString word;
        while (m_at < m_text.size() && m_text.at(m_at).isLetter() && word.size() < 32)
            word += m_text.at(m_at++);
        QString digits;
        if (m_at < m_text.size() && m_text.at(m_at) == u'-')
            digits += m_text.at(m_at++);
        while (m_at < m_text.size() && m_text.at(m_at).isDigit() && digits.size() < 11)
            digits += m_text.at(m_at++);
        if (m_at < m_text.size() && m_text.at(m_at) == u' ')
            ++m_at; // the delimiter belongs to the control word
        bool hasNumber = false;
        const int number = digits.toInt(&hasNumber);
        controlWord(word, hasNumber ? number : 1, hasNumber);
    }

    void controlSymbol(QChar c) {
        if (c == u'\'') {
            const QString hex = m_text.mid(m_at, 2);
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            if (ok) {
                m_at += 2;
                if (m_pendingSkip > 0) {
                    --m_pendingSkip;
                    return;
                }
                if (!state().skip && !state().colourTable)
                    m_bytes.append(char(byte));
            }
            return;
        }
        flushBytes();
        if (c == u'*') {
            state().skip = true; // an optional destination this reader does not know
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            text(QString(c));
        } else if (c == u'~') {
            text(QString(QChar(0x00A0)));
        } else if (c == u'\r' || c == u'\n') {
            paragraph();
        }
    }

    void controlWord(const QString &word, int number, bool hasNumber) {
        flushBytes();
        static const QStringList skipped = {QStringLiteral("fonttbl"),
                                            QStringLiteral("stylesheet"),
                                            QStringLiteral("info"),
                                            QStringLiteral("pict"),
                                            QStringLiteral("header"),
                                            QStringLiteral("footer"),
                                            QStringLiteral("headerl"),
                                            QStringLiteral("headerr"),
                                            QStringLiteral("footerl"),
                                            QStringLiteral("footerr"),
                                            QStringLiteral("object"),
                                            QStringLiteral("listtable"),
                                            QStringLiteral("listoverridetable"),
                                            QStringLiteral("rsidtbl"),
                                            QStringLiteral("generator"),
                                            QStringLiteral("themedata"),
                                            QStringLiteral("xmlnstbl"),
                                            QStringLiteral("latentstyles"),
                                            QStringLiteral("datastore"),
                                            QStringLiteral("filetbl"),
                                            QStringLiteral("revtbl"),
                                            QStringLiteral("fldinst"),
                                            QStringLiteral("bkmkstart"),
                                            QStringLiteral("bkmkend")};
        GroupState &s = state();
        if (skipped.contains(word)) {
            s.skip = true;
        } else if (word == u"colortbl") {
            s.colourTable = true;
            m_colours.clear();
            m_colour = Colour{};
        } else if (s.colourTable) {
            m_colour.valid = true;
            if (word == u"red")
                m_colour.red = qBound(0, number, 255);
            else if (word == u"green")
                m_colour.green = qBound(0, number, 255);
            else if (word == u"blue")
                m_colour.blue = qBound(0, number, 255);
        } else if (word == u"ansicpg") {
            const QByteArray name = number == 936
                                        ? QByteArray("GBK")
                                        : QByteArray("windows-") + QByteArray::number(number);
            QStringDecoder decoder(name.constData());
            if (decoder.isValid())
                m_codePage = name;
        } else if (word == u"par" || word == u"line") {
            if (!s.skip)
                paragraph();
        } else if (word == u"tab") {
            if (!s.skip)
                text(QStringLiteral("    "));
        } else if (word == u"b") {
            s.format.bold = !hasNumber || number != 0;
        } else if (word == u"i") {
            s.format.italic = !hasNumber || number != 0;
        } else if (word == u"ul") {
            s.format.underline = !hasNumber || number != 0;
        } else if (word == u"ulnone") {
            s.format.underline = false;
        } else if (word == u"fs") {
            s.format.halfPoints = hasNumber ? qBound(2, number, 400) : 0;
        } else if (word == u"cf") {
            s.format.colour = qMax(0, number);
        } else if (word == u"plain") {
            s.format = Format{};
        } else if (word == u"uc") {
            s.unicodeSkip = qBound(0, number, 10);
        } else if (word == u"u") {
            if (!s.skip)
                text(QString(QChar(char16_t(number < 0 ? number + 65536 : number))));
            m_pendingSkip = s.unicodeSkip;
        }
    }

    void finishColourEntry(bool atGroupEnd) {
        if (atGroupEnd && !m_colour.valid)
            return;
        m_colours.append(m_colour);
        m_colour = Colour{};
    }

    void flushBytes() {
        if (m_bytes.isEmpty())
            return;
        QStringDecoder decoder(m_codePage.constData());
        const QString decoded =
            decoder.isValid() ? decoder.decode(m_bytes) : QString::fromLatin1(m_bytes);
        m_bytes.clear();
        text(decoded);
    }

    void text(const QString &piece) {
        if (state().skip || state().colourTable)
            return;
        QString visible = piece;
        // Plain characters after \uN that stand in for it are dropped.
        while (m_pendingSkip > 0 && !visible.isEmpty()) {
            visible.remove(0, 1);
            --m_pendingSkip;
        }
        if (visible.isEmpty())
            return;
        const Format &format = state().format;
        if (!m_runOpen || !(format == m_runFormat)) {
            closeRun();
            openRun(format);
        }
        m_out += visible.toHtmlEscaped();
    }

    void paragraph() {
        closeRun();
        m_out += QStringLiteral("<br>");
    }

    void openRun(const Format &format) {
        QString style;
        if (format.bold)
            style += QStringLiteral("font-weight:bold;");
        if (format.italic)
            style += QStringLiteral("font-style:italic;");
        if (format.underline)
            style += QStringLiteral("text-decoration:underline;");
        if (format.halfPoints > 0)
            style += QStringLiteral("font-size:%1pt;").arg(format.halfPoints / 2.0);
        const Colour colour = m_colours.value(format.colour);
        if (format.colour > 0 && colour.valid)
            style += QStringLiteral("color:%1;").arg(colour.name());
        m_out += QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
        m_runOpen = true;
        m_runFormat = format;
    }

    void closeRun() {
        if (m_runOpen)
            m_out += QStringLiteral("</span>");
        m_runOpen = false;
    }

    const QString &m_text;
    qsizetype m_at = 0;
    QList<GroupState> m_states;
    QList<Colour> m_colours;
    Colour m_colour;
    QByteArray m_codePage = "windows-1252";
    QByteArray m_bytes;
    int m_pendingSkip = 0;
    QString m_out;
    bool m_runOpen = false;
    Format m_runFormat;
};

} // namespace

QString RtfToHtml(const QString &rtf) {
    return Reader(rtf).html();
}
